/*
 * Implements an event on a mutex and condition variable, and a lock on a POSIX mutex. Every change
 * or read of open_ and signalled_ happens under mutex_, and set and close notify changed_ only
 * after releasing it, so woken waiters do not block again at once on the lock. A closed event
 * wakes all waiters and makes each wait return false until create reopens it.
 */
#include "engine/platform_sync.h"

#include <chrono>

bool Event::create(bool autoReset)
{
    std::lock_guard<std::mutex> lock(mutex_);
    open_ = true;
    autoReset_ = autoReset;
    signalled_ = false;
    return true;
}

void Event::set()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!open_)
            return;
        signalled_ = true;
    }
    changed_.notify_all();
}

void Event::reset()
{
    std::lock_guard<std::mutex> lock(mutex_);
    signalled_ = false;
}

bool Event::wait(int ms)
{
    std::unique_lock<std::mutex> lock(mutex_);
    // Waking on !open_ as well lets close release waiters that would otherwise sleep until their
    // time-out.
    auto ready = [this] { return signalled_ || !open_; };
    if (ms < 0)
        changed_.wait(lock, ready);
    else if (!changed_.wait_for(lock, std::chrono::milliseconds(ms), ready))
        return false;
    if (!open_)
        return false;
    if (autoReset_)
        signalled_ = false;
    return true;
}

void Event::close()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        open_ = false;
        signalled_ = false;
    }
    changed_.notify_all();
}

bool Event::isOpen() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return open_;
}

CriticalSection::CriticalSection()
{
    pthread_mutexattr_t attributes;
    pthread_mutexattr_init(&attributes);
    // The adaptive type is a glibc extension; the attribute object can be destroyed once the mutex
    // is initialised.
    pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_ADAPTIVE_NP);
    pthread_mutex_init(&mutex_, &attributes);
    pthread_mutexattr_destroy(&attributes);
}

CriticalSection::~CriticalSection()
{
    pthread_mutex_destroy(&mutex_);
}

void CriticalSection::enter()
{
    pthread_mutex_lock(&mutex_);
}

void CriticalSection::leave()
{
    pthread_mutex_unlock(&mutex_);
}

bool CriticalSection::tryEnter()
{
    return pthread_mutex_trylock(&mutex_) == 0;
}
