#pragma once

// Events, critical sections and atomic counters of the engine.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <pthread.h>

// An event: signalled or not; an auto-reset event lets one successful wait consume the signal,
// a manual-reset one stays signalled until reset. Safe to set, reset and wait from any thread;
// create and close belong to the owner while no other thread uses the event.
class Event {
public:
    // A new event is open (auto-reset unless told otherwise) and not signalled.
    explicit Event(bool autoReset = true) { create(autoReset); }
    ~Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // (Re)opens the event, not signalled. Always succeeds.
    bool create(bool autoReset);
    void set();
    void reset();
    // Waits up to ms milliseconds (negative: without time-out). True only when the event was
    // signalled; false on time-out and at once when the event is closed.
    bool wait(int ms);
    // Wakes every waiter (they return false); set and wait do nothing until create.
    void close();
    bool isOpen() const;

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool open_ = false;
    bool autoReset_ = true;
    bool signalled_ = false;
};

// A mutual-exclusion lock that spins briefly before sleeping (the adaptive kind), standing in
// for a critical section with a spin count. Not recursive. Usable with std::lock_guard.
class CriticalSection {
public:
    CriticalSection();
    ~CriticalSection();
    CriticalSection(const CriticalSection&) = delete;
    CriticalSection& operator=(const CriticalSection&) = delete;

    void enter();
    void leave();
    bool tryEnter();

    // BasicLockable, so that std::lock_guard and std::unique_lock can hold it.
    void lock() { enter(); }
    void unlock() { leave(); }
    bool try_lock() { return tryEnter(); }

private:
    pthread_mutex_t mutex_;
};

// Counters shared between threads are std::atomic<int32_t>; these keep the returned value of
// each operation explicit: atomicAdd gives the old value, the others the new one.
inline int32_t atomicAdd(std::atomic<int32_t>& counter, int32_t n)
{
    return counter.fetch_add(n);
}
inline int32_t atomicIncrement(std::atomic<int32_t>& counter)
{
    return counter.fetch_add(1) + 1;
}
inline int32_t atomicDecrement(std::atomic<int32_t>& counter)
{
    return counter.fetch_sub(1) - 1;
}
