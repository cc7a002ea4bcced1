#pragma once
// One chunk slot of the state cache: a run of file records serialised and compressed for
// writing, or read back from stored bytes. Slots are reused from batch to batch, so their
// buffers are allocated once and grow only when a chunk needs more.

#include "engine/bytebuffer.h"
#include "engine/jobstatus.h"

#include <cstdint>
#include <memory>
#include <vector>

struct TextIndexFile;

struct StateCacheChunk {
    static constexpr uint64_t kInitialGrowStep = 0x100000;  // 1 MiB
    static constexpr uint64_t kBuildGrowStep = 0x800000;    // 8 MiB
    static constexpr uint64_t kBuildHeadroom = 0x300000;    // 3 MiB

    int32_t firstFile = 0;    // table slot of the first entry
    int32_t fileCount = 0;
    int32_t compression = 0;  // load only
    uint64_t growStep = kInitialGrowStep;
    uint64_t position = 0;    // write position while building (ends as the raw size), read position while parsing
    uint64_t limit = 0;       // bytes of raw readable while parsing
    ByteBuffer raw;           // the serialised entries; its length is the block's size
    ByteBuffer stored;        // the compressed bytes; its length is the block's size
    uint64_t storedSize = 0;
    uint64_t rawSize = 0;
    double totalSeconds = 0;
    double codecSeconds = 0;

    // The records a parse produced, in entry order; handed on (or freed) by the reader.
    std::vector<std::unique_ptr<TextIndexFile>> records;

    // Serialises files[firstFile, firstFile + fileCount) into raw and compresses it with zstd
    // level 1 into stored. kJobOutOfMemory when a buffer could not grow or zstd failed.
    JobStatus build(TextIndexFile* const* files);

    // Makes the stored buffer (compression 1, 2) or the raw buffer (compression 0) hold at least
    // storedSize bytes and returns where the chunk's data is to be read; null when out of memory.
    unsigned char* prepareRead();

    // Decompresses (rawSize, from the chunk header, must be what comes out) and reads fileCount
    // entries into records. kJobStateFileCorrupt (logged) or kJobOutOfMemory on failure, with
    // records emptied.
    JobStatus parse();

private:
    bool reserveRaw(uint64_t size);
    JobStatus decompress();
    JobStatus decompressSnappy();
    JobStatus decompressZstd();
};
