/*
 * Tests the Thread wrapper's lifecycle. LoopThread's body counts its entries, records its own id
 * and loops until a stop is requested. The tests check that a second start() runs no second body,
 * that names are cut to 15 characters, and that join() returns once the stop is seen. They also
 * check that naming or joining a thread that never started does nothing.
 */
#include "engine/platform_time.h"
#include "engine/thread.h"
#include "engine/support/threadnames.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

// Runs until asked to stop; counts how often its body was entered.
class LoopThread : public Thread {
public:
    // Requesting the stop before joining lets a test end while run() still loops, and keeps the
    // thread from outliving the counters it writes.
    ~LoopThread() override
    {
        requestStop();
        join();
    }
    std::atomic<int> bodies{0};
    std::atomic<uint32_t> idInside{0};

protected:
    int run() override
    {
        ++bodies;
        idInside = threadId();
        while (!isStopRequested())
            sleepMs(1);
        return 7;
    }
};

TEST(Thread, StartsOnceRunsUntilStoppedAndJoins)
{
    LoopThread thread;
    EXPECT_EQ(thread.threadId(), 0xFFFFFFFFu);
    EXPECT_FALSE(thread.isRunning());
    ASSERT_TRUE(thread.start());
    ASSERT_TRUE(thread.start());
    EXPECT_TRUE(thread.isRunning());
    thread.setName("Probe_thread_long_name");
    // "Probe_thread_long_name" is kept as its first 15 characters, "Probe_thread_lo".
    EXPECT_EQ(processThreadNames().count("Probe_thread_lo"), 1u);
    thread.requestStop();
    EXPECT_TRUE(thread.isStopRequested());
    thread.join();
    EXPECT_FALSE(thread.isRunning());
    EXPECT_EQ(thread.bodies.load(), 1);
    EXPECT_NE(thread.threadId(), 0xFFFFFFFFu);
    EXPECT_EQ(thread.idInside.load(), thread.threadId());
    thread.join();
}

TEST(Thread, NamingOrJoiningAThreadNeverStartedIsHarmless)
{
    LoopThread thread;
    thread.setName("never");
    thread.join();
    EXPECT_EQ(processThreadNames().count("never"), 0u);
    EXPECT_EQ(thread.bodies.load(), 0);
}

} // namespace
