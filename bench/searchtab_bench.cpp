// A real search tab over the real worker and engine on a source tree, driven by key events.
// One JSON line per measurement on stdout:
//   typing: key press to the flush of that text's hits, a letter every 100 ms and in a burst,
//           beside the engine's own time for the same text;
//   full list: Enter on a common term to the flushed list (maxhits_allowed 1000000);
//   step: Next result on that list; rewrite: one file's block rewritten in place.
// usage: searchtab_bench --root DIR [--rare TERM] [--common TERM] [--full TERM] [--repeat N]
#include "app/textindexworker.h"
#include "engine/searchquery.h"
#include "engine/textindex.h"
#include "mainwindow/resultline.h"
#include "mainwindow/searchresults.h"
#include "mainwindow/searchtab.h"
#include "mainwindow/tabwidget_custom.h"
#include "settings/apppaths.h"
#include "settings/casemode.h"
#include "settings/settings_registry.h"
#include "settings/styleinstall.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Command-line settings, with defaults for every search term; root has no default, and parse
// rejects a run without it.
struct Options {
    QString root;
    QString rare = QStringLiteral("kvm_vcpu_on_spin");
    QString common = QStringLiteral("static");
    QString full = QStringLiteral("mutex");
    int repeat = 5;
};

[[noreturn]] void usage()
{
    std::fprintf(stderr, "usage: searchtab_bench --root DIR [--rare TERM] [--common TERM] [--full TERM] [--repeat N]\n");
    std::exit(2);
}

// Arguments always come as flag and value pairs starting after the program name. For example, a
// trailing "--root" with no value makes i + 1 reach args.size(), which ends in usage() and exit
// code 2. A --repeat of "0", or anything that is not a number, becomes 1.
Options parse(const QStringList &args)
{
    Options o;
    for (int i = 1; i < args.size(); ++i) {
        if (i + 1 >= args.size())
            usage();
        const QString &arg = args[i];
        const QString value = args[++i];
        if (arg == QLatin1String("--root"))
            o.root = value;
        else if (arg == QLatin1String("--rare"))
            o.rare = value;
        else if (arg == QLatin1String("--common"))
            o.common = value;
        else if (arg == QLatin1String("--full"))
            o.full = value;
        else if (arg == QLatin1String("--repeat"))
            o.repeat = std::max(1, value.toInt());
        else
            usage();
    }
    if (o.root.isEmpty())
        usage();
    return o;
}

// Takes v by value, so sorting it leaves the caller's vector alone; an empty vector gives 0.
double percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    // Nearest-rank index rounded to the nearest integer. With 5 values, p = 0.5 gives 2.5, which
    // truncates to index 2 (the middle), and p = 0.95 gives 4.3, which truncates to 4 (the
    // largest). The std::min keeps the index in range.
    return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5))];
}

// Filled by engineMs and read later by writeGroupedResults. The last engineMs call before the
// writer loop, with 1000000 hits, leaves the full list for that term here.
std::vector<TextIndexSearchResult> g_hits;
int g_hitCount = 0;

// Milliseconds of the engine alone for one text, run on the worker's thread as a search is; the
// hits stay in g_hits, sorted as the worker sorts them.
double engineMs(const QString &text, int maxHits)
{
    // The buffer is sized to maxHits so the engine can write up to that many results into
    // hits.data().
    std::vector<TextIndexSearchResult> &hits = g_hits;
    hits.resize(static_cast<size_t>(maxHits));
    double ms = 0;
    // BlockingQueuedConnection runs the lambda on the worker's thread and blocks until it returns,
    // so capturing the locals text, hits and ms by reference is sound. If the query does not
    // parse, ms stays 0 and g_hitCount keeps its previous value.
    QMetaObject::invokeMethod(
        TextIndexWorker::instance(),
        [&] {
            SearchQuery query;
            if (!TextIndexWorker::parseQuery(&query, text, caseMode()))
                return;
            // All bits set, so every group is searched, matching the tab's own setGroupMask.
            query.setGroupMask(~groupMask_t(0));
            QElapsedTimer t;
            t.start();
            g_hitCount = g_textIndex.search(&query, hits.data(), maxHits);
            ms = static_cast<double>(t.nsecsElapsed()) / 1e6;
            // Only the first g_hitCount entries are sorted, by file and then by line.
            std::sort(hits.begin(), hits.begin() + g_hitCount, [](const auto &a, const auto &b) {
                return a.fileIndex != b.fileIndex ? a.fileIndex < b.fileIndex : a.line < b.line;
            });
        },
        Qt::BlockingQueuedConnection);
    return ms;
}

// Times from a key press to the flush of the hits of the text it made.
class FlushClock : public QObject
{
public:
    // A flush is recorded with the tab's title at that moment and its time. waitFor matches the
    // title against the text that was typed.
    FlushClock(SearchTab *tab) : m_tab(tab)
    {
        // The list is cleared before resultsReady and flushed after it; an empty answer has no
        // flush and shows at once.
        connect(tab, &SearchTab::resultsReady, this, [this](int num) {
            // A positive count only arms m_answered. The next contentsChanged of the results
            // document is then taken as the flush of that answer.
            if (num > 0) {
                m_answered = true;
            } else {
                ++m_flushes;
                m_flushedTitle = m_tab->title();
                m_lastFlushNs = m_clock.nsecsElapsed();
            }
        });
        connect(tab->resultsView()->document(), &QTextDocument::contentsChanged, this, [this] {
            if (m_answered) {
                ++m_flushes;
                m_flushedTitle = m_tab->title();
                m_lastFlushNs = m_clock.nsecsElapsed();
                m_answered = false;
            }
        });
        m_clock.start();
    }
    qint64 now() const { return m_clock.nsecsElapsed(); }
    // Waits until the text's hits were flushed; the milliseconds since `from`, or -1.
    double waitFor(const QString &text, qint64 from)
    {
        // QTest::qWaitFor keeps processing events for up to 60 s. Requiring m_lastFlushNs >= from
        // means an earlier flush of the same text does not count; passing from = 0 accepts any
        // flush.
        if (!QTest::qWaitFor([&] { return m_flushedTitle == text && m_lastFlushNs >= from; }, 60000))
            return -1;
        return static_cast<double>(m_lastFlushNs - from) / 1e6;
    }
    int flushes() const { return m_flushes; }
    // m_lastFlushNs is left as it is; the from check in waitFor is what keeps an old value from
    // being taken.
    void reset()
    {
        m_answered = false;
        m_flushes = 0;
        m_flushedTitle.clear();
    }

private:
    SearchTab *m_tab;
    QElapsedTimer m_clock;
    bool m_answered = false;
    int m_flushes = 0;
    QString m_flushedTitle;
    qint64 m_lastFlushNs = 0;
};

// The 200 ms wait lets the cleared text's results arrive before the next measurement starts.
void clearInput(SearchTab *tab, QLineEdit *input)
{
    tab->setSearchText(QString(), false);
    input->clear();
    QTest::qWait(200);
}

// extra is pasted into the JSON object as it is, so it must begin with a comma. fflush pushes each
// line out at once when stdout is a pipe.
void report(const char *phase, const QString &term, const std::vector<double> &ms, const char *extra = "")
{
    std::printf("{\"phase\":\"%s\",\"term\":\"%s\",\"runs\":%zu,\"ms_median\":%.2f,\"ms_p95\":%.2f%s}\n", phase,
                term.toUtf8().constData(), ms.size(), percentile(ms, 0.5), percentile(ms, 0.95), extra);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    // Set before QApplication is built, because the platform plugin is chosen at construction.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    // Config, cache and data folders point under the temporary directory, so the user's own
    // settings and caches are neither read nor changed.
    for (const char *name : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"})
        qputenv(name, home.path().toUtf8() + "/" + name);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarnelo"));
    const Options o = parse(QApplication::arguments());
    initAppPaths();
    installStyleFiles();
    g_settings.loadAll(true);
    // A high hit limit lets Enter list every hit. With the state cache and folder monitoring off,
    // no cache load or file change interferes with the timings.
    g_settings.setAppString(APP_MAXHITS_ALLOWED, QStringLiteral("1000000"));
    g_settings.setAppBool(APP_STATECACHE_ENABLE, false);
    g_settings.setAppBool(APP_MONITOR_SEARCH_FOLDERS, false);
    g_settings.setAppBool(APP_GROUP_RESULTS, true);
    const int group = g_settings.addGroup(QStringLiteral("bench"), -1, true, nullptr);
    g_settings.addLocationFields(group, o.root, QString(), QString(), true, true, false, false, 0);

    TextIndexWorker::createInstance();
    TextIndexWorker *worker = TextIndexWorker::instance();
    {
        // The spy is created before scan() so a filesLoaded emitted early is still caught. The
        // program exits with 1 if nothing arrives within 600 s.
        QSignalSpy loaded(worker, &TextIndexWorker::filesLoaded);
        QElapsedTimer t;
        t.start();
        worker->scan();
        if (!QTest::qWaitFor([&] { return loaded.count() > 0; }, 600000))
            return 1;
        std::printf("{\"phase\":\"scan\",\"files\":%d,\"ms\":%lld}\n", g_textIndex.fileCount(),
                    static_cast<long long>(t.elapsed()));
    }

    TabWidget_Custom bar;
    bar.initTabs();
    bar.resize(1600, 1000);
    auto *tab = new SearchTab(&bar);
    tab->setGroupMask(~groupMask_t(0));
    bar.addSearchTab(tab, QStringLiteral("Tab"));
    bar.setCurrentWidget(tab);
    bar.show();
    QTest::qWait(100);
    auto *input = tab->findChild<QLineEdit *>(QStringLiteral("searchInput"));
    FlushClock clock(tab);
    // Its return value is the hit limit that engineMs gets for the typed texts.
    const int page = tab->resultsView()->setPageSize(true);

    for (const QString &term : {o.rare, o.common}) {
        std::vector<double> paced, engine;
        for (int r = 0; r < o.repeat; ++r) {
            clearInput(tab, input);
            // One key per iteration, each waited for. For "static", k = 3 types 't' onto "st" and
            // waits for the flush of "sta".
            for (int k = 1; k <= term.size(); ++k) {
                const qint64 from = clock.now();
                QTest::keyClick(input, term.at(k - 1).toLatin1());
                const double ms = clock.waitFor(term.left(k), from);
                if (ms >= 0)
                    paced.push_back(ms);
                // The engine's time is taken on the first repeat only, since its hits do not
                // depend on the repeat.
                if (r == 0)
                    engine.push_back(engineMs(term.left(k), page));
                // Pads each step to about 100 ms from the key press; a step that already took
                // longer goes straight on.
                QTest::qWait(std::max(0, 100 - static_cast<int>(ms)));
            }
        }
        report("typing_100ms", term, paced);
        report("engine_same_texts", term, engine);

        std::vector<double> burst;
        int extraFlushes = 0;
        for (int r = 0; r < o.repeat; ++r) {
            clearInput(tab, input);
            clock.reset();
            const qint64 from = clock.now();
            // All letters are typed without waiting. The flush count minus one gives how many
            // earlier prefixes were shown before the whole term.
            QTest::keyClicks(input, term);
            burst.push_back(clock.waitFor(term, from));
            // The extra 300 ms lets any late flush be counted before flushes() is read.
            QTest::qWait(300);
            extraFlushes += clock.flushes() - 1;
        }
        const QByteArray extra = ",\"texts_shown_besides_last\":" + QByteArray::number(extraFlushes);
        report("typing_burst", term, burst, extra.constData());
    }

    // Full lists: Enter with the page shown, to the flushed list.
    for (const QString &term : {o.full, o.common}) {
        std::vector<double> full;
        int listed = 0;
        for (int r = 0; r < o.repeat; ++r) {
            clearInput(tab, input);
            QTest::keyClicks(input, term);
            // The first flush of the typed term, from any time, is enough; only the Enter below is
            // timed.
            clock.waitFor(term, 0);
            QTest::qWait(200);
            const qint64 from = clock.now();
            QTest::keyClick(input, Qt::Key_Return);
            full.push_back(clock.waitFor(term, from));
            // Taken from the last repeat only.
            listed = tab->resultsView()->count();
        }
        // engineMs is also what leaves g_hits and g_hitCount holding this term's full list for the
        // writer loop below.
        const QByteArray fullExtra = ",\"lines\":" + QByteArray::number(listed) + ",\"hits\":"
                                     + QByteArray::number(tab->resultCount()) + ",\"engine_ms\":"
                                     + QByteArray::number(engineMs(term, 1000000), 'f', 2);
        report("enter_full_list", term, full, fullExtra.constData());

        // The same hits: the tab's writer alone, then the view's flush alone.
        std::vector<double> writer, flush;
        SearchResults *view = tab->resultsView();
        for (int r = 0; r < o.repeat; ++r) {
            // Each round starts from an empty view, so the writer and the flush are timed on the
            // same amount of work.
            view->clearResults();
            QElapsedTimer t;
            t.start();
            tab->writeGroupedResults(g_hits.data(), g_hitCount);
            writer.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
            t.restart();
            view->flush();
            flush.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
        }
        report("writer_only", term, writer);
        report("flush_only", term, flush);
    }

    std::vector<double> steps;
    // 50 steps of nextResult over the list left shown by the last full-list pass.
    for (int i = 0; i < 50; ++i) {
        QElapsedTimer t;
        t.start();
        tab->nextResult();
        steps.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
    }
    report("next_step", o.common, steps);

    // One file's block in the middle of the list, rewritten with the same hits.
    const std::vector<resultLine_t> &entries = tab->resultLines();
    // If the middle entry's fileIndex is negative, the entry after it supplies the file instead.
    const int middle = entries[entries.size() / 2].fileIndex >= 0 ? entries[entries.size() / 2].fileIndex
                                                                   : entries[entries.size() / 2 + 1].fileIndex;
    std::vector<TextIndexSearchResult> block;
    for (const resultLine_t &e : entries) {
        // Among that file's entries, a line-0 entry is skipped only while the block is still
        // empty; any later line-0 entry is kept.
        if (e.fileIndex == middle && !(e.line == 0 && block.empty()))
            block.push_back({e.fileIndex, e.line});
    }
    std::vector<double> rewrites;
    for (int r = 0; r < 20; ++r) {
        QElapsedTimer t;
        t.start();
        tab->updateSingleFileResults(nullptr, block.data(), static_cast<int>(block.size()), middle, 7);
        rewrites.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
    }
    const QByteArray rewriteExtra = ",\"block_hits\":" + QByteArray::number(static_cast<int>(block.size()));
    report("rewrite", o.common, rewrites, rewriteExtra.constData());

    // The tab is deleted before the worker it searches through is destroyed.
    delete tab;
    TextIndexWorker::destroyInstance();
    return 0;
}
