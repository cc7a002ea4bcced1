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

// Everything the test looks at: the two box titles, the first entries of the results menu and
// the tab menu, the field's notice, the status message past its number and the count line up to
// its time.
QStringList textsOnScreen(WorkWindow *window)
{
    SearchTab *tab = window->currentSearchTab();
    const QString status = window->findChild<QLabel *>(QStringLiteral("searchResults"))->text();
    const QString count = window->findChild<QLabel *>(QStringLiteral("progressLabel"))->text();
    return {boxTitle(window, "group_groups"),
            boxTitle(window, "group_external"),
            resultsMenu(tab).value(0),
            tabMenu(window).value(0),
            notice(tab),
            status.section(QLatin1Char(' '), 1),
            count.section(QStringLiteral(" ("), 0, 0)};
}

} // namespace

TEST(LanguageSwitch, EveryTextFollowsTheSwitchAtOnce)
{
    WindowSandbox box;
    box.writeFile(QStringLiteral("many.txt"), QByteArray("needle line\n").repeated(300));
    WorkWindow *window = startActive(box, "en");
    ASSERT_TRUE(window);
    // A page of hits out of 300: the field's notice and the count's hint show.
    ASSERT_TRUE(typeQuery(window, QStringLiteral("needle")));

    const QStringList english = {"Groups", "Editors", "Search for", "Close this", "Press enter to see all results",
                                 "results (press Enter to show all results)", "1 files loaded."};
    EXPECT_EQ(textsOnScreen(window), english);

    QStringList pageList;
    ASSERT_TRUE(switchLanguage(window, QStringLiteral("S"), &pageList));
    EXPECT_EQ(pageList, (QStringList{"Grupper", "Externa redigerare", "Allmänna inställningar", "Genvägar"}));
    QTest::qWait(50);
    const QStringList swedish = {"Grupper", "Redigerare", "Sök efter", "Stäng denna",
                                 "Tryck Enter för att se alla resultat",
                                 "resultat (tryck Enter för att visa alla resultat)", "1 filer inlästa."};
    EXPECT_EQ(textsOnScreen(window), swedish);
}
