// Drives the results view with the lines of a real search over a large tree, the way a search
// tab fills it, and prints one JSON object per phase: filling and highlighting, stepping to a
// line, a page-down repaint, a restyle, the export of file names and the memory it took.

#include "app/enginecodec.h"
#include "engine/searchquery.h"
#include "engine/textindex.h"
#include "mainwindow/searchresults.h"
#include "settings/apppaths.h"
#include "settings/settings_registry.h"
#include "settings/styleinstall.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCodec>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

struct Options {
    std::string root = "/var/tmp/tarnelo-corpus/linux-source-6.1";
    std::string query = "struct return int";
    std::vector<int> lines = {100000, 1000000};
    int repeat = 20;
};

// Prints the problem and the usage text to stderr and exits with status 2, so a bad argument ends
// the run before Qt or the index is set up.
[[noreturn]] void usage(const char *problem)
{
    std::fprintf(stderr,
                 "resultsview_bench: %s\n"
                 "usage: resultsview_bench [--root DIR] [--query TEXT] [--lines N[,N]...] [--repeat N]\n",
                 problem);
    std::exit(2);
}

// Every option takes a value, so the value check comes before the name check: a lone unknown last
// argument is reported as a missing value, not as unknown.
Options parseArguments(int argc, char **argv)
{
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc)
            usage(("missing value after " + arg).c_str());
        const std::string value = argv[++i];
        if (arg == "--root") {
            o.root = value;
        } else if (arg == "--query") {
            o.query = value;
        } else if (arg == "--lines") {
            // A given --lines replaces the default sizes instead of adding to them, so
            // "5000,50000" yields {5000, 50000}.
            o.lines.clear();
            for (const QString &part : QString::fromStdString(value).split(QLatin1Char(','))) {
                bool ok = false;
                const int n = part.toInt(&ok);
                if (!ok || n < 1)
                    usage("--lines takes positive numbers separated by commas");
                o.lines.push_back(n);
            }
        } else if (arg == "--repeat") {
            // atoi gives 0 for text that is not a number, and the positive check then rejects it.
            o.repeat = std::atoi(value.c_str());
            if (o.repeat < 1)
                usage("--repeat needs a positive number");
        } else {
            usage(("unknown option " + arg).c_str());
        }
    }
    return o;
}

// Reads the resident page count, the second field of /proc/self/statm, and converts it to
// kilobytes: with 4096-byte pages, 1000 resident pages give 4000. Returns 0 when the file cannot
// be opened or read.
long rssKb()
{
    long pages = 0;
    long resident = 0;
    if (std::FILE *f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Takes the vector by value, so sorting leaves the caller's times untouched. {3,1,2} gives 2, and
// {4,1,3,2} gives (2+3)/2 = 2.5.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double elapsedMs(const QElapsedTimer &timer)
{
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// Indexes the tree under root in three steps: scan for files, load their contents, then compact.
// The printed time covers all three. Returns false when the scan or the load fails, and prints
// nothing in that case.
bool loadTree(const std::string &root)
{
    TextIndexLocation loc;
    // loc.root points into the caller's string, which outlives loc for the whole call.
    loc.root = root.c_str();
    loc.include = "*.*";
    loc.exclude = "";
    loc.recurse = 1;
    loc.skipBinary = 1;
    loc.groupIndex = 0;
    // hardware_concurrency may return 0, so at least one thread is used.
    g_textIndex.setThreadCount(static_cast<int>(std::max(1u, std::thread::hardware_concurrency())));
    g_textIndex.resetScan();
    g_textIndex.resetScanState(5);
    QElapsedTimer timer;
    timer.start();
    if (!g_textIndex.scan(&loc))
        return false;
    g_textIndex.loadFiles();
    if (g_textIndex.loadStatus() != kJobOk)
        return false;
    g_textIndex.compact();
    std::printf("{\"phase\":\"index\",\"ms\":%.1f,\"files\":%d}\n", elapsedMs(timer), g_textIndex.fileCount());
    std::fflush(stdout);
    return true;
}

QString decodedPath(int file)
{
    // Paths are held as raw bytes, and decodeName turns them into a QString using the local
    // file-name encoding.
    const TextSpan path = g_textIndex.filePath(file);
    return QFile::decodeName(QByteArray(path.data, path.length));
}

// The grouped form of a search tab: a blank line between files, the path, then " n: text".
void writeGrouped(SearchResults &view, const std::vector<TextIndexSearchResult> &hits, int limit)
{
    QTextCodec *codec = engineCodec();
    // limit counts every appended line, including headers and blank separators. Hits (3,9),
    // (3,12), (5,0) write the path of file 3, " 10: ...", " 13: ...", a blank line, the path of
    // file 5 and " 1: ...", which is six lines. Hits must arrive grouped by file, or a file gets a
    // second header.
    int previousFile = -1;
    bool previousHadLine = false;
    int written = 0;
    const auto append = [&](const QString &text, int file, int line) {
        view.appendLine(text, file, line);
        ++written;
    };
    for (const TextIndexSearchResult &hit : hits) {
        if (written >= limit || view.isPageFull())
            break;
        if (hit.fileIndex != previousFile) {
            // A blank separator only follows a file that produced a text line, so a file whose
            // hits were all skipped sits directly above the next path.
            if (previousHadLine)
                append(QString(), -1, -1);
            append(decodedPath(hit.fileIndex), hit.fileIndex, 0);
            previousFile = hit.fileIndex;
            previousHadLine = false;
        }
        // A hit with a negative line yields only its header. The limit check is repeated here
        // because the header may have taken the last slot.
        if (hit.line < 0 || written >= limit)
            continue;
        const TextSpan text = g_textIndex.lineText(hit.fileIndex, hit.line);
        // At most 1024 bytes of each line are decoded, so a very long line costs a bounded amount.
        const QString decoded = codec->toUnicode(text.data, std::min<int>(text.length, 1024));
        // An empty decoded line is dropped and does not count as a text line for the separator
        // rule.
        if (decoded.isEmpty())
            continue;
        append(QStringLiteral(" %1: ").arg(hit.line + 1) + decoded, hit.fileIndex, hit.line);
        previousHadLine = true;
    }
}

// Builds a fresh view for each size and times one phase after another on it. lines caps the view
// lines, and count() reports how many were written, which is fewer when the hits run out or
// isPageFull stops the writing.
void runSize(const Options &o, const SearchQuery &query, const std::vector<TextIndexSearchResult> &hits, int lines)
{
    const long rssBefore = rssKb();
    SearchResults view;
    view.setReadOnly(true);
    view.resize(900, 700);
    view.show();
    // A view that is never exposed is reported, but the run continues.
    if (!QTest::qWaitForWindowExposed(&view))
        std::fprintf(stderr, "resultsview_bench: the view was never exposed\n");
    view.setPageSize(false);

    QElapsedTimer timer;
    timer.start();
    view.clearResults();
    view.setQuery(&query);
    writeGrouped(view, hits, lines);
    // appendMs covers clearing, setting the query and writing. flushMs is the flush alone, taken
    // as the difference between two readings of the same timer.
    const double appendMs = elapsedMs(timer);
    view.flush();
    const double flushMs = elapsedMs(timer) - appendMs;
    // The highlighter runs once control is back in the event loop; then the view paints.
    QCoreApplication::processEvents();
    view.viewport()->repaint();
    // shownMs runs from the same start, so it includes appendMs and flushMs.
    const double shownMs = elapsedMs(timer);
    std::printf("{\"phase\":\"fill\",\"lines\":%d,\"append_ms\":%.1f,\"flush_ms\":%.1f,\"shown_highlighted_ms\":%.1f}\n",
                view.count(), appendMs, flushMs, shownMs);
    std::fflush(stdout);

    const int count = view.count();
    // With a count of 1,000,000 the three positions are 0, 500000 and 999999.
    for (const auto &where : {std::make_pair("first", 0), std::make_pair("middle", count / 2),
                              std::make_pair("last", count - 1)}) {
        std::vector<double> times;
        for (int run = 0; run < o.repeat; ++run) {
            // Step away and back, so every run moves the cursor and the bar.
            view.selectLine(run % 2 ? where.second : std::max(0, where.second - 1), false);
            // The timer is restarted after the preparatory selection, so each time covers only
            // selecting the target and repainting.
            timer.restart();
            view.selectLine(where.second, false);
            view.viewport()->repaint();
            times.push_back(elapsedMs(timer));
        }
        std::printf("{\"phase\":\"select_line\",\"lines\":%d,\"at\":\"%s\",\"runs\":%d,\"ms_median\":%.2f,\"ms_max\":%.2f}\n",
                    count, where.first, o.repeat, median(times), *std::max_element(times.begin(), times.end()));
    }

    // Starts from the first line and gives the view focus so the key presses reach it. Each run
    // pages down from wherever the previous run left the cursor.
    view.selectLine(0, false);
    view.setFocus();
    std::vector<double> pageTimes;
    for (int run = 0; run < o.repeat; ++run) {
        timer.restart();
        QTest::keyClick(&view, Qt::Key_PageDown);
        view.viewport()->repaint();
        pageTimes.push_back(elapsedMs(timer));
    }
    std::printf("{\"phase\":\"page_down_repaint\",\"lines\":%d,\"runs\":%d,\"ms_median\":%.2f,\"ms_max\":%.2f}\n", count,
                o.repeat, median(pageTimes), *std::max_element(pageTimes.begin(), pageTimes.end()));

    // Reapplies the global lexer of the style set currently selected in the loaded settings. The
    // time includes the repaint that follows.
    const Settings_Style::Lexer_t *global = Settings_Style::globalLexer(
        static_cast<const Settings_Style::StyleSet_t *>(g_settings.style.currentSet));
    timer.restart();
    view.applyStyle(global);
    view.viewport()->repaint();
    std::printf("{\"phase\":\"apply_style\",\"lines\":%d,\"ms\":%.1f}\n", count, elapsedMs(timer));

    timer.restart();
    view.onActionExportFilenamesToClipboard();
    // chars is the length of the clipboard text afterwards, which measures how much the export
    // produced.
    std::printf("{\"phase\":\"export\",\"lines\":%d,\"ms\":%.1f,\"chars\":%d}\n", count, elapsedMs(timer),
                QApplication::clipboard()->text().size());

    // Growth is measured from before the view was built, and the view is still alive here, so its
    // memory and everything written into it are included.
    std::printf("{\"phase\":\"memory\",\"lines\":%d,\"rss_growth_kb\":%ld}\n", count, rssKb() - rssBefore);
    std::fflush(stdout);

    // The next search of the tab starts by emptying the list.
    timer.restart();
    view.clearResults();
    view.viewport()->repaint();
    std::printf("{\"phase\":\"clear\",\"lines\":%d,\"ms\":%.1f}\n", count, elapsedMs(timer));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    // The platform plugin is chosen when QApplication is constructed, so the variable must be set
    // first. offscreen lets the benchmark run with no display, and a value the caller has already
    // set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Arguments are parsed before QApplication sees them, so any option meant for Qt is rejected
    // as unknown.
    const Options o = parseArguments(argc, argv);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarnelo"));

    // A throw-away configuration with the built-in themes.
    QTemporaryDir config;
    // The three XDG variables point at the temporary directory and are set before initAppPaths and
    // the settings load run. The directory is removed when config goes out of scope at the end of
    // main.
    for (const char *var : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"})
        qputenv(var, QFile::encodeName(config.path()));
    initAppPaths();
    if (!installStyleFiles()) {
        std::fprintf(stderr, "resultsview_bench: cannot install the style files\n");
        return 1;
    }
    g_settings.loadAll(true);

    if (!loadTree(o.root)) {
        std::fprintf(stderr, "resultsview_bench: cannot index %s\n", o.root.c_str());
        return 1;
    }

    // Each view line needs at most one hit, since headers and separators need none of their own.
    // Fetching as many hits as the largest size is therefore enough for every size.
    const int wanted = *std::max_element(o.lines.begin(), o.lines.end());
    std::vector<TextIndexSearchResult> hits(static_cast<size_t>(wanted));
    SearchQuery query;
    query.setFlags(SearchQuery::MatchPaths | SearchQuery::MatchContents);
    // The query text is encoded with the engine codec, the same codec writeGrouped uses to decode
    // line text.
    query.parse(engineCodec()->fromUnicode(QString::fromStdString(o.query)).constData(), SearchQuery::CaseAutomatic);
    QElapsedTimer timer;
    timer.start();
    const int found = g_textIndex.search(&query, hits.data(), wanted);
    hits.resize(static_cast<size_t>(found));
    // Groups hits by file and orders the lines within each file, which writeGrouped needs in order
    // to write one header per file.
    std::sort(hits.begin(), hits.end(), [](const TextIndexSearchResult &a, const TextIndexSearchResult &b) {
        return a.fileIndex != b.fileIndex ? a.fileIndex < b.fileIndex : a.line < b.line;
    });
    std::printf("{\"phase\":\"search\",\"query\":\"%s\",\"ms\":%.1f,\"hits\":%d}\n", o.query.c_str(), elapsedMs(timer),
                found);
    std::fflush(stdout);

    for (int lines : o.lines)
        runSize(o, query, hits, lines);
    g_textIndex.stopThreads();
    return 0;
}
