/*
 * Hosts search tabs in a shown tab bar for tests. Each added tab counts its result sets in a
 * file-wide map keyed by tab and erased when the tab is destroyed; type and searchAll read that
 * count before starting a search and wait until it rises. connectSingleFileSteps does the window's
 * part of a single-file update: it has the worker reload the open file, searches it again, and
 * routes the worker's reload signal back to the tab.
 */
#include "searchtab_host.h"

#include "app/textindexworker.h"
#include "mainwindow/searchresults.h"
#include "mainwindow/searchtab.h"
#include "mainwindow/tabwidget_custom.h"
#include "settings/settings_registry.h"
#include "settings/styleinstall.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <map>
#include <unistd.h>

namespace {
// Shared by every host; a tab gets an entry only with its first result set.
std::map<const SearchTab *, int> g_resultsSeen;
}

void ensureWindowSettings()
{
    loadSettingsOnce();
}

bool runningAsRoot()
{
    // An effective user id of 0 is root.
    return ::geteuid() == 0;
}

void resetSearchSettings()
{
    g_settings.setAppBool(APP_GROUP_RESULTS, true);
    g_settings.setAppBool(APP_HITS_REMOVE_TABS, false);
    g_settings.setAppBool(APP_HITS_ONLY_FILENAMES, false);
    g_settings.setAppBool(APP_EXCLUDE_FILENAMES, false);
    g_settings.setAppString(APP_PATH_SEPARATORS, QStringLiteral("unix"));
    // Called right after the separators string changes, so the application settings follow the new
    // value.
    g_settings.application.updatePathSeparatorFlag();
    g_settings.setAppString(APP_CHECK_CASESENS, QStringLiteral("0"));
    g_settings.setAppString(APP_SOURCEWIDTH, QStringLiteral("50"));
    g_settings.setAppBool(APP_SHOW_TAB_CLOSE_BUTTONS, true);
    g_settings.setAppBool(APP_MIDDLE_BUTTON_CLOSE_TAB, false);
    g_settings.setAppBool(APP_FILEHIT_CLICK_FOCUS_SOURCE, false);
}

SearchTabHost::SearchTabHost()
{
    // Settings are reset before the tab bar is built, so it starts from them.
    resetSearchSettings();
    bar = new TabWidget_Custom;
    bar->initTabs();
    bar->resize(1000, 700);
    bar->show();
}

SearchTabHost::~SearchTabHost()
{
    delete bar;
}

SearchTab *SearchTabHost::addTab(const QString &title)
{
    auto *tab = new SearchTab(bar);
    // Every bit set, so the tab searches every group.
    tab->setGroupMask(~groupMask_t(0));
    bar->addSearchTab(tab, title);
    QObject::connect(tab, &SearchTab::resultsReady, tab, [tab] { ++g_resultsSeen[tab]; });
    // Connected without a context object, so the entry is erased however the tab is torn down.
    QObject::connect(tab, &QObject::destroyed, [tab] { g_resultsSeen.erase(tab); });
    connectSingleFileSteps(tab);
    // Laid out and shown, so that a limited search gets the page of a real view.
    bar->setCurrentWidget(tab);
    QTest::qWait(20);
    return tab;
}

// What the window does when the tab asks for its open file again, and when the worker has
// reloaded it.
void SearchTabHost::connectSingleFileSteps(SearchTab *tab)
{
    QObject::connect(tab, &SearchTab::singleFileUpdate, tab, [tab](int position, int flags) {
        // Only a tab with an open file (not -1) and an update carrying FILEFLAG_SINGLE goes on.
        if (tab->openFile() == -1 || !(flags & SearchTab::FILEFLAG_SINGLE))
            return;
        // The position is stored before the reload and the search start.
        tab->setPendingPosition(position);
        TextIndexWorker::instance()->reloadFile(tab->openFile(), flags);
        tab->search(tab->title(), true, tab->openFile(), flags);
    });
    QObject::connect(worker.worker(), &TextIndexWorker::fileReloaded, tab, &SearchTab::followReload);
}

int SearchTabHost::resultsSeen(SearchTab *tab) const
{
    const auto found = g_resultsSeen.find(tab);
    // 0 for a tab that has not reported yet.
    return found == g_resultsSeen.end() ? 0 : found->second;
}

bool SearchTabHost::waitForResults(SearchTab *tab, int before, int timeoutMs)
{
    return QTest::qWaitFor([&] { return resultsSeen(tab) > before; }, timeoutMs);
}

bool SearchTabHost::type(SearchTab *tab, const QString &text)
{
    auto *input = tab->findChild<QLineEdit *>(QStringLiteral("searchInput"));
    // Taken before the first key, so any result set after it counts.
    const int before = resultsSeen(tab);
    QTest::keyClicks(input, text);
    if (!waitForResults(tab, before))
        return false;
    // Every key sent a request; wait until the last one was answered.
    return QTest::qWaitFor([&] { return TextIndexWorker::instance()->state() == TextIndexWorker::Idle; }, 30000)
           && (QTest::qWait(20), true);
}

bool SearchTabHost::searchAll(SearchTab *tab, const QString &text, bool limited)
{
    const int before = resultsSeen(tab);
    // -1 as the file searches over all files.
    tab->search(text, limited, -1, 0);
    return waitForResults(tab, before);
}

ModalAnswerer::Step answerWith(QStringList &titles, QMessageBox::StandardButton button)
{
    // titles is captured by reference, so it must outlive the step.
    return [&titles, button](QWidget *widget) {
        auto *box = qobject_cast<QMessageBox *>(widget);
        if (!box) {
            // Any window that is not a message box is closed without being recorded.
            widget->close();
            return;
        }
        titles << box->windowTitle();
        // When the box lacks that button, closing it still ends the step.
        if (QAbstractButton *b = box->button(button))
            b->click();
        else
            box->close();
    };
}

QStringList resultTexts(SearchTab *tab)
{
    // One entry per line of the view's plain text.
    return tab->resultsView()->toPlainText().split(QLatin1Char('\n'));
}
