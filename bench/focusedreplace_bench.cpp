// Focused replace over a copy of a real tree, offscreen, beside the bare cost of rewriting the
// same files and beside sed: one JSON line per measurement.
//
//   focusedreplace_bench [corpus root] [term] [work folder]
//
// The corpus root is the folder that holds drivers/net (shared/bench/get-linux-corpus). The
// copies go to the work folder, /var/tmp by default; on a memory file system (/dev/shm) the
// disk's syncs cost nothing and the processing itself shows.
#include "engine/searchquery.h"
#include "engine/textindex.h"
#include "engine/textindexlocation.h"
#include "mainwindow/multireplace.h"
#include "mainwindow/replacemodel.h"
#include "settings/apppaths.h"
#include "settings/savefile.h"
#include "settings/settings_application.h"
#include "settings/settings_registry.h"
#include "settings/styleinstall.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include <ctime>
#include <unistd.h>

namespace {

constexpr int kMaxHits = 1000000;

bool copyTree(const QString &from, const QString &to)
{
    return QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-a"), from, to}) == 0;
}

bool indexFolders(const std::vector<QByteArray> &roots)
{
    g_textIndex.setThreadCount(QThread::idealThreadCount());
    g_textIndex.resetScan();
    g_textIndex.resetScanState(5);
    int group = 0;
    for (const QByteArray &root : roots) {
        TextIndexLocation loc;
        loc.root = root.constData();
        loc.include = "";
        loc.exclude = "";
        loc.recurse = 1;
        loc.skipBinary = 1;
        loc.groupIndex = group++;
        if (!g_textIndex.scan(&loc)) {
            std::fprintf(stderr, "focusedreplace_bench: scan refused %s\n", root.constData());
            return false;
        }
    }
    g_textIndex.loadFiles();
    if (g_textIndex.loadStatus() != kJobOk)
        std::fprintf(stderr, "focusedreplace_bench: load status %d\n", int(g_textIndex.loadStatus()));
    return g_textIndex.loadStatus() == kJobOk;
}

std::vector<resultLine_t> searchLines(const QByteArray &term)
{
    std::unique_ptr<TextIndexSearchResult[]> hits(new TextIndexSearchResult[kMaxHits]);
    SearchQuery query;
    query.setGroupMask(~groupMask_t(0));
    query.parse(term.constData(), 0);
    const int count = g_textIndex.search(&query, hits.get(), kMaxHits);
    std::vector<resultLine_t> lines;
    for (int i = 0; i < count; ++i) {
        if (hits[i].line > 0) // a flat list's line-0 and path hits are not replaced
            lines.push_back({hits[i].fileIndex, hits[i].line});
    }
    return lines;
}

QString pathOf(int fileIndex)
{
    const TextSpan span = g_textIndex.filePath(fileIndex);
    return QFile::decodeName(QByteArray(span.data, span.length));
}

void click(MultiReplace &dialog, const char *name)
{
    dialog.findChild<QAbstractButton *>(QLatin1String(name))->click();
}

// The calling thread's processor time: under a busy disk the wall time is mostly waiting for
// syncs, which both sides pay alike.
double threadCpuMs()
{
    timespec ts {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// Every timed phase starts with no dirty pages of its own or of the copies: the file system
// journal otherwise makes the first phase's syncs wait for the others' writeback.
void settleDisk()
{
    ::sync();
}

// The bare loop: read and rewrite the files, the same paths under another copy of the tree.
void bareLoop(const QStringList &paths, const QString &ours, const QString &copy, const char *phase)
{
    QStringList barePaths;
    for (const QString &path : paths)
        barePaths << copy + path.mid(ours.size());
    settleDisk();
    QElapsedTimer timer;
    timer.start();
    const double cpuStart = threadCpuMs();
    qint64 bytes = 0;
    for (const QString &path : barePaths) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray content = file.readAll();
        file.close();
        saveFileBytes(path, content);
        bytes += content.size();
    }
    std::printf("{\"phase\":\"%s\",\"files\":%d,\"ms\":%.1f,\"cpu_ms\":%.1f,\"bytes_written\":%lld}\n", phase,
                int(barePaths.size()), double(timer.nsecsElapsed()) / 1e6, threadCpuMs() - cpuStart,
                static_cast<long long>(bytes));
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    QApplication app(argc, argv);
    initAppPaths();
    const QString corpus = argc > 1 ? QString::fromLocal8Bit(argv[1])
                                    : QStringLiteral("/var/tmp/tarnelo-corpus/linux-source-6.1");
    const QByteArray term = argc > 2 ? QByteArray(argv[2]) : QByteArray("netdev_priv");
    const QString replacement = QString::fromLatin1(term) + QStringLiteral("_x");
    if (!installStyleFiles()) {
        std::fprintf(stderr, "focusedreplace_bench: cannot install the styles\n");
        return 1;
    }
    g_settings.loadAll(true);
    g_settings.setAppBool(APP_GROUP_RESULTS, false);

    const QString workRoot = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QStringLiteral("/var/tmp");
    QTemporaryDir work(workRoot + QStringLiteral("/focusedreplace-XXXXXX"));
    const QString source = corpus + QStringLiteral("/drivers/net");
    const QString ours = work.filePath(QStringLiteral("ours"));
    const QString bare = work.filePath(QStringLiteral("bare"));
    const QString bareAfter = work.filePath(QStringLiteral("bare-after"));
    const QString sed = work.filePath(QStringLiteral("sed"));
    const QString big = work.filePath(QStringLiteral("big"));
    if (!copyTree(source, ours) || !copyTree(source, bare) || !copyTree(source, bareAfter)
        || !copyTree(source, sed)) {
        std::fprintf(stderr, "focusedreplace_bench: cannot copy %s\n", qPrintable(source));
        return 1;
    }
    // 50 MB in one file, a hit every 1000 lines.
    {
        QByteArray text;
        const QByteArray filler(99, 'x');
        for (int i = 0; i < 500000; ++i)
            text += (i % 1000 == 500 ? QByteArray("stepterm ") + filler.left(90) : filler) + '\n';
        QDir().mkpath(big);
        saveFileBytes(big + QStringLiteral("/big.txt"), text);
    }
    if (!indexFolders({QFile::encodeName(ours), QFile::encodeName(big)})) {
        std::fprintf(stderr, "focusedreplace_bench: the index was not loaded\n");
        return 1;
    }

    // Replace all over the tree.
    const std::vector<resultLine_t> lines = searchLines(term);
    replaceModel_t model;
    model.makeSearchTermVariants(QString::fromLatin1(term));
    model.buildHits(lines, false);
    QSet<int> files;
    for (const resultLine_t &line : lines)
        files.insert(line.fileIndex);
    QStringList paths;
    for (int file : files)
        paths << pathOf(file);
    bareLoop(paths, ours, bare, "bare_read_save");
    {
        MultiReplace dialog(nullptr);
        dialog.setModel(&model);
        dialog.showHits();
        dialog.findChild<QLineEdit *>(QStringLiteral("lineEdit_replacewords"))->setText(replacement);
        settleDisk();
        QElapsedTimer timer;
        timer.start();
        const double cpuStart = threadCpuMs();
        click(dialog, "btnAll");
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        const double cpuMs = threadCpuMs() - cpuStart;
        qint64 bytes = 0;
        for (const QString &path : paths)
            bytes += QFileInfo(path).size();
        std::printf("{\"phase\":\"replace_all\",\"files\":%d,\"hits\":%d,\"replaced\":%d,\"ms\":%.1f,\"cpu_ms\":%.1f,"
                    "\"bytes_written\":%lld}\n",
                    int(files.size()), int(lines.size()), dialog.replacedCount, ms, cpuMs, static_cast<long long>(bytes));
    }

    // The bare loop once more after it: the disk's load drifts while it runs.
    bareLoop(paths, ours, bareAfter, "bare_read_save_after");
    {
        QStringList sedArgs = {QStringLiteral("-i"),
                               QStringLiteral("s/%1/%2/gI").arg(QString::fromLatin1(term), replacement)};
        for (const QString &path : paths)
            sedArgs << sed + path.mid(ours.size());
        settleDisk();
        QElapsedTimer timer;
        timer.start();
        const int rc = QProcess::execute(QStringLiteral("sed"), sedArgs);
        std::printf("{\"phase\":\"sed_i\",\"files\":%d,\"ms\":%.1f,\"rc\":%d}\n", int(paths.size()),
                    double(timer.nsecsElapsed()) / 1e6, rc);
    }

    // Replace-and-next steps in the 50 MB file.
    {
        replaceModel_t stepModel;
        stepModel.makeSearchTermVariants(QStringLiteral("stepterm"));
        stepModel.buildHits(searchLines("stepterm"), false);
        MultiReplace dialog(nullptr);
        dialog.setModel(&stepModel);
        settleDisk();
        QElapsedTimer timer;
        timer.start();
        dialog.showHits();
        const double loadMs = double(timer.nsecsElapsed()) / 1e6;
        dialog.onStepNext();
        dialog.findChild<QLineEdit *>(QStringLiteral("lineEdit_replacewords"))->setText(QStringLiteral("stepdone"));
        std::vector<double> steps;
        for (int i = 0; i < 21; ++i) {
            timer.restart();
            click(dialog, "btnReplaceNext");
            if (i > 0) // the first also enters step mode
                steps.push_back(double(timer.nsecsElapsed()) / 1e6);
        }
        timer.restart();
        click(dialog, "btnOk");
        std::printf("{\"phase\":\"step_50mb\",\"hits\":%d,\"load_ms\":%.1f,\"step_ms_median\":%.2f,\"step_ms_max\":%.2f,"
                    "\"write_ms\":%.1f}\n",
                    int(stepModel.hits.size()), loadMs, median(steps),
                    steps.empty() ? 0.0 : *std::max_element(steps.begin(), steps.end()),
                    double(timer.nsecsElapsed()) / 1e6);
    }
    g_textIndex.stopThreads();
    return 0;
}
