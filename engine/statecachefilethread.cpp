/*
 * A pool worker keeps taking and processing chunks of the current batch, reusing its own scratch
 * buffers.
 */
#include "engine/statecachefilethread.h"

#include "engine/statecachethreadpool.h"

StateCacheFileThread::~StateCacheFileThread()
{
    shutdown();
}

void StateCacheFileThread::doWork()
{
    auto* pool = static_cast<StateCacheThreadPool*>(job);
    while (!isStopRequested() && pool->runNextChunk(scratch_)) {
    }
}
