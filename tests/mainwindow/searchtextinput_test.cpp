/*
 * Checks the search field's layout and behaviour through its visible children: a notice label and
 * a hint button found by object name, plus a busy bar in the progress variant. Each test shows a
 * fresh field at a set width and drives it through its public calls, resizes, and key and mouse
 * events. It then reads back positions, visibility, texts and the caret. The expected pixels
 * follow one layout: the notice sits 4 pixels left of a 26-pixel room for the hint button at the
 * right edge when the owner allows hints, or 4 pixels from the edge when it does not.
 */
#include "mainwindow/clickablelabel.h"
#include "mainwindow/searchtextinput.h"
#include "mainwindow/searchtextinputprogress.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLibraryInfo>
#include <QProcess>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QToolTip>
#include <QTranslator>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Null when the field has no child with that name; the tests that read its geometry first assert
// on it.
ClickableLabel *messageOf(SearchTextInput &input)
{
    return input.findChild<ClickableLabel *>(QStringLiteral("searchinfo"));
}

QToolButton *hintOf(SearchTextInput &input)
{
    return input.findChild<QToolButton *>(QStringLiteral("searchinfo_hint"));
}

// The line scrolls its text when it paints, so paint before asking where the caret is.
int caretX(SearchTextInput &input)
{
    input.repaint();
    // The centre of the cursor rectangle gives the caret's x in the field's own coordinates, so it
    // compares directly with the children's x.
    return input.inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
}

// Shown at a given size, with or without the owner's leave to show the hint button.
std::unique_ptr<SearchTextInputProgress> shownInput(int width, bool allowHint)
{
    auto input = std::make_unique<SearchTextInputProgress>();
    if (allowHint)
        input->setProperty("allowInputHint", true);
    input->resize(width, 24);
    input->show();
    // EXPECT rather than ASSERT, because gtest's ASSERT macros only compile in functions that
    // return void.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(input.get()));
    return input;
}

TEST(SearchTextInputTest, PlacesTheNoticeBesideTheHintButtonOrAtTheEdge)
{
    // Each case fixes the field and label widths; the expected x is the field width minus the
    // label width minus 4, less 26 more when the hint shows: 300 - 26 - 120 - 4 = 150, 300 - 120 -
    // 4 = 176, and 100 - 120 - 4 = -24 for a label wider than the field.
    const struct {
        bool allowHint;
        int width;
        int labelWidth;
        int labelX;
        bool hintShown;
    } cases[] = {
        {true, 300, 120, 150, true},   // 300 - 26 - 120 - 4
        {false, 300, 120, 176, false}, // no hint: 4 pixels from the right edge
        {false, 100, 120, -24, false}, // wider than the field: placed, cut off, nothing breaks
    };
    for (const auto &c : cases) {
        auto input = shownInput(c.width, c.allowHint);
        ClickableLabel *label = messageOf(*input);
        ASSERT_NE(label, nullptr);
        // A fixed width keeps the expected x independent of the width the label's text would need
        // in the current font.
        label->setFixedWidth(c.labelWidth);
        input->showMessage(QStringLiteral("Press enter to see all results"));
        EXPECT_EQ(label->x(), c.labelX) << c.width;
        // Centred vertically; with integer division an odd leftover puts the extra pixel below the
        // label.
        EXPECT_EQ(label->y(), (input->height() - label->height()) / 2);
        EXPECT_TRUE(input->isMessageVisible());
        EXPECT_EQ(hintOf(*input)->isVisible(), c.hintShown);
        if (c.hintShown) {
            // right() is the last pixel column, so 295 in a 300-pixel field leaves columns 296 to
            // 299 free past the button.
            EXPECT_EQ(hintOf(*input)->geometry().right(), c.width - 5);
        }
    }
}

TEST(SearchTextInputTest, HintWidthStaysGoneOnceRefused)
{
    auto input = shownInput(300, false);
    // Hints are allowed only after the field was first shown without them; the label then lands at
    // 320 - 100 - 4 = 216, with no 26 pixels kept for the now visible button.
    input->setProperty("allowInputHint", true);
    input->resize(320, 24);
    messageOf(*input)->setFixedWidth(100);
    input->showMessage(QStringLiteral("x"));
    // Hints are back, but the room for them is not.
    EXPECT_TRUE(hintOf(*input)->isVisible());
    EXPECT_EQ(messageOf(*input)->x(), 320 - 100 - 4);
}

TEST(SearchTextInputTest, ResizeShowsTheNoticeAgainWhileItHasText)
{
    auto input = shownInput(300, true);
    // A fresh field has no notice to show.
    EXPECT_FALSE(input->isMessageVisible());
    // The label already has a width before any notice, though it is not shown.
    EXPECT_GT(messageOf(*input)->width(), 0);
    input->showMessage(QStringLiteral("Press enter to see all results"));
    // Hiding the label directly leaves its text set, which is what the resize must notice to show
    // it again.
    messageOf(*input)->hide();
    input->resize(400, 24);
    EXPECT_TRUE(input->isMessageVisible());
    // 400 - 26 - 4 - 1 = 369 is the last pixel column of a label ending 4 pixels left of the
    // hint's 26-pixel room.
    EXPECT_EQ(messageOf(*input)->geometry().right(), 400 - 26 - 4 - 1);

    input->clearMessage();
    // With the text cleared, this resize must leave the label hidden.
    input->resize(350, 24);
    EXPECT_FALSE(input->isMessageVisible());
}

TEST(SearchTextInputTest, ClearMessageHidesTheNoticeAndSetsThePlaceholder)
{
    auto input = shownInput(300, true);
    input->showMessage(QStringLiteral("Press enter to see all results"));
    input->clearMessage();
    EXPECT_FALSE(input->isMessageVisible());
    EXPECT_TRUE(messageOf(*input)->text().isEmpty());
    EXPECT_EQ(input->placeholderText(), QStringLiteral("Enter text here..."));
}

TEST(SearchTextInputTest, ClickOnTheNoticeReportsOnceAndLeavesTheCursor)
{
    auto input = shownInput(300, true);
    input->setText(QStringLiteral("alpha beta gamma"));
    input->setCursorPosition(3);
    input->showMessage(QStringLiteral("Press enter to see all results"));
    QSignalSpy clicked(input.get(), &SearchTextInput::messageClicked);
    // The point is in the label's own coordinates, 5 pixels into it, not in the field's.
    QTest::mouseClick(messageOf(*input), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(clicked.count(), 1);
    // The cursor stays at 3 with no selection, so the click did not reach the text under the
    // label.
    EXPECT_EQ(input->cursorPosition(), 3);
    EXPECT_FALSE(input->hasSelectedText());
}

TEST(SearchTextInputTest, TypedTextEndsBeforeTheNoticeAndTheHintButton)
{
    const struct {
        bool allowHint;
        bool notice;
        const char *query;
        bool scrollsBehindNotice;
    } cases[] = {
        {true, true, "loader open", false},
        {true, true, "loader open file for reading and writing", true},
        {true, false, "loader open file for reading and writing", false},
        {false, true, "loader open file for reading and writing", true},
    };
    // Each case types at 420 pixels and then shrinks to 400; only a long query with the notice
    // present scrolls behind where the notice sits.
    for (const auto &c : cases) {
        auto input = shownInput(420, c.allowHint);
        input->setFocus();
        if (c.notice)
            input->showMessage(QStringLiteral("Press enter to see all results"));
        // keyClicks sends real key events to the focused field, so the text scrolls as it would
        // for a user.
        QTest::keyClicks(input.get(), QString::fromLatin1(c.query));
        // Typing widens nothing: a resize after it must keep the room free too.
        input->resize(400, 24);
        const int typedEnd = caretX(*input);
        if (c.notice) {
            ASSERT_TRUE(input->isMessageVisible());
            // The caret after the last typed character must sit left of the notice, so no typed
            // text runs under it.
            EXPECT_LT(typedEnd, messageOf(*input)->x()) << c.query;
        }
        if (c.allowHint) {
            EXPECT_LT(typedEnd, hintOf(*input)->x()) << c.query;
        }
        // Without the notice the query gets its room back.
        input->clearMessage();
        if (c.scrollsBehindNotice) {
            // Without the notice a scrolled query has more room, so its end moves right.
            EXPECT_GT(caretX(*input), typedEnd) << c.query;
        }
        if (c.allowHint) {
            // The hint button keeps its room whether or not a notice shows.
            EXPECT_LT(caretX(*input), hintOf(*input)->x()) << c.query;
        }
    }
}

TEST(SearchTextInputTest, ANarrowFieldShortensTheNoticeAndKeepsRoomForTheQuery)
{
    const QString notice = QStringLiteral("Press enter to see all results");
    auto input = shownInput(900, true);
    input->showMessage(notice);
    ClickableLabel *label = messageOf(*input);
    EXPECT_EQ(label->text(), notice);
    EXPECT_TRUE(label->toolTip().isEmpty());

    // At 260 pixels the whole notice no longer fits beside the room kept for the query.
    input->resize(260, 24);
    const QFontMetrics metrics(label->font());
    EXPECT_NE(label->text(), notice);
    // The shortened text ends with the ellipsis character, and from here the tooltip carries the
    // full notice.
    EXPECT_TRUE(label->text().endsWith(QChar(0x2026))) << label->text().toStdString();
    EXPECT_EQ(label->toolTip(), notice);
    // The label starts at least 16 average character widths in, keeping that much room for the
    // query on its left.
    EXPECT_GE(label->x(), metrics.averageCharWidth() * 16);
    // Its right edge stays 4 pixels left of the hint's 26 pixels: 260 - 26 - 4 = 230.
    EXPECT_EQ(label->x() + label->width(), 260 - 26 - 4);

    // Wide again: the whole notice is back.
    input->resize(900, 24);
    EXPECT_EQ(label->text(), notice);
    EXPECT_TRUE(label->toolTip().isEmpty());
    EXPECT_TRUE(input->isMessageVisible());
}

TEST(SearchTextInputProgressTest, BusyBarTakesTheNoticesLastPlaceEvenWhenItIsHidden)
{
    auto input = shownInput(300, true);
    // A progress bar whose minimum and maximum are both 0 shows Qt's busy indicator instead of a
    // value.
    auto *bar = input->findChild<QProgressBar *>(QStringLiteral("barProgress"));
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(bar->maximum(), 0);
    EXPECT_EQ(bar->minimum(), 0);

    input->showMessage(QStringLiteral("Press enter to see all results"));
    // The rectangle is read while the notice shows; the bar must land on exactly it even after
    // clearMessage has hidden the notice.
    const QRect place = messageOf(*input)->geometry();
    input->clearMessage();
    input->showBusy(true);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->geometry(), place);
    input->showBusy(false);
    EXPECT_FALSE(bar->isVisible());
}

// The English translation built from the source file, so the hint shows its real wording.
class HintTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // QFINDTESTDATA resolves the path from the test's source folder, so the run does not
        // depend on the working folder.
        const QString source = QFINDTESTDATA("../../languages/orvel_en.ts");
        const QString qm = dir.filePath(QStringLiteral("orvel_en.qm"));
        // lrelease comes from Qt's own binaries folder and writes the .qm into the temporary
        // folder, which goes away with the fixture.
        const QString lrelease = QLibraryInfo::location(QLibraryInfo::BinariesPath) + QStringLiteral("/lrelease");
        ASSERT_EQ(QProcess::execute(lrelease, {QStringLiteral("-silent"), source, QStringLiteral("-qm"), qm}), 0);
        ASSERT_TRUE(translator.load(qm));
        QApplication::installTranslator(&translator);
        // Translating the bare key in the field's context gives the text its tip should show.
        hintText = translator.translate("SearchTextInput", "searchhint");
        ASSERT_FALSE(hintText.isEmpty());
    }
    void TearDown() override
    {
        QApplication::removeTranslator(&translator);
        // Closes any tip a test left open, so the next test starts with none showing.
        hideTipNow();
    }

    // QToolTip::hideText hides only after a delay; the next check needs the tip gone now.
    static void hideTipNow()
    {
        // Qt's tooltip is a top-level widget with this object name; hiding it directly skips the
        // delay.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("qtooltip_label"))
                w->hide();
    }
    // The tip's text, or empty when no tip shows.
    static QString tipShown() { return QToolTip::isVisible() ? QToolTip::text() : QString(); }

    QTemporaryDir dir;
    QTranslator translator;
    QString hintText;
};

TEST_F(HintTest, HoverShowsTheTipOnceAndAClickTogglesIt)
{
    auto input = shownInput(300, true);
    QToolButton *hint = hintOf(*input);
    // The translation must replace the bare key, or the tip checks below would pass on the key
    // itself.
    EXPECT_NE(hintText, QStringLiteral("searchhint"));
    EXPECT_TRUE(hintText.contains(QStringLiteral("-")));

    // Moving onto the field first makes the next move an entry onto the button.
    QTest::mouseMove(input.get(), QPoint(20, 12));
    QTest::mouseMove(hint, QPoint(5, 5));
    EXPECT_EQ(tipShown(), hintText);
    // Still on the button: the flag keeps a second hover from showing it again.
    hideTipNow();
    input->showHintHelp(true);
    EXPECT_EQ(tipShown(), QString());

    // Leaving clears the flag; coming back shows it again.
    QTest::mouseMove(input.get(), QPoint(20, 12));
    QTest::mouseMove(hint, QPoint(6, 6));
    EXPECT_EQ(tipShown(), hintText);

    // A click while the tip shows only clears the flag; the next click shows it.
    hideTipNow();
    QTest::mouseClick(hint, Qt::LeftButton);
    EXPECT_EQ(tipShown(), QString());
    QTest::mouseClick(hint, Qt::LeftButton);
    EXPECT_EQ(tipShown(), hintText);
}

TEST_F(HintTest, RefusedHintsShowNoTip)
{
    auto input = shownInput(300, false);
    hideTipNow();
    input->hintPressed();
    EXPECT_EQ(tipShown(), QString());
    // The event goes straight to the button, which is hidden when hints are refused.
    QHoverEvent enter(QEvent::HoverEnter, QPointF(2, 2), QPointF(-1, -1));
    QApplication::sendEvent(hintOf(*input), &enter);
    EXPECT_EQ(tipShown(), QString());
}

} // namespace
