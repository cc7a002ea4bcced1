// The window's scans on the real worker: what the status bar shows at each step.
#include "mainwindow/support/windowsandbox.h"

#include "app/support/workerfixture.h"
#include "app/textindexworker.h"
#include "engine/textindex.h"
#include "mainwindow/workwindow.h"
#include "settings/settings_registry.h"

#include <QAction>
#include <cmath>
#include <cstring>
#include <QMenu>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TextIndexWorker *worker()
{
    return TextIndexWorker::instance();
}

// The status bar's two texts each time one of the worker's signals reached the window.
struct StatusRecorder
{
    explicit StatusRecorder(WindowSandbox &box) : box(box)
    {
        // Connected after the window's own slots, so each entry shows what they made of it.
        const auto record = [this](const char *name) {
            return [this, name] { seen << QStringLiteral("%1|%2|%3").arg(QLatin1String(name), this->box.message(), this->box.countText()); };
        };
        QObject::connect(worker(), &TextIndexWorker::scanComplete, &context, record("scanComplete"));
        QObject::connect(worker(), &TextIndexWorker::scanAborted, &context, record("scanAborted"));
        QObject::connect(worker(), &TextIndexWorker::filesLoaded, &context, record("filesLoaded"));
        QObject::connect(worker(), &TextIndexWorker::clearComplete, &context, record("clearComplete"));
    }
    WindowSandbox &box;
    QObject context;
    // Waits until the window has taken count of the worker's signals since this was made.
    bool waitFor(int count, int timeoutMs = 60000)
    {
        return QTest::qWaitFor([&] { return seen.size() >= count; }, timeoutMs);
    }
    QStringList seen;
};

} // namespace

TEST(WorkWindowScan, FirstScanShowsLoadingThenTheCountLineWithItsTime)
{
    WindowSandbox box;
    for (int i = 0; i < 60; ++i)
        box.writeFile(QStringLiteral("f%1.txt").arg(i), QByteArray("needle line\n").repeated(200));
    box.open(false);
    EXPECT_EQ(box.message(), QStringLiteral("Loading program..."));
    StatusRecorder status(box);
    ASSERT_TRUE(status.waitFor(2));
    EXPECT_EQ(status.seen[0], QStringLiteral("scanComplete|Loading...|"));
    const QRegularExpressionMatch line =
        QRegularExpression(QStringLiteral("^filesLoaded\\|\\|60 files loaded\\. \\((\\d+\\.\\d{3})s\\)$")).match(status.seen[1]);
    ASSERT_TRUE(line.hasMatch()) << status.seen[1].toStdString();
    // The time is that of this scan, not the zero it is reset to when a scan starts.
    EXPECT_GT(line.captured(1).toDouble(), 0.0);
    EXPECT_FLOAT_EQ(float(line.captured(1).toDouble()), std::round(worker()->lastScanSeconds() * 1000) / 1000);
}

TEST(WorkWindowScan, ClearShowsClearedAndNoFiles)
{
    WindowSandbox box;
    box.writeFile(QStringLiteral("a.txt"), "text\n");
    WorkWindow *window = box.open();
    StatusRecorder status(box);
    window->on_actionClearIndex_triggered();
    ASSERT_TRUE(status.waitFor(1));
    EXPECT_EQ(status.seen, (QStringList{"clearComplete|Cleared!|0 files loaded."}));
    EXPECT_EQ(g_textIndex.fileCount(), 0);
}

TEST(WorkWindowScan, EndsOfAScanTheWorkerReports)
{
    WindowSandbox box;
    WorkWindow *window = box.open();
    const struct {
        std::function<void()> signal;
        const char *message;
        const char *count;
    } cases[] = {
        {[] { emit worker()->filesLoaded(3); }, "Cancelled!", "0 files loaded."},
        {[] { emit worker()->scanAborted(); }, "File scan was aborted.", ""},
        {[] { emit worker()->filesLoaded(0); }, "", "0 files loaded. ("},
    };
    for (const auto &c : cases) {
        QSignalSpy loaded(worker(), &TextIndexWorker::filesLoaded);
        {
            // The real scan waits behind the gate, so none of its own signals or notices can
            // land between the one sent here and the check.
            WorkerGate gate(worker());
            window->Scan();
            c.signal();
            EXPECT_EQ(box.message(), QLatin1String(c.message));
            EXPECT_EQ(box.countText().left(int(strlen(c.count))), QLatin1String(c.count));
            loaded.clear();
        }
        ASSERT_TRUE(waitForSignal(loaded, 60000));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    }
}

TEST(WorkWindowScan, RescanWhileScanningChangesNothingAndDataMenuFollowsTheState)
{
    WindowSandbox box;
    box.writeFile(QStringLiteral("a.txt"), "text\n");
    WorkWindow *window = box.open();
    QMenu *data = window->findChild<QMenu *>(QStringLiteral("menuData"));
    auto entry = [window](const char *name) { return window->findChild<QAction *>(QLatin1String(name)); };
    emit data->aboutToShow();
    EXPECT_EQ(g_textIndex.fileCount(), 1) << box.message().toStdString() << "/" << box.countText().toStdString();
    EXPECT_TRUE(entry("actionClearIndex")->isEnabled());
    EXPECT_FALSE(entry("actionAbortScan")->isEnabled());
    EXPECT_FALSE(entry("actionAbortLoad")->isEnabled());

    QSignalSpy loaded(worker(), &TextIndexWorker::filesLoaded);
    {
        // Queued behind the gate, a scan asked for while the worker is idle still counts.
        WorkerGate gate(worker());
        window->Scan();
        window->Scan();
        EXPECT_EQ(box.message(), QStringLiteral("Scanning..."));
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return loaded.count() == 2; }, 60000));
    QSignalSpy cleared(worker(), &TextIndexWorker::clearComplete);
    window->on_actionClearIndex_triggered();
    ASSERT_TRUE(waitForSignal(cleared, 30000));
    emit data->aboutToShow();
    EXPECT_FALSE(entry("actionClearIndex")->isEnabled());
}

TEST(WorkWindowScan, ClosingWhileALoadRunsOrAHandOverWaitsEnds)
{
    for (int mode = 0; mode < 2; ++mode) {
        WindowSandbox box;
        for (int i = 0; i < 400; ++i)
            box.writeFile(QStringLiteral("d%1/f%2.txt").arg(i % 20).arg(i), QByteArray("needle\n").repeated(500));
        WorkWindow *window = box.open(mode == 1);
        if (mode == 0) {
            // The first scan runs, maybe loading, when the window goes.
            QSignalSpy complete(worker(), &TextIndexWorker::scanComplete);
            waitForSignal(complete, 30000);
        } else {
            // A search answer waits to be handed to the tab when the window goes.
            QObject::connect(worker(), &TextIndexWorker::searchResults, window,
                             [](const SearchQuery *, const TextIndexSearchResult *, int, int) {},
                             Qt::BlockingQueuedConnection);
            worker()->search(QStringLiteral("needle"), 100, -1, 0, 0, 3, ~groupMask_t(0));
            QTest::qWait(50);
        }
        EXPECT_TRUE(box.close());
    }
}
