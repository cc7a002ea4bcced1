// The key bindings on the started window: what its menus show and which keys work, at start and
// after the language was switched, and the reopen shortcut right after a tab was closed.
#include "mainwindow/support/languageswitch.h"
#include "mainwindow/support/windowsandbox.h"

#include "mainwindow/searchtab.h"
#include "mainwindow/tabwidget_custom.h"
#include "mainwindow/workwindow.h"
#include "settings/settings_registry.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Searches all of the window's descendants for the action with this object name.
QAction *action(WorkWindow *window, const char *name)
{
    return window->findChild<QAction *>(QLatin1String(name));
}

// Presses the keys of sequence where the user's focus is.
void press(const QKeySequence &sequence)
{
    // Keys go to the focus widget, as a user's keystrokes would, so a shortcut fires only if it
    // reaches the window from there.
    QWidget *focus = QApplication::focusWidget();
    // Only the first key combination counts. It packs the key code and the modifier bits into one
    // int, which the masks below split: Ctrl+N, for example, becomes Qt::Key_N with
    // Qt::ControlModifier.
    const int key = sequence[0];
    QTest::keyClick(focus, Qt::Key(key & ~Qt::KeyboardModifierMask),
                    Qt::KeyboardModifiers(key & Qt::KeyboardModifierMask));
}

TabWidget_Custom *tabBar(WorkWindow *window)
{
    return window->findChild<TabWidget_Custom *>(QStringLiteral("tabWidget"));
}

} // namespace

TEST(WorkWindowKeyBindings, BindingsHoldAtStartAndAfterALanguageSwitch)
{
    WindowSandbox box;
    // These are stored before the window starts. Two actions get keys other than the defaults
    // listed as dead below, and Rescan gets an empty sequence, so its menu entry must show none.
    box.storeSettings([] {
        g_settings.setKeySequence(KB_NEW_TAB, QKeySequence(QStringLiteral("Ctrl+N")));
        g_settings.setKeySequence(KB_NEXT_RESULT, QKeySequence(QStringLiteral("F8")));
        g_settings.setKeySequence(KB_RESCAN_ALL_FILES, QKeySequence());
    });
    WorkWindow *window = startActive(box, "en");
    ASSERT_TRUE(window);

    // One row per action. When works is null only the dead key is pressed, and the shortcut the
    // entry shows is still checked.
    const struct {
        const char *action;
        const char *shown; // the shortcut its menu entry shows
        const char *works;  // a key that triggers it, or none
        const char *dead;   // the form's own key, which must not
    } cases[] = {
        {"actionAdd_Tab", "Ctrl+N", "Ctrl+N", "Ctrl+T"},
        {"actionNextResult", "F8", "F8", "F4"},
        {"actionRescan", "", nullptr, "Ctrl+R"},
        {"actionReopen_Last_Tab", "Ctrl+Shift+T", nullptr, "Ctrl+Shift+Y"},
        {"actionExit", "Alt+F4", nullptr, "Ctrl+Q"},
    };
    // A fresh spy per action counts its triggers: zero after the dead key, then exactly one after
    // the working key.
    const auto check = [&](const char *when) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(when) + " " + c.action);
            QAction *entry = action(window, c.action);
            EXPECT_EQ(entry->shortcut(), QKeySequence(QLatin1String(c.shown)));
            QSignalSpy triggered(entry, &QAction::triggered);
            press(QKeySequence(QLatin1String(c.dead)));
            EXPECT_EQ(triggered.count(), 0);
            if (c.works) {
                press(QKeySequence(QLatin1String(c.works)));
                EXPECT_EQ(triggered.count(), 1);
            }
        }
    };
    check("at start");
    // The switch must keep the bindings. The first menu's Swedish title shows the menus were
    // retranslated before the second check runs.
    ASSERT_TRUE(switchLanguage(window, QStringLiteral("S")));
    QTest::qWait(50);
    ASSERT_EQ(window->menuBar()->actions().value(0)->text(), QStringLiteral("&Arkiv"));
    check("in Swedish");
}

TEST(WorkWindowKeyBindings, ReopenLastTabWorksRightAfterAClose)
{
    WindowSandbox box;
    WorkWindow *window = startActive(box, "en");
    ASSERT_TRUE(window);
    // The File menu opened and closed while nothing was closed yet.
    QMenu *file = window->findChild<QMenu *>(QStringLiteral("menuSettings"));
    QMenuBar *bar = window->menuBar();
    // Clicks the menu's title in the menu bar, then waits for the menu to show and closes it with
    // Escape.
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(file->menuAction()).center());
    ASSERT_TRUE(QTest::qWaitFor([file] { return file->isVisible(); }, 5000));
    QTest::keyClick(file, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([file] { return !file->isVisible(); }, 5000));
    EXPECT_FALSE(action(window, "actionReopen_Last_Tab")->isEnabled());

    // The keys come from the settings, so the test follows whatever binding is stored. The one tab
    // at start becomes two.
    press(g_settings.keySequence(KB_NEW_TAB));
    ASSERT_EQ(tabBar(window)->tabCount(), 2);
    // The typed text becomes the new tab's title, which is used below to tell the reopened tab
    // apart.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("second"));
    ASSERT_TRUE(QTest::qWaitFor([window] { return window->currentSearchTab()->title() == "second"; }, 10000));
    press(g_settings.keySequence(KB_CLOSE_TAB));
    ASSERT_EQ(tabBar(window)->tabCount(), 1);
    EXPECT_TRUE(action(window, "actionReopen_Last_Tab")->isEnabled());

    // Only the one closed tab was held, so reopening it disables the action again.
    press(g_settings.keySequence(KB_REOPEN_TAB));
    ASSERT_EQ(tabBar(window)->tabCount(), 2);
    EXPECT_EQ(window->currentSearchTab()->title(), QStringLiteral("second"));
    EXPECT_FALSE(action(window, "actionReopen_Last_Tab")->isEnabled());
}
