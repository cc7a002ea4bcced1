// Quit and start again with the state file: the hits come from the state file before any file
// is read again, and the tabs, the bookmarks and the window's geometry come back.
#include "mainwindow/support/windowsandbox.h"
#include "scenario/support/daysteps.h"

#include "app/support/workerfixture.h"
#include "mainwindow/searchtab.h"
#include "mainwindow/tabwidget_custom.h"
#include "mainwindow/workwindow.h"
#include "settings/apppaths.h"
#include "settings/settings_registry.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

using namespace daysteps;

namespace {

QStringList tabTitles(WorkWindow *window)
{
    QStringList titles;
    auto *bar = window->findChild<TabWidget_Custom *>(QStringLiteral("tabWidget"));
    for (int i = 0; i < bar->count(); ++i)
        if (SearchTab *tab = bar->searchTabAt(i))
            titles << tab->title();
    return titles;
}

QStringList bookmarks(WorkWindow *window)
{
    auto *combo = window->findChild<QComboBox *>(QStringLiteral("comboBookmark"));
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

// Other bytes of the same size with the old modification time: only a read of the file sees them.
void rewriteKeepingStamp(const QString &path, const QByteArray &bytes)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    ASSERT_EQ(::stat(name.constData(), &st), 0);
    ASSERT_EQ(st.st_size, bytes.size());
    ASSERT_TRUE(writeWholeFile(path, bytes));
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, name.constData(), times, 0), 0);
}

} // namespace

TEST(Scenario, QuitAndStartAgainFromTheStateFile)
{
    WindowSandbox box;
    box.writeFile(QStringLiteral("a.c"), "int restart_day = alpha;\n");
    const QString b = box.writeFile(QStringLiteral("b.c"), "beta restart_day\n");
    box.storeSettings([] {
        g_settings.setAppBool(APP_STATECACHE_ENABLE, true);
        g_settings.setAppBool(APP_SAVE_TABS_ON_EXIT, true);
    });
    WorkWindow *window = box.open();

    // A day's work: two tabs, a bookmark from Enter, the window moved and resized.
    ASSERT_TRUE(typeQuery(window, QStringLiteral("restart_day")));
    QTest::keyClick(window->currentSearchTab()->findChild<QLineEdit *>(QStringLiteral("searchInput")), Qt::Key_Return);
    ASSERT_TRUE(waitWorkerIdle());
    const QStringList hits = hitLines(window->currentSearchTab());
    window->findChild<QAction *>(QStringLiteral("actionAdd_Tab"))->trigger();
    ASSERT_TRUE(typeQuery(window, QStringLiteral("alpha")));
    window->setGeometry(QRect(120, 90, 1000, 640));
    QCoreApplication::processEvents();
    const QRect geometry = window->geometry();
    const QStringList titles = tabTitles(window);
    const QStringList marks = bookmarks(window);
    ASSERT_EQ(titles, (QStringList{"restart_day", "alpha"}));
    ASSERT_TRUE(marks.contains(QStringLiteral("restart_day")));

    window->findChild<QAction *>(QStringLiteral("actionExit"))->trigger();
    ASSERT_TRUE(box.close());
    ASSERT_FALSE(QDir(appPath(APPPATH_CACHE)).entryList(QDir::Files).isEmpty());

    rewriteKeepingStamp(b, "BETA restart_day\n");
    window = box.open();
    EXPECT_EQ(tabTitles(window), titles);
    EXPECT_EQ(bookmarks(window), marks);
    EXPECT_EQ(window->geometry(), geometry);

    // The restored tab searches again once the files are loaded: the same hits, b.c's from the
    // state file (a read of it would give "BETA").
    auto *bar = window->findChild<TabWidget_Custom *>(QStringLiteral("tabWidget"));
    bar->setCurrentIndex(0);
    SearchTab *tab = window->currentSearchTab();
    ASSERT_TRUE(QTest::qWaitFor([&] { return hitLines(tab) == hits; }, 30000))
        << hitLines(tab).join(QLatin1Char('|')).toStdString() << " vs " << hits.join(QLatin1Char('|')).toStdString();
}
