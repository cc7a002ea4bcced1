// The language switched in the settings window while the program runs: every text on screen
// follows at once, the boxes and menus the window made itself included.
#include "scenario/support/daysteps.h"

#include "mainwindow/searchresults.h"
#include "mainwindow/searchtab.h"
#include "mainwindow/support/languageswitch.h"
#include "mainwindow/support/windowsandbox.h"
#include "mainwindow/tabwidget_custom.h"
#include "mainwindow/workwindow.h"
#include "settings/settings_registry.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace daysteps;

namespace {

// The entries of the popup menu that open() brings up; the menu is closed again.
QStringList popupEntries(const std::function<void()> &open)
{
    QStringList entries;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        poll.stop();
        for (QAction *action : menu->actions())
            entries << action->text();
        menu->close();
    });
    poll.start(5);
    open();
    return entries;
}

QStringList resultsMenu(SearchTab *tab)
{
    return popupEntries([tab] {
        QWidget *viewport = tab->resultsView()->viewport();
        QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5), viewport->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(viewport, &click);
    });
}

QStringList tabMenu(WorkWindow *window)
{
    QTabBar *bar = window->findChild<TabWidget_Custom *>(QStringLiteral("tabWidget"))->tabBar();
    return popupEntries([bar] { QTest::mouseClick(bar, Qt::RightButton, Qt::NoModifier, bar->tabRect(0).center()); });
}

QString boxTitle(WorkWindow *window, const char *name)
{
    return window->findChild<QGroupBox *>(QLatin1String(name))->title();
}

// The field's notice whole: a narrow field shortens it and keeps it whole in its tool tip.
QString notice(SearchTab *tab)
{
    const QLabel *label = tab->findChild<QLabel *>(QStringLiteral("searchinfo"));
    return label->toolTip().isEmpty() ? label->text() : label->toolTip();
}

// Everything the test looks at, in the order of the expectations below.
struct Texts
{
    QString groups;
    QString editors;
    QStringList resultsMenu;
    QStringList tabMenu;
    QString notice;
    QString status;
    QString count;
};

Texts textsOnScreen(WorkWindow *window)
{
    SearchTab *tab = window->currentSearchTab();
    return {boxTitle(window, "group_groups"),
            boxTitle(window, "group_external"),
            resultsMenu(tab),
            tabMenu(window),
            notice(tab),
            window->findChild<QLabel *>(QStringLiteral("searchResults"))->text(),
            window->findChild<QLabel *>(QStringLiteral("progressLabel"))->text()};
}

} // namespace

TEST(LanguageSwitch, EveryTextFollowsTheSwitchAtOnce)
{
    ASSERT_FALSE(builtProgramFolder().isEmpty());
    WindowSandbox box;
    box.writeFile(QStringLiteral("many.txt"), QByteArray("needle line\n").repeated(300));
    box.storeSettings([] { g_settings.setAppString(APP_SELECTED_LANG, QStringLiteral("en")); });
    WorkWindow *window = box.start();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    // A page of hits out of 300: the field's notice and the count's hint show.
    ASSERT_TRUE(typeQuery(window, QStringLiteral("needle")));

    const Texts english = textsOnScreen(window);
    EXPECT_EQ(english.groups, QStringLiteral("Groups"));
    EXPECT_EQ(english.editors, QStringLiteral("Editors"));
    EXPECT_EQ(english.resultsMenu.value(0), QStringLiteral("Search for"));
    EXPECT_EQ(english.tabMenu.value(0), QStringLiteral("Close this"));
    EXPECT_EQ(english.notice, QStringLiteral("Press enter to see all results"));
    EXPECT_TRUE(english.status.endsWith(QStringLiteral("results (press Enter to show all results)")));
    EXPECT_TRUE(english.count.startsWith(QStringLiteral("1, files loaded. ("))) << english.count.toStdString();

    QStringList pageList;
    ASSERT_TRUE(switchLanguage(window, QStringLiteral("S"), &pageList));
    EXPECT_EQ(pageList, (QStringList{"Grupper", "Externa redigerare", "Allmänna inställningar", "Genvägar"}));
    QTest::qWait(50);

    const Texts swedish = textsOnScreen(window);
    EXPECT_EQ(swedish.groups, QStringLiteral("Grupper"));
    EXPECT_EQ(swedish.editors, QStringLiteral("Redigerare"));
    EXPECT_EQ(swedish.resultsMenu.value(0), QStringLiteral("Sök efter"));
    EXPECT_EQ(swedish.tabMenu.value(0), QStringLiteral("Stäng denna"));
    EXPECT_EQ(swedish.notice, QStringLiteral("Tryck Enter för att se alla resultat"));
    EXPECT_TRUE(swedish.status.endsWith(QStringLiteral("resultat (tryck Enter för att visa alla resultat)")))
        << swedish.status.toStdString();
    EXPECT_TRUE(swedish.count.startsWith(QStringLiteral("1, filer inlästa. ("))) << swedish.count.toStdString();
}
