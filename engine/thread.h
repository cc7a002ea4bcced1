#pragma once

// An operating-system thread running a virtual body.

#include <atomic>
#include <cstdint>
#include <pthread.h>

// The base of every engine worker. A derived class must end its thread (requestStop in whatever
// way wakes its body, then join) in its own destructor: the body must not run while the derived
// part is being destroyed. The destructor here only joins as a last resort.
class Thread {
public:
    static constexpr int32_t kStackSize = 262144;

    Thread() = default;
    virtual ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // Creates the thread once; true when it exists (also when it existed before). A failure is
    // logged; start may then be tried again.
    bool start();
    // Names the thread for debuggers and tools (at most 15 bytes are kept); nothing before start.
    void setName(const char* name);
    void requestStop() { stopRequested_.store(true); }
    bool isStopRequested() const { return stopRequested_.load(); }
    // True from a successful start until the body has returned.
    bool isRunning() const { return running_.load(); }
    // Waits for the body to return; harmless when the thread never started or was joined.
    void join();
    // The kernel's id of the thread; all bits set until it was created.
    uint32_t threadId() const { return threadId_.load(); }

    // Runs on every new thread before its body; the application sets it once, before the first
    // thread starts (the crash handler gives each thread a signal stack of its own).
    using StartHook = void (*)();
    static void setStartHook(StartHook hook);

protected:
    virtual int run() = 0;

private:
    static void* entry(void* self);

    pthread_t handle_{};
    bool hasHandle_ = false;
    std::atomic<bool> running_{false};
    std::atomic<bool> stopRequested_{false};
    std::atomic<uint32_t> threadId_{0xFFFFFFFFu};
};
