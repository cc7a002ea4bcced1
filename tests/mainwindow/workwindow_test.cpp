// The window's form, menus and shortcuts, its saved tabs and what it stores at its end.
#include "mainwindow/support/windowsandbox.h"

#include "mainwindow/searchtab.h"
#include "mainwindow/tabwidget_custom.h"
#include "mainwindow/workwindow.h"
#include "settings/settings_registry.h"

#include <QAction>
#include <QDataStream>
#include <QStyle>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace {

// One entry per action: "|" for a separator, otherwise "text=shortcut". An action without a
// shortcut gives "text=", and a comma shortcut shows as "Ctrl+,," once the entries are joined with
// commas.
QStringList menuEntries(QMenu *menu)
{
    QStringList entries;
    for (QAction *action : menu->actions()) {
        if (action->isSeparator())
            entries << QStringLiteral("|");
        else
            entries << action->text() + QLatin1Char('=') + action->shortcut().toString();
    }
    return entries;
}

// One line per menu bar action, as "objectName:title entries". Each of these actions must own a
// menu, since its menu is read without a check.
QStringList menuBarLayout(WorkWindow *window)
{
    QStringList layout;
    for (QAction *action : window->menuBar()->actions())
        layout << action->menu()->objectName() + QLatin1Char(':') + action->text() + QLatin1Char(' ')
                      + menuEntries(action->menu()).join(QLatin1Char(','));
    return layout;
}

TabWidget_Custom *tabs(WorkWindow *window)
{
    return window->findChild<TabWidget_Custom *>(QStringLiteral("tabWidget"));
}

QStringList tabTitles(WorkWindow *window)
{
    QStringList titles;
    TabWidget_Custom *bar = tabs(window);
    for (int i = 0; i < bar->count(); ++i) {
        if (SearchTab *tab = bar->searchTabAt(i))
            titles << tab->title();
    }
    return titles;
}

} // namespace

TEST(WorkWindow, MenusCarryTheirEntriesAndTheKeyBindingsShortcuts)
{
    WindowSandbox box;
    WorkWindow *window = box.open(false);
    // "Settings...=Ctrl+,," is Ctrl+, followed by the joining comma.
    const QStringList expected = {
        "menuSettings:&File New Tab=Ctrl+T,Close Tab=Ctrl+W,Close All Tabs=Ctrl+Alt+W,"
        "Reopen Last Tab=Ctrl+Shift+T,|,Settings...=Ctrl+,,Style Settings...=,|,Import Settings...=,"
        "Save Settings...=,|,Exit=Alt+F4",
        "menuTools:&Tools Focused replace=Alt+M,Export filenames to clipboard=Ctrl+Shift+V",
        "menuView:&View Previous Result=Shift+F4,Next Result=F4,Skip tabs=,Only filenames=",
        "menuData:D&ata Rescan=Ctrl+Alt+R,|,Abort scan=,Abort load=,Clear=",
        "menuHelp:&Help Help=F1,Introduction=,How To=,|,About Tarnelo...=",
    };
    EXPECT_EQ(menuBarLayout(window), expected);
    QStringList buttons;
    // Lists the command buttons in the order findChildren returns them, by object name.
    for (QPushButton *button : window->findChild<QWidget *>(QStringLiteral("group_commands"))->findChildren<QPushButton *>())
        buttons << button->objectName();
    EXPECT_EQ(buttons, (QStringList{"settings", "rescan", "casesens", "excludefilename"}));
}

// Bindings are applied only when mapShortcuts runs. After it, an empty binding clears the form's
// shortcut and a changed one replaces it.
TEST(WorkWindow, AChangedOrEmptiedBindingReplacesTheFormShortcut)
{
    WindowSandbox box;
    WorkWindow *window = box.open(false);
    g_settings.setKeySequence(KB_RESCAN_ALL_FILES, QKeySequence());
    g_settings.setKeySequence(KB_NEW_TAB, QKeySequence(QStringLiteral("Ctrl+Alt+N")));
    window->mapShortcuts();
    EXPECT_TRUE(window->findChild<QAction *>(QStringLiteral("actionRescan"))->shortcut().isEmpty());
    EXPECT_EQ(window->findChild<QAction *>(QStringLiteral("actionAdd_Tab"))->shortcut(),
              QKeySequence(QStringLiteral("Ctrl+Alt+N")));
}

// The debug menu must be added only when the variable is exactly "1". "true", "01", an empty value
// and no variable at all give none. The variable is set before each sandbox opens its window.
TEST(WorkWindow, DebugMenuOnlyForExactlyOne)
{
    const struct {
        const char *value;
        bool menu;
    } cases[] = {{"1", true}, {"true", false}, {"01", false}, {"", false}, {nullptr, false}};
    for (const auto &c : cases) {
        if (c.value)
            qputenv("TARNELO_DEBUG_MENU", c.value);
        else
            qunsetenv("TARNELO_DEBUG_MENU");
        WindowSandbox box;
        WorkWindow *window = box.open(false);
        // When the debug menu is present, it is the last menu on the bar.
        QMenu *last = window->menuBar()->actions().constLast()->menu();
        const bool hasDebug = last->objectName() == QLatin1String("menuDebug");
        EXPECT_EQ(hasDebug, c.menu) << (c.value ? c.value : "(unset)");
        if (hasDebug) {
            EXPECT_EQ(menuEntries(last), (QStringList{"Reload CSS=F6", "Print styles=", "Soak Test="}));
        }
    }
    // Unset so that later tests open windows without the debug menu.
    qunsetenv("TARNELO_DEBUG_MENU");
}

QStringList g_messages;

// Ignores the message type and context and keeps only the text, so any warning can be searched by
// its wording.
void collectMessage(QtMsgType, const QMessageLogContext &, const QString &message)
{
    g_messages << message;
}

TEST(WorkWindow, NoSlotIsNamedForAnObjectTheFormLacks)
{
    WindowSandbox box;
    qputenv("TARNELO_DEBUG_MENU", "1");
    g_messages.clear();
    // The handler is installed only around opening the window, so only messages from building the
    // window are collected. The debug menu is on so that its slots are covered too.
    const QtMessageHandler previous = qInstallMessageHandler(collectMessage);
    box.open(false);
    qInstallMessageHandler(previous);
    qunsetenv("TARNELO_DEBUG_MENU");
    EXPECT_EQ(g_messages.filter(QStringLiteral("connectSlotsByName")), QStringList());
    box.close();
}

// Traced: with saving on and "alpha", "beta gamma" stored, those two tabs come back. An added tab
// then makes three titles, and all three are stored at the end. With saving off, the start shows
// "Tab 2" and nothing is stored.
TEST(WorkWindow, SavedTabsComeBackAndAreStoredAgain)
{
    const struct {
        bool saveTabs;
        QStringList saved;
        QStringList shown;
    } cases[] = {
        {true, {}, {"Tab 2"}},
        {true, {"alpha", "beta gamma"}, {"alpha", "beta gamma"}},
        {false, {"alpha"}, {"Tab 2"}},
    };
    for (const auto &c : cases) {
        WindowSandbox box;
        box.storeSettings([&] {
            g_settings.setAppBool(APP_SAVE_TABS_ON_EXIT, c.saveTabs);
            for (const QString &query : c.saved)
                g_settings.addTab(query, 1);
        });
        WorkWindow *window = box.open(false);
        EXPECT_EQ(tabTitles(window), c.shown);
        // Opening must take the saved tabs out of settings, so they are not carried over twice.
        EXPECT_TRUE(g_settings.user.tabs.empty());
        window->addTab();
        const QStringList atExit = tabTitles(window);
        ASSERT_TRUE(box.close());
        // Clearing and reloading from storage makes the stored list come only from what close
        // wrote.
        g_settings.user.tabs.clear();
        g_settings.loadAll(true);
        QStringList stored;
        for (const Settings_User::tab_t &tab : g_settings.user.tabs)
            stored << tab.query;
        EXPECT_EQ(stored, c.saveTabs ? atExit : QStringList());
    }
}

TEST(WorkWindow, FirstStartTakesNinetyPercentOfTheScreenAndTheTitle)
{
    WindowSandbox box;
    WorkWindow *window = box.open(false);
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    // Each side is truncated by int(): an available 1920×1040 gives 1728×936.
    EXPECT_EQ(window->size(), QSize(int(available.width() * 0.9), int(available.height() * 0.9)));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("WorkWindow"));
}

// A geometry saved on a screen of another width (another scale factor, another monitor) is
// refused by the toolkit; the window then takes the start size, not the form's small one.
TEST(WorkWindow, ASavedGeometryThatDoesNotFitGivesTheStartSize)
{
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    // The start size centred in the available area, the rectangle each refused geometry must give.
    const QRect startRect = QStyle::alignedRect(
        Qt::LeftToRight, Qt::AlignCenter, QSize(int(available.width() * 0.9), int(available.height() * 0.9)), available);
    // Inset 20 left, 40 right, 30 top and 50 bottom, so it fits inside the available area.
    const QRect fitting(available.topLeft() + QPoint(20, 30), available.size() - QSize(60, 80));
    // The saved bytes of a window at fitting, with the width of the screen it was saved on set.
    const auto savedOn = [&](int screenWidth) {
        // A throwaway widget produces bytes in the toolkit's own layout. Only the screen-width
        // field is then overwritten.
        QWidget widget;
        widget.setGeometry(fitting);
        QByteArray bytes = widget.saveGeometry();
        // magic, version, frame and normal rectangles, screen number, two flags: then the width.
        const int at = 4 + 2 + 2 + 16 + 16 + 4 + 1 + 1;
        // Writing through a ReadWrite stream over the array overwrites those four bytes in place.
        QDataStream stream(&bytes, QIODevice::ReadWrite);
        stream.device()->seek(at);
        stream << qint32(screenWidth);
        return QString::fromLatin1(bytes.toBase64());
    };
    // Halving or doubling this full screen width gives a saved width that cannot match the current
    // screen.
    const int width = QGuiApplication::primaryScreen()->geometry().width();
    const struct {
        const char *name;
        QString saved;
        QRect expected;
    } cases[] = {
        {"saved on this screen", savedOn(width), fitting},
        {"saved at twice the scale", savedOn(width / 2), startRect},
        {"saved at half the scale", savedOn(width * 2), startRect},
        {"unreadable", QStringLiteral("bm90IGEgZ2VvbWV0cnk="), startRect},
    };
    // Each case opens its own sandbox with only that geometry stored.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        WindowSandbox box;
        box.storeSettings([&c] { g_settings.setAppString(APP_WINDOW_GEOMETRY, c.saved); });
        WorkWindow *window = box.open(false);
        EXPECT_EQ(window->geometry(), c.expected);
    }
}
