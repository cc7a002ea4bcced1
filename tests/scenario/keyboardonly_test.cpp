// A day without the mouse: the menus open with their Alt keys in both languages, the general
// key bindings act from the search line, and Tab moves on through a view that cannot be edited.
#include "mainwindow/support/languageswitch.h"
#include "mainwindow/support/windowsandbox.h"
#include "scenario/support/daysteps.h"
#include "settings/support/activewindow.h"
#include "settings/support/modal_answerer.h"

#include "editor/sourcedocument2.h"
#include "mainwindow/searchtab.h"
#include "mainwindow/workwindow.h"
#include "settings/settings_registry.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace daysteps;

namespace {

// Looked up anew on each call, so it always follows whichever search tab is current at that
// moment.
QLineEdit *searchLine(WorkWindow *window)
{
    return window->currentSearchTab()->findChild<QLineEdit *>(QStringLiteral("searchInput"));
}

// Presses a one-key sequence where the user's focus is.
void press(const QKeySequence &sequence)
{
    // Only the first key of the sequence is pressed. The mask splits the combined value: for
    // Alt+F, the Alt bit becomes the modifier and Qt::Key_F the key.
    const int key = sequence[0];
    // The key goes to the focus widget, so the key first meets whatever the user would be typing
    // into.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key & ~Qt::KeyboardModifierMask),
                    Qt::KeyboardModifiers(key & Qt::KeyboardModifierMask));
}

QStringList bookmarks(WorkWindow *window)
{
    QStringList texts;
    auto *list = window->findChild<QComboBox *>(QStringLiteral("comboBookmark"));
    // The null check in the condition gives an empty list when the combo box is missing, rather
    // than failing inside the helper.
    for (int i = 0; list && i < list->count(); ++i)
        texts << list->itemText(i);
    return texts;
}

} // namespace

TEST(Keyboard, EveryMenuOpensWithItsOwnAltKeyInBothLanguages)
{
    // The variable is set only around startup and removed at once, so the tests that follow start
    // without it.
    qputenv("TARNELO_DEBUG_MENU", "1");
    WindowSandbox box;
    WorkWindow *window = startActive(box, "en");
    qunsetenv("TARNELO_DEBUG_MENU");
    ASSERT_TRUE(window);
    const auto check = [window](const char *language) {
        SCOPED_TRACE(language);
        // The list is declared inside the lambda, so each language starts with an empty set of
        // keys and duplicates are caught within one language only.
        QStringList keys;
        for (QAction *entry : window->menuBar()->actions()) {
            SCOPED_TRACE(entry->text().toStdString());
            // The mnemonic comes from the ampersand-marked letter in the entry text, for example
            // Alt+F for "&File". An entry without one gives an empty sequence and stops the check.
            const QKeySequence key = QKeySequence::mnemonic(entry->text());
            ASSERT_FALSE(key.isEmpty());
            EXPECT_FALSE(keys.contains(key.toString())) << key.toString().toStdString();
            keys << key.toString();
            QLineEdit *line = searchLine(window);
            // The key is pressed from the search line, so it must reach the menu bar past a line
            // edit that would otherwise take the letter as text.
            line->setFocus(Qt::ShortcutFocusReason);
            press(key);
            EXPECT_TRUE(QTest::qWaitFor([entry] { return entry->menu()->isVisible(); }, 5000));
            // The first Escape closes the popup. The second leaves the menu bar's keyboard mode,
            // which would otherwise keep the entry highlighted and swallow the next Alt key.
            QTest::keyClick(entry->menu(), Qt::Key_Escape);
            QTest::keyClick(window->menuBar(), Qt::Key_Escape);
            EXPECT_TRUE(QTest::qWaitFor([entry] { return !entry->menu()->isVisible(); }, 5000));
            // The letter of the Alt key must not have been typed into the search line.
            EXPECT_EQ(line->text(), QString());
            // Closing a popup can leave the window inactive, and the next round sends its key to
            // the focus widget, so the window is made active again first.
            window->activateWindow();
            ASSERT_TRUE(waitUntilActive(window));
        }
    };
    check("English");
    ASSERT_TRUE(switchLanguage(window, QStringLiteral("S")));
    // Queued events get 50 ms after the switch before the menu texts are read again.
    QTest::qWait(50);
    check("Swedish");
}

TEST(Keyboard, GeneralBindingsActFromTheSearchLineAndTheViewKeepsItsOwn)
{
    WindowSandbox box;
    // "alpha" is on the first line, which the view case below selects. "keyed_day" is on the
    // second line, which the query finds.
    box.writeFile(QStringLiteral("keys.cpp"), "int alpha = 1;\nint keyed_day = 2;\n");
    WorkWindow *window = startActive(box, "en");
    ASSERT_TRUE(window);
    ASSERT_TRUE(typeQuery(window, QStringLiteral("keyed_day")));
    SearchTab *tab = window->currentSearchTab();
    const int hit = hitLine(tab, QStringLiteral("int keyed_day = 2;"));
    ASSERT_GE(hit, 0) << hitLines(tab).join(QLatin1Char('|')).toStdString();
    doubleClickHit(tab, hit);
    SourceDocument2 *doc = tab->sourceView();
    // The view must start outside edit mode, or the "start edit" case could not show any change.
    ASSERT_FALSE(doc->state & SourceDocument2::STATE_EDIT);
    QLineEdit *line = searchLine(window);

    // The cases run in order and share state. After the second case the view is in edit mode, so
    // the third case selects text in a view that is being edited.
    const struct {
        const char *name;
        QWidget *focus;
        int binding;
        std::function<bool()> done;
    } cases[] = {
        {"add bookmark from the search line: the query", line, KB_ADD_BOOKMARK,
         [&] { return bookmarks(window).contains(QStringLiteral("keyed_day")); }},
        {"start edit from the search line", line, KB_START_EDIT,
         [&] { return (doc->state & SourceDocument2::STATE_EDIT) != 0; }},
        {"add bookmark in the view: its selection", doc, KB_ADD_BOOKMARK,
         [&] { return bookmarks(window).contains(QStringLiteral("alpha")); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.focus == doc) {
            // "alpha" selected: from the start of the text, five characters.
            doc->setFocus(Qt::OtherFocusReason);
            // Ctrl+Home goes to the start of the text. Four plain Right steps then pass "int ",
            // and five shifted steps cover the five letters of "alpha".
            QTest::keyClick(doc->viewport(), Qt::Key_Home, Qt::ControlModifier);
            for (int i = 0; i < 4; ++i)
                QTest::keyClick(doc->viewport(), Qt::Key_Right);
            for (int i = 0; i < 5; ++i)
                QTest::keyClick(doc->viewport(), Qt::Key_Right, Qt::ShiftModifier);
        } else {
            c.focus->setFocus(Qt::OtherFocusReason);
        }
        // This guards against a setFocus call that did not take, such as in an inactive window.
        // Otherwise the key would go somewhere else.
        ASSERT_EQ(QApplication::focusWidget(), c.focus);
        // Checking that the result is absent before the press shows that the press, and nothing
        // earlier, brought it about.
        EXPECT_FALSE(c.done());
        press(g_settings.keySequence(c.binding));
        EXPECT_TRUE(c.done()) << bookmarks(window).join(QLatin1Char('|')).toStdString();
        // No binding may change the query: the first bookmark case reads it, and it must survive
        // the others.
        EXPECT_EQ(line->text(), QStringLiteral("keyed_day"));
    }
}

TEST(Keyboard, ReloadSingleFileReadsTheShownFileAgainWhereverTheFocusIs)
{
    WindowSandbox box;
    // The returned path is kept so the file's modification time can be set directly below.
    const QString path = box.writeFile(QStringLiteral("reload.cpp"), "int reload_day = 1;\n");
    WorkWindow *window = startActive(box, "en");
    ASSERT_TRUE(window);
    ASSERT_TRUE(typeQuery(window, QStringLiteral("reload_day")));
    SearchTab *tab = window->currentSearchTab();
    const int hit = hitLine(tab, QStringLiteral("int reload_day = 1;"));
    ASSERT_GE(hit, 0) << hitLines(tab).join(QLatin1Char('|')).toStdString();
    doubleClickHit(tab, hit);
    SourceDocument2 *doc = tab->sourceView();
    QLineEdit *line = searchLine(window);
    QWidget *results = tab->findChild<QWidget *>(QStringLiteral("textFileHits"));

    const struct {
        const char *name;
        QWidget *focus;
        bool edit;
    } cases[] = {
        {"from the search line", line, false},
        {"from the result list", results, false},
        {"in the view", doc, false},
        {"in the view in edit mode", doc, true},
    };
    // Each round makes a text unlike the ones before it. Round 1 appends "!", and round 3 appends
    // "!!!".
    int round = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Only the last case needs edit mode, and it stays on after it is entered, so btnEdit is
        // clicked at most once.
        if (c.edit && !(doc->state & SourceDocument2::STATE_EDIT))
            QTest::mouseClick(fileBarButton(tab, "btnEdit"), Qt::LeftButton);
        ASSERT_EQ((doc->state & SourceDocument2::STATE_EDIT) != 0, c.edit);
        // Changed outside the window: a longer text and a later time each round.
        const QString changed = QStringLiteral("int reload_day = 1;\n// changed outside%1\n").arg(QString(++round, QLatin1Char('!')));
        box.writeFile(QStringLiteral("reload.cpp"), changed.toUtf8());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // The time moves 10 s further ahead each round, with round 1 at +10 s and round 4 at +40
        // s. Two rounds within the same second still get different, later times.
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(10 * round), QFileDevice::FileModificationTime));
        file.close();
        c.focus->setFocus(Qt::OtherFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), c.focus);
        // The view must not already show the new text, so a pass shows that the reload read the
        // file.
        ASSERT_NE(sourceText(tab), changed);
        press(g_settings.keySequence(KB_RELOAD_SINGLE_FILE));
        // The wait is generous because the reload may finish asynchronously. On failure the
        // message shows what the view holds.
        EXPECT_TRUE(QTest::qWaitFor([&] { return sourceText(tab) == changed; }, 30000)) << sourceText(tab).toStdString();
        // Reloading must keep the view's mode: edit mode stays on, and view mode stays off.
        EXPECT_EQ((doc->state & SourceDocument2::STATE_EDIT) != 0, c.edit);
        EXPECT_EQ(line->text(), QStringLiteral("reload_day"));
    }
}

TEST(Keyboard, TabMovesOnThroughAViewThatCannotBeEditedAndIndentsInAnEditedOne)
{
    WindowSandbox box;
    box.writeFile(QStringLiteral("tabs.cpp"), "int tab_day = 1;\n");
    WorkWindow *window = startActive(box, "en");
    ASSERT_TRUE(window);
    ASSERT_TRUE(typeQuery(window, QStringLiteral("tab_day")));
    SearchTab *tab = window->currentSearchTab();
    const int hit = hitLine(tab, QStringLiteral("int tab_day = 1;"));
    ASSERT_GE(hit, 0);
    doubleClickHit(tab, hit);
    SourceDocument2 *doc = tab->sourceView();

    const struct {
        const char *name;
        bool edit;
        Qt::Key key;
        // "leaves" means the focus moves away and the text stays as it was. When it is false, the
        // focus stays and the text changes.
        bool leaves;
    } cases[] = {
        {"Tab in view mode", false, Qt::Key_Tab, true},
        {"Shift+Tab in view mode", false, Qt::Key_Backtab, true},
        {"Tab in edit mode", true, Qt::Key_Tab, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The view-mode cases run first, while the view is still in its starting mode. The edit
        // case then enters edit mode by clicking btnEdit.
        if (c.edit && !(doc->state & SourceDocument2::STATE_EDIT))
            QTest::mouseClick(fileBarButton(tab, "btnEdit"), Qt::LeftButton);
        ASSERT_EQ((doc->state & SourceDocument2::STATE_EDIT) != 0, c.edit);
        doc->setFocus(Qt::OtherFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), doc);
        const QString before = sourceText(tab);
        // Backtab is sent with Shift held, as a keyboard sends Shift+Tab.
        QTest::keyClick(doc, c.key, c.key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        EXPECT_EQ(QApplication::focusWidget() != doc, c.leaves);
        // Exactly one thing must happen: either the focus moves on or the text is indented, never
        // both and never neither.
        EXPECT_EQ(sourceText(tab) != before, !c.leaves);
    }
}

TEST(Keyboard, TabInTheSettingsWindowReachesEveryPagesControlsBeforeOkAndCancel)
{
    WindowSandbox box;
    WorkWindow *window = startActive(box, "en");
    ASSERT_TRUE(window);
    // ASSERT inside the lambda only returns from the lambda, and the result of inSettingsWindow is
    // checked at the end.
    const bool opened = inSettingsWindow(window, [](QWidget *dialog) {
        ASSERT_TRUE(waitUntilActive(dialog));
        auto *list = dialog->findChild<QListWidget *>(QStringLiteral("contents"));
        auto *pages = dialog->findChild<QStackedWidget *>(QStringLiteral("pages"));
        auto *buttons = dialog->findChild<QDialogButtonBox *>();
        for (int row = 0; row < list->count(); ++row) {
            SCOPED_TRACE(list->item(row)->text().toStdString());
            list->setFocus(Qt::OtherFocusReason);
            // The page is chosen by keyboard alone, with Home and then row presses of Down, for
            // example two presses for the third page.
            QTest::keyClick(list, Qt::Key_Home);
            for (int down = 0; down < row; ++down)
                QTest::keyClick(list, Qt::Key_Down);
            ASSERT_EQ(list->currentRow(), row);
            // Once round the window from the page list: the page's controls, then the buttons.
            QStringList order;
            // Focus starts on the list, so step 0 always runs. The loop ends when Tab brings the
            // focus back to the list, and the limit of 200 ends a cycle that never returns.
            for (int step = 0; step < 200 && (step == 0 || QApplication::focusWidget() != list); ++step) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                QWidget *focus = QApplication::focusWidget();
                ASSERT_TRUE(focus);
                // Each focused widget is reduced to the area it lies in. Any widget outside the
                // page, the buttons and the list shows up under its object name.
                order << (pages->currentWidget()->isAncestorOf(focus) ? QStringLiteral("page")
                          : buttons->isAncestorOf(focus)                ? QStringLiteral("button")
                          : focus == list                              ? QStringLiteral("list")
                                                                       : focus->objectName());
            }
            // removeDuplicates keeps the first occurrences. The comparison therefore checks the
            // order in which each area is first reached, and any unexpected widget adds an extra
            // entry.
            order.removeDuplicates();
            EXPECT_EQ(order, (QStringList{QStringLiteral("page"), QStringLiteral("button"), QStringLiteral("list")}));
            // Shift+Tab from the list must go back to the buttons, the end of the chain.
            QTest::keyClick(list, Qt::Key_Backtab, Qt::ShiftModifier);
            EXPECT_TRUE(buttons->isAncestorOf(QApplication::focusWidget()));
        }
        // Cancel closes the window without keeping anything the walk may have changed.
        QTest::mouseClick(buttons->button(QDialogButtonBox::Cancel), Qt::LeftButton);
    });
    EXPECT_TRUE(opened);
}

TEST(Keyboard, ReturnInTheSettingsWindowPressesTheFocusedButtonAndMeansOkInAField)
{
    WindowSandbox box;
    WorkWindow *window = startActive(box, "en");
    ASSERT_TRUE(window);
    // The count of stored groups is taken before the window opens. It is compared at the end to
    // show that the OK kept the new group.
    const int groupsBefore = int(g_settings.groups().size());
    bool closedByOk = false;
    const bool opened = inSettingsWindow(window, [&](QWidget *settings) {
        auto *dialog = static_cast<QDialog *>(settings);
        ASSERT_TRUE(waitUntilActive(dialog));
        auto *list = dialog->findChild<QListWidget *>(QStringLiteral("contents"));
        list->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(list, Qt::Key_Home);
        auto *tree = dialog->findChild<QTreeWidget *>(QStringLiteral("groups"));
        ASSERT_TRUE(tree && tree->isVisible());
        const struct {
            const char *button;
            int rowsAdded;
            const char *opens; // the class of the window the button opens, or none
        } cases[] = {
            {"addGroupButton", 1, nullptr},
            {"addLocationButton", 0, "locationdialog"},
        };
        for (const auto &c : cases) {
            SCOPED_TRACE(c.button);
            auto *button = dialog->findChild<QPushButton *>(QLatin1String(c.button));
            // The focus is given with TabFocusReason, as if the user had tabbed to the button.
            button->setFocus(Qt::TabFocusReason);
            ASSERT_EQ(QApplication::focusWidget(), button);
            const int rows = tree->topLevelItemCount();
            QStringList opened;
            {
                // Lives only while the key is handled: the settings window is a modal window too.
                ModalAnswerer answerer({[&](QWidget *modal) {
                    opened << QString::fromLatin1(modal->metaObject()->className());
                    static_cast<QDialog *>(modal)->reject();
                }});
                QTest::keyClick(button, Qt::Key_Return);
            }
            QTest::qWait(50);
            EXPECT_TRUE(dialog->isVisible());
            // A result of 0 is QDialog::Rejected, the value of a window that has not been
            // accepted. Return on the button must not have closed the settings window with OK.
            EXPECT_EQ(dialog->result(), 0);
            // Add group adds one top-level row. The location window is rejected, so Add location
            // adds none.
            EXPECT_EQ(tree->topLevelItemCount(), rows + c.rowsAdded);
            EXPECT_EQ(opened, c.opens ? QStringList{QLatin1String(c.opens)} : QStringList());
            // A window closed just before may leave none active.
            dialog->activateWindow();
            ASSERT_TRUE(waitUntilActive(dialog));
        }
        // In a field Return still means OK.
        auto *field = dialog->findChild<QLineEdit *>(QStringLiteral("le_statecache_path"));
        ASSERT_TRUE(field);
        QTest::keyClick(list, Qt::Key_Home);
        // The page list is walked down until the page holding the field is shown, stopping at the
        // last row if it never appears.
        for (int row = 0; row < list->count() && !field->isVisible(); ++row)
            QTest::keyClick(list, Qt::Key_Down);
        ASSERT_TRUE(field->isVisible() && field->isEnabled());
        field->setFocus(Qt::TabFocusReason);
        QTest::keyClick(field, Qt::Key_Return);
        // The outcome is stored here and checked after inSettingsWindow returns, because the
        // window must be closed for the call to return.
        closedByOk = !dialog->isVisible() && dialog->result() == QDialog::Accepted;
        // A window that is still open is rejected, so the call can return and the test fails on
        // the flag rather than hanging.
        if (dialog->isVisible())
            dialog->reject();
    });
    ASSERT_TRUE(opened);
    EXPECT_TRUE(closedByOk);
    // The group ADD GROUP made is stored by that OK.
    EXPECT_EQ(int(g_settings.groups().size()), groupsBefore + 1);
}
