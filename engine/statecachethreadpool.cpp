/*
 * Coordinates workers that build or parse the chunks of one batch with a driving thread that
 * writes or reads those chunks in order. Workers claim slot indices from an atomic counter in
 * runNextChunk. Each then waits on progress_ until its slot is published (parse) or the writer is
 * close enough behind (build). The hand-over counters are shared under progressMutex_, and changes
 * made during a batch are followed by notify_all. The driving thread calls begin, then startBatch,
 * chunkReady or chunkWritten per slot, finishBatch, and finally end. Chunk blocks cycle through a
 * spare list guarded by its own mutex.
 */
#include "engine/statecachethreadpool.h"

#include "engine/platform_debug.h"
#include "engine/statecachefilethread.h"
#include "engine/statecacheformat.h"

#include <algorithm>
#include <new>

StateCacheThreadPool::StateCacheThreadPool()
    : pool_("State_Cache", this, [](int) -> SearchThreadBase* { return new StateCacheFileThread; })
{
}

StateCacheThreadPool::~StateCacheThreadPool()
{
    stop();
    pool_.deleteAll();
}

void StateCacheThreadPool::setThreadCount(int n)
{
    // Takes effect at the next begin; for example, 0 becomes 1.
    threadCount_ = std::clamp(n, 1, ThreadPoolBase::kMaxWorkers);
}

void StateCacheThreadPool::stop()
{
    {
        std::lock_guard<std::mutex> lock(progressMutex_);
        // Set under the mutex so that a waiter cannot test its predicate, miss this change and
        // then sleep through the notify.
        abort = true;
    }
    progress_.notify_all();
    pool_.stopAll();
}

void StateCacheThreadPool::begin(Mode mode, StateCacheChunk* slots, TextIndexFile* const* files,
                                 int32_t fileCount)
{
    abort = false;
    status = kJobOk;
    mode_ = mode;
    fileCount_ = fileCount;
    files_ = files;
    chunks_ = slots;
    chunkCount_ = 0;
    nextChunk_ = 0;
    chunksDone_ = 0;
    // With 4 threads and kChunksQueued 4 this is 8, so slot 10 waits until writtenCount_ reaches
    // 3.
    buildAhead_ = threadCount_ + statecache::kChunksQueued;
    pool_.setThreadCount(threadCount_);
}

void StateCacheThreadPool::end()
{
    pool_.deleteAll();
    {
        std::lock_guard<std::mutex> lock(spareMutex_);
        spare_.clear();
    }
    mode_ = kIdle;
    fileCount_ = 0;
    files_ = nullptr;
    chunks_ = nullptr;
    chunkCount_ = 0;
}

bool StateCacheThreadPool::startBatch(int32_t count)
{
    {
        std::lock_guard<std::mutex> lock(progressMutex_);
        chunkCount_ = count;
        nextChunk_ = 0;
        // For a build every slot is ready and the batch closed from the start, so the wait in
        // runNextChunk only bounds how far building runs ahead of writing.
        readyCount_ = mode_ == kBuild ? count : 0;
        closed_ = mode_ == kBuild;
        built_.assign(static_cast<size_t>(count), false);
        parsedCount_ = 0;
        writtenCount_ = 0;
    }
    return pool_.startWork();
}

void StateCacheThreadPool::chunkReady(int32_t i)
{
    {
        std::lock_guard<std::mutex> lock(progressMutex_);
        // Slots are published in order, so readying slot 3 makes slots 0 to 3 parsable.
        readyCount_ = i + 1;
    }
    progress_.notify_all();
}

void StateCacheThreadPool::closeBatch()
{
    {
        std::lock_guard<std::mutex> lock(progressMutex_);
        closed_ = true;
        // The batch now ends after the last slot published, so workers still waiting past it
        // return false.
        chunkCount_ = readyCount_;
    }
    progress_.notify_all();
}

bool StateCacheThreadPool::waitParsed(int32_t count)
{
    std::unique_lock<std::mutex> lock(progressMutex_);
    // Failure or abort also ends the wait, so the reader cannot hang on a count that a failed
    // worker will never reach.
    progress_.wait(lock, [&] { return parsedCount_ >= count || status != kJobOk || abort; });
    return status == kJobOk && !abort;
}

void StateCacheThreadPool::chunkWritten(int32_t i)
{
    {
        std::lock_guard<std::mutex> lock(progressMutex_);
        writtenCount_ = i + 1;
    }
    progress_.notify_all();
}

PageBlock StateCacheThreadPool::takeSpareBlock()
{
    PageBlock block;
    {
        std::lock_guard<std::mutex> lock(spareMutex_);
        if (!spare_.empty()) {
            block = std::move(spare_.back());
            spare_.pop_back();
            return block;
        }
    }
    if (block.allocate(kSpareBlockBytes))
        block.clear();  // no bytes yet; the chunk sets what it holds
    return block;
}

void StateCacheThreadPool::keepSpareBlock(PageBlock&& block)
{
    PageBlock taken(std::move(block));
    // Blocks of any other capacity, whether grown for a larger chunk or never allocated, are
    // released here. The spare list therefore holds only blocks of kSpareBlockBytes.
    if (taken.capacity() != kSpareBlockBytes)
        return;
    std::lock_guard<std::mutex> lock(spareMutex_);
    try {
        // If growing the list throws, taken releases the block when it goes out of scope.
        spare_.push_back(std::move(taken));
    } catch (const std::bad_alloc&) {
        // not kept: the next chunk maps a block of its own
    }
}

bool StateCacheThreadPool::waitChunkBuilt(int32_t i)
{
    std::unique_lock<std::mutex> lock(progressMutex_);
    progress_.wait(lock, [&] { return built_[size_t(i)] || status != kJobOk || abort; });
    // Reports built_ itself, so a wait that ended on failure or abort gives false.
    return built_[size_t(i)] && status == kJobOk && !abort;
}

void StateCacheThreadPool::finishBatch()
{
    // Closing first releases workers waiting on slots that will never be published; only then can
    // the wait return.
    closeBatch();
    pool_.wait();
}

void StateCacheThreadPool::fail(JobStatus failure)
{
    {
        std::lock_guard<std::mutex> lock(progressMutex_);
        JobStatus ok = kJobOk;
        // Only the first failure is recorded; a later kJobAborted cannot hide an earlier corrupt
        // status.
        status.compare_exchange_strong(ok, failure);
    }
    progress_.notify_all();
}

bool StateCacheThreadPool::failed()
{
    if (abort && status == kJobOk)
        fail(kJobAborted);
    return status != kJobOk;
}

void StateCacheThreadPool::buildChunk(int32_t i, StateCacheScratch& scratch)
{
    // A slot keeps a block it already holds; otherwise it takes a spare one.
    if (!chunks_[i].stored.data)
        chunks_[i].stored = takeSpareBlock();
    JobStatus result = chunks_[i].build(files_, scratch);
    if (result != kJobOk) {
        fail(result);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(progressMutex_);
        built_[size_t(i)] = true;
    }
    progress_.notify_all();
}

void StateCacheThreadPool::parseChunk(int32_t i, StateCacheScratch& scratch)
{
    // A chunk larger than any chunk of several files holds one large file: such chunks are
    // parsed one at a time, so the workers together hold at most one of them.
    std::unique_lock<std::mutex> large(largeChunk_, std::defer_lock);
    // Only a one-file chunk can pass this size, since the most entries of several files are
    // bounded by kChunkContentLimit of content.
    if (chunks_[i].rawSize > statecache::maxChunkRawSize(statecache::kMaxChunkEntries))
        large.lock();
    JobStatus result = chunks_[i].parse(scratch);
    // Parsed: the stored bytes are not read again.
    keepSpareBlock(std::move(chunks_[i].stored));
    scratch.trim();
    if (result != kJobOk) {
        fail(result);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(progressMutex_);
        ++parsedCount_;
    }
    progress_.notify_all();
}

bool StateCacheThreadPool::runNextChunk(StateCacheScratch& scratch)
{
    if (abort) {
        fail(kJobAborted);
        debugPrint("[StateCacheFileThread] aborted\n");
        return false;
    }
    if (status != kJobOk) {
        debugPrint("[StateCacheFileThread] aborted with error %d\n", static_cast<int>(status));
        return false;
    }
    // Each worker gets a distinct index; indices past the final count stop at the readyCount_
    // check once the batch is closed.
    int32_t i = nextChunk_.fetch_add(1);
    {
        // A parse waits until the driving thread has read the chunk's data, a build until few
        // enough chunks wait to be written.
        std::unique_lock<std::mutex> lock(progressMutex_);
        progress_.wait(lock, [&] {
            if (status != kJobOk || abort)
                return true;
            if (i >= readyCount_)
                return closed_;
            return mode_ != kBuild || i < writtenCount_ + buildAhead_;
        });
        if (status != kJobOk || abort)
            return true; // the next call reports how the job ended
        if (i >= readyCount_)
            return false; // the batch is closed and every chunk taken
    }
    if (mode_ == kBuild)
        buildChunk(i, scratch);
    else
        parseChunk(i, scratch);
    chunksDone_.fetch_add(1);
    return true;
}
