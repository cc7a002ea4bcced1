// The real main window over a large source tree, offscreen, one JSON line per figure: how soon
// it shows, how soon the first scan has loaded the files (state cache off, then on), how long
// the GUI thread is held up while the worker scans and loads, and how soon Exit during a load
// ends the window. The tree is TARNELO_BENCH_CORPUS (else TARNELO_CORPUS), else the one
// /work/shared/bench/get-linux-corpus unpacks. Every per-user folder points into a temporary
// folder, so nothing of the user is read or written.

#include "app/textindexworker.h"
#include "engine/platform_heap.h"
#include "engine/textindex.h"
#include "mainwindow/workwindow.h"
#include "settings/apppaths.h"
#include "settings/settings_registry.h"
#include "settings/styleinstall.h"
#include "windowbenchsetup.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

void line(const char *name, double value, const char *unit)
{
    std::printf("{\"bench\": \"window\", \"name\": \"%s\", \"value\": %.1f, \"unit\": \"%s\"}\n", name, value, unit);
    std::fflush(stdout);
}

// How late a 5 ms timer fires on the GUI thread: the longest and the 99th-percentile delay.
class GuiDelay : public QObject
{
public:
    GuiDelay()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            const qint64 now = m_clock.nsecsElapsed();
            if (m_last > 0)
                m_delays.push_back(double(now - m_last) / 1e6 - 5.0);
            m_last = now;
        });
        m_clock.start();
        m_timer.start(5);
    }
    void stop() { m_timer.stop(); }
    double longest() const { return m_delays.empty() ? 0 : *std::max_element(m_delays.begin(), m_delays.end()); }
    double percentile99() const
    {
        if (m_delays.empty())
            return 0;
        std::vector<double> sorted = m_delays;
        std::sort(sorted.begin(), sorted.end());
        return sorted[std::min(sorted.size() - 1, size_t(double(sorted.size()) * 0.99))];
    }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    std::vector<double> m_delays;
};

// Runs the event loop until the worker's next filesLoaded reached the window; false on timeout.
bool waitForFilesLoaded(int timeoutMs)
{
    QEventLoop loop;
    bool loaded = false;
    QObject context;
    QObject::connect(TextIndexWorker::instance(), &TextIndexWorker::filesLoaded, &context, [&] {
        loaded = true;
        loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    return loaded;
}

bool waitForSignal(const char *what, int timeoutMs)
{
    QEventLoop loop;
    bool seen = false;
    QObject context;
    QObject::connect(TextIndexWorker::instance(), &TextIndexWorker::scanComplete, &context, [&] {
        seen = true;
        loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    if (!seen)
        std::fprintf(stderr, "window_bench: no %s within %d ms\n", what, timeoutMs);
    return seen;
}

void storeSettings(bool stateCache, const QString &cacheDir)
{
    g_settings.user.tabs.clear();
    g_settings.user.bookmarks.clear();
    g_settings.loadAll(true);
    g_settings.groups().clear();
    const int group = g_settings.addGroup(QStringLiteral("linux"), -1, true, nullptr);
    g_settings.addLocationFields(group, windowBenchCorpus(), QString(), QString(), true, true, false, false, 0);
    g_settings.setAppBool(APP_STATECACHE_ENABLE, stateCache);
    g_settings.setAppString(APP_STATECACHE_DIR, cacheDir);
    g_settings.setAppBool(APP_FIRSTTIME_TUTORIAL, false);
    g_settings.setAppBool(APP_SAVE_TABS_ON_EXIT, false);
    g_settings.saveAll();
}

struct Run
{
    std::unique_ptr<WorkWindow> window;
    std::unique_ptr<GuiDelay> delay; // from the window shown to the files loaded
    double shownMs = 0;
    double loadedMs = -1;
};

// Builds and shows the window, then waits for the first scan to have loaded the files.
Run openWindow()
{
    Run run;
    QElapsedTimer clock;
    clock.start();
    run.window = std::make_unique<WorkWindow>();
    qApp->installEventFilter(run.window.get());
    run.window->showWithSavedGeometry();
    QCoreApplication::processEvents();
    run.shownMs = double(clock.nsecsElapsed()) / 1e6;
    run.delay = std::make_unique<GuiDelay>();
    if (waitForFilesLoaded(600000))
        run.loadedMs = double(clock.nsecsElapsed()) / 1e6;
    run.delay->stop();
    return run;
}

void closeWindow(Run &run)
{
    closeBenchWindow(run.window);
}

} // namespace

int main(int argc, char **argv)
{
    applyHeapPagePolicy(argv); // as the program runs
    QTemporaryDir sandbox;
    if (!prepareWindowBench("window_bench", sandbox))
        return 1;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarnelo"));
    initAppPaths();
    installStyleFiles();
    const QString cacheDir = sandbox.filePath(QStringLiteral("statecache"));

    {
        storeSettings(false, cacheDir);
        Run run = openWindow();
        line("shown", run.shownMs, "ms");
        line("files_loaded_cache_off", run.loadedMs, "ms");
        line("gui_delay_longest", run.delay->longest(), "ms");
        line("gui_delay_p99", run.delay->percentile99(), "ms");
        closeWindow(run);
    }
    {
        // The first start with the cache on writes it; the second reads it.
        storeSettings(true, cacheDir);
        Run writer = openWindow();
        closeWindow(writer);
        storeSettings(true, cacheDir);
        Run run = openWindow();
        line("files_loaded_cache_on", run.loadedMs, "ms");
        line("gui_delay_longest_cache_on", run.delay->longest(), "ms");
        line("gui_delay_p99_cache_on", run.delay->percentile99(), "ms");
        closeWindow(run);
    }
    {
        storeSettings(false, cacheDir);
        auto window = std::make_unique<WorkWindow>();
        window->showWithSavedGeometry();
        if (!waitForSignal("scanComplete", 600000))
            return 1;
        QElapsedTimer clock;
        clock.start();
        window->on_actionExit_triggered();
        window->finish();
        window.reset();
        line("exit_during_load", double(clock.nsecsElapsed()) / 1e6, "ms");
    }
    return 0;
}
