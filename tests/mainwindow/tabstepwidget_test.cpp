/*
 * Tests the tab-stepping list over a real tab bar of search tabs. step opens the list ordered by
 * each tab's last focus time, newest first, and moves the chosen row forward or back, wrapping at
 * both ends. The order taken when the list opens stays fixed while it is open. selectCurrent, a
 * click on a row or a row's close button then act on the tabs. The tests set lastFocusMs directly
 * instead of focusing tabs, and read rows through the list's item widgets.
 */
#include "mainwindow/tabstepwidget.h"

#include "mainwindow/qlistitem_button.h"
#include "mainwindow/searchtab.h"
#include "mainwindow/support/searchtab_host.h"
#include "mainwindow/tabwidget_custom.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// A window holding the tab bar of real search tabs, with the stepper over it.
class TabStepTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window.resize(1000, 700);
        // The bar is reparented into the window at (10,30); the position check in the first test
        // counts from that corner.
        host.bar->setParent(&window);
        host.bar->setGeometry(10, 30, 980, 660);
        stepper = new TabStepWidget(host.bar, &window);
        // The list is found by object name; a null list ends SetUp, and with it the test.
        list = stepper->findChild<QListWidget *>(QStringLiteral("listTabStep"));
        ASSERT_NE(list, nullptr);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // Tabs named by their titles, with the given focus times.
    std::vector<SearchTab *> addTabs(const std::vector<std::pair<const char *, int64_t>> &tabs)
    {
        std::vector<SearchTab *> made;
        for (const auto &t : tabs) {
            made.push_back(host.addTab(QString::fromLatin1(t.first)));
            // The hand-set focus time alone decides each tab's place in the list.
            made.back()->lastFocusMs = t.second;
        }
        return made;
    }

    QStringList rowTitles() const
    {
        QStringList titles;
        for (int i = 0; i < list->count(); ++i)
            titles << row(i)->textLabel->text();
        return titles;
    }
    // Each row's widget is a QListItem_Button, which is what the static_cast relies on.
    QListItem_Button *row(int i) const { return static_cast<QListItem_Button *>(list->itemWidget(list->item(i))); }
    QString currentTitle() const { return host.bar->currentSearchTab()->tabTitle(); }

    QWidget window; // after host in destruction: the host deletes its bar first
    SearchTabHost host;
    TabStepWidget *stepper = nullptr;
    QListWidget *list = nullptr;
};

TEST_F(TabStepTest, OrdersByLastFocusNewestFirstAcrossTheFullClock)
{
    // 2^31 + 5 ms is negative as 32 bits and would sort last.
    addTabs({{"never", -1}, {"A", 1000}, {"late", (int64_t(1) << 31) + 5}, {"B", 2000}, {"later", int64_t(1) << 40}});
    // The first step opens the list with row 1 chosen, the tab after the newest; "never", with -1,
    // sorts last.
    stepper->step(true);
    EXPECT_TRUE(stepper->isVisible());
    EXPECT_EQ(rowTitles(), (QStringList{"later", "late", "B", "A", "never"}));
    EXPECT_EQ(list->currentRow(), 1);
    // The list's corner is at the bar's left edge, 20 px below the strip of tabs.
    EXPECT_EQ(stepper->pos(), QPoint(10, 30 + host.bar->tabBar()->height() + 20));
    for (int i = 0; i < list->count(); ++i) {
        EXPECT_EQ(row(i)->objectName(), QStringLiteral("tabstepBtn"));
        // Only the chosen row's label has "chosen" set to 1.
        EXPECT_EQ(row(i)->textLabel->property("chosen").toInt(), i == 1 ? 1 : 0);
    }
}

TEST_F(TabStepTest, StepsAndReleaseMakeTheChosenTabCurrent)
{
    // Each case starts from A(10), B(20) and current(30) with "current" current, so the rows are
    // current, B, A. One step forward chooses row 1 (B) and two choose A. Three wrap back to row 0
    // (current). One step back wraps to A. Forward and then back twice goes 1, 0, 2, which is A.
    const struct {
        const char *name;
        std::vector<bool> steps;
        const char *current;
    } cases[] = {
        {"once forward", {true}, "B"},
        {"twice forward", {true, true}, "A"},
        {"once back", {false}, "A"},
        {"round the end", {true, true, true}, "current"},
        {"there and back", {true, false, false}, "A"},
    };
    for (const auto &c : cases) {
        host.bar->setCurrentIndex(0);
        // Every search tab is removed, so each case starts from the same three tabs.
        while (host.bar->tabCount() > 0)
            host.bar->removeTabById(host.bar->searchTabAt(0)->tabId);
        addTabs({{"A", 10}, {"B", 20}, {"current", 30}});
        host.bar->setCurrentIndex(2);
        for (bool forward : c.steps)
            stepper->step(forward);
        stepper->selectCurrent();
        EXPECT_FALSE(stepper->isVisible()) << c.name;
        EXPECT_EQ(currentTitle(), QString::fromLatin1(c.current)) << c.name;
    }
}

TEST_F(TabStepTest, OneTabStaysChosenAndItsDeleteDoesNothing)
{
    addTabs({{"only", 5}});
    stepper->step(true);
    EXPECT_EQ(list->currentRow(), 0);
    // With a single row, stepping either way stays on row 0.
    stepper->step(false);
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_EQ(row(0)->textLabel->property("chosen").toInt(), 1);
    // Closing the only tab from its row is ignored: both the list and the bar still hold it.
    QTest::mouseClick(row(0)->closeButton, Qt::LeftButton);
    EXPECT_EQ(list->count(), 1);
    EXPECT_EQ(host.bar->tabCount(), 1);
    stepper->selectCurrent();
    EXPECT_EQ(currentTitle(), QStringLiteral("only"));
}

TEST_F(TabStepTest, StepsWhileOpenKeepTheSnapshot)
{
    std::vector<SearchTab *> tabs = addTabs({{"A", 10}, {"B", 20}, {"C", 30}});
    stepper->step(true);
    // A focus time changed after the list opened does not reorder it; the second step moves from
    // row 1 to row 2 of the first order C, B, A.
    tabs[0]->lastFocusMs = 100;
    stepper->step(true);
    EXPECT_EQ(rowTitles(), (QStringList{"C", "B", "A"}));
    EXPECT_EQ(list->currentRow(), 2);
    EXPECT_EQ(row(1)->textLabel->property("chosen").toInt(), 0);
    EXPECT_EQ(row(2)->textLabel->property("chosen").toInt(), 1);
}

TEST_F(TabStepTest, DeleteButtonRemovesThatTabWhileTheListStaysOpen)
{
    addTabs({{"A", 10}, {"B", 20}, {"C", 30}});
    stepper->step(true);
    // Row 2 is A, the oldest. closedTabCount staying at 0 shows the tab was removed without being
    // put on the reopen stack.
    QTest::mouseClick(row(2)->closeButton, Qt::LeftButton);
    EXPECT_TRUE(stepper->isVisible());
    EXPECT_EQ(rowTitles(), (QStringList{"C", "B"}));
    ASSERT_EQ(host.bar->tabCount(), 2);
    EXPECT_EQ(host.bar->closedTabCount(), 0);
    for (int i = 0; i < host.bar->tabCount(); ++i)
        EXPECT_NE(host.bar->searchTabAt(i)->tabTitle(), QStringLiteral("A"));
}

TEST_F(TabStepTest, ClickOnARowMakesItsTabCurrent)
{
    addTabs({{"A", 10}, {"B", 20}, {"C", 30}});
    // Tabs A, B, C sit at indexes 0 to 2, so C is current and row 2 of C, B, A is A.
    host.bar->setCurrentIndex(2);
    stepper->step(true);
    QLabel *label = row(2)->textLabel;
    QTest::mouseClick(label, Qt::LeftButton, Qt::NoModifier, label->rect().center());
    EXPECT_FALSE(stepper->isVisible());
    EXPECT_EQ(currentTitle(), QStringLiteral("A"));
    // Hidden: a release of Ctrl changes nothing.
    host.bar->setCurrentIndex(1);
    stepper->selectCurrent();
    EXPECT_EQ(currentTitle(), QStringLiteral("B"));
}

} // namespace
