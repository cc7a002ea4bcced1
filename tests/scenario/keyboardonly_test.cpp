// A day without the mouse: the menus open with their Alt keys in both languages, the general
// key bindings act from the search line, and Tab moves on through a view that cannot be edited.
#include "mainwindow/support/languageswitch.h"
#include "mainwindow/support/windowsandbox.h"
#include "scenario/support/daysteps.h"
#include "settings/support/activewindow.h"

#include "editor/sourcedocument2.h"
#include "mainwindow/searchtab.h"
#include "mainwindow/workwindow.h"
#include "settings/settings_registry.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QStackedWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace daysteps;

namespace {

QLineEdit *searchLine(WorkWindow *window)
{
    return window->currentSearchTab()->findChild<QLineEdit *>(QStringLiteral("searchInput"));
}

// Presses a one-key sequence where the user's focus is.
void press(const QKeySequence &sequence)
{
    const int key = sequence[0];
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key & ~Qt::KeyboardModifierMask),
                    Qt::KeyboardModifiers(key & Qt::KeyboardModifierMask));
}

QStringList bookmarks(WorkWindow *window)
{
    QStringList texts;
    auto *list = window->findChild<QComboBox *>(QStringLiteral("comboBookmark"));
    for (int i = 0; list && i < list->count(); ++i)
        texts << list->itemText(i);
    return texts;
}

} // namespace

TEST(Keyboard, EveryMenuOpensWithItsOwnAltKeyInBothLanguages)
{
    qputenv("TARNELO_DEBUG_MENU", "1");
    WindowSandbox box;
    WorkWindow *window = startActive(box, "en");
    qunsetenv("TARNELO_DEBUG_MENU");
    ASSERT_TRUE(window);
    const auto check = [window](const char *language) {
        SCOPED_TRACE(language);
        QStringList keys;
        for (QAction *entry : window->menuBar()->actions()) {
            SCOPED_TRACE(entry->text().toStdString());
            const QKeySequence key = QKeySequence::mnemonic(entry->text());
            ASSERT_FALSE(key.isEmpty());
            EXPECT_FALSE(keys.contains(key.toString())) << key.toString().toStdString();
            keys << key.toString();
            QLineEdit *line = searchLine(window);
            line->setFocus(Qt::ShortcutFocusReason);
            press(key);
            EXPECT_TRUE(QTest::qWaitFor([entry] { return entry->menu()->isVisible(); }, 5000));
            QTest::keyClick(entry->menu(), Qt::Key_Escape);
            QTest::keyClick(window->menuBar(), Qt::Key_Escape);
            EXPECT_TRUE(QTest::qWaitFor([entry] { return !entry->menu()->isVisible(); }, 5000));
            EXPECT_EQ(line->text(), QString());
            window->activateWindow();
            ASSERT_TRUE(waitUntilActive(window));
        }
    };
    check("English");
    ASSERT_TRUE(switchLanguage(window, QStringLiteral("S")));
    QTest::qWait(50);
    check("Swedish");
}

TEST(Keyboard, GeneralBindingsActFromTheSearchLineAndTheViewKeepsItsOwn)
{
    WindowSandbox box;
    box.writeFile(QStringLiteral("keys.cpp"), "int alpha = 1;\nint keyed_day = 2;\n");
    WorkWindow *window = startActive(box, "en");
    ASSERT_TRUE(window);
    ASSERT_TRUE(typeQuery(window, QStringLiteral("keyed_day")));
    SearchTab *tab = window->currentSearchTab();
    const int hit = hitLine(tab, QStringLiteral("int keyed_day = 2;"));
    ASSERT_GE(hit, 0) << hitLines(tab).join(QLatin1Char('|')).toStdString();
    doubleClickHit(tab, hit);
    SourceDocument2 *doc = tab->sourceView();
    ASSERT_FALSE(doc->state & SourceDocument2::STATE_EDIT);
    QLineEdit *line = searchLine(window);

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
            QTest::keyClick(doc->viewport(), Qt::Key_Home, Qt::ControlModifier);
            for (int i = 0; i < 4; ++i)
                QTest::keyClick(doc->viewport(), Qt::Key_Right);
            for (int i = 0; i < 5; ++i)
                QTest::keyClick(doc->viewport(), Qt::Key_Right, Qt::ShiftModifier);
        } else {
            c.focus->setFocus(Qt::OtherFocusReason);
        }
        ASSERT_EQ(QApplication::focusWidget(), c.focus);
        EXPECT_FALSE(c.done());
        press(g_settings.keySequence(c.binding));
        EXPECT_TRUE(c.done()) << bookmarks(window).join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(line->text(), QStringLiteral("keyed_day"));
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
        bool leaves;
    } cases[] = {
        {"Tab in view mode", false, Qt::Key_Tab, true},
        {"Shift+Tab in view mode", false, Qt::Key_Backtab, true},
        {"Tab in edit mode", true, Qt::Key_Tab, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.edit && !(doc->state & SourceDocument2::STATE_EDIT))
            QTest::mouseClick(fileBarButton(tab, "btnEdit"), Qt::LeftButton);
        ASSERT_EQ((doc->state & SourceDocument2::STATE_EDIT) != 0, c.edit);
        doc->setFocus(Qt::OtherFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), doc);
        const QString before = sourceText(tab);
        QTest::keyClick(doc, c.key, c.key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        EXPECT_EQ(QApplication::focusWidget() != doc, c.leaves);
        EXPECT_EQ(sourceText(tab) != before, !c.leaves);
    }
}

TEST(Keyboard, TabInTheSettingsWindowReachesEveryPagesControlsBeforeOkAndCancel)
{
    WindowSandbox box;
    WorkWindow *window = startActive(box, "en");
    ASSERT_TRUE(window);
    const bool opened = inSettingsWindow(window, [](QWidget *dialog) {
        ASSERT_TRUE(waitUntilActive(dialog));
        auto *list = dialog->findChild<QListWidget *>(QStringLiteral("contents"));
        auto *pages = dialog->findChild<QStackedWidget *>(QStringLiteral("pages"));
        auto *buttons = dialog->findChild<QDialogButtonBox *>();
        for (int row = 0; row < list->count(); ++row) {
            SCOPED_TRACE(list->item(row)->text().toStdString());
            list->setFocus(Qt::OtherFocusReason);
            QTest::keyClick(list, Qt::Key_Home);
            for (int down = 0; down < row; ++down)
                QTest::keyClick(list, Qt::Key_Down);
            ASSERT_EQ(list->currentRow(), row);
            // Once round the window from the page list: the page's controls, then the buttons.
            QStringList order;
            for (int step = 0; step < 200 && (step == 0 || QApplication::focusWidget() != list); ++step) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                QWidget *focus = QApplication::focusWidget();
                ASSERT_TRUE(focus);
                order << (pages->currentWidget()->isAncestorOf(focus) ? QStringLiteral("page")
                          : buttons->isAncestorOf(focus)                ? QStringLiteral("button")
                          : focus == list                              ? QStringLiteral("list")
                                                                       : focus->objectName());
            }
            order.removeDuplicates();
            EXPECT_EQ(order, (QStringList{QStringLiteral("page"), QStringLiteral("button"), QStringLiteral("list")}));
            QTest::keyClick(list, Qt::Key_Backtab, Qt::ShiftModifier);
            EXPECT_TRUE(buttons->isAncestorOf(QApplication::focusWidget()));
        }
        QTest::mouseClick(buttons->button(QDialogButtonBox::Cancel), Qt::LeftButton);
    });
    EXPECT_TRUE(opened);
}
