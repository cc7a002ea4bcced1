#pragma once
// One chunk slot of the state cache: a run of file records serialised and compressed for
// writing, or read back from stored bytes. Slots are reused from batch to batch; their stored
// blocks pass between the job's spare blocks and the chunk at hand. A save compresses entries
// as they are written, so no block ever holds a chunk's serialised bytes; a load decompresses a
// zstd chunk straight into the records' own blocks, small fields through the worker's scratch.

#include "engine/bytebuffer.h"
#include "engine/jobstatus.h"
#include "engine/pageblock.h"

#include <zstd.h>

#include <cstdint>
#include <memory>
#include <vector>

struct StateCacheEntryBounds;
class StateCacheEntrySource;
struct TextIndexFile;

// What one worker reuses from chunk to chunk, so that a batch holds one set of working buffers
// per worker and each block is allocated, reused and freed by the same thread.
struct StateCacheScratch {
    struct ContextFree {
        void operator()(ZSTD_CCtx* context) const { ZSTD_freeCCtx(context); }
        void operator()(ZSTD_DCtx* context) const { ZSTD_freeDCtx(context); }
    };

    // A chunk's raw bytes rarely pass this; a block grown for a larger one is not kept.
    static constexpr uint64_t kKeptRawSize = 0x400000;  // 4 MiB

    // A load's small fields of a zstd chunk, or the whole decompressed snappy chunk at hand.
    ByteBuffer raw;
    PageBlock staging;    // a save's small fields, gathered for the compressor
    std::unique_ptr<ZSTD_CCtx, ContextFree> compressor;  // its memory is whole pages too
    std::unique_ptr<ZSTD_DCtx, ContextFree> decompressor;

    // Gives back a raw block that a very large chunk grew, so that each worker does not keep
    // one as large as the largest file it met.
    void trim()
    {
        if (raw.length > kKeptRawSize)
            raw.release();
    }
};

struct StateCacheChunk {
    int32_t firstFile = 0;    // table slot of the first entry
    int32_t fileCount = 0;
    int32_t compression = 0;  // load only
    uint64_t position = 0;    // the raw size once built, read position while parsing
    uint64_t limit = 0;       // bytes of raw readable while parsing
    PageBlock stored;         // the bytes as in the file; its length is the block's size
    uint64_t storedSize = 0;
    uint64_t rawSize = 0;
    double totalSeconds = 0;
    double codecSeconds = 0;

    // The records a parse produced, in entry order; handed on (or freed) by the reader.
    std::vector<std::unique_ptr<TextIndexFile>> records;

    // Serialises files[firstFile, firstFile + fileCount) and compresses it with zstd level 1 as
    // it goes into stored, as one frame that declares its raw size. kJobOutOfMemory when a
    // buffer could not grow or zstd failed.
    JobStatus build(TextIndexFile* const* files, StateCacheScratch& scratch);

    // Makes the stored buffer hold at least storedSize bytes and returns where the chunk's data
    // is to be read; null when out of memory.
    unsigned char* prepareRead();

    // Reads fileCount entries into records: a zstd chunk as its frame gives them out, field by
    // field (rawSize, from the chunk header, is what the frame declares), a snappy chunk from
    // scratch.raw, an uncompressed one in place.
    // kJobStateFileCorrupt (logged) or kJobOutOfMemory on failure, with records emptied.
    JobStatus parse(StateCacheScratch& scratch);

private:
    JobStatus decompressSnappy(ByteBuffer& raw);
    JobStatus parseZstd(StateCacheScratch& scratch, int32_t& next, StateCacheEntryBounds& bounds);
    // Reads the entries from next on, of the limit bytes the chunk claims, from source; next
    // advances.
    JobStatus readEntries(StateCacheEntrySource& source, int32_t& next, StateCacheEntryBounds& bounds);
};
