#pragma once

// Worker pools: a job record, workers that each take one share of the current job, and the
// pool that starts, waits for, stops and deletes them.

#include "engine/jobstatus.h"
#include "engine/platform_sync.h"
#include "engine/thread.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

// The head every job record begins with; a pool's own record derives from it and adds its fields.
struct JobRecord {
    // Set after every share a worker finishes (by the worker loop itself, so it is set whatever
    // doWork did); auto-reset.
    Event done{true};
    // 1 asks every worker to give up the job; set by ThreadPoolBase::stopAll, cleared by the
    // pool's preparation of the next job.
    std::atomic<bool> abort{false};
    // The job's JobStatus; the preparation sets it to kJobOk. Also set to kJobOutOfMemory by
    // ThreadPoolBase::startWork when no worker thread could run the job.
    std::atomic<JobStatus> status{kJobOk};
};

// A worker of a pool: sleeps until it is handed a share, runs doWork for it, and sleeps again.
// Delete a started worker only after shutdown (ThreadPoolBase::deleteAll does this), so that its
// thread is gone before any derived part is destroyed.
class SearchThreadBase : public Thread {
public:
    SearchThreadBase() = default;
    ~SearchThreadBase() override;

    // The job record of the pool this worker belongs to (set by ThreadPoolBase::add).
    JobRecord* job = nullptr;

    // Shares handed to this worker and not yet finished.
    int32_t pending() const;
    // Hands one share of the current job to the worker and wakes it.
    void addShare();
    // Returns once the worker has no unfinished share and is not inside doWork, or its thread
    // has ended. Sleeps, does not spin.
    void waitIdle();
    // Asks the thread to end, wakes it and joins it. Shares not yet begun are dropped.
    void shutdown();

protected:
    // One share of the current job. Return early when isStopRequested() or job->abort is set.
    virtual void doWork() = 0;

private:
    int run() final;

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    int32_t pending_ = 0;
    bool exited_ = false;
};

// Owns up to 100 workers of one class, all pointed at one job record. One thread at a time drives
// the pool (add, setThreadCount, startWork, wait, deleteAll); stopAll may be called from any
// other thread meanwhile.
class ThreadPoolBase {
public:
    static constexpr int kMaxWorkers = 100;
    // Makes worker number index of the pool's class; null when it could not be made.
    using WorkerFactory = std::function<SearchThreadBase*(int index)>;

    // name is kept as a pointer (a string literal); job may be given later with setJob and must
    // outlive the pool (declare the record before the pool).
    explicit ThreadPoolBase(const char* name, JobRecord* job = nullptr, WorkerFactory factory = {});
    ~ThreadPoolBase();
    ThreadPoolBase(const ThreadPoolBase&) = delete;
    ThreadPoolBase& operator=(const ThreadPoolBase&) = delete;

    // Only while the pool holds no workers.
    void setJob(JobRecord* job) { job_ = job; }
    void setWorkerFactory(WorkerFactory factory) { factory_ = std::move(factory); }

    // Takes ownership of worker and points it at the job. A pool that already holds 100 workers
    // deletes it and returns false.
    bool add(SearchThreadBase* worker);
    // deleteAll, then min(n, 100) new workers from the factory; false when some could not be made.
    bool setThreadCount(int n);
    // Starts and names the workers whose thread is not running yet ("<name>_<i>", name cut at 11
    // characters), then hands each running worker one share. When no worker can run the job, the
    // job fails instead: status kJobOutOfMemory, done set, false returned (wait returns at once).
    bool startWork();
    // Returns when every worker has finished its share.
    void wait();
    // Sets the job's abort flag and returns once no worker is inside doWork (workers give up at
    // their next look at the flag). The flag stays set until the next preparation of the job, also
    // when the pool has no workers. Safe from any thread except the pool's own workers (a worker
    // would wait for itself).
    void stopAll();
    // Ends and deletes every worker; the pool is empty and not started afterwards.
    void deleteAll();

    int count() const { return static_cast<int>(workers_.size()); }
    SearchThreadBase* worker(int i) const { return workers_[static_cast<size_t>(i)]; }
    JobRecord* job() const { return job_; }
    const char* name() const { return name_; }
    bool isStarted() const { return started_; }

private:
    // Guards the worker list against stopAll from another thread.
    mutable std::mutex workersMutex_;
    std::vector<SearchThreadBase*> workers_;
    JobRecord* job_ = nullptr;
    bool started_ = false;
    const char* name_;
    WorkerFactory factory_;
};
