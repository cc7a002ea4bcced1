// The window's tabs: opening, closing and reopening them, the question about unsaved edits on
// every way a tab or the window closes, the result count, the bookmark bar and the stepper.
#include "mainwindow/support/windowsandbox.h"

#include "app/support/workerfixture.h"
#include "editor/sourcedocument2.h"
#include "mainwindow/searchtab.h"
#include "mainwindow/tabstepwidget.h"
#include "mainwindow/tabwidget_custom.h"
#include "mainwindow/workwindow.h"
#include "settings/settings_registry.h"
#include "settings/support/modal_answerer.h"

#include <QAction>
#include <QComboBox>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <Qsci/qsciscintillabase.h>

namespace {

// Finds the tab bar by its object name. Every helper and test below calls its members directly, so
// they all need the form to have created a "tabWidget".
TabWidget_Custom *bar(WorkWindow *window)
{
    return window->findChild<TabWidget_Custom *>(QStringLiteral("tabWidget"));
}

// Collects the title of each search tab in bar order. Indexes where searchTabAt gives null are
// skipped, so only search tabs are listed.
QStringList titles(WorkWindow *window)
{
    QStringList list;
    for (int i = 0; i < bar(window)->count(); ++i) {
        if (SearchTab *tab = bar(window)->searchTabAt(i))
            list << tab->title();
    }
    return list;
}

// Tabs named by the texts they searched, the first one reusing the start's tab.
void openTabs(WorkWindow *window, const QStringList &texts)
{
    // Only the first text reuses the current tab; each later text adds a tab. So three texts give
    // three tabs only when the window starts with exactly one.
    for (int i = 0; i < texts.size(); ++i) {
        if (i == 0)
            window->currentSearchTab()->setSearchText(texts[i], true);
        else
            window->addTabWithText(texts[i]);
    }
}

// Looks the action up by its object name. Callers trigger the result at once, so the name must
// exist on the form.
QAction *action(WorkWindow *window, const char *name)
{
    return window->findChild<QAction *>(QLatin1String(name));
}

// A second tab shows the hit of "needle" and its file is edited there, not saved.
SourceDocument2 *editInSecondTab(WorkWindow *window)
{
    // Adds a tab, searches "needle", opens a hit, reloads the file and types "zz" at its very
    // start. The file on disk begins with "zz" only if those edits are later saved. It checks with
    // EXPECT only, so it returns the document even when a step failed.
    window->addTab();
    SearchTab *tab = window->currentSearchTab();
    // The spy is made before the search starts, so a resultsReady that comes quickly is still
    // counted.
    QSignalSpy shown(tab, &SearchTab::resultsReady);
    tab->setSearchText(QStringLiteral("needle"), true);
    EXPECT_TRUE(waitForSignal(shown, 30000));
    tab->showResult(1);
    SourceDocument2 *doc = tab->sourceView();
    EXPECT_TRUE(tab->reloadFromDisk(-1, true));
    // An empty selection at position 0 puts the caret at the start. The typed "zz" then lands at
    // offset 0, which the later startsWith("zz") check on disk relies on.
    doc->send(QsciScintillaBase::SCI_SETSEL, 0, 0);
    QTest::keyClicks(doc->viewport(), QStringLiteral("zz"));
    // Without the modified flag no close would ask about unsaved edits, and every question count
    // below would be zero.
    EXPECT_TRUE(doc->state & SourceDocument2::STATE_MODIFIED);
    return doc;
}

} // namespace

// Each case opens tabs, closes some in one way, checks what is left, then reopens every remembered
// tab. For example, "close others on the middle" closes a and c around b, leaving b. Reopening
// then puts them back at their places as a, b, c. "right of the last" has nothing to its right, so
// nothing closes.
TEST(WorkWindowTabs, ClosingAndReopening)
{
    const struct {
        const char *name;
        QStringList open;
        std::function<void(WorkWindow *)> close;
        QStringList left;
        QStringList reopened; // titles in the order Reopen Last Tab brings them back
    } cases[] = {
        {"close this", {"a", "b"}, [](WorkWindow *w) { w->closeTabIndexWithType(TABCLOSE_THIS, 0); }, {"b"}, {"a", "b"}},
        {"close others on the middle", {"a", "b", "c"},
         [](WorkWindow *w) { w->closeTabIndexWithType(TABCLOSE_OTHERS, 1); }, {"b"}, {"a", "b", "c"}},
        {"right of the last", {"a", "b"}, [](WorkWindow *w) { w->closeTabIndexWithType(TABCLOSE_RIGHT, 1); },
         {"a", "b"}, {"a", "b"}},
        {"all tabs", {"a", "b", "c"}, [](WorkWindow *w) { action(w, "actionClose_All_Tabs")->trigger(); }, {"a"},
         {"a", "b", "c"}},
        {"the only tab", {"a"}, [](WorkWindow *w) { emit bar(w)->tabCloseRequested(0); }, {"a"}, {"a"}},
        {"from the source view", {"a", "b"}, [](WorkWindow *w) { w->tabEventFromSource(0); }, {"a"}, {"a", "b"}},
    };
    // A fresh sandbox per case keeps one case's closed-tab history out of the next.
    for (const auto &c : cases) {
        WindowSandbox box;
        WorkWindow *window = box.open();
        openTabs(window, c.open);
        c.close(window);
        // Lets queued work from the close run before the titles are read.
        QCoreApplication::processEvents();
        EXPECT_EQ(titles(window), c.left) << c.name;
        // Reopen is pressed once for each closed tab the bar still remembers, so the reopened
        // order covers them all.
        while (bar(window)->closedTabCount() > 0)
            action(window, "actionReopen_Last_Tab")->trigger();
        EXPECT_EQ(titles(window), c.reopened) << c.name;
    }
}

// The start tab is titled "Tab 2" and the added one "Tab 3". Closing and reopening brings "Tab 3"
// back in second place.
TEST(WorkWindowTabs, NewTabsAreNumberedByTheBarsCount)
{
    WindowSandbox box;
    WorkWindow *window = box.open();
    EXPECT_EQ(titles(window), (QStringList{"Tab 2"}));
    action(window, "actionAdd_Tab")->trigger();
    EXPECT_EQ(titles(window), (QStringList{"Tab 2", "Tab 3"}));
    action(window, "actionClose_Tab")->trigger();
    QCoreApplication::processEvents();
    // The File menu offers the closed tab; it comes back where it was and searches its title.
    emit window->findChild<QMenu *>(QStringLiteral("menuSettings"))->aboutToShow();
    EXPECT_TRUE(action(window, "actionReopen_Last_Tab")->isEnabled());
    action(window, "actionReopen_Last_Tab")->trigger();
    EXPECT_EQ(titles(window), (QStringList{"Tab 2", "Tab 3"}));
    // Reopen's enabled state is checked again after a fresh aboutToShow. With the only closed tab
    // already back, it must now be off.
    emit window->findChild<QMenu *>(QStringLiteral("menuSettings"))->aboutToShow();
    EXPECT_FALSE(action(window, "actionReopen_Last_Tab")->isEnabled());
}

// Every way of closing meets every answer, except that Save is tried only where alsoSave is set.
// That makes 8 ways × 2 answers plus 2 Save runs, 18 runs in all. Each run has its own sandbox and
// file.
TEST(WorkWindowTabs, EveryWayOfClosingAsksAboutUnsavedEdits)
{
    struct way_t {
        const char *name;
        bool closesWindow;
        bool alsoSave; // Save is the same on every way; two of them show it
        std::function<void(WorkWindow *)> close;
    };
    const way_t ways[] = {
        {"close button", false, true, [](WorkWindow *w) { emit bar(w)->tabCloseRequested(1); }},
        {"Close Tab", false, false, [](WorkWindow *w) { action(w, "actionClose_Tab")->trigger(); }},
        {"Close All Tabs", false, false, [](WorkWindow *w) { action(w, "actionClose_All_Tabs")->trigger(); }},
        {"Close others", false, false, [](WorkWindow *w) { w->closeTabIndexWithType(TABCLOSE_OTHERS, 0); }},
        {"source view", false, false, [](WorkWindow *w) { w->tabEventFromSource(0); }},
        {"stepper delete", false, false,
         [](WorkWindow *w) { bar(w)->removeTabById(bar(w)->searchTabAt(1)->tabId); }},
        {"Exit", true, true, [](WorkWindow *w) { action(w, "actionExit")->trigger(); }},
        {"window frame", true, false, [](WorkWindow *w) { w->close(); }},
    };
    const struct {
        QMessageBox::StandardButton answer;
    } answers[] = {{QMessageBox::Cancel}, {QMessageBox::Discard}, {QMessageBox::Save}};
    for (const auto &way : ways) {
        for (const auto &a : answers) {
            // Save is shown on the two ways marked alsoSave only, so the other six skip it.
            if (a.answer == QMessageBox::Save && !way.alsoSave)
                continue;
            // A new sandbox and file per run, so a save in one run cannot leave "zz" on disk for
            // the next.
            WindowSandbox box;
            const QString file = box.writeFile(QStringLiteral("edit.txt"), "needle line\nsecond\n");
            WorkWindow *window = box.open();
            SourceDocument2 *doc = nullptr;
            ASSERT_NO_FATAL_FAILURE(doc = editInSecondTab(window));

            // Answers the one modal that closing raises. That modal must be the unsaved-edits
            // question, and the test clicks the button under test on it.
            ModalAnswerer answerer({[&](QWidget *modal) {
                auto *question = qobject_cast<QMessageBox *>(modal);
                ASSERT_TRUE(question);
                question->button(a.answer)->click();
            }});
            way.close(window);
            QCoreApplication::processEvents();
            // Each way must ask exactly once, even Close All Tabs and Exit, which close more than
            // the edited tab.
            EXPECT_EQ(answerer.answered(), 1) << way.name;
            const bool kept = a.answer == QMessageBox::Cancel;
            // For the window ways, "stays" means the window is still visible. For the tab ways, it
            // means the "needle" tab is still in the bar. Only Cancel may keep either.
            const bool stays = way.closesWindow ? window->isVisible() : titles(window).contains(QStringLiteral("needle"));
            EXPECT_EQ(stays, kept) << way.name;
            // After Cancel the edits must still be marked modified. Nothing is checked about the
            // document for the other answers.
            EXPECT_TRUE(!kept || (doc->state & SourceDocument2::STATE_MODIFIED)) << way.name;
            const QByteArray onDisk = readWholeFile(file);
            // The file begins with "zz" only after Save. Discard and Cancel must leave it as
            // written.
            EXPECT_EQ(onDisk.startsWith("zz"), a.answer == QMessageBox::Save) << way.name << " " << onDisk.constData();
        }
    }
}

// The modal answerer calls quitFromSignal while the question is up, instead of clicking a button.
// The window must still end, and the edited text is written to the file's name plus ".unsaved"
// while the file itself stays unchanged.
TEST(WorkWindowTabs, AQuitSignalWhileTheQuestionIsUpLeavesAndKeepsTheEditsInACopy)
{
    WindowSandbox box;
    const QString file = box.writeFile(QStringLiteral("edit.txt"), "needle line\nsecond\n");
    WorkWindow *window = box.open();
    editInSecondTab(window);
    // Closing asks; a quit signal while the question is up ends it and the window.
    ModalAnswerer answerer({[window](QWidget *modal) {
        EXPECT_TRUE(qobject_cast<QMessageBox *>(modal));
        window->quitFromSignal();
    }});
    window->close();
    // The window ends only after the modal returns and events run, so the test waits up to 10 s
    // rather than checking at once.
    ASSERT_TRUE(QTest::qWaitFor([window] { return !window->isVisible(); }, 10000));
    EXPECT_EQ(answerer.answered(), 1);
    EXPECT_EQ(readWholeFile(file), QByteArray("needle line\nsecond\n"));
    EXPECT_EQ(readWholeFile(file + QStringLiteral(".unsaved")), QByteArray("zzneedle line\nsecond\n"));
}

// Traced through the cases: a preview with 12 gives the Enter hint, and a full search gives the
// narrowing hint at 10000 and at 12000. 9999 gives the bare count, and 0 clears the message.
TEST(WorkWindowTabs, ResultCountInTheStatusBar)
{
    WindowSandbox box;
    box.writeFile(QStringLiteral("a.txt"), "alpha\n"); // the scan finds files: nothing else to tell
    WorkWindow *window = box.open();
    const struct {
        int num;
        bool preview;
        const char *text;
    } cases[] = {
        {12, true, "12 results (press Enter to show all results)"},
        {12000, false, "12000 results (please narrow your search criteria)"},
        {10000, false, "10000 results (please narrow your search criteria)"},
        {9999, false, "9999 results"},
        {0, true, ""},
    };
    for (const auto &c : cases) {
        window->onSearchResults(c.num, c.preview);
        EXPECT_EQ(box.message(), QLatin1String(c.text));
    }
}

// " foo " and "foo" leave one entry, while "Foo" keeps its own because case differs. The current
// tab's "bar" is added last and listed first.
TEST(WorkWindowTabs, BookmarksOfTheTabsAreKept)
{
    WindowSandbox box;
    WorkWindow *window = box.open();
    auto *list = window->findChild<QComboBox *>(QStringLiteral("comboBookmark"));
    ASSERT_TRUE(list);
    window->addToBookmarkWidget(QStringLiteral(" foo "));
    window->addToBookmarkWidget(QStringLiteral("foo"));
    window->addToBookmarkWidget(QStringLiteral("Foo"));
    window->currentSearchTab()->setSearchText(QStringLiteral("bar"), true);
    window->addCurrentBookmark();
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->itemText(i);
    EXPECT_EQ(items, (QStringList{"bar", "Foo", "foo"}));

    // Choosing another bookmark makes the current tab search it.
    list->setCurrentIndex(2);
    EXPECT_EQ(titles(window), (QStringList{"foo"}));
    ASSERT_TRUE(box.close());
    // Closing the window stores the bookmark list in settings in the same order.
    EXPECT_EQ(g_settings.user.bookmarks, (QStringList{"bar", "Foo", "foo"}));
}

TEST(WorkWindowTabs, StepperOrdersByFocusPastTwoToTheThirtyOneMilliseconds)
{
    WindowSandbox box;
    WorkWindow *window = box.open();
    openTabs(window, {"a", "b", "c"});
    // c was focused last, then a, b long before: a 32-bit reading would put a last.
    const int64_t times[] = {(int64_t(1) << 31) + 5, 1000, (int64_t(1) << 31) + 9};
    // The focus times are a = 2147483653, b = 1000 and c = 2147483657. Newest first, that is c, a,
    // b, so one step from c must land on a.
    for (int i = 0; i < 3; ++i)
        bar(window)->searchTabAt(i)->lastFocusMs = times[i];
    window->on_actionStepTab();
    // Releasing Ctrl ends the step: the chosen tab becomes current and the stepper hides.
    QTest::keyRelease(window, Qt::Key_Control);
    EXPECT_EQ(window->currentSearchTab()->title(), QStringLiteral("a"));
    EXPECT_FALSE(window->findChild<TabStepWidget *>()->isVisible());
}
