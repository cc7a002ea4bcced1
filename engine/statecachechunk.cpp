#include "engine/statecachechunk.h"

#include "engine/platform_debug.h"
#include "engine/platform_time.h"
#include "engine/statecacheentry.h"
#include "engine/statecacheformat.h"
#include "engine/textindexfile.h"

#include <snappy.h>
#define ZSTD_STATIC_LINKING_ONLY  // contexts with memory of our choosing
#include <zstd.h>

#include <algorithm>
#include <cinttypes>
#include <cstring>
#include <new>

using namespace statecache;

namespace {

// A zstd chunk is decompressed into a window of this size first, which doubles only while the
// entries read so far hold.
constexpr uint64_t kFirstWindow = 0x100000;

// A zstd chunk of at most this many raw bytes (nine in ten of a source tree's) is decompressed
// in one pass straight into its window: streamed, zstd first decodes every byte into a buffer of
// its own and copies it out. A forged chunk of this size costs no more than a real one.
constexpr uint64_t kOnePassRawSize = 0x800000;

// A scratch buffer grows by at least this much, so a run of slightly larger chunks does not
// reallocate it each time.
constexpr uint64_t kGrowStep = 0x100000;

// Makes raw hold at least size bytes; keep tells whether its bytes so far must survive.
bool reserveRaw(ByteBuffer& raw, uint64_t size, bool keep)
{
    if (raw.length >= size)
        return true;
    uint64_t grown = raw.length + std::max(size - raw.length, kGrowStep);
    return keep ? raw.resize(grown) : raw.allocate(grown);
}

// zstd's working memory as whole pages, each allocation with its size in front: a save's
// contexts live only while it runs, like its blocks.
constexpr size_t kPageHeader = 64;

void* contextAllocate(void*, size_t size)
{
    auto* pages = static_cast<char*>(mapPages(size + kPageHeader));
    if (!pages)
        return nullptr;
    std::memcpy(pages, &size, sizeof size);
    return pages + kPageHeader;
}

void contextFree(void*, void* address)
{
    if (!address)
        return;
    char* pages = static_cast<char*>(address) - kPageHeader;
    size_t size = 0;
    std::memcpy(&size, pages, sizeof size);
    unmapPages(pages, size + kPageHeader);
}

const ZSTD_customMem kPageMemory = {contextAllocate, contextFree, nullptr};

// Small fields are gathered in a staging block of this size before zstd gets them; runs at
// least kDirectRun long go to zstd in place.
constexpr uint64_t kStagingSize = 0x20000;
constexpr uint64_t kDirectRun = 0x1000;

// Compresses a chunk's entries as they are written, into the slot's stored block, so that no
// block ever holds the whole serialised chunk: one very large file then costs no more working
// memory than a small one.
class CompressingSink final : public StateCacheEntrySink {
public:
    CompressingSink(ZSTD_CCtx* context, PageBlock& staging, PageBlock& stored)
        : context_(context), staging_(staging), stored_(stored)
    {
    }

    // Starts a frame that declares size bytes, as the reader checks. The stored block is mapped
    // for the most the frame can take at once: its pages count only once written, and growing a
    // mapping costs every thread of the process a pause.
    bool begin(uint64_t size)
    {
        ZSTD_CCtx_reset(context_, ZSTD_reset_session_only);
        const uint64_t bound = ZSTD_compressBound(size);
        if (stored_.length < bound && !stored_.resize(bound)) {
            error_ = "out of memory";
            failed_ = true;
            return false;
        }
        return check(ZSTD_CCtx_setParameter(context_, ZSTD_c_compressionLevel, 1))
            && check(ZSTD_CCtx_setPledgedSrcSize(context_, size)) && roomForBlock();
    }

    void put(const void* bytes, uint64_t n) override
    {
        taken_ += n;
        if (n < kDirectRun && n <= staging_.length - staged_) {
            std::memcpy(staging_.data + staged_, bytes, n);
            staged_ += n;
            return;
        }
        flushStaging();
        if (n < kDirectRun) {
            std::memcpy(staging_.data, bytes, n);
            staged_ = n;
            return;
        }
        feed(bytes, n, ZSTD_e_continue);
    }

    // Ends the frame; false when zstd failed or a block could not grow.
    bool finish()
    {
        flushStaging();
        feed(nullptr, 0, ZSTD_e_end);
        return !failed_;
    }

    uint64_t taken() const { return taken_; }
    uint64_t produced() const { return out_.pos; }
    double codecSeconds() const { return codecSeconds_; }
    const char* error() const { return error_; }

private:
    bool check(size_t result)
    {
        if (ZSTD_isError(result)) {
            error_ = ZSTD_getErrorName(result);
            failed_ = true;
        }
        return !failed_;
    }

    // zstd writes straight into the stored block while it has room for a whole compressed block.
    bool roomForBlock()
    {
        uint64_t need = out_.pos + ZSTD_CStreamOutSize();
        if (stored_.length < need && !stored_.resize(std::max(need, stored_.length + stored_.length / 2))) {
            error_ = "out of memory";
            failed_ = true;
            return false;
        }
        out_.dst = stored_.data;
        out_.size = stored_.length;
        return true;
    }

    void flushStaging()
    {
        if (staged_ != 0)
            feed(staging_.data, staged_, ZSTD_e_continue);
        staged_ = 0;
    }

    void feed(const void* bytes, uint64_t n, ZSTD_EndDirective mode)
    {
        double start = timeNow();
        ZSTD_inBuffer in{bytes, n, 0};
        while (!failed_ && roomForBlock()) {
            size_t left = ZSTD_compressStream2(context_, &out_, &in, mode);
            if (!check(left) || (in.pos == in.size && (mode == ZSTD_e_continue || left == 0)))
                break;
        }
        codecSeconds_ += timeNow() - start;
    }

    ZSTD_CCtx* context_;
    PageBlock& staging_;
    PageBlock& stored_;
    ZSTD_outBuffer out_{nullptr, 0, 0};
    uint64_t staged_ = 0;
    uint64_t taken_ = 0;
    double codecSeconds_ = 0;
    bool failed_ = false;
    const char* error_ = "";
};

} // namespace

JobStatus StateCacheChunk::build(TextIndexFile* const* files, StateCacheScratch& scratch)
{
    double start = timeNow();
    position = 0;
    limit = 0;
    storedSize = 0;
    uint64_t size = 0;
    for (int32_t i = 0; i < fileCount; ++i)
        size += stateCacheEntrySize(*files[firstFile + i]);

    if (!scratch.compressor)
        scratch.compressor.reset(ZSTD_createCCtx_advanced(kPageMemory));
    PageBlock& staging = scratch.staging;
    if (!scratch.compressor || (staging.length < kStagingSize && !staging.allocate(kStagingSize)))
        return kJobOutOfMemory;
    CompressingSink sink(scratch.compressor.get(), staging, stored);
    if (!sink.begin(size))
        return kJobOutOfMemory;
    for (int32_t i = 0; i < fileCount; ++i)
        writeStateCacheEntry(sink, *files[firstFile + i]);
    if (!sink.finish() || sink.taken() != size) {
        debugPrint("saveState: zstd compression failed: %s\n", sink.error());
        return kJobOutOfMemory;
    }
    position = size;
    rawSize = size;
    storedSize = sink.produced();
    codecSeconds = sink.codecSeconds();
    totalSeconds = timeNow() - start;
    return kJobOk;
}

unsigned char* StateCacheChunk::prepareRead()
{
    // Sized to the chunk even in a larger block, so that nothing past it reads as the chunk's
    // (a zero-byte chunk still gets a valid pointer to read nothing into).
    if (!stored.allocate(std::max<uint64_t>(storedSize, 1)))
        return nullptr;
    return reinterpret_cast<unsigned char*>(stored.data);
}

JobStatus StateCacheChunk::decompressSnappy(ByteBuffer& raw)
{
    size_t claimed = 0;
    if (!snappy::GetUncompressedLength(stored.data, storedSize, &claimed)) {
        debugPrint("loadState: state file is corrupt (snappy size check corrupt)\n");
        return kJobStateFileCorrupt;
    }
    if (claimed != rawSize) {
        debugPrint("loadState: state file is corrupt (snappy uncomp size mismatch)\n");
        return kJobStateFileCorrupt;
    }
    // No honest snappy stream expands further; checked before the size becomes an allocation.
    if (rawSize > storedSize * kSnappyMaxRatio) {
        debugPrint("loadState: state file is corrupt (snappy uncomp failure)\n");
        return kJobStateFileCorrupt;
    }
    if (!reserveRaw(raw, rawSize, false))
        return kJobOutOfMemory;
    if (!snappy::RawUncompress(stored.data, storedSize, raw.data)) {
        debugPrint("loadState: state file is corrupt (snappy uncomp failure)\n");
        return kJobStateFileCorrupt;
    }
    return kJobOk;
}

JobStatus StateCacheChunk::readEntries(const unsigned char* data, uint64_t available, int32_t& next,
                                       StateCacheEntryBounds& bounds)
{
    for (; next < fileCount; ++next) {
        switch (checkStateCacheEntry(data, available, limit, position, bounds)) {
        case StateCacheEntryCheck::NeedMore:
            return kJobOk;
        case StateCacheEntryCheck::Corrupt:
            return kJobStateFileCorrupt;
        case StateCacheEntryCheck::Whole:
            break;
        }
        JobStatus status = readStateCacheEntry(data, limit, position, bounds, records[size_t(next)]);
        if (status != kJobOk)
            return status;
    }
    return kJobOk;
}

JobStatus StateCacheChunk::parseZstd(StateCacheScratch& scratch, int32_t& next, StateCacheEntryBounds& bounds)
{
    ByteBuffer& raw = scratch.raw;
    auto mismatch = [this](uint64_t produced) {
        debugPrint("loadState: state file is corrupt (zstd decompress did not return uncomp size: %" PRIu64
                   " - %" PRIu64 ")\n",
                   produced, rawSize);
        return kJobStateFileCorrupt;
    };
    if (ZSTD_getFrameContentSize(stored.data, storedSize) != rawSize)
        return mismatch(ZSTD_getFrameContentSize(stored.data, storedSize));

    const bool onePass = rawSize <= kOnePassRawSize;
    uint64_t room = onePass ? rawSize : std::min(rawSize, kFirstWindow);
    if (!reserveRaw(raw, room, false))
        return kJobOutOfMemory;
    if (!scratch.decompressor)
        scratch.decompressor.reset(ZSTD_createDCtx());
    ZSTD_DCtx* context = scratch.decompressor.get();
    if (context == nullptr)
        return kJobOutOfMemory;
    ZSTD_DCtx_reset(context, ZSTD_reset_session_only);
    limit = rawSize;

    if (onePass) {
        const double start = timeNow();
        const size_t produced = ZSTD_decompressDCtx(context, raw.data, room, stored.data, storedSize);
        codecSeconds += timeNow() - start;
        if (ZSTD_isError(produced)) {
            debugPrint("loadState: state file is corrupt (zstd: %s)\n", ZSTD_getErrorName(produced));
            return kJobStateFileCorrupt;
        }
        if (produced != rawSize)
            return mismatch(produced);
        return readEntries(reinterpret_cast<const unsigned char*>(raw.data), rawSize, next, bounds);
    }

    // Entries are read as their bytes come out, and the header of the next is checked before
    // more is produced, so a forged stream fails at the size of its first window.
    ZSTD_inBuffer in{stored.data, storedSize, 0};
    ZSTD_outBuffer out{raw.data, room, 0};
    for (;;) {
        double start = timeNow();
        size_t before = in.pos + out.pos;
        size_t hint = ZSTD_decompressStream(context, &out, &in);
        codecSeconds += timeNow() - start;
        if (ZSTD_isError(hint)) {
            debugPrint("loadState: state file is corrupt (zstd: %s)\n", ZSTD_getErrorName(hint));
            return kJobStateFileCorrupt;
        }
        JobStatus status = readEntries(reinterpret_cast<const unsigned char*>(raw.data), out.pos, next, bounds);
        if (status != kJobOk || next == fileCount)
            return status;
        if (out.pos == out.size && out.size < rawSize) {
            room = std::min(rawSize, out.size * 2);
            if (!reserveRaw(raw, room, true))
                return kJobOutOfMemory;
            out.dst = raw.data;
            out.size = room;
        } else if (hint == 0 || in.pos == in.size || in.pos + out.pos == before) {
            return mismatch(out.pos);
        }
    }
}

JobStatus StateCacheChunk::parse(StateCacheScratch& scratch)
{
    ByteBuffer& raw = scratch.raw;
    double start = timeNow();
    records.clear();
    position = 0;
    codecSeconds = 0;
    try {
        records.resize(static_cast<size_t>(fileCount));
    } catch (const std::bad_alloc&) {
        return kJobOutOfMemory;
    }
    StateCacheEntryBounds bounds;
    bounds.oneFile = fileCount == 1;
    bounds.contentLeft = kChunkContentLimit;
    JobStatus status = kJobOk;
    int32_t next = 0;
    switch (compression) {
    case kCompressionNone:
        rawSize = storedSize;
        limit = std::min(stored.length, storedSize);
        status = readEntries(reinterpret_cast<const unsigned char*>(stored.data), limit, next, bounds);
        break;
    case kCompressionSnappy:
        status = decompressSnappy(raw);
        codecSeconds = timeNow() - start;
        limit = std::min(raw.length, rawSize);
        if (status == kJobOk)
            status = readEntries(reinterpret_cast<const unsigned char*>(raw.data), limit, next, bounds);
        break;
    case kCompressionZstd:
        status = parseZstd(scratch, next, bounds);
        break;
    default:
        status = kJobStateFileCorrupt;
        break;
    }
    if (status == kJobOk && next < fileCount)
        status = kJobStateFileCorrupt;
    if (status != kJobOk) {
        records.clear();
        return status;
    }
    totalSeconds = timeNow() - start;
    return kJobOk;
}
