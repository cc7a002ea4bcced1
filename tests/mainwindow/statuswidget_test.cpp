/*
 * Checks the status bar form through its labels and progress bar, found by style-sheet object
 * names, with each fixture test run once themed and once plain. startProgress sets the message and
 * the bar: -1 starts a busy bar, a positive maximum gives a counted range, and 0 or INT_MIN hides
 * the bar and clears the progress text. setProgress updates the progress text and the bar. The
 * position label stays hidden during a scan and, once shown, hides the progress text; showResults
 * joins a result count with a notice that lasts until the next setMessage.
 */
#include "mainwindow/statuswidget.h"
#include "mainwindow/visualstyle.h"

#include <QLabel>
#include <QProgressBar>
#include <QTest>

#include <gtest/gtest.h>

#include <climits>

namespace {

// The form's parts by their style-sheet names, with the theme flag restored after each test.
class StatusWidgetTest : public ::testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        // The widget is already built when this runs, so the two runs differ only in what it reads
        // from the flag afterwards; TearDown sets it back to true for tests outside this fixture.
        g_visualStyleThemed = GetParam();
        status.resize(784, 30);
        status.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&status));
        message = status.findChild<QLabel *>(QStringLiteral("searchResults"));
        bar = status.findChild<QProgressBar *>(QStringLiteral("progressBar"));
        progressText = status.findChild<QLabel *>(QStringLiteral("progressLabel"));
        position = status.findChild<QLabel *>(QStringLiteral("editorInfo"));
        // One assert covers all four parts, so a renamed part stops the test before any null
        // pointer is used.
        ASSERT_TRUE(message && bar && progressText && position);
    }
    void TearDown() override { g_visualStyleThemed = true; }

    statusWidget status;
    QLabel *message = nullptr;
    QProgressBar *bar = nullptr;
    QLabel *progressText = nullptr;
    QLabel *position = nullptr;
};

TEST_P(StatusWidgetTest, AScanShowsItsPhasesAndEndsWithTheBarHidden)
{
    status.startProgress(QStringLiteral("Scanning..."), -1);
    EXPECT_EQ(message->text(), QStringLiteral("Scanning..."));
    EXPECT_TRUE(bar->isVisible());
    EXPECT_TRUE(progressText->text().isEmpty());
    // The -1 busy bar is built differently with and without the theme.
    if (GetParam()) {
        // The theme animates a 0..0 bar on its own; progress leaves it alone.
        EXPECT_EQ(bar->maximum(), 0);
        status.setProgress(QStringLiteral("120 files found."), 50);
        EXPECT_EQ(bar->maximum(), 0);
    } else {
        EXPECT_EQ(bar->maximum(), 100);
        EXPECT_EQ(bar->value(), 0);
        status.setProgress(QStringLiteral("120 files found."), 50);
        // In the plain busy bar each setProgress steps the value by 2 from 0; the count of 50 is
        // not used as the value.
        EXPECT_EQ(bar->value(), 2);
    }
    EXPECT_EQ(progressText->text(), QStringLiteral("120 files found."));
    EXPECT_TRUE(progressText->isVisible());
    EXPECT_FALSE(position->isVisible());

    // With a real maximum, counts are taken as values: range 0 to 300, then 40.
    status.startProgress(QStringLiteral("Loading..."), 300);
    EXPECT_EQ(bar->minimum(), 0);
    EXPECT_EQ(bar->maximum(), 300);
    EXPECT_EQ(bar->value(), 0);
    status.setProgress(QStringLiteral("40 files loaded."), 40);
    EXPECT_EQ(bar->value(), 40);

    // A summary with maximum 0 hides the bar and empties the progress text but keeps the message.
    status.startProgress(QStringLiteral("300 files in 2 groups."), 0);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_TRUE(progressText->text().isEmpty());
    EXPECT_EQ(message->text(), QStringLiteral("300 files in 2 groups."));
    // INT_MIN ends the bar the same way as 0.
    status.startProgress(QStringLiteral("Stopped."), INT_MIN);
    EXPECT_FALSE(bar->isVisible());
}

TEST_P(StatusWidgetTest, PositionWaitsForTheBarAndReadsOneBased)
{
    status.startProgress(QStringLiteral("Scanning..."), -1);
    status.setProgress(QStringLiteral("1 file"), 1);
    // While the busy bar shows, the position label stays hidden.
    status.showEditorPosition(0, 0, false);
    EXPECT_FALSE(position->isVisible());
    EXPECT_EQ(position->text(), QStringLiteral("Line 113 Column 1"));

    status.startProgress(QStringLiteral("Done."), 0);
    const struct {
        int first, second;
        bool selection;
        const char *shown;
    } cases[] = {
        {0, 0, false, "Line 1 Column 1"},
        {112, 4, false, "Line 113 Column 5"},
        {0, 7, true, "Characters 7"},
        {2, 40, true, "Lines 3, Characters 40"},
        {INT_MAX, INT_MAX, false, "Line 2147483648 Column 2147483648"},
        {0, INT_MIN, false, "Line 1 Column -2147483647"},
    };
    for (const auto &c : cases) {
        status.showEditorPosition(c.first, c.second, c.selection);
        EXPECT_EQ(position->text(), QString::fromLatin1(c.shown));
        EXPECT_TRUE(position->isVisible());
        EXPECT_FALSE(progressText->isVisible());
    }
    // No position: the label goes, its text stays for the next one.
    status.showEditorPosition(-1, 5, false);
    EXPECT_FALSE(position->isVisible());
    status.showEditorPosition(INT_MIN, 0, true);
    EXPECT_FALSE(position->isVisible());
}

TEST_P(StatusWidgetTest, MessageChangesNothingElse)
{
    status.startProgress(QStringLiteral("Loading..."), 10);
    status.setProgress(QStringLiteral("3 files loaded."), 3);
    // A 2000-character message, far wider than the form, must leave the bar's value and the
    // progress text as they were.
    const QString wide(2000, QLatin1Char('w'));
    status.setMessage(wide);
    EXPECT_EQ(message->text(), wide);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->value(), 3);
    EXPECT_EQ(progressText->text(), QStringLiteral("3 files loaded."));
}

TEST_P(StatusWidgetTest, ANoticeStaysBesideResultCountsUntilTheNextMessage)
{
    const QString notice = QStringLiteral("No files were found in /gone.");
    status.setNotice([notice] { return notice; });
    // Count -1 shows the notice alone, 0 and up put the count and a separator before it, and
    // preview adds the press-Enter hint; the notice survives every showResults call.
    const struct {
        int count;
        bool preview;
        QString shown;
    } cases[] = {
        {-1, false, notice},
        {0, false, QStringLiteral("0 results | ") + notice},
        {3, false, QStringLiteral("3 results | ") + notice},
        {-1, false, notice},
        {12, true, QStringLiteral("12 results (press Enter to show all results) | ") + notice},
    };
    for (const auto &c : cases) {
        status.showResults(c.count, c.preview);
        EXPECT_EQ(message->text(), c.shown);
    }
    // setMessage drops the notice, so the next result line has the count alone.
    status.setMessage(QStringLiteral("Scanning..."));
    status.showResults(2, false);
    EXPECT_EQ(message->text(), QStringLiteral("2 results"));
}

INSTANTIATE_TEST_SUITE_P(Theme, StatusWidgetTest, ::testing::Values(true, false),
                         [](const auto &info) { return info.param ? "Themed" : "Plain"; });

TEST(StatusWidgetCrawlTest, UnthemedBusyBarCrawlsAndWrapsPastTheEnd)
{
    // Set by hand because this test is outside the parameterised fixture; the last line puts it
    // back.
    g_visualStyleThemed = false;
    statusWidget status;
    auto *bar = status.findChild<QProgressBar *>(QStringLiteral("progressBar"));
    status.startProgress(QStringLiteral("Scanning..."), -1);
    // 99 plus one step of 2 passes the plain maximum of 100, so the first reading wraps to 0, then
    // 2 and 4.
    bar->setValue(99);
    int seen[3];
    for (int &value : seen) {
        status.setProgress(QStringLiteral("x"), 1000);
        value = bar->value();
    }
    EXPECT_EQ(seen[0], 0);
    EXPECT_EQ(seen[1], 2);
    EXPECT_EQ(seen[2], 4);
    g_visualStyleThemed = true;
}

} // namespace
