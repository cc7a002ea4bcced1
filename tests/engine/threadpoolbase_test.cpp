#include "engine/platform_time.h"
#include "engine/threadpoolbase.h"
#include "engine/support/debugcapture.h"
#include "engine/support/threadnames.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace {

// A job of numbered slots that the workers take one at a time; or, when hold is set, a job that
// keeps every worker inside doWork until the abort flag is raised.
struct CountingJob : JobRecord {
    int slots = 0;
    bool hold = false;
    // How long a worker stays inside doWork after it saw the abort flag.
    int lingerMs = 5;
    std::unique_ptr<std::atomic<int>[]> hits;
    std::atomic<int> next{0};
    std::atomic<int> inside{0};
    std::atomic<int> entered{0};
    std::atomic<int> sawAbort{0};

    void prepare(int slotCount, bool holdWorkers)
    {
        abort = false;
        status = kJobOk;
        slots = slotCount;
        hold = holdWorkers;
        lingerMs = 5;
        hits.reset(new std::atomic<int>[static_cast<size_t>(slotCount)]());
        next = 0;
        inside = 0;
        entered = 0;
        sawAbort = 0;
    }
    bool everySlotOnce() const
    {
        for (int i = 0; i < slots; ++i) {
            if (hits[i].load() != 1)
                return false;
        }
        return true;
    }
};

class CountingWorker : public SearchThreadBase {
protected:
    void doWork() override
    {
        auto* j = static_cast<CountingJob*>(job);
        if (isStopRequested())
            return;
        ++j->inside;
        ++j->entered;
        if (j->hold) {
            while (!j->abort)
                sleepMs(1);
        }
        for (;;) {
            if (j->abort) {
                ++j->sawAbort;
                // Linger, so that a stop that does not wait for the worker to leave is caught.
                sleepMs(j->lingerMs);
                break;
            }
            int i = j->next++;
            if (i >= j->slots)
                break;
            ++j->hits[i];
        }
        --j->inside;
    }
};

ThreadPoolBase::WorkerFactory countingFactory()
{
    return [](int) { return new CountingWorker; };
}

// Polls a condition set by other threads, for at most ten seconds.
template <typename F>
bool eventually(F condition)
{
    for (int i = 0; i < 10000; ++i) {
        if (condition())
            return true;
        sleepMs(1);
    }
    return condition();
}

double threadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

struct CountCase {
    int asked;
    int held;
};

class ThreadCountTest : public ::testing::TestWithParam<CountCase> {};

// Every job completes with every slot taken exactly once, whatever the number of workers, and
// the pool never holds more than 100 workers.
TEST_P(ThreadCountTest, JobsCompleteWithEveryCount)
{
    CountingJob job;
    ThreadPoolBase pool("Load", &job, countingFactory());
    ASSERT_TRUE(pool.setThreadCount(GetParam().asked));
    EXPECT_EQ(pool.count(), GetParam().held);
    for (int round = 0; round < 5; ++round) {
        job.prepare(5000, false);
        ASSERT_TRUE(pool.startWork());
        pool.wait();
        EXPECT_TRUE(job.everySlotOnce()) << "round " << round;
        EXPECT_EQ(job.inside.load(), 0);
        EXPECT_EQ(job.status.load(), kJobOk);
        EXPECT_TRUE(job.done.wait(0));
        for (int i = 0; i < pool.count(); ++i)
            EXPECT_EQ(pool.worker(i)->pending(), 0);
    }
    EXPECT_TRUE(pool.isStarted());
}

INSTANTIATE_TEST_SUITE_P(Cases, ThreadCountTest,
                         ::testing::Values(CountCase{1, 1}, CountCase{4, 4}, CountCase{100, 100},
                                           CountCase{150, 100}));

TEST(ThreadPoolBase, AddBeyondOneHundredIsRefused)
{
    CountingJob job;
    ThreadPoolBase pool("Search", &job);
    for (int i = 0; i < ThreadPoolBase::kMaxWorkers; ++i)
        ASSERT_TRUE(pool.add(new CountingWorker));
    EXPECT_FALSE(pool.add(new CountingWorker));
    EXPECT_EQ(pool.count(), 100);
    for (int i = 0; i < pool.count(); ++i)
        EXPECT_EQ(pool.worker(i)->job, &job);
    pool.deleteAll();
    EXPECT_EQ(pool.count(), 0);
    EXPECT_FALSE(pool.isStarted());
}

struct NameCase {
    const char* pool;
    const char* first;
    const char* second;
};

class ThreadNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(ThreadNameTest, WorkersAreNamedAfterThePool)
{
    CountingJob job;
    ThreadPoolBase pool(GetParam().pool, &job, countingFactory());
    ASSERT_TRUE(pool.setThreadCount(2));
    job.prepare(10, false);
    ASSERT_TRUE(pool.startWork());
    pool.wait();
    std::set<std::string> names = processThreadNames();
    EXPECT_EQ(names.count(GetParam().first), 1u);
    EXPECT_EQ(names.count(GetParam().second), 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, ThreadNameTest,
                         ::testing::Values(NameCase{"State_Cache", "State_Cache_0", "State_Cache_1"},
                                           NameCase{"Load", "Load_0", "Load_1"},
                                           NameCase{"ABCDEFGHIJKLMNOP", "ABCDEFGHIJK_0", "ABCDEFGHIJK_1"}));

// Start, stop from another thread while every worker is inside its share, restart: the stop
// reaches every worker, none is inside doWork once stopAll returns, and the next job runs whole.
TEST(ThreadPoolBase, StartStopWhileRunningRestartCycle)
{
    CountingJob job;
    ThreadPoolBase pool("Load", &job, countingFactory());
    for (int workers : {3, 1, 8}) {
        ASSERT_TRUE(pool.setThreadCount(workers));
        for (int round = 0; round < 3; ++round) {
            job.prepare(100, true);
            ASSERT_TRUE(pool.startWork());
            int insideAfterStop = -1;
            std::thread stopper([&] {
                ASSERT_TRUE(eventually([&] { return job.entered.load() == workers; }));
                pool.stopAll();
                insideAfterStop = job.inside.load();
            });
            pool.wait();
            stopper.join();
            EXPECT_EQ(insideAfterStop, 0);
            EXPECT_EQ(job.sawAbort.load(), workers);
            EXPECT_TRUE(job.abort.load()) << "the flag stays set until the next preparation";

            job.prepare(3000, false);
            ASSERT_TRUE(pool.startWork());
            pool.wait();
            EXPECT_TRUE(job.everySlotOnce());
            EXPECT_EQ(job.sawAbort.load(), 0);
        }
    }
}

TEST(ThreadPoolBase, StopAllOnIdleOrEmptyPoolReturnsAndLeavesAbortSet)
{
    CountingJob job;
    ThreadPoolBase pool("Find", &job, countingFactory());
    pool.stopAll();
    EXPECT_TRUE(job.abort.load());
    ASSERT_TRUE(pool.setThreadCount(1));
    job.prepare(10, false);
    ASSERT_TRUE(pool.startWork());
    pool.wait();
    pool.stopAll();
    EXPECT_TRUE(job.abort.load());
    EXPECT_TRUE(job.everySlotOnce());
}

// Waiting sleeps: the waiting thread uses far less processor time than the job takes.
TEST(ThreadPoolBase, WaitingDoesNotSpin)
{
    CountingJob job;
    ThreadPoolBase pool("Search", &job, countingFactory());
    ASSERT_TRUE(pool.setThreadCount(2));
    job.prepare(10, true);
    ASSERT_TRUE(pool.startWork());
    std::thread stopper([&] {
        sleepMs(300);
        double cpu = threadCpuSeconds();
        job.abort = true;
        EXPECT_LT(threadCpuSeconds() - cpu, 0.1);
    });
    double wall = timeNow();
    double cpu = threadCpuSeconds();
    pool.wait();
    double waited = timeNow() - wall;
    double used = threadCpuSeconds() - cpu;
    stopper.join();
    EXPECT_GE(waited, 0.25);
    EXPECT_LT(used, waited / 4);

    // stopAll waits for lingering workers without spinning either.
    job.prepare(10, true);
    job.lingerMs = 300;
    ASSERT_TRUE(pool.startWork());
    ASSERT_TRUE(eventually([&] { return job.entered.load() == 2; }));
    cpu = threadCpuSeconds();
    wall = timeNow();
    pool.stopAll();
    waited = timeNow() - wall;
    EXPECT_GE(waited, 0.25);
    EXPECT_LT(threadCpuSeconds() - cpu, waited / 4);
    EXPECT_EQ(job.inside.load(), 0);
    pool.wait();
}

// A stop from another thread may come at any moment, also while the driving thread replaces or
// deletes the workers: no worker is freed while it is being stopped.
TEST(ThreadPoolBase, StopRacingWithWorkerReplacement)
{
    CountingJob job;
    ThreadPoolBase pool("Scan", &job, countingFactory());
    std::atomic<bool> finished{false};
    std::thread stopper([&] {
        while (!finished) {
            pool.stopAll();
            sleepMs(0);
        }
    });
    for (int round = 0; round < 60; ++round) {
        ASSERT_TRUE(pool.setThreadCount(1 + round % 4));
        job.prepare(200, false);
        pool.startWork();
        pool.wait();
        EXPECT_EQ(job.inside.load(), 0);
        for (int i = 0; i < job.slots; ++i)
            EXPECT_LE(job.hits[i].load(), 1);
        pool.deleteAll();
    }
    finished = true;
    stopper.join();
}

// Destroying a pool whose job runs ends every worker first.
TEST(ThreadPoolBase, DestroyingAPoolWithARunningJob)
{
    CountingJob job;
    auto pool = std::make_unique<ThreadPoolBase>("Load", &job, countingFactory());
    ASSERT_TRUE(pool->setThreadCount(4));
    job.prepare(10, true);
    ASSERT_TRUE(pool->startWork());
    ASSERT_TRUE(eventually([&] { return job.entered.load() == 4; }));
    pool.reset();
    EXPECT_EQ(job.inside.load(), 0);
    EXPECT_EQ(job.sawAbort.load(), 4);
}

// A job on a pool without workers, or whose threads cannot be created, fails at once instead of
// leaving wait blocked for ever.
TEST(ThreadPoolBase, JobWithoutWorkersFails)
{
    CountingJob job;
    ThreadPoolBase pool("Load", &job);
    EXPECT_FALSE(pool.setThreadCount(2)) << "no factory";
    job.prepare(10, false);
    DebugCapture capture;
    EXPECT_FALSE(pool.startWork());
    pool.wait();
    EXPECT_EQ(job.status.load(), kJobOutOfMemory);
    EXPECT_TRUE(job.done.wait(0));
    EXPECT_TRUE(capture.contains("Load"));
}

TEST(ThreadPoolBase, JobFailsWhenNoThreadCanBeCreated)
{
#if defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the thread sanitizer does not survive a forked child changing its user";
#endif
    constexpr int kSkip = 10;
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A user with no room for another process or thread.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(kSkip);
        rlimit none{0, 0};
        if (setrlimit(RLIMIT_NPROC, &none) != 0)
            _exit(kSkip);
        CountingJob job;
        ThreadPoolBase pool("Load", &job, countingFactory());
        if (!pool.setThreadCount(3))
            _exit(2);
        job.prepare(10, false);
        if (pool.startWork())
            _exit(kSkip); // the limit was not enforced here
        pool.wait();
        if (job.status.load() != kJobOutOfMemory || !job.done.wait(0) || job.entered.load() != 0)
            _exit(3);
        // Workers that could not start are still deleted cleanly.
        pool.deleteAll();
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "child ended by signal " << WTERMSIG(status);
    if (WEXITSTATUS(status) == kSkip)
        GTEST_SKIP() << "cannot limit thread creation here";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

} // namespace
