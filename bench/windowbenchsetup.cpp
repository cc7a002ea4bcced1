/*
 * Shared setup for the window benchmarks, which must run in a fixed order. prepareWindowBench is
 * called before QApplication exists, because it switches Qt to the offscreen platform and moves
 * every per-user folder into the sandbox. windowBenchCorpus names the tree that both the check
 * here and the settings use. closeBenchWindow takes down a window and empties the global text
 * index, so the next window's scan starts from nothing.
 */
#include "windowbenchsetup.h"

#include "engine/textindex.h"
#include "mainwindow/workwindow.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

QString windowBenchCorpus()
{
    for (const char *name : {"TARNELO_BENCH_CORPUS", "TARNELO_CORPUS"}) {
        if (!qEnvironmentVariableIsEmpty(name))
            return qEnvironmentVariable(name);
    }
    return QStringLiteral("/var/tmp/tarnelo-corpus/linux-source-6.1");
}

bool prepareWindowBench(const char *bench, const QTemporaryDir &sandbox)
{
    // Set here, before QApplication is constructed in main.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!QFile::exists(windowBenchCorpus())) {
        std::fprintf(stderr, "%s: no tree at %s\n", bench, qPrintable(windowBenchCorpus()));
        return false;
    }
    // XDG_RUNTIME_DIR is included with the others. Qt expects that folder to be owner-only, hence
    // the permissions set below.
    for (const char *name : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"}) {
        const QString folder = sandbox.filePath(QLatin1String(name));
        QDir().mkpath(folder);
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv(name, QFile::encodeName(folder));
    }
    return true;
}

void closeBenchWindow(std::unique_ptr<WorkWindow> &window)
{
    // main installs the window as the application's event filter; it is removed before the window
    // is destroyed.
    qApp->removeEventFilter(window.get());
    window->finish();
    window.reset();
    // The scan state is reset and the index emptied, so the next window loads the tree as on a
    // first start.
    g_textIndex.resetScan();
    g_textIndex.clear();
}
