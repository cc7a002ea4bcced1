// The status bar's texts on the started window: counts in both languages, the clear and the
// aborted scan as the user meets them.
#include "scenario/support/daysteps.h"

#include "app/textindexworker.h"
#include "mainwindow/searchtab.h"
#include "mainwindow/support/languageswitch.h"
#include "mainwindow/support/windowsandbox.h"
#include "mainwindow/workwindow.h"
#include "settings/settings_registry.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <gtest/gtest.h>

using namespace daysteps;

namespace {

// Opens a menu of the menu bar with the mouse and clicks one of its entries.
void clickMenuEntry(WorkWindow *window, const char *menuName, const char *actionName)
{
    QMenu *menu = window->findChild<QMenu *>(QLatin1String(menuName));
    QMenuBar *bar = window->menuBar();
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(menu->menuAction()).center());
    ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }, 5000));
    QAction *entry = window->findChild<QAction *>(QLatin1String(actionName));
    ASSERT_TRUE(entry->isEnabled());
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(entry).center());
}

// Until the worker is idle and the window has taken what it sent.
void settle()
{
    ASSERT_TRUE(waitWorkerIdle());
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::sendPostedEvents();
        QTest::qWait(20);
    }
}

} // namespace

TEST(StatusTexts, ResultCountsUseTheLanguagesPluralForms)
{
    WindowSandbox box;
    box.writeFile(QStringLiteral("a.txt"), "one single\ntwo double\nthree double\n");
    WorkWindow *window = startActive(box, "en");
    ASSERT_TRUE(window);
    const struct {
        const char *query;
        const char *english;
        const char *swedish;
    } cases[] = {
        {"single", "1 result", "1 resultat"},
        {"double", "2 results", "2 resultat"},
    };
    for (const auto &c : cases) {
        ASSERT_TRUE(typeQuery(window, QLatin1String(c.query)));
        EXPECT_EQ(box.message(), QLatin1String(c.english));
    }
    ASSERT_TRUE(switchLanguage(window, QStringLiteral("S")));
    for (const auto &c : cases) {
        ASSERT_TRUE(typeQuery(window, QLatin1String(c.query)));
        EXPECT_EQ(box.message(), QString::fromUtf8(c.swedish));
    }
}

TEST(StatusTexts, ClearAndAbortedScanStayInTheStatusBar)
{
    WindowSandbox box;
    box.writeFile(QStringLiteral("a.txt"), "needle\n");
    WorkWindow *window = startActive(box, "en");
    ASSERT_TRUE(window);
    ASSERT_TRUE(typeQuery(window, QStringLiteral("needle")));
    ASSERT_EQ(window->currentSearchTab()->resultCount(), 1);

    // The current tab searches the emptied index again and finds nothing: the clear stays told.
    clickMenuEntry(window, "menuData", "actionClearIndex");
    settle();
    EXPECT_EQ(box.message(), QStringLiteral("Cleared!"));
    EXPECT_EQ(box.countText(), QStringLiteral("0 files loaded."));

    // A scan stopped while its only folder was walked ends with the worker's stopped-scan status
    // and an empty index. Abort scan cannot be timed to reach that walk on a small tree: the
    // worker's report stands in, over the index the clear left empty.
    emit TextIndexWorker::instance()->filesLoaded(1);
    settle();
    EXPECT_EQ(box.message(), QStringLiteral("File scan was aborted."));
    EXPECT_EQ(box.countText(), QString());
}
