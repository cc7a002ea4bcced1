#include "engine/statecachechunk.h"

#include "engine/platform_debug.h"
#include "engine/platform_time.h"
#include "engine/statecacheentry.h"
#include "engine/statecacheformat.h"
#include "engine/textindexfile.h"

#include <snappy.h>
#include <zstd.h>

#include <algorithm>
#include <cinttypes>
#include <new>

using namespace statecache;

namespace {

// A zstd chunk first gets room for this many times its stored size (or its claimed raw size when
// smaller); it grows further only as the stream really produces more, so a forged raw size alone
// never makes a large allocation.
constexpr uint64_t kZstdTrustedRatio = 64;
constexpr uint64_t kZstdMinimumRoom = 0x100000;

struct ZstdDctxFree {
    void operator()(ZSTD_DCtx* context) const { ZSTD_freeDCtx(context); }
};

} // namespace

bool StateCacheChunk::reserveRaw(uint64_t size)
{
    if (raw.length >= size)
        return true;
    return raw.resize(raw.length + std::max(size - raw.length, growStep));
}

JobStatus StateCacheChunk::build(TextIndexFile* const* files)
{
    double start = timeNow();
    position = 0;
    limit = 0;
    growStep = kBuildGrowStep;
    uint64_t size = 0;
    for (int32_t i = 0; i < fileCount; ++i)
        size += stateCacheEntrySize(*files[firstFile + i]);
    if (!reserveRaw(std::max(size, kBuildHeadroom)))
        return kJobOutOfMemory;

    unsigned char* out = reinterpret_cast<unsigned char*>(raw.data);
    for (int32_t i = 0; i < fileCount; ++i)
        out = writeStateCacheEntry(out, *files[firstFile + i]);
    position = static_cast<uint64_t>(out - reinterpret_cast<unsigned char*>(raw.data));
    rawSize = position;

    double codecStart = timeNow();
    size_t bound = ZSTD_compressBound(position);
    if (stored.length < bound && !stored.allocate(bound))
        return kJobOutOfMemory;
    size_t result = ZSTD_compress(stored.data, stored.length, raw.data, position, 1);
    if (ZSTD_isError(result)) {
        debugPrint("saveState: zstd compression failed: %s\n", ZSTD_getErrorName(result));
        storedSize = 0;
        return kJobOutOfMemory;
    }
    storedSize = result;
    double end = timeNow();
    codecSeconds = end - codecStart;
    totalSeconds = end - start;
    return kJobOk;
}

unsigned char* StateCacheChunk::prepareRead()
{
    ByteBuffer& target = compression == kCompressionNone ? raw : stored;
    if (target.length < storedSize && !target.allocate(storedSize))
        return nullptr;
    // A zero-byte chunk still gets a valid pointer to read nothing into.
    if (target.data == nullptr && !target.allocate(1))
        return nullptr;
    return reinterpret_cast<unsigned char*>(target.data);
}

JobStatus StateCacheChunk::decompressSnappy()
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
    if (!reserveRaw(rawSize))
        return kJobOutOfMemory;
    if (!snappy::RawUncompress(stored.data, storedSize, raw.data)) {
        debugPrint("loadState: state file is corrupt (snappy uncomp failure)\n");
        return kJobStateFileCorrupt;
    }
    return kJobOk;
}

JobStatus StateCacheChunk::decompressZstd()
{
    auto mismatch = [this](uint64_t produced) {
        debugPrint("loadState: state file is corrupt (zstd decompress did not return uncomp size: %" PRIu64
                   " - %" PRIu64 ")\n",
                   produced, rawSize);
        return kJobStateFileCorrupt;
    };
    if (ZSTD_getFrameContentSize(stored.data, storedSize) != rawSize)
        return mismatch(ZSTD_getFrameContentSize(stored.data, storedSize));

    uint64_t room = std::min(rawSize, std::max(storedSize * kZstdTrustedRatio, kZstdMinimumRoom));
    if (!reserveRaw(room))
        return kJobOutOfMemory;
    std::unique_ptr<ZSTD_DCtx, ZstdDctxFree> context(ZSTD_createDCtx());
    if (!context)
        return kJobOutOfMemory;

    // With room for the whole frame, zstd decodes it in a single pass straight into raw.
    ZSTD_inBuffer in{stored.data, storedSize, 0};
    ZSTD_outBuffer out{raw.data, room, 0};
    for (;;) {
        size_t before = in.pos + out.pos;
        size_t hint = ZSTD_decompressStream(context.get(), &out, &in);
        if (ZSTD_isError(hint)) {
            debugPrint("loadState: state file is corrupt (zstd: %s)\n", ZSTD_getErrorName(hint));
            return kJobStateFileCorrupt;
        }
        if (hint == 0)
            break;
        if (out.pos == out.size && out.size < rawSize) {
            room = std::min(rawSize, out.size * 2);
            if (!reserveRaw(room))
                return kJobOutOfMemory;
            out.dst = raw.data;
            out.size = room;
        } else if (in.pos == in.size || in.pos + out.pos == before) {
            return mismatch(out.pos);
        }
    }
    if (out.pos != rawSize || in.pos != in.size)
        return mismatch(out.pos);
    return kJobOk;
}

JobStatus StateCacheChunk::decompress()
{
    switch (compression) {
    case kCompressionNone:
        rawSize = storedSize;
        return kJobOk;
    case kCompressionSnappy:
        return decompressSnappy();
    case kCompressionZstd:
        return decompressZstd();
    default:
        return kJobStateFileCorrupt;
    }
}

JobStatus StateCacheChunk::parse()
{
    double start = timeNow();
    records.clear();
    position = 0;
    JobStatus status = decompress();
    double codecEnd = timeNow();
    codecSeconds = codecEnd - start;
    if (status != kJobOk)
        return status;
    limit = std::min(raw.length, rawSize);

    try {
        records.resize(static_cast<size_t>(fileCount));
    } catch (const std::bad_alloc&) {
        return kJobOutOfMemory;
    }
    const unsigned char* data = reinterpret_cast<const unsigned char*>(raw.data);
    for (auto& record : records) {
        status = readStateCacheEntry(data, limit, position, record);
        if (status != kJobOk) {
            records.clear();
            return status;
        }
    }
    totalSeconds = timeNow() - start;
    return kJobOk;
}
