/*
 * Wraps a POSIX thread: start creates it with a fixed stack, scaled up under sanitizers; entry
 * records the kernel thread id, calls the global start hook, runs run and clears running_. The
 * destructor stops and joins a thread still held.
 */
#include "engine/thread.h"

#include "engine/platform_debug.h"

#include <cstring>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Sanitizers make every frame larger; the body would overflow the normal stack.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr size_t kStackScale = 4;
#else
constexpr size_t kStackScale = 1;
#endif

std::atomic<Thread::StartHook> s_startHook{nullptr};

} // namespace

void Thread::setStartHook(StartHook hook)
{
    s_startHook.store(hook);
}

Thread::~Thread()
{
    if (hasHandle_) {
        requestStop();
        join();
    }
}

void* Thread::entry(void* self)
{
    auto* thread = static_cast<Thread*>(self);
    // The kernel's thread id, not the pthread_t handle.
    thread->threadId_.store(static_cast<uint32_t>(syscall(SYS_gettid)));
    if (StartHook hook = s_startHook.load())
        hook();
    int result = thread->run();
    // Cleared before the thread exits, so running_ can read false while join still has to be
    // called.
    thread->running_.store(false);
    return reinterpret_cast<void*>(static_cast<intptr_t>(result));
}

bool Thread::start()
{
    if (hasHandle_)
        return true;
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0)
        return false;
    pthread_attr_setstacksize(&attributes, static_cast<size_t>(kStackSize) * kStackScale);
    // Set before creation so the new thread never appears stopped before it starts; set back when
    // creation fails.
    running_.store(true);
    int rc = pthread_create(&handle_, &attributes, &Thread::entry, this);
    pthread_attr_destroy(&attributes);
    if (rc != 0) {
        running_.store(false);
        debugPrint("Thread::start: cannot create a thread: %s\n", std::strerror(rc));
        return false;
    }
    hasHandle_ = true;
    return true;
}

void Thread::setName(const char* name)
{
    if (!hasHandle_ || name == nullptr)
        return;
    char shortName[16];
    // Linux limits thread names to 15 bytes plus NUL; "SearchWorker-12345" becomes
    // "SearchWorker-12".
    std::strncpy(shortName, name, sizeof shortName - 1);
    shortName[sizeof shortName - 1] = '\0';
    pthread_setname_np(handle_, shortName);
}

void Thread::join()
{
    if (!hasHandle_)
        return;
    pthread_join(handle_, nullptr);
    // With the handle gone the destructor does not join again, and start may create a new thread.
    hasHandle_ = false;
}
