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

// A frame this program writes has a window of at most 2^19 bytes (zstd level 1); a few times
// that leaves room for other versions of the library.
constexpr int kMaxWindowLog = 23;

// A scratch buffer grows by at least this much, so a run of slightly larger chunks does not
// reallocate it each time.
constexpr uint64_t kGrowStep = 0x100000;

// Makes raw hold at least size bytes; its bytes so far need not survive.
bool reserveRaw(ByteBuffer& raw, uint64_t size)
{
    if (raw.length >= size)
        return true;
    return raw.allocate(raw.length + std::max(size - raw.length, kGrowStep));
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
            && check(ZSTD_CCtx_setParameter(context_, ZSTD_c_checksumFlag, 1))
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

JobStatus sizeMismatch(uint64_t produced, uint64_t rawSize)
{
    debugPrint("loadState: state file is corrupt (zstd decompress did not return uncomp size: %" PRIu64 " - %" PRIu64
               ")\n",
               produced, rawSize);
    return kJobStateFileCorrupt;
}

// The output of one zstd frame, taken in runs: a run shorter than kDirectRun comes through the
// staging block, which zstd fills ahead; a longer one is decompressed straight into its
// destination, so that line records and content reach their blocks without a copy of the chunk.
class FrameSource final : public StateCacheEntrySource {
public:
    FrameSource(ZSTD_DCtx* context, const char* frame, uint64_t size, ByteBuffer& staging, uint64_t rawSize)
        : context_(context), in_{frame, size, 0}, staging_(staging), rawSize_(rawSize)
    {
    }

    bool take(void* dst, uint64_t n) override
    {
        auto* out = static_cast<unsigned char*>(dst);
        const uint64_t staged = std::min(n, stagedEnd_ - stagedAt_);
        if (staged != 0)
            std::memcpy(out, staging_.data + stagedAt_, staged);
        stagedAt_ += staged;
        out += staged;
        n -= staged;
        if (n == 0)
            return true;
        if (n >= kDirectRun)
            return produce(out, n, n);
        // The staging block is empty here: refill it with at least n bytes.
        stagedAt_ = 0;
        stagedEnd_ = 0;
        if (!produce(reinterpret_cast<unsigned char*>(staging_.data), staging_.length, n, &stagedEnd_))
            return false;
        std::memcpy(out, staging_.data, n);
        stagedAt_ = n;
        return true;
    }

    // Reads the frame to its end after the last entry: zstd checks the frame's checksum, when it
    // carries one, only there. False (logged) when the check fails, the frame stops short or
    // bytes follow it.
    bool finish()
    {
        const double start = timeNow();
        bool ok = true;
        while (!ended_) {
            ZSTD_outBuffer out{staging_.data, staging_.length, 0};
            const size_t before = in_.pos;
            const size_t hint = ZSTD_decompressStream(context_, &out, &in_);
            if (ZSTD_isError(hint)) {
                debugPrint("loadState: state file is corrupt (zstd: %s)\n", ZSTD_getErrorName(hint));
                ok = false;
                break;
            }
            ended_ = hint == 0;
            if (!ended_ && in_.pos == before && out.pos == 0) {
                debugPrint("loadState: state file is corrupt (zstd frame stops short)\n");
                ok = false;
                break;
            }
        }
        if (ok && in_.pos != in_.size) {
            debugPrint("loadState: state file is corrupt (bytes after the zstd frame)\n");
            ok = false;
        }
        codecSeconds_ += timeNow() - start;
        return ok;
    }

    double codecSeconds() const { return codecSeconds_; }

private:
    // Decompresses into dst[0, room) until at least need bytes came (their count in got, when
    // given); false (logged) when zstd fails or the frame ends or stops short.
    bool produce(unsigned char* dst, uint64_t room, uint64_t need, uint64_t* got = nullptr)
    {
        ZSTD_outBuffer out{dst, room, 0};
        const double start = timeNow();
        bool ok = true;
        while (out.pos < need) {
            const size_t before = in_.pos + out.pos;
            const size_t hint = ZSTD_decompressStream(context_, &out, &in_);
            if (ZSTD_isError(hint)) {
                debugPrint("loadState: state file is corrupt (zstd: %s)\n", ZSTD_getErrorName(hint));
                ok = false;
                break;
            }
            ended_ = hint == 0;
            if (out.pos < need && (hint == 0 || in_.pos + out.pos == before)) {
                sizeMismatch(produced_ + out.pos, rawSize_);
                ok = false;
                break;
            }
        }
        codecSeconds_ += timeNow() - start;
        produced_ += out.pos;
        if (got)
            *got = out.pos;
        return ok;
    }

    ZSTD_DCtx* context_;
    ZSTD_inBuffer in_;
    ByteBuffer& staging_;
    uint64_t rawSize_;
    uint64_t stagedAt_ = 0;
    uint64_t stagedEnd_ = 0;
    uint64_t produced_ = 0;
    bool ended_ = false; // zstd came to the end of the frame
    double codecSeconds_ = 0;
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
    if (!reserveRaw(raw, rawSize))
        return kJobOutOfMemory;
    if (!snappy::RawUncompress(stored.data, storedSize, raw.data)) {
        debugPrint("loadState: state file is corrupt (snappy uncomp failure)\n");
        return kJobStateFileCorrupt;
    }
    return kJobOk;
}

JobStatus StateCacheChunk::readEntries(StateCacheEntrySource& source, int32_t& next, StateCacheEntryBounds& bounds)
{
    for (; next < fileCount; ++next) {
        JobStatus status = readStateCacheEntry(source, limit, position, bounds, records[size_t(next)]);
        if (status != kJobOk)
            return status;
    }
    return kJobOk;
}

JobStatus StateCacheChunk::parseZstd(StateCacheScratch& scratch, int32_t& next, StateCacheEntryBounds& bounds)
{
    if (ZSTD_getFrameContentSize(stored.data, storedSize) != rawSize)
        return sizeMismatch(ZSTD_getFrameContentSize(stored.data, storedSize), rawSize);
    if (!scratch.decompressor)
        scratch.decompressor.reset(ZSTD_createDCtx());
    ZSTD_DCtx* context = scratch.decompressor.get();
    if (context == nullptr)
        return kJobOutOfMemory;
    ZSTD_DCtx_reset(context, ZSTD_reset_session_only);
    // No frame this program writes needs a larger window; a forged one that asks for more fails
    // before zstd allocates it.
    if (ZSTD_isError(ZSTD_DCtx_setParameter(context, ZSTD_d_windowLogMax, kMaxWindowLog)))
        return kJobOutOfMemory;
    if (scratch.raw.length < kStagingSize && !scratch.raw.allocate(kStagingSize))
        return kJobOutOfMemory;
    limit = rawSize;

    FrameSource source(context, stored.data, storedSize, scratch.raw, rawSize);
    JobStatus status = readEntries(source, next, bounds);
    if (status == kJobOk && !source.finish())
        status = kJobStateFileCorrupt;
    codecSeconds += source.codecSeconds();
    return status;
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
    auto readBytes = [&](const unsigned char* data) {
        StateCacheEntryBytes source(data, limit);
        return readEntries(source, next, bounds);
    };
    switch (compression) {
    case kCompressionNone:
        rawSize = storedSize;
        limit = std::min(stored.length, storedSize);
        status = readBytes(reinterpret_cast<const unsigned char*>(stored.data));
        break;
    case kCompressionSnappy:
        status = decompressSnappy(raw);
        codecSeconds = timeNow() - start;
        limit = std::min(raw.length, rawSize);
        if (status == kJobOk)
            status = readBytes(reinterpret_cast<const unsigned char*>(raw.data));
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
