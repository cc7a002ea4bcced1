#pragma once
// The "State_Cache" job and pool: workers that build (save) or parse (load) the chunks of one
// batch while the driving thread writes finished chunks, or reads the next ones, in file order.

#include "engine/statecachechunk.h"
#include "engine/threadpoolbase.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

struct TextIndexFile;

class StateCacheThreadPool : public JobRecord {
public:
    enum Mode : int32_t { kIdle = 0, kBuild = 1, kParse = 2 };

    StateCacheThreadPool();
    ~StateCacheThreadPool();
    StateCacheThreadPool(const StateCacheThreadPool&) = delete;
    StateCacheThreadPool& operator=(const StateCacheThreadPool&) = delete;

    // Workers made for each later load or save (1 to 100; 1 until set).
    void setThreadCount(int n);
    int threadCount() const { return threadCount_; }

    // Asks a running load or save to give up (status kJobAborted); returns once no worker is
    // inside the job. Safe from any thread.
    void stop();

    // --- Used by saveState and loadState on the driving thread. ---

    // Prepares the job (abort and status cleared) over count slots and fills the pool.
    void begin(Mode mode, StateCacheChunk* slots, TextIndexFile* const* files, int32_t fileCount);
    // Deletes the workers and returns the job to idle.
    void end();

    // Starts a batch over the first count slots. For kBuild every slot is ready at once; for
    // kParse the driving thread publishes each slot with chunkReady once its data was read.
    // False when no worker could run (status is then set).
    bool startBatch(int32_t count);
    // kParse: slot i (the next in order) holds its data and may be parsed.
    void chunkReady(int32_t i);
    // kParse: no more slots come in this batch (count published so far is final).
    void closeBatch();
    // kBuild: waits until slot i is built or the job failed; false when it failed.
    bool waitChunkBuilt(int32_t i);
    // kBuild: slot i (the next in order) is written. Building runs at most one chunk per worker
    // and kChunksQueued more ahead of the writing, since every chunk built waits in its block.
    void chunkWritten(int32_t i);
    // kParse: waits until count slots of the batch are parsed or the job failed; false when it
    // failed. The reader uses it to keep few chunks read and not yet parsed.
    bool waitParsed(int32_t count);
    // Waits for every worker to leave the batch; then the job's status tells how it went.
    void finishBatch();

    // One chunk's work, run by a worker with its own scratch buffers.
    void buildChunk(int32_t i, StateCacheScratch& scratch);
    void parseChunk(int32_t i, StateCacheScratch& scratch);
    // Takes the next chunk of the batch and does its work; false when none is left or the job
    // failed or was stopped. A worker calls it until it gives false.
    bool runNextChunk(StateCacheScratch& scratch);

    // Chunk blocks pass from the thread that fills them to the one that empties them and back,
    // so a save or load maps each of them once: a slot takes a spare block and gives it back
    // once its bytes are written or parsed. Each is mapped for kSpareBlockBytes, more than a
    // chunk of several files takes in practice; only the pages written count, and a mapping
    // that grows or goes pauses every thread of the process. A block that had to grow for a
    // larger chunk is not kept.
    static constexpr uint64_t kSpareBlockBytes = 0x800000;  // 8 MiB
    PageBlock takeSpareBlock();
    void keepSpareBlock(PageBlock&& block);

    // Sets status (the first failure wins) and wakes everyone waiting on the batch.
    void fail(JobStatus status);
    // abort or a non-zero status; an abort is then also recorded as kJobAborted.
    bool failed();

    int32_t chunksDone() const { return chunksDone_.load(); }

private:
    // Job fields.
    Mode mode_ = kIdle;
    int32_t fileCount_ = 0;
    TextIndexFile* const* files_ = nullptr;
    int32_t chunkCount_ = 0;       // chunks of the current batch (final once closed)
    StateCacheChunk* chunks_ = nullptr;
    std::atomic<int32_t> nextChunk_{0};
    std::atomic<int32_t> chunksDone_{0};

    // Hand-over of chunks between the driving thread and the workers within a batch.
    std::mutex progressMutex_;
    std::condition_variable progress_;
    int32_t readyCount_ = 0;       // slots whose data may be parsed
    bool closed_ = false;          // readyCount_ is final
    std::vector<bool> built_;      // kBuild: slot finished
    int32_t parsedCount_ = 0;      // kParse: slots of the batch parsed
    int32_t writtenCount_ = 0;     // kBuild: slots of the batch written
    int32_t buildAhead_ = 1;       // kBuild: chunks that may be taken past the last written
    std::mutex spareMutex_;
    std::vector<PageBlock> spare_;
    std::mutex largeChunk_;        // held while a one-file chunk past the size of any other is parsed

    ThreadPoolBase pool_;
    int threadCount_ = 1;
};
