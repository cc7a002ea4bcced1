/*
 * Runs one job on a set of worker threads. Each SearchThreadBase counts its pending shares under
 * its own mutex and condition variable: addShare raises the count, the thread's run loop lowers it
 * after each doWork and sets the job's done event, and waitIdle sleeps until it is zero or the
 * loop has ended. ThreadPoolBase makes workers with the factory, starts them, hands each running
 * one a share, and shuts every thread down before deleting it.
 */
#include "engine/threadpoolbase.h"

#include "engine/platform_debug.h"

#include <cstdio>
#include <new>

SearchThreadBase::~SearchThreadBase()
{
    shutdown();
}

int32_t SearchThreadBase::pending() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return pending_;
}

void SearchThreadBase::addShare()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ++pending_;
    }
    changed_.notify_all();
}

void SearchThreadBase::waitIdle()
{
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return pending_ == 0 || exited_; });
}

void SearchThreadBase::shutdown()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        requestStop();
    }
    changed_.notify_all();
    join();
}

int SearchThreadBase::run()
{
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return pending_ > 0 || isStopRequested(); });
        if (isStopRequested())
            break;
        // The lock is dropped for doWork so addShare, pending and waitIdle do not block while the
        // share runs.
        lock.unlock();
        doWork();
        if (job != nullptr)
            job->done.set();
        lock.lock();
        --pending_;
        changed_.notify_all();
    }
    // On exit pending_ is zeroed and exited_ set so every waitIdle caller wakes, even though
    // shares not yet begun are dropped.
    exited_ = true;
    pending_ = 0;
    changed_.notify_all();
    return 0;
}

ThreadPoolBase::ThreadPoolBase(const char* name, JobRecord* job, WorkerFactory factory)
    : job_(job), name_(name ? name : ""), factory_(std::move(factory))
{
    workers_.reserve(kMaxWorkers);
}

ThreadPoolBase::~ThreadPoolBase()
{
    stopAll();
    deleteAll();
}

bool ThreadPoolBase::add(SearchThreadBase* worker)
{
    if (worker == nullptr)
        return false;
    std::lock_guard<std::mutex> lock(workersMutex_);
    if (workers_.size() >= static_cast<size_t>(kMaxWorkers)) {
        delete worker;
        return false;
    }
    worker->job = job_;
    workers_.push_back(worker);
    return true;
}

bool ThreadPoolBase::setThreadCount(int n)
{
    deleteAll();
    if (n > kMaxWorkers)
        n = kMaxWorkers;
    if (!factory_) {
        if (n > 0)
            debugPrint("ThreadPoolBase::setThreadCount: pool %s has no worker factory\n", name_);
        return n <= 0;
    }
    for (int i = 0; i < n; ++i) {
        SearchThreadBase* worker = nullptr;
        try {
            worker = factory_(i);
        } catch (const std::bad_alloc&) {
            worker = nullptr;
        }
        // Workers made before the failure stay in the pool: n = 4 failing at index 2 leaves 2
        // workers and returns false.
        if (worker == nullptr) {
            debugPrint("ThreadPoolBase::setThreadCount: pool %s got %d of %d workers\n", name_, i, n);
            return false;
        }
        add(worker);
    }
    return true;
}

bool ThreadPoolBase::startWork()
{
    debugPrint("ThreadPoolBase::startWork\n");
    started_ = true;
    for (size_t i = 0; i < workers_.size(); ++i) {
        SearchThreadBase* worker = workers_[i];
        if (worker->isRunning())
            continue;
        if (worker->start()) {
            char threadName[30];
            // Pool name "verylongpoolname" and worker 12 give "verylongpoo_12", 14 bytes, within
            // the 15 that setName keeps.
            std::snprintf(threadName, sizeof threadName, "%.11s_%d", name_, static_cast<int>(i));
            worker->setName(threadName);
        }
    }
    // Reset after the threads start but before any share is handed, so only a share of this job
    // can set done.
    if (job_ != nullptr)
        job_->done.reset();
    bool handed = false;
    for (SearchThreadBase* worker : workers_) {
        if (worker->isRunning()) {
            worker->addShare();
            handed = true;
        }
    }
    if (!handed && job_ != nullptr) {
        debugPrint("ThreadPoolBase::startWork: no worker of pool %s can run the job\n", name_);
        job_->status = kJobOutOfMemory;
        job_->done.set();
    }
    return handed;
}

void ThreadPoolBase::wait()
{
    for (SearchThreadBase* worker : workers_)
        worker->waitIdle();
}

void ThreadPoolBase::stopAll()
{
    std::lock_guard<std::mutex> lock(workersMutex_);
    if (job_ != nullptr)
        job_->abort = true;
    for (SearchThreadBase* worker : workers_)
        worker->waitIdle();
}

void ThreadPoolBase::deleteAll()
{
    std::lock_guard<std::mutex> lock(workersMutex_);
    for (SearchThreadBase* worker : workers_) {
        worker->shutdown();
        delete worker;
    }
    workers_.clear();
    started_ = false;
}
