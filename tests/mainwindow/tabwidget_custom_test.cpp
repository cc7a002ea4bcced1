/*
 * Tests the tab widget that holds search tabs followed by a trailing New-tab page. It covers which
 * mouse buttons request, close or open a menu on which tab, and the context menu's close kinds and
 * reopen action. It also covers the closed-tab stack, the close-button setting, the source width
 * given to each tab's splitter, the pending work a tab does when it becomes current, and removal
 * by id. The fixture clicks the real tab bar at tab centres with QTest and observes signals
 * through QSignalSpy.
 */
#include "mainwindow/support/searchtab_host.h"

#include "app/textindexworker.h"
#include "mainwindow/searchtab.h"
#include "mainwindow/tabwidget_custom.h"
#include "settings/settings_registry.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QSplitter>
#include <QTabBar>
#include <QTest>
#include <QPointer>
#include <QTimer>

#include <functional>

namespace {

class TabBarTest : public ::testing::Test
{
protected:
    // position counts every tab in the bar, the New-tab page included, which is count() - 1.
    QPoint tabCentre(int position) const { return host.bar->tabBar()->tabRect(position).center(); }
    void clickTab(int position, Qt::MouseButton button)
    {
        QTest::mouseClick(host.bar->tabBar(), button, Qt::NoModifier, tabCentre(position));
    }
    // Opens the context menu of a tab with a real right click and hands the open menu to look.
    void withTabMenu(int position, const std::function<void(QMenu *)> &look)
    {
        bool seen = false;
        // Polls, since a loaded machine may open the menu later than any fixed delay.
        QTimer poll;
        poll.setInterval(20);
        // The timer fires in whichever event loop runs while the menu is up, so look sees the menu
        // still open; seen keeps look from running a second time before stop takes effect.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu || seen)
                return;
            seen = true;
            poll.stop();
            look(menu);
            // Closing the menu leaves no popup for the next call or test.
            menu->close();
        });
        poll.start();
        clickTab(position, Qt::RightButton);
        // The menu gets up to 10 s to appear; if it never does, the failure is recorded and the
        // test goes on.
        EXPECT_TRUE(QTest::qWaitFor([&] { return seen; }, 10000));
    }
    QAction *menuAction(QMenu *menu, const QString &text)
    {
        for (QAction *action : menu->actions()) {
            if (action->text() == text)
                return action;
        }
        // Null when no action has exactly that text.
        return nullptr;
    }

    SearchTabHost host;
};

TEST_F(TabBarTest, NewTabPageRequestsOnlyOnLeftClicksAndIsNeverCurrent)
{
    SearchTab *first = host.addTab(QStringLiteral("one"));
    host.addTab(QStringLiteral("two"));
    TabWidget_Custom *bar = host.bar;
    QSignalSpy requested(bar, &TabWidget_Custom::newTabRequested);
    QSignalSpy closeRequested(bar, &QTabWidget::tabCloseRequested);
    // With two search tabs, count is 3 and last is 2, the New-tab page.
    const int last = bar->count() - 1;

    // With middle-click closing switched on, a middle click on the New-tab page still requests no
    // close.
    g_settings.setAppBool(APP_MIDDLE_BUTTON_CLOSE_TAB, true);
    clickTab(last, Qt::MiddleButton);
    EXPECT_EQ(closeRequested.count(), 0);
    bool menuShown = false;
    // 50 ms after the right click, this notes whether any popup opened and closes it if so; none
    // may open on the New-tab page.
    QTimer::singleShot(50, [&] {
        menuShown = QApplication::activePopupWidget() != nullptr;
        if (menuShown)
            QApplication::activePopupWidget()->close();
    });
    clickTab(last, Qt::RightButton);
    QTest::qWait(100);
    EXPECT_FALSE(menuShown);
    EXPECT_EQ(requested.count(), 0);

    // A left click on the page's tab and a click on its lastTabButton each emit newTabRequested
    // once.
    clickTab(last, Qt::LeftButton);
    EXPECT_EQ(requested.count(), 1);
    auto *button = bar->findChild<QPushButton *>(QStringLiteral("lastTabButton"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->toolTip(), QStringLiteral("New tab"));
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(requested.count(), 2);

    // Selecting the New-tab page makes the tab before it current and reports that one.
    QSignalSpy valid(bar, &TabWidget_Custom::validTabChanged);
    bar->setCurrentIndex(0);
    valid.clear();
    bar->setCurrentIndex(last);
    // With last = 2, the current index ends at 1, the last search tab, and the latest
    // validTabChanged carries 1.
    EXPECT_EQ(bar->currentIndex(), last - 1);
    ASSERT_FALSE(valid.isEmpty());
    EXPECT_EQ(valid.last().at(0).toInt(), last - 1);

    // Removing the last search tab before it does the same.
    bar->setCurrentIndex(last - 1);
    // Removing the current tab at 1 leaves tab 0, "one", current rather than the New-tab page.
    bar->removeTabById(bar->searchTabAt(last - 1)->tabId);
    EXPECT_EQ(bar->currentIndex(), 0);
    EXPECT_EQ(bar->currentSearchTab(), first);
}

TEST_F(TabBarTest, ContextMenuEmitsCloseKindsAndReopenFollowsTheStack)
{
    for (const char *title : {"a", "b", "c"})
        host.addTab(QString::fromLatin1(title));
    TabWidget_Custom *bar = host.bar;
    QSignalSpy closeKinds(bar, &TabWidget_Custom::closeTabWithType);
    QSignalSpy reopen(bar, &TabWidget_Custom::reopenLastClosedTab);

    withTabMenu(1, [&](QMenu *menu) {
        QAction *reopenAction = menuAction(menu, QStringLiteral("Reopen last closed tab"));
        ASSERT_NE(reopenAction, nullptr);
        // A fresh bar has nothing to reopen, so the action starts disabled.
        EXPECT_FALSE(reopenAction->isEnabled());
        ASSERT_EQ(menu->actions().size(), 5);
    });

    const struct {
        const char *text;
        tabCloseType_t kind;
    } kinds[] = {{"Close this", TABCLOSE_THIS},
                 {"Close others", TABCLOSE_OTHERS},
                 {"Close All to the left", TABCLOSE_LEFT},
                 {"Close All to the right", TABCLOSE_RIGHT}};
    // Each action emits closeTabWithType with its kind and the clicked position, 1. The signal
    // alone closes nothing, and all three tabs are still there for the loop below.
    for (const auto &kind : kinds) {
        closeKinds.clear();
        withTabMenu(1, [&](QMenu *menu) {
            QAction *action = menuAction(menu, QString::fromLatin1(kind.text));
            ASSERT_NE(action, nullptr);
            action->trigger();
        });
        ASSERT_EQ(closeKinds.count(), 1) << kind.text;
        EXPECT_EQ(closeKinds.at(0).at(0).value<tabCloseType_t>(), kind.kind) << kind.text;
        EXPECT_EQ(closeKinds.at(0).at(1).toInt(), 1) << kind.text;
    }

    // Three closes, three reopens: reverse order, each at its old position.
    for (int position : {0, 1, 0}) {
        // Closing at 0, 1, 0 removes a, then c (now at 1), then b, so the stack holds a@0, c@1,
        // b@0.
        SearchTab *tab = bar->searchTabAt(position);
        bar->pushClosedTab(tab->tabTitle(), tab->tabId, position, groupMask_t(1) << position);
        bar->removeTabById(tab->tabId);
    }
    EXPECT_EQ(bar->tabCount(), 0);
    const QStringList expected = {QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("a")};
    QStringList reopened;
    // Pops come back b, c, a. Inserting b at 0 gives [b], c at 1 gives [b,c], and a at 0 gives
    // [a,b,c].
    while (bar->closedTabCount() > 0) {
        const closedTab_t record = bar->popClosedTab();
        reopened << record.title;
        // A new SearchTab with the popped title takes the closed tab's place.
        auto *tab = new SearchTab(bar);
        bar->insertSearchTab(record.index, tab, record.title);
    }
    EXPECT_EQ(reopened, expected);
    EXPECT_EQ(bar->tabText(0), QStringLiteral("a"));
    EXPECT_EQ(bar->tabText(1), QStringLiteral("b"));
    EXPECT_EQ(bar->tabText(2), QStringLiteral("c"));

    // A position past the last search tab lands just before the New-tab page.
    auto *late = new SearchTab(bar);
    // Index 42 is clamped to 3, just past the three search tabs, and the New-tab page stays the
    // last widget.
    EXPECT_EQ(bar->insertSearchTab(42, late, QStringLiteral("late")), 3);
    EXPECT_EQ(bar->widget(bar->count() - 1), bar->newTabPageWidget());

    // One entry on the stack enables the reopen action, and triggering it emits
    // reopenLastClosedTab once.
    bar->pushClosedTab(QStringLiteral("x"), 99, 0, 0);
    withTabMenu(0, [&](QMenu *menu) {
        QAction *reopenAction = menuAction(menu, QStringLiteral("Reopen last closed tab"));
        ASSERT_NE(reopenAction, nullptr);
        EXPECT_TRUE(reopenAction->isEnabled());
        reopenAction->trigger();
    });
    EXPECT_EQ(reopen.count(), 1);
}

TEST_F(TabBarTest, CloseButtonsFollowTheSettingAndMiddleClicks)
{
    host.addTab(QStringLiteral("a"));
    host.addTab(QStringLiteral("b"));
    TabWidget_Custom *bar = host.bar;
    QTabBar *tabs = bar->tabBar();
    QSignalSpy closeRequested(bar, &QTabWidget::tabCloseRequested);

    auto closeButton = [&](int position) {
        // A close button is the QPushButton on a tab's right side.
        return qobject_cast<QPushButton *>(tabs->tabButton(position, QTabBar::RightSide));
    };
    ASSERT_NE(closeButton(1), nullptr);
    EXPECT_EQ(closeButton(1)->objectName(), QStringLiteral("closeTabButton"));
    QTest::mouseClick(closeButton(1), Qt::LeftButton);
    ASSERT_EQ(closeRequested.count(), 1);
    EXPECT_EQ(closeRequested.at(0).at(0).toInt(), 1);

    g_settings.setAppBool(APP_SHOW_TAB_CLOSE_BUTTONS, false);
    // With the setting off, no search tab keeps a right-side button, while the New-tab page keeps
    // its left-side one.
    bar->applyCloseButtons();
    EXPECT_EQ(tabs->tabButton(0, QTabBar::RightSide), nullptr);
    EXPECT_EQ(tabs->tabButton(1, QTabBar::RightSide), nullptr);
    EXPECT_NE(tabs->tabButton(bar->count() - 1, QTabBar::LeftSide), nullptr);

    g_settings.setAppBool(APP_SHOW_TAB_CLOSE_BUTTONS, true);
    bar->applyCloseButtons();
    // Applying the setting twice must still leave each search tab with a close button named
    // closeTabButton.
    bar->applyCloseButtons();
    for (int i = 0; i < bar->tabCount(); ++i) {
        ASSERT_NE(closeButton(i), nullptr) << i;
        EXPECT_EQ(closeButton(i)->objectName(), QStringLiteral("closeTabButton"));
    }
    EXPECT_NE(tabs->tabButton(bar->count() - 1, QTabBar::LeftSide), nullptr);
    QWidget *newTabRight = tabs->tabButton(bar->count() - 1, QTabBar::RightSide);
    // The New-tab page has no close button, or only one of empty size.
    EXPECT_TRUE(newTabRight == nullptr || newTabRight->size().isEmpty());

    closeRequested.clear();
    // A middle click closes a search tab only while this setting is on, and the request carries
    // the tab's position.
    g_settings.setAppBool(APP_MIDDLE_BUTTON_CLOSE_TAB, false);
    clickTab(0, Qt::MiddleButton);
    EXPECT_EQ(closeRequested.count(), 0);
    g_settings.setAppBool(APP_MIDDLE_BUTTON_CLOSE_TAB, true);
    clickTab(0, Qt::MiddleButton);
    ASSERT_EQ(closeRequested.count(), 1);
    EXPECT_EQ(closeRequested.at(0).at(0).toInt(), 0);
}

TEST_F(TabBarTest, SourceWidthReachesEveryTab)
{
    SearchTab *a = host.addTab(QStringLiteral("a"));
    SearchTab *b = host.addTab(QStringLiteral("b"));
    TabWidget_Custom *bar = host.bar;
    for (SearchTab *tab : {a, b}) {
        bar->setCurrentWidget(tab);
        // Each tab is made current once, with a short wait, before its splitter sizes are read;
        // the total is asserted above zero below.
        QTest::qWait(10);
    }
    const struct {
        const char *setting;
        int percent;
    } cases[] = {{"70", 70}, {"not a number", 0}};
    for (const auto &c : cases) {
        g_settings.setAppString(APP_SOURCEWIDTH, QString::fromLatin1(c.setting));
        bar->applySourceWidth();
        for (SearchTab *tab : {a, b}) {
            const QList<int> sizes = tab->findChild<QSplitter *>(QStringLiteral("splitter"))->sizes();
            const int total = sizes.value(0) + sizes.value(1);
            ASSERT_GT(total, 0);
            // The right pane must be the given percent of the two panes' total, computed in float
            // and truncated, so at 0 percent it is 0.
            EXPECT_EQ(sizes.value(1), static_cast<int>(static_cast<float>(c.percent) * 0.01f * total)) << c.setting;
        }
    }
}

TEST_F(TabBarTest, BecomingCurrentDoesTheFirstPendingWork)
{
    // One file holds "alpha" inside a scanned group, so the search below finds exactly one result.
    host.worker.writeFile(QStringLiteral("a.txt"), "alpha\n");
    host.worker.addGroup(QStringLiteral("g"), host.worker.tree());
    ASSERT_EQ(host.worker.scan(), 0);
    SearchTab *a = host.addTab(QStringLiteral("a"));
    SearchTab *b = host.addTab(QStringLiteral("b"));
    TabWidget_Custom *bar = host.bar;
    const int seen = host.resultsSeen(a);
    a->setSearchText(QStringLiteral("alpha"), true);
    ASSERT_TRUE(host.waitForResults(a, seen));
    a->showResult(1);
    ASSERT_EQ(a->selectedLine(), 1);
    bar->setCurrentWidget(b);

    const uint64_t before = host.worker.worker()->requestCounter();
    QSignalSpy counts(a, &SearchTab::resultsReady);
    // Pending source options with a selected line: refreshed, not searched.
    a->setRefreshBits(SearchTab::REFRESH_SOURCE, true);
    bar->setCurrentWidget(a);
    EXPECT_EQ(a->refreshBits(), 0);
    // An unchanged request counter shows no request was sent, and no resultsReady was emitted.
    EXPECT_EQ(host.worker.worker()->requestCounter(), before);
    EXPECT_EQ(counts.count(), 0);

    // Nothing pending: the count is reported again.
    bar->setCurrentWidget(b);
    bar->setCurrentWidget(a);
    // Becoming current with nothing pending emits resultsReady again with a count of 1 and false.
    ASSERT_EQ(counts.count(), 1);
    EXPECT_EQ(counts.at(0).at(0).toInt(), 1);
    EXPECT_FALSE(counts.at(0).at(1).toBool());

    // Stale results search again even with no line selected.
    bar->setCurrentWidget(b);
    a->setRefreshBits(SearchTab::REFRESH_RESULTS | SearchTab::REFRESH_SOURCE, true);
    bar->setCurrentWidget(a);
    // Stale results send exactly one new request.
    EXPECT_EQ(host.worker.worker()->requestCounter(), before + 1);
}

TEST_F(TabBarTest, RemovingATabByIdCancelsItsRequest)
{
    SearchTab *a = host.addTab(QStringLiteral("a"));
    SearchTab *b = host.addTab(QStringLiteral("b"));
    TabWidget_Custom *bar = host.bar;
    QPointer<SearchTab> gone = a;
    {
        WorkerGate gate(host.worker.worker());
        a->search(QStringLiteral("alpha"), true, -1, 0);
        const uint64_t id = a->searchId();
        // The unknown id 12345 removes nothing; removing a's id drops the count to 1 and marks the
        // worker cancelled up to at least a's search id.
        bar->removeTabById(12345);
        EXPECT_EQ(bar->tabCount(), 2);
        bar->removeTabById(a->tabId);
        EXPECT_EQ(bar->tabCount(), 1);
        EXPECT_GE(host.worker.worker()->cancelledThrough(), id);
        EXPECT_EQ(bar->searchTabAt(0), b);
    }
    // The QPointer turns null once the removed tab is destroyed, and the test allows 2 s for that.
    EXPECT_TRUE(QTest::qWaitFor([&] { return gone.isNull(); }, 2000));
    bar->selectTabById(b->tabId);
    EXPECT_EQ(bar->currentSearchTab(), b);
}

} // namespace
