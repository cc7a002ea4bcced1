#pragma once
// The worker of the "State_Cache" pool.

#include "engine/statecachechunk.h"
#include "engine/threadpoolbase.h"

class StateCacheFileThread : public SearchThreadBase {
public:
    StateCacheFileThread() = default;
    // Ends the thread before this part is gone, so the body never runs half-destroyed.
    ~StateCacheFileThread() override;

protected:
    // Builds or parses chunks of the current batch until none is left or the job failed.
    void doWork() override;

private:
    StateCacheScratch scratch_;
};
