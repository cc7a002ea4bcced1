// A working day's steps on the real main window over a large source tree, offscreen, one JSON
// line per figure, each beside the engine's own time for the same work where there is one:
//   start      program start to a usable window, and to the first hits of a query typed at once
//              (cold: fresh per-user folders; warm: the same folders, from the state file);
//   typing     a query typed letter by letter, 150 ms apart: each key to its hits on screen;
//   open_hit   a double-click on a hit to its file shown at its line;
//   save_found a saved edit to the hits of its new text in the results.
// The tree is TARNELO_BENCH_CORPUS (else /var/tmp/tarnelo-corpus/linux-source-6.1); it is only
// read. The saved file is a copy in a folder of the bench's own, a second location of the group.
// usage: day_bench [--repeat N]

#include "app/textindexworker.h"
#include "editor/source_fileinformation.h"
#include "editor/sourcedocument2.h"
#include "engine/platform_heap.h"
#include "engine/searchquery.h"
#include "engine/textindex.h"
#include "mainwindow/searchresults.h"
#include "mainwindow/searchtab.h"
#include "mainwindow/workwindow.h"
#include "settings/apppaths.h"
#include "settings/settings_registry.h"
#include "settings/styleinstall.h"
#include "windowbenchsetup.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

double median(std::vector<double> v)
{
    if (v.empty())
        return -1;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

void report(const char *step, const char *name, const std::vector<double> &ms, double engineMs = -1,
            const QString &extra = QString())
{
    std::printf("{\"bench\":\"day\",\"step\":\"%s\",\"name\":\"%s\",\"runs\":%zu,\"ms_median\":%.1f,\"ms_max\":%.1f",
                step, name, ms.size(), median(ms), ms.empty() ? -1.0 : *std::max_element(ms.begin(), ms.end()));
    if (engineMs >= 0)
        std::printf(",\"engine_ms_median\":%.1f", engineMs);
    std::printf("%s}\n", extra.toUtf8().constData());
    std::fflush(stdout);
}

// The engine alone for one text over every group, on the worker's thread as a search runs.
double engineSearchMs(const QString &text, int maxHits)
{
    std::vector<TextIndexSearchResult> hits(static_cast<size_t>(maxHits));
    double ms = -1;
    QMetaObject::invokeMethod(
        TextIndexWorker::instance(),
        [&] {
            SearchQuery query;
            if (!TextIndexWorker::parseQuery(&query, text, 0))
                return;
            query.setGroupMask(~groupMask_t(0));
            QElapsedTimer t;
            t.start();
            g_textIndex.search(&query, hits.data(), maxHits);
            ms = double(t.nsecsElapsed()) / 1e6;
        },
        Qt::BlockingQueuedConnection);
    return ms;
}

void storeSettings(const QString &scratch, const QString &cacheDir)
{
    g_settings.user.tabs.clear();
    g_settings.user.bookmarks.clear();
    g_settings.loadAll(true);
    g_settings.groups().clear();
    const int group = g_settings.addGroup(QStringLiteral("linux"), -1, true, nullptr);
    g_settings.addLocationFields(group, windowBenchCorpus(), QString(), QString(), true, true, false, false, 0);
    g_settings.addLocationFields(group, scratch, QString(), QString(), true, true, false, false, 0);
    g_settings.setAppBool(APP_STATECACHE_ENABLE, true);
    g_settings.setAppString(APP_STATECACHE_DIR, cacheDir);
    g_settings.setAppBool(APP_FIRSTTIME_TUTORIAL, false);
    g_settings.setAppBool(APP_SAVE_TABS_ON_EXIT, false);
    g_settings.saveAll();
}

// Waits until the tab's answer for text is in its view and the event loop painted it; the
// milliseconds since `from` on clock, or -1.
double waitForHitsShown(SearchTab *tab, const QString &text, const QElapsedTimer &clock, qint64 fromNs,
                        int timeoutMs = 600000)
{
    qint64 answeredNs = -1;
    QObject context;
    QObject::connect(tab, &SearchTab::resultsReady, &context, [&](int num) {
        if (tab->title() == text && num > 0)
            answeredNs = clock.nsecsElapsed();
    });
    if (!QTest::qWaitFor([&] { return answeredNs >= 0; }, timeoutMs))
        return -1;
    QCoreApplication::processEvents();
    return double(clock.nsecsElapsed() - fromNs) / 1e6;
}

struct StartFigures {
    double usableMs = -1;
    double firstHitsMs = -1;
    double scanSeconds = -1;
};

// The window built and shown as the program does; the query typed as soon as it shows.
StartFigures start(std::unique_ptr<WorkWindow> &window, const QString &query)
{
    StartFigures f;
    QElapsedTimer clock;
    clock.start();
    window = std::make_unique<WorkWindow>();
    qApp->installEventFilter(window.get());
    window->showWithSavedGeometry();
    QCoreApplication::processEvents();
    f.usableMs = double(clock.nsecsElapsed()) / 1e6;
    SearchTab *tab = window->currentSearchTab();
    QTest::keyClicks(tab->findChild<QLineEdit *>(QStringLiteral("searchInput")), query);
    f.firstHitsMs = waitForHitsShown(tab, query, clock, 0);
    if (QTest::qWaitFor([] { return TextIndexWorker::instance()->state() == TextIndexWorker::Idle; }, 600000))
        f.scanSeconds = TextIndexWorker::instance()->lastScanSeconds();
    return f;
}

void clearQuery(SearchTab *tab)
{
    auto *input = tab->findChild<QLineEdit *>(QStringLiteral("searchInput"));
    tab->setSearchText(QString(), false);
    input->clear();
    QTest::qWait(200);
}

int hitLineOfOtherFile(SearchTab *tab, int after)
{
    SearchResults *view = tab->resultsView();
    const int previousFile = after >= 0 ? view->fileIndexAt(after) : -1;
    for (int i = after + 1; i < view->count(); ++i)
        if (view->fileIndexAt(i) >= 0 && view->fileIndexAt(i) != previousFile && view->lineAt(i) > 0)
            return i;
    return -1;
}

void doubleClickLine(SearchTab *tab, int line)
{
    SearchResults *view = tab->resultsView();
    const QTextCursor cursor(view->document()->findBlockByNumber(line));
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->cursorRect(cursor).center() + QPoint(2, 0));
}

} // namespace

int main(int argc, char **argv)
{
    applyHeapPagePolicy(argv); // as the program runs
    QTemporaryDir sandbox;
    if (!prepareWindowBench("day_bench", sandbox))
        return 1;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarnelo"));
    int repeat = 3;
    const QStringList args = QApplication::arguments();
    if (args.indexOf(QStringLiteral("--repeat")) > 0)
        repeat = std::max(1, args.value(args.indexOf(QStringLiteral("--repeat")) + 1).toInt());
    initAppPaths();
    installStyleFiles();

    // The file the save step edits: a copy, so the tree itself is never written.
    const QString scratch = sandbox.filePath(QStringLiteral("scratch"));
    QDir().mkpath(scratch);
    const QString edited = scratch + QStringLiteral("/core.c");
    if (!QFile::copy(windowBenchCorpus() + QStringLiteral("/kernel/sched/core.c"), edited)) {
        std::fprintf(stderr, "day_bench: cannot copy kernel/sched/core.c\n");
        return 1;
    }
    const QString cacheDir = sandbox.filePath(QStringLiteral("statecache"));
    storeSettings(scratch, cacheDir);
    const QString firstQuery = QStringLiteral("copy_from_user");
    const int page = 40;

    std::unique_ptr<WorkWindow> window;
    {
        const StartFigures cold = start(window, firstQuery);
        const QString scan = QStringLiteral(",\"scan_and_load_s\":%1,\"files\":%2").arg(cold.scanSeconds, 0, 'f', 2).arg(g_textIndex.fileCount());
        report("start", "cold_window_usable", {cold.usableMs});
        report("start", "cold_first_hits", {cold.firstHitsMs}, engineSearchMs(firstQuery, page), scan);
        closeBenchWindow(window);
        const StartFigures warm = start(window, firstQuery);
        report("start", "warm_window_usable", {warm.usableMs});
        report("start", "warm_first_hits", {warm.firstHitsMs}, engineSearchMs(firstQuery, page),
               QStringLiteral(",\"scan_and_load_s\":%1").arg(warm.scanSeconds, 0, 'f', 2));
    }

    SearchTab *tab = window->currentSearchTab();
    auto *input = tab->findChild<QLineEdit *>(QStringLiteral("searchInput"));
    QElapsedTimer clock;
    clock.start();
    for (const QString &term : {QStringLiteral("spin_lock_irqsave"), QStringLiteral("sched_clock_cpu")}) {
        std::vector<double> keys;
        std::vector<double> engine;
        for (int r = 0; r < repeat; ++r) {
            clearQuery(tab);
            for (int k = 1; k <= term.size(); ++k) {
                const qint64 from = clock.nsecsElapsed();
                QTest::keyClick(input, term.at(k - 1).toLatin1());
                const double ms = waitForHitsShown(tab, term.left(k), clock, from, 30000);
                if (ms >= 0)
                    keys.push_back(ms);
                if (r == 0)
                    engine.push_back(engineSearchMs(term.left(k), tab->resultsView()->pageSize()));
                QTest::qWait(std::max(0, 150 - int(ms)));
            }
        }
        report("typing", qPrintable(term), keys, median(engine));
    }

    // Opening hits of different files, each from the list.
    {
        clearQuery(tab);
        QTest::keyClicks(input, QStringLiteral("mutex_lock"));
        waitForHitsShown(tab, QStringLiteral("mutex_lock"), clock, clock.nsecsElapsed());
        // Enter lists every hit, not just the page typing showed.
        QTest::keyClick(input, Qt::Key_Return);
        waitForHitsShown(tab, QStringLiteral("mutex_lock"), clock, clock.nsecsElapsed());
        std::vector<double> opens;
        int line = -1;
        for (int i = 0; i < 10 * repeat; ++i) {
            line = hitLineOfOtherFile(tab, line);
            if (line < 0)
                break;
            QElapsedTimer t;
            t.start();
            doubleClickLine(tab, line);
            QCoreApplication::processEvents();
            if (tab->openFile() == tab->resultsView()->fileIndexAt(line))
                opens.push_back(double(t.nsecsElapsed()) / 1e6);
        }
        report("open_hit", "double_click_to_shown", opens);
    }

    // An edit saved in the source view, until a search for its new text shows it.
    {
        std::vector<double> found;
        std::vector<double> reloaded;
        for (int r = 0; r < repeat; ++r) {
            clearQuery(tab);
            QTest::keyClicks(input, QStringLiteral("scratch core.c sched_tick"));
            if (waitForHitsShown(tab, QStringLiteral("scratch core.c sched_tick"), clock, clock.nsecsElapsed()) < 0)
                break;
            const int line = hitLineOfOtherFile(tab, -1);
            if (line < 0)
                break;
            doubleClickLine(tab, line);
            QTest::mouseClick(tab->findChild<Source_FileInformation *>()->findChild<QPushButton *>(QStringLiteral("btnEdit")),
                              Qt::LeftButton);
            SourceDocument2 *doc = tab->sourceView();
            const QString word = QStringLiteral("dayedit%1x").arg(r);
            QTest::keyClick(doc->viewport(), Qt::Key_End);
            QTest::keyClicks(doc->viewport(), QStringLiteral(" /* ") + word + QStringLiteral(" */"));
            qint64 reloadedNs = -1;
            QObject context;
            QObject::connect(TextIndexWorker::instance(), &TextIndexWorker::fileReloaded, &context,
                             [&] { reloadedNs = clock.nsecsElapsed(); });
            const qint64 from = clock.nsecsElapsed();
            QTest::keySequence(doc->viewport(), g_settings.keySequence(KB_SAVE_FILE));
            // The user types the new word at once; the reload is queued before the search.
            tab->setSearchText(word, true);
            const double ms = waitForHitsShown(tab, word, clock, from, 60000);
            if (ms >= 0)
                found.push_back(ms);
            if (reloadedNs >= 0)
                reloaded.push_back(double(reloadedNs - from) / 1e6);
        }
        report("save_found", "save_to_new_text_shown", found, engineSearchMs(QStringLiteral("dayedit0x"), page),
               QStringLiteral(",\"save_to_reloaded_ms_median\":%1").arg(median(reloaded), 0, 'f', 1));
    }
    closeBenchWindow(window);
    return 0;
}
