/*
 * Tests the text index worker through its requests (scan, search, find, reloadFile, clear) and its
 * signals, each on a fresh WorkerFixture. Ordering tests hold the worker thread with a WorkerGate
 * or with direct-connected slots, so that requests queue up, then check which ones answer.
 * Load-stop tests install a loader that spins until the load is aborted. State-cache tests scan a
 * hundred files with the cache on and compare the cache folder's bytes before and after. Slots
 * with a direct connection run on the worker thread, so they share results through atomics, a
 * mutex or semaphores.
 */
#include "app/textindexworker.h"

#include "app/support/workerfixture.h"
#include "engine/loadertable.h"
#include "engine/textindex.h"
#include "engine/textindexinternal.h"
#include "settings/settings_registry.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <thread>

namespace {

QByteArray pathOf(int fileIndex)
{
    // The span points into the index. QByteArray's constructor copies it, so the result stays
    // valid after later index changes.
    const TextSpan p = g_textIndex.filePath(fileIndex);
    return QByteArray(p.data, p.length);
}

// Every file of the folder but the marker, with its bytes.
std::map<QString, QByteArray> folderContents(const QString &folder)
{
    std::map<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files);
    while (it.hasNext()) {
        const QString path = it.next();
        // The marker is skipped so that its presence or absence does not count as a change of the
        // cache.
        if (!path.endsWith(QLatin1String("/load.lock")))
            files[path] = readWholeFile(path);
    }
    return files;
}


// A loader for "*.block" files that holds the load until it is stopped, so that a test can stop
// a load halfway through. Installed for the life of the object.
class LoadStopper
{
public:
    // The block loader is inserted first so that it handles .block files ahead of the standard
    // ones. s_entered is reset because it is static and may still be set from an earlier stopper.
    LoadStopper()
    {
        std::vector<TextIndexLoader> loaders = standardLoaders();
        loaders.insert(loaders.begin(), TextIndexLoader{acceptsBlock, loadUntilStopped});
        g_textIndexInternal.load.setLoaders(std::move(loaders));
        s_entered = false;
    }
    ~LoadStopper() { g_textIndexInternal.load.setLoaders(standardLoaders()); }
    static bool waitUntilLoading() { return QTest::qWaitFor([] { return s_entered.load(); }, 30000); }

private:
    static bool acceptsBlock(const char *extension) { return extensionIs(extension, ".block"); }
    // It sets s_entered so the test thread knows the load is underway, polls every millisecond
    // until the load is aborted, then reports no content.
    static int32_t loadUntilStopped(TextIndexFile *, ByteBuffer *)
    {
        s_entered = true;
        while (!g_textIndexInternal.load.isAborted())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return kLoaderNoContent;
    }
    static inline std::atomic<bool> s_entered{false};
};

// What filesLoaded carried and how many files the index held when it was emitted.
struct LoadEnd
{
    int status;
    int files;
    bool operator==(const LoadEnd &o) const { return status == o.status && files == o.files; }
    friend void PrintTo(const LoadEnd &e, std::ostream *os) { *os << "{status " << e.status << ", files " << e.files << "}"; }
};

class LoadEnds
{
public:
    explicit LoadEnds(TextIndexWorker *worker)
    {
        // A direct connection runs on the emitting thread at the moment of the signal, so
        // fileCount is what the index held then. The mutex guards m_ends against reads from the
        // test thread.
        QObject::connect(worker, &TextIndexWorker::filesLoaded, &m_receiver,
                         [this](int status) {
                             std::lock_guard<std::mutex> lock(m_mutex);
                             m_ends.push_back({status, g_textIndex.fileCount()});
                         },
                         Qt::DirectConnection);
    }
    // Waits up to 60 s, then returns a copy of every end collected so far. That copy may hold
    // fewer than count entries on a timeout, or more if extra ends came.
    std::vector<LoadEnd> wait(size_t count)
    {
        (void)QTest::qWaitFor([&] { return take().size() >= count; }, 60000);
        return take();
    }

private:
    std::vector<LoadEnd> take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_ends;
    }
    QObject m_receiver;
    std::mutex m_mutex;
    std::vector<LoadEnd> m_ends;
};

class Worker : public ::testing::Test
{
protected:
    WorkerFixture f;
};

TEST_F(Worker, OnlyTheSecondOfTwoQuickSearchesAnswers)
{
    f.writeFile(QStringLiteral("a.txt"), "alpha\nbeta\n");
    f.addGroup(QStringLiteral("g"), f.tree());
    ASSERT_EQ(f.scan(), 0);
    f.collectSearches();
    uint64_t second;
    {
        WorkerGate gate(f.worker());
        f.worker()->search(QStringLiteral("alpha"), -1, -1, 0, 0, 3, ~groupMask_t(0));
        second = f.worker()->search(QStringLiteral("beta"), -1, -1, 0, 0, 3, ~groupMask_t(0));
    }
    ASSERT_TRUE(f.waitForSearches(1));
    // The extra wait gives a late answer to the first search time to show up before the count is
    // checked.
    QTest::qWait(200);
    ASSERT_EQ(f.received.size(), 1u);
    EXPECT_EQ(f.received[0].requestId, second);
    ASSERT_EQ(f.received[0].hits.size(), 1u);
    EXPECT_EQ(f.received[0].hits[0].line, 1);
    EXPECT_EQ(f.worker()->cancelledThrough(), second - 1);
}

// A scan queued after a search drops that search's answer. The scan itself ends normally, and the
// index still holds the one file.
TEST_F(Worker, AScanQueuedBehindASearchSilencesIt)
{
    f.writeFile(QStringLiteral("a.txt"), "alpha\n");
    f.addGroup(QStringLiteral("g"), f.tree());
    ASSERT_EQ(f.scan(), 0);
    f.collectSearches();
    QSignalSpy loaded(f.worker(), &TextIndexWorker::filesLoaded);
    {
        WorkerGate gate(f.worker());
        f.worker()->search(QStringLiteral("alpha"), -1, -1, 0, 0, 3, ~groupMask_t(0));
        f.worker()->scan();
    }
    ASSERT_TRUE(waitForSignal(loaded, 30000));
    QTest::qWait(100);
    EXPECT_TRUE(f.received.empty());
    EXPECT_EQ(g_textIndex.fileCount(), 1);
}

TEST_F(Worker, HitsAreSortedWithThePathHitFirst)
{
    f.writeFile(QStringLiteral("b/zeta.txt"), "zeta\nnone\nzeta zeta\n");
    f.writeFile(QStringLiteral("a/other.txt"), "x\ny\nzeta\n");
    f.writeFile(QStringLiteral("c/zeta.c"), "nothing\n");
    f.addGroup(QStringLiteral("g"), f.tree());
    ASSERT_EQ(f.scan(), 0);
    f.collectSearches();
    f.worker()->search(QStringLiteral("zeta"), -1, -1, 0, 0, 3, ~groupMask_t(0));
    ASSERT_TRUE(f.waitForSearches(1));
    std::vector<std::pair<QByteArray, int>> got;
    for (const TextIndexSearchResult &hit : f.received[0].hits)
        got.emplace_back(pathOf(hit.fileIndex).mid(f.tree().size() + 1), hit.line);
    const std::vector<std::pair<QByteArray, int>> expected = {
        {"a/other.txt", 2}, {"b/zeta.txt", 0}, {"b/zeta.txt", 2}, {"c/zeta.c", -1},
    };
    EXPECT_EQ(got, expected);
    for (size_t i = 1; i < f.received[0].hits.size(); ++i)
        EXPECT_LT(f.received[0].hits[i - 1].fileIndex * 100000 + f.received[0].hits[i - 1].line,
                  f.received[0].hits[i].fileIndex * 100000 + f.received[0].hits[i].line);
}

// The stopped load must end with status 3 and an empty index. The following scan, with the
// standard loaders back, must load all 20 text files plus stop.block.
TEST_F(Worker, AStoppedLoadEmptiesTheIndex)
{
    for (int i = 0; i < 20; ++i)
        f.writeFile(QStringLiteral("f%1.txt").arg(i), "text\n");
    f.writeFile(QStringLiteral("stop.block"), "held\n");
    f.addGroup(QStringLiteral("g"), f.tree());
    LoadEnds ends(f.worker());
    {
        // The stopper's scope ends before the second scan, so stop.block is loaded normally then.
        LoadStopper stopper;
        f.worker()->scan();
        ASSERT_TRUE(LoadStopper::waitUntilLoading());
        EXPECT_EQ(f.worker()->state(), TextIndexWorker::Loading);
        g_textIndex.stopScanAndLoad();
        EXPECT_EQ(ends.wait(1), (std::vector<LoadEnd>{{3, 0}}));
    }
    EXPECT_EQ(f.worker()->state(), TextIndexWorker::Idle);
    // The stop does not outlive the load it ended.
    EXPECT_EQ(f.scan(), 0);
    EXPECT_EQ(g_textIndex.fileCount(), 21);
}

TEST_F(Worker, AStopBetweenTheWalkAndTheLoadStopsTheLoad)
{
    f.writeFile(QStringLiteral("a.txt"), "alpha\n");
    f.addGroup(QStringLiteral("g"), f.tree());
    LoadEnds ends(f.worker());
    QSemaphore walked, rescanQueued;
    QObject direct;
    std::atomic<bool> first{true};
    // Only the first scanComplete is held, picked out by exchange. The worker thread waits there
    // until the test has queued a second scan, which must stop the first load (status 3, no files)
    // before loading the one file itself (status 0).
    QObject::connect(f.worker(), &TextIndexWorker::scanComplete, &direct,
                     [&] {
                         if (!first.exchange(false))
                             return;
                         walked.release();
                         rescanQueued.acquire();
                     },
                     Qt::DirectConnection);
    f.worker()->scan();
    ASSERT_TRUE(walked.tryAcquire(1, 30000));
    f.worker()->scan();
    rescanQueued.release();
    EXPECT_EQ(ends.wait(2), (std::vector<LoadEnd>{{3, 0}, {0, 1}}));
}

TEST_F(Worker, AChangedWatchedFileIsReported)
{
    // Monitoring is turned on before the first scan, which is the point where the folders are
    // watched.
    g_settings.setAppBool(APP_MONITOR_SEARCH_FOLDERS, true);
    const QString file = f.writeFile(QStringLiteral("sub/a.txt"), "alpha\n");
    f.writeFile(QStringLiteral("b.txt"), "beta\n");
    f.addGroup(QStringLiteral("g"), f.tree());
    ASSERT_EQ(f.scan(), 0);
    QSignalSpy changed(f.worker(), &TextIndexWorker::filesChanged);
    // A new file is left to the next scan.
    f.writeFile(QStringLiteral("sub/new.txt"), "new\n");
    // Half a second without a signal is taken to mean the new file was not reported.
    EXPECT_FALSE(waitForSignal(changed, 500));
    ASSERT_TRUE(writeWholeFile(file, "alpha changed\n"));
    EXPECT_TRUE(waitForSignal(changed, 10000));
}

struct LimitCase
{
    const char *name;
    const char *text;
    int maxResults;
    // Restricts the search to few.txt.
    bool oneFile;
    size_t hits;
    // The answer came back with requestId 0.
    bool nullQuery;
};

class WorkerLimits : public ::testing::TestWithParam<LimitCase>
{
protected:
    WorkerFixture f;
};

TEST_P(WorkerLimits, AnswersEveryRequestThatWasNotOvertaken)
{
    const LimitCase &c = GetParam();
    QByteArray many;
    // 12000 matching lines, more than the 10000 hits that the case with -1 expects, so that case
    // shows the cap rather than the line count.
    for (int i = 0; i < 12000; ++i)
        many += "word\n";
    f.writeFile(QStringLiteral("many.txt"), many);
    f.writeFile(QStringLiteral("few.txt"), "word\nno\nword\n");
    f.addGroup(QStringLiteral("g"), f.tree());
    ASSERT_EQ(f.scan(), 0);
    // Stays -1, as the other searches pass, unless the case names few.txt.
    int fileIndex = -1;
    if (c.oneFile)
        for (int i = 0; i < g_textIndex.fileCount(); ++i)
            if (pathOf(i).endsWith("few.txt"))
                fileIndex = i;
    f.collectSearches();
    f.worker()->search(QString::fromLatin1(c.text), c.maxResults, fileIndex, 0, 0, 2, ~groupMask_t(0));
    ASSERT_TRUE(f.waitForSearches(1));
    EXPECT_EQ(f.received[0].requestId == 0, c.nullQuery);
    EXPECT_EQ(f.received[0].hits.size(), c.hits);
    if (c.oneFile) {
        for (const TextIndexSearchResult &hit : f.received[0].hits)
            EXPECT_EQ(hit.fileIndex, fileIndex);
    }
}

// few.txt has "word" on two lines, which is why the one-file case expects 2 hits. Empty text and
// only negated terms both answer with requestId 0 and no hits.
const LimitCase limitCases[] = {
    {"Zero", "word", 0, false, 0, false},
    {"Five", "word", 5, false, 5, false},
    {"NegativeMeansTheBuffer", "word", -1, false, 10000, false},
    {"OneFileSortedByLine", "word", -1, true, 2, false},
    {"EmptyText", "", -1, false, 0, true},
    {"OnlyNegatedTerms", "-word", -1, false, 0, true},
};

INSTANTIATE_TEST_SUITE_P(Searches, WorkerLimits, ::testing::ValuesIn(limitCases),
                         [](const ::testing::TestParamInfo<LimitCase> &info) { return std::string(info.param.name); });

TEST_F(Worker, CompletionReloadAndClearAnswer)
{
    const QString file = f.writeFile(QStringLiteral("a.txt"), "prefixed preface prelude other\n");
    f.addGroup(QStringLiteral("g"), f.tree());
    ASSERT_EQ(f.scan(), 0);
    ASSERT_EQ(g_textIndex.fileCount(), 1);

    QObject receiver;
    std::vector<QByteArray> words;
    // The blocking hand-over lets the slot copy word and length out of the worker's buffer before
    // the worker goes on.
    QObject::connect(f.worker(), &TextIndexWorker::findResults, &receiver,
                     [&](const TextIndexFindResult *results, int num) {
                         for (int i = 0; i < num; ++i)
                             words.emplace_back(results[i].word, results[i].length);
                     },
                     Qt::BlockingQueuedConnection);
    QSignalSpy found(f.worker(), &TextIndexWorker::findResults);
    f.worker()->find(QStringLiteral("pre"), 50, 0);
    ASSERT_TRUE(waitForSignal(found, 10000));
    // Sorted because the order of the completions is not checked.
    std::sort(words.begin(), words.end());
    EXPECT_EQ(words, (std::vector<QByteArray>{"preface", "prefixed", "prelude"}));
    found.clear();
    // An empty prefix gets no findResults at all within 300 ms.
    f.worker()->find(QString(), 5, 0);
    EXPECT_FALSE(waitForSignal(found, 300));

    writeWholeFile(file, "changed text\n");
    QSignalSpy reloaded(f.worker(), &TextIndexWorker::fileReloaded);
    // The 7 is handed back as the second argument of fileReloaded.
    f.worker()->reloadFile(0, 7);
    ASSERT_TRUE(waitForSignal(reloaded, 10000));
    EXPECT_EQ(reloaded.at(0).at(0).toInt(), 0);
    EXPECT_EQ(reloaded.at(0).at(1).toInt(), 7);
    const TextSpan line = g_textIndex.lineText(0, 0);
    EXPECT_EQ(QByteArray(line.data, line.length), QByteArray("changed text"));

    QSignalSpy cleared(f.worker(), &TextIndexWorker::clearComplete);
    f.worker()->clear();
    ASSERT_TRUE(waitForSignal(cleared, 10000));
    EXPECT_EQ(g_textIndex.fileCount(), 0);
    EXPECT_EQ(f.worker()->state(), TextIndexWorker::Idle);
}

TEST_F(Worker, ShutdownDuringABlockedHandOverDoesNotHang)
{
    f.writeFile(QStringLiteral("a.txt"), "alpha\n");
    f.addGroup(QStringLiteral("g"), f.tree());
    ASSERT_EQ(f.scan(), 0);
    std::atomic<bool> emitted{false};
    QObject direct;
    // A direct connection flags the emit on the worker thread, while the blocking receiver below
    // can only run when the main thread processes events.
    QObject::connect(f.worker(), &TextIndexWorker::searchResults, &direct, [&] { emitted = true; },
                     Qt::DirectConnection);
    int delivered = 0;
    QObject receiver;
    QObject::connect(f.worker(), &TextIndexWorker::searchResults, &receiver, [&] { ++delivered; },
                     Qt::BlockingQueuedConnection);
    f.worker()->search(QStringLiteral("alpha"), -1, -1, 0, 0, 3, ~groupMask_t(0));
    // No events are processed here, so the worker stays blocked in the hand-over.
    while (!emitted)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // The worker is destroyed while its thread is still blocked in the hand-over. The receiver
    // must have run at most once, and a new worker is created for the fixture's destructor.
    TextIndexWorker::destroyInstance();
    EXPECT_EQ(TextIndexWorker::instance(), nullptr);
    EXPECT_LE(delivered, 1);
    TextIndexWorker::createInstance();
}

// Searches still queued or running when the worker goes: none of them may reach the engine's
// pools once those are gone (AddressSanitizer reports the use of a freed pool thread).
TEST_F(Worker, ShutdownWithSearchesUnderWayUsesNoStoppedPool)
{
    for (int i = 0; i < 200; ++i)
        f.writeFile(QStringLiteral("f%1.txt").arg(i), QByteArray(2000, 'x') + " needle\n");
    f.addGroup(QStringLiteral("g"), f.tree());
    ASSERT_EQ(f.scan(), 0);
    for (int round = 0; round < 20; ++round) {
        for (int i = 0; i < 4; ++i)
            f.worker()->search(QStringLiteral("needle"), -1, -1, 0, 0, 3, ~groupMask_t(0));
        // Sleeps 0, 200, 400, 600 or 800 µs in turn, so that each shutdown meets the searches at a
        // different stage.
        std::this_thread::sleep_for(std::chrono::microseconds(200 * (round % 5)));
        TextIndexWorker::destroyInstance();
        TextIndexWorker::createInstance();
    }
    // Destroying and recreating the worker leaves the loaded index untouched.
    EXPECT_EQ(g_textIndex.fileCount(), 200);
}

// The state cache: a folder of 100 files is scanned once with the cache on, then changed.
class WorkerStateCache : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (int i = 0; i < 100; ++i)
            f.writeFile(QStringLiteral("f%1.txt").arg(i), QByteArray("line of file ") + QByteArray::number(i) + "\n");
        f.addGroup(QStringLiteral("g"), f.tree());
        // The cache is turned on after the fixture turned it off and before any scan, so the first
        // scan writes the state.
        g_settings.setAppBool(APP_STATECACHE_ENABLE, true);
        g_settings.setAppString(APP_STATECACHE_DIR, cacheDir());
    }
    QString cacheDir() const { return f.sandbox.path(QStringLiteral("statecache")); }
    QString marker() const { return cacheDir() + QStringLiteral("/load.lock"); }

    WorkerFixture f;
};

TEST_F(WorkerStateCache, MarkerLivesFromReadingTheStateUntilTheScanEnds)
{
    std::atomic<int> markerDuringScan{-1};
    QObject direct;
    // Runs on the worker thread when the walk ends, recording whether the marker exists at that
    // moment.
    QObject::connect(f.worker(), &TextIndexWorker::scanComplete, &direct,
                     [&] { markerDuringScan = QFile::exists(marker()) ? 1 : 0; }, Qt::DirectConnection);
    ASSERT_EQ(f.scan(), 0);
    EXPECT_EQ(markerDuringScan.load(), 1);
    EXPECT_FALSE(QFile::exists(marker()));
    EXPECT_FALSE(folderContents(cacheDir()).empty());

    // A fresh start reads the state: nothing needs reading again.
    TextIndexWorker::destroyInstance();
    g_textIndex.clear();
    TextIndexWorker::createInstance();
    ASSERT_EQ(f.scan(), 0);
    // filesRead 0 means every file came from the state cache.
    EXPECT_EQ(g_textIndex.filesRead(), 0);
    EXPECT_EQ(g_textIndex.fileCount(), 100);

    // A marker left behind by a failed start makes the next start skip the state file.
    TextIndexWorker::destroyInstance();
    g_textIndex.clear();
    // An empty marker left in the cache folder stands for a start that did not finish.
    ASSERT_TRUE(writeWholeFile(marker(), QByteArray()));
    TextIndexWorker::createInstance();
    ASSERT_EQ(f.scan(), 0);
    EXPECT_EQ(g_textIndex.filesRead(), 100);
    EXPECT_FALSE(QFile::exists(marker()));
}

struct RuleCase
{
    const char *name;
    int changed;
    int added;
    bool rewrite;
};

class WorkerRewriteRule : public WorkerStateCache, public ::testing::WithParamInterface<RuleCase> {};

TEST_P(WorkerRewriteRule, RewritesOnlyAboveFivePercent)
{
    const RuleCase &c = GetParam();
    ASSERT_EQ(f.scan(), 0);
    const auto before = folderContents(cacheDir());
    ASSERT_FALSE(before.empty());
    for (int i = 0; i < c.changed; ++i)
        f.writeFile(QStringLiteral("f%1.txt").arg(i), QByteArray("changed, and longer than before ") + QByteArray::number(i) + "\n");
    for (int i = 0; i < c.added; ++i)
        f.writeFile(QStringLiteral("new%1.txt").arg(i), "new\n");
    ASSERT_EQ(f.scan(), 0);
    // Only the changed or added files are read; the rest come from the cache.
    EXPECT_EQ(g_textIndex.filesRead(), c.changed + c.added);
    EXPECT_EQ(folderContents(cacheDir()) != before, c.rewrite);
    EXPECT_FALSE(QFile::exists(marker()));
}

// Six of 100 changed (6%) rewrite the cache and five (5%) do not. Added files count against the
// larger total: 5 of 105 (about 4.8%) do not rewrite it, while 6 of 106 (about 5.7%) do.
const RuleCase ruleCases[] = {
    {"FiveChangedIsExactlyFivePercent", 5, 0, false},
    {"SixChanged", 6, 0, true},
    {"FiveAddedOfAHundredAndFive", 0, 5, false},
    {"SixAdded", 0, 6, true},
};

INSTANTIATE_TEST_SUITE_P(Changes, WorkerRewriteRule, ::testing::ValuesIn(ruleCases),
                         [](const ::testing::TestParamInfo<RuleCase> &info) { return std::string(info.param.name); });

} // namespace
