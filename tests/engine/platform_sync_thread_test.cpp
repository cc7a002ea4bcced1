/*
 * Tests the synchronisation and atomic helpers: Event in auto-reset and manual-reset kinds,
 * re-creation and close; CriticalSection mutual exclusion and tryEnter; and whether atomicAdd,
 * atomicIncrement and atomicDecrement return the old or the new value. The cross-thread checks use
 * a 20 ms sleepMs so the other thread can block first, which makes them depend on timing.
 */
#include "engine/platform_sync.h"
#include "engine/platform_time.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace {

TEST(Event, AutoResetLetsOneWaitConsumeTheSignal)
{
    // Two sets before a wait do not stack: one wait(0) consumes the signal and the next finds
    // none. reset drops a pending signal, so wait(10) times out.
    Event event(true);
    EXPECT_FALSE(event.wait(0));
    event.set();
    event.set();
    EXPECT_TRUE(event.wait(0));
    EXPECT_FALSE(event.wait(0));
    event.set();
    event.reset();
    EXPECT_FALSE(event.wait(10));
}

TEST(Event, ManualResetStaysSignalledUntilReset)
{
    Event event(false);
    event.set();
    EXPECT_TRUE(event.wait(0));
    // -1 waits without a time limit; it returns at once here because a manual-reset event stays
    // signalled.
    EXPECT_TRUE(event.wait(-1));
    event.reset();
    EXPECT_FALSE(event.wait(0));
}

TEST(Event, RecreateChangesTheKindAndClears)
{
    Event event(false);
    event.set();
    // create(true) makes the event auto-reset and drops the signal set before.
    ASSERT_TRUE(event.create(true));
    EXPECT_FALSE(event.wait(0));
    event.set();
    EXPECT_TRUE(event.wait(0));
    EXPECT_FALSE(event.wait(0));
}

TEST(Event, WaitWithoutTimeOutReturnsWhenAnotherThreadSets)
{
    Event event(true);
    std::atomic<bool> woke{false};
    std::thread waiter([&] {
        EXPECT_TRUE(event.wait(-1));
        woke = true;
    });
    // The sleep lets the waiter block first; woke still false shows that wait(-1) did not return
    // before set.
    sleepMs(20);
    EXPECT_FALSE(woke.load());
    event.set();
    waiter.join();
    EXPECT_TRUE(woke.load());
}

TEST(Event, CloseReleasesWaitersAndRefusesSignals)
{
    Event event(true);
    std::thread waiter([&] { EXPECT_FALSE(event.wait(-1)); });
    sleepMs(20);
    // close wakes the blocked waiter with false. After it, set has no effect and wait fails.
    event.close();
    waiter.join();
    EXPECT_FALSE(event.isOpen());
    event.set();
    EXPECT_FALSE(event.wait(0));
}

TEST(CriticalSection, ExcludesOtherThreads)
{
    CriticalSection section;
    int64_t plain = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 20000; ++i) {
                // lock_guard works with CriticalSection because the class provides lock() and
                // unlock(). 4 threads times 20000 increments must give 80000.
                std::lock_guard<CriticalSection> lock(section);
                ++plain;
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(plain, 80000);
    section.enter();
    // tryEnter from another thread fails while this thread holds the section. It succeeds again
    // after leave.
    std::thread other([&] { EXPECT_FALSE(section.tryEnter()); });
    other.join();
    section.leave();
    EXPECT_TRUE(section.tryEnter());
    section.leave();
}

TEST(Atomics, ReturnOldOrNewValueAsNamed)
{
    std::atomic<int32_t> counter{5};
    // atomicAdd returns the old value (5, then 8 is stored); atomicIncrement and atomicDecrement
    // return the new value (9, then 8).
    EXPECT_EQ(atomicAdd(counter, 3), 5);
    EXPECT_EQ(counter.load(), 8);
    EXPECT_EQ(atomicIncrement(counter), 9);
    EXPECT_EQ(atomicDecrement(counter), 8);

    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 10000; ++i) {
                atomicIncrement(counter);
                atomicAdd(counter, 2);
                atomicDecrement(counter);
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    // Each iteration nets +1+2-1 = +2, so 4 threads times 10000 add 80000 to the starting 8.
    EXPECT_EQ(counter.load(), 8 + 4 * 10000 * 2);
}

} // namespace
