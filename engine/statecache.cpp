/*
 * Saves the index's file records to the state file "full.tsc" in a directory and loads them back.
 * Saving writes a header, then cuts the files into batches of up to 32 chunks; the
 * StateCacheThreadPool job builds each chunk's stored bytes while the calling thread writes them
 * in order and hands their blocks back for reuse. Everything goes to "full.tsc.tmp", which is
 * renamed over the target only when every step succeeded. Loading checks the header, then reads
 * chunks batch by batch, bounding their counts and sizes before allocating, and hands each to the
 * job's parsers. The job is driven as begin, then startBatch and finishBatch for each batch, then
 * end.
 */
#include "engine/statecache.h"

#include "engine/platform_debug.h"
#include "engine/platform_file.h"
#include "engine/platform_time.h"
#include "engine/statecacheformat.h"
#include "engine/statecachethreadpool.h"
#include "engine/textindexfile.h"
#include "engine/textindexinternal.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <new>

using namespace statecache;

namespace {

// Both composed paths must fit in this many bytes, terminator included; composePath refuses longer
// ones.
constexpr int kPathBufferSize = 2048;
constexpr double kMiB = 1048576.0;

// The 32 chunk slots of one save or load; their buffers are reused by every batch.
using ChunkSlots = std::unique_ptr<StateCacheChunk[]>;

// Allocation failure comes back as null instead of an exception: saveState then removes the
// temporary file, loadState sets kJobOutOfMemory.
ChunkSlots makeSlots()
{
    try {
        return ChunkSlots(new StateCacheChunk[kChunksPerBatch]);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// dir + "/" + name; false when it does not fit the path buffer.
bool composePath(char (&out)[kPathBufferSize], const char* dir, const char* name)
{
    // snprintf returns the length the full text would have, so a value at or above the buffer size
    // means it was cut. A null dir becomes "", giving "/full.tsc".
    int n = std::snprintf(out, sizeof out, "%s/%s", dir ? dir : "", name);
    return n >= 0 && n < kPathBufferSize;
}

// Cuts the next batch of files, from first on, into at most 32 chunks: a chunk closes once it
// holds more than 8192 files, or when the next file's content would carry it past 2 MiB (a file
// larger than that forms a chunk alone). Returns the number of chunks; first advances.
int32_t formChunks(StateCacheChunk* slots, TextIndexFile* const* files, int32_t fileCount, int32_t& first)
{
    int32_t chunkCount = 0;
    while (chunkCount < kChunksPerBatch && first < fileCount) {
        int32_t count = 0;
        uint64_t contentSum = 0;
        while (first + count < fileCount && count <= kChunkFileLimit) {
            contentSum += files[first + count]->content.length;
            // count > 0 lets the first file in even when it alone passes the content limit, so
            // each chunk holds at least one file and first always advances. Example with a 2 MiB
            // limit: sizes 1.5 MiB then 1 MiB give a sum of 2.5 MiB at the second file, so the
            // chunk closes with one file.
            if (contentSum > kChunkContentLimit && count > 0)
                break;
            ++count;
        }
        StateCacheChunk& chunk = slots[chunkCount++];
        chunk.firstFile = first;
        chunk.fileCount = count;
        first += count;
    }
    return chunkCount;
}

// Counts what the file transfers took, for the closing log lines.
struct TransferLog {
    uint64_t bytes = 0;
    int calls = 0;
    double seconds = 0;
};

// The time and byte count are added even when the write fails; only the closing log uses them.
bool writeCounted(FileHandle& file, const void* data, uint64_t n, TransferLog& log)
{
    double start = timeNow();
    bool ok = file.write(data, n);
    log.seconds += timeNow() - start;
    log.bytes += n;
    ++log.calls;
    return ok;
}

bool readCounted(FileHandle& file, void* data, uint64_t n, TransferLog& log)
{
    double start = timeNow();
    bool ok = file.read(data, n);
    log.seconds += timeNow() - start;
    log.bytes += n;
    ++log.calls;
    return ok;
}

// Writes the chunks of one batch in order, each as soon as it is built.
bool writeBatch(StateCacheThreadPool& job, FileHandle& out, StateCacheChunk* slots, int32_t chunkCount,
                TransferLog& log, const char* path)
{
    for (int32_t i = 0; i < chunkCount; ++i) {
        // A chunk is written only once the job reports it built. A false return leaves the failure
        // to the caller, which still calls finishBatch and checks failed().
        if (!job.waitChunkBuilt(i))
            return false;
        StateCacheChunk& chunk = slots[i];
        ChunkHeader header;
        header.entryCount = static_cast<uint32_t>(chunk.fileCount);
        header.storedSize = chunk.storedSize;
        // position is the chunk's raw size after building, so the loader can bound and size it.
        header.rawSize = chunk.position;
        unsigned char bytes[kChunkHeaderSize];
        header.encode(bytes);
        // Header and data go in two writes. On failure the job is marked kJobAborted, so the batch
        // loop in saveState stops.
        if (!writeCounted(out, bytes, sizeof bytes, log) || !writeCounted(out, chunk.stored.data, chunk.storedSize, log)) {
            debugPrint("saveState: could not write state file %s\n", path);
            job.fail(kJobAborted);
            return false;
        }
        // Written: its block serves a later chunk, so a batch holds only the chunks built and
        // not yet written.
        job.keepSpareBlock(std::move(chunk.stored));
        job.chunkWritten(i);
    }
    return true;
}

struct ChunkTimes {
    double totalSeconds = 0;
    double codecSeconds = 0;
    uint64_t rawBytes = 0;

    void add(const StateCacheChunk& chunk)
    {
        totalSeconds += chunk.totalSeconds;
        codecSeconds += chunk.codecSeconds;
        rawBytes += chunk.rawSize;
    }
};

double perSecond(double mib, double seconds)
{
    return seconds > 0 ? mib / seconds : 0;
}

double ratio(uint64_t part, uint64_t whole)
{
    return whole != 0 ? double(part) / double(whole) : 0;
}

} // namespace

bool saveState(StateCacheThreadPool& job, const char* dir, TextIndexFile* const* files, int32_t fileCount)
{
    char path[kPathBufferSize];
    char temporary[kPathBufferSize];
    // The previous full.tsc stays untouched until the new one is complete and renamed over it.
    if (!composePath(path, dir, "full.tsc") || !composePath(temporary, dir, "full.tsc.tmp")) {
        debugPrint("saveState: could not create state file %s/full.tsc\n", dir ? dir : "");
        return false;
    }
    FileHandle out;
    if (!out.openWrite(temporary)) {
        debugPrint("saveState: could not create state file %s\n", path);
        return false;
    }
    ChunkSlots slots = makeSlots();
    // The temporary file was already created, so it is closed and removed before failing.
    if (!slots) {
        out.close();
        std::remove(temporary);
        return false;
    }
    // A negative count is saved as an empty state.
    if (fileCount < 0)
        fileCount = 0;

    TransferLog written;
    FileHeader header;
    header.fileCount = static_cast<uint32_t>(fileCount);
    unsigned char headerBytes[kFileHeaderSize];
    header.encode(headerBytes);
    // A failed header write leaves ok false. The batch loop is then skipped, but begin and end
    // still run and the temporary file is removed.
    bool ok = writeCounted(out, headerBytes, sizeof headerBytes, written);
    if (!ok)
        debugPrint("saveState: could not write state file %s\n", path);

    job.begin(StateCacheThreadPool::kBuild, slots.get(), files, fileCount);
    double batchStart = timeNow();
    ChunkTimes times;
    int32_t next = 0;
    while (ok && next < fileCount) {
        // formChunks moves next past the files it placed, so each pass covers the following batch.
        int32_t chunkCount = formChunks(slots.get(), files, fileCount, next);
        // finishBatch runs whatever startBatch and writeBatch returned, so each started batch is
        // closed before the loop stops.
        ok = job.startBatch(chunkCount) && writeBatch(job, out, slots.get(), chunkCount, written, path);
        job.finishBatch();
        ok = ok && !job.failed();
        // Timings are gathered only from batches that completed without failure.
        for (int32_t i = 0; ok && i < chunkCount; ++i)
            times.add(slots[i]);
    }
    double batchSeconds = timeNow() - batchStart;
    job.end();

    if (!out.close()) {
        debugPrint("saveState: could not write state file %s\n", path);
        ok = false;
    }
    // rename happens only after a successful close, so the target is never replaced by a partial
    // file.
    if (ok && std::rename(temporary, path) != 0) {
        debugPrint("saveState: could not replace state file %s\n", path);
        ok = false;
    }
    if (!ok) {
        std::remove(temporary);
        return false;
    }

    // calls - 1 leaves out the file header's write.
    debugPrint("save state: Saved %d files, Wrote %.3f MiB in %.3f ms in %d write, process %.3f ms (%.3f ms "
               "parallel)\n",
               fileCount, written.bytes / kMiB, written.seconds * 1000, written.calls - 1, batchSeconds * 1000,
               times.totalSeconds * 1000);
    debugPrint("            Data size %.3f MiB, compression ratio: %.3f comptime: %.3f ms (%.3f MiB/s)\n",
               times.rawBytes / kMiB, ratio(written.bytes, times.rawBytes), times.codecSeconds * 1000,
               perSecond(times.rawBytes / kMiB, times.codecSeconds));
    return true;
}

namespace {

// The state file being read, with what has been taken from it so far.
struct StateFileReader {
    FileHandle file;
    const char* path = "";
    uint64_t size = 0;
    uint64_t offset = 0;
    FileHeader header;
    uint32_t covered = 0; // entries of the chunks read so far
    TransferLog log;

    // Clamped to 0 once offset has passed size, so the size checks below never wrap.
    uint64_t bytesLeft() const { return offset < size ? size - offset : 0; }
};

// Reads the chunks of one batch into slots, handing each to the workers as soon as its data is
// in; chunkCount tells how many were handed on. False when the file ended early or a count does
// not add up (status set).
bool readBatch(StateCacheThreadPool& job, StateFileReader& in, StateCacheChunk* slots, int32_t& chunkCount)
{
    const char* path = in.path;
    const uint32_t fileCount = in.header.fileCount;
    const uint32_t compression = in.header.compression;
    uint32_t& covered = in.covered;
    // Reading far ahead of the parsing workers only holds memory: each chunk read waits in its
    // block until a worker takes it.
    const int32_t inFlight = std::min(kChunksPerBatch, job.threadCount() + kChunksQueued);
    // A batch ends at 32 chunks or when the chunks read so far cover the header's file count.
    for (chunkCount = 0; chunkCount < kChunksPerBatch && covered < fileCount;) {
        // At most inFlight chunks are read ahead of the parsers. Once chunkCount reaches inFlight,
        // reading waits for waitParsed(chunkCount - inFlight + 1) before taking the next chunk.
        if (chunkCount >= inFlight && !job.waitParsed(chunkCount - inFlight + 1))
            return false;
        if (job.failed())
            return false;
        unsigned char bytes[kChunkHeaderSize];
        if (in.bytesLeft() < kChunkHeaderSize || !in.file.read(bytes, sizeof bytes)) {
            debugPrint("loadState: state file %s is corrupt (short read chunk header)\n", path);
            job.fail(kJobStateFileCorrupt);
            return false;
        }
        in.offset += kChunkHeaderSize;
        ChunkHeader header;
        header.decode(bytes);

        // Every entry takes some bytes, so the counts are bounded by the bytes present before
        // anything is allocated for them.
        uint64_t entryBytes = compression == kCompressionNone ? header.storedSize : header.rawSize;
        // Refuses a chunk with no entries, more than kMaxChunkEntries, more than the files still
        // to come (fileCount - covered cannot wrap, since covered < fileCount here), or more than
        // its bytes could hold at kMinEntrySize each.
        if (header.entryCount == 0 || header.entryCount > uint32_t(kMaxChunkEntries)
            || header.entryCount > fileCount - covered || header.entryCount > entryBytes / kMinEntrySize) {
            debugPrint("loadState: state file %s is corrupt (chunk of %u entries does not fit: %u of %u files "
                       "read)\n",
                       path, header.entryCount, covered, fileCount);
            job.fail(kJobStateFileCorrupt);
            return false;
        }

        StateCacheChunk& chunk = slots[chunkCount];
        chunk.compression = static_cast<int32_t>(compression);
        chunk.firstFile = static_cast<int32_t>(covered);
        chunk.fileCount = static_cast<int32_t>(header.entryCount);
        chunk.position = 0;
        chunk.limit = 0;
        chunk.storedSize = header.storedSize;
        chunk.rawSize = header.rawSize;
        // The stored bytes must lie within what is left of the file.
        if (header.storedSize > in.bytesLeft()) {
            debugPrint("loadState: state file %s is corrupt (short read chunk data)\n", path);
            job.fail(kJobStateFileCorrupt);
            return false;
        }
        // A size no chunk of that many files can reach is refused before anything is read.
        if (entryBytes > maxChunkRawSize(header.entryCount)) {
            debugPrint("loadState: state file %s is corrupt (chunk of %u entries claims %" PRIu64
                       " bytes, more than it can hold)\n",
                       path, header.entryCount, entryBytes);
            job.fail(kJobStateFileCorrupt);
            return false;
        }
        // A slot without a block takes one from the job's spare blocks before prepareRead sizes
        // it.
        if (!chunk.stored.data)
            chunk.stored = job.takeSpareBlock();
        // A null from prepareRead is taken as out of memory.
        unsigned char* data = chunk.prepareRead();
        if (data == nullptr) {
            job.fail(kJobOutOfMemory);
            return false;
        }
        if (!readCounted(in.file, data, header.storedSize, in.log)) {
            debugPrint("loadState: state file %s is corrupt (short read chunk data)\n", path);
            job.fail(kJobStateFileCorrupt);
            return false;
        }
        in.offset += header.storedSize;
        covered += header.entryCount;
        // The chunk goes to the workers as soon as its bytes are in, and chunkCount then tells the
        // caller how many were handed on.
        job.chunkReady(chunkCount++);
    }
    return true;
}

// Moves the chunk's parsed records to the end of records. If push_back throws bad_alloc, the
// records already moved stay there, and the caller clears the whole vector.
bool takeRecords(StateCacheChunk& chunk, std::vector<std::unique_ptr<TextIndexFile>>& records)
{
    try {
        for (auto& record : chunk.records)
            records.push_back(std::move(record));
    } catch (const std::bad_alloc&) {
        return false;
    }
    chunk.records.clear();
    return true;
}

// Reads the 16-byte header field by field, as the checks name them; false (logged, status set)
// when the file cannot be read as a state file of this version.
bool readFileHeader(StateCacheThreadPool& job, FileHandle& in, const char* path, FileHeader& header)
{
    unsigned char bytes[4];
    auto field = [&](uint32_t& value) {
        if (!in.read(bytes, sizeof bytes))
            return false;
        value = getU32(bytes);
        return true;
    };
    // status is preset to corrupt so every early return leaves it set, and is reset to kJobOk only
    // after all checks pass.
    header.magic = header.version = header.fileCount = header.compression = 0;
    job.status = kJobStateFileCorrupt;
    if (!field(header.magic) || header.magic != kMagic) {
        debugPrint("loadState: state file %s has invalid magic: %x (should be %x)\n", path, header.magic, kMagic);
        return false;
    }
    if (!field(header.version) || header.version != kVersion) {
        debugPrint("loadState: state file %s unsuported vesion: %x (supporetd: %x)\n", path, header.version,
                   kVersion);
        return false;
    }
    // The file count is bounded by kMaxFileCount before anything is sized by it, and compression
    // is read only when the count fits.
    if (!field(header.fileCount) || header.fileCount > kMaxFileCount || !field(header.compression)) {
        debugPrint("loadState: state file %s is corrupt\n", path);
        return false;
    }
    // Any compression value up to kCompressionZstd is accepted; higher ones are refused.
    if (header.compression > kCompressionZstd) {
        debugPrint("loadState: state file %s is using unsupported compression (%d)\n", path,
                   static_cast<int>(header.compression));
        return false;
    }
    job.status = kJobOk;
    return true;
}

} // namespace

bool loadState(StateCacheThreadPool& job, const char* dir, std::vector<std::unique_ptr<TextIndexFile>>& records)
{
    // Cleared first, so a failed load leaves records empty.
    records.clear();
    job.status = kJobOk;
    double start = timeNow();
    char path[kPathBufferSize];
    StateFileReader in;
    in.path = path;
    if (!composePath(path, dir, "full.tsc") || !in.file.openRead(path)) {
        debugPrint("loadState: could not load state file %s\n", path);
        return false;
    }
    if (!readFileHeader(job, in.file, path, in.header))
        return false;
    ChunkSlots slots = makeSlots();
    if (!slots) {
        job.status = kJobOutOfMemory;
        return false;
    }
    in.size = in.file.size();
    // Reading continues right after the header, and size bounds every chunk check in readBatch.
    in.offset = kFileHeaderSize;

    ChunkTimes times;
    // No file table is passed for parsing; the header's count tells the job how many entries to
    // expect.
    job.begin(StateCacheThreadPool::kParse, slots.get(), nullptr, static_cast<int32_t>(in.header.fileCount));
    double batchStart = timeNow();
    bool ok = true;
    while (ok && in.covered < in.header.fileCount) {
        int32_t chunkCount = 0;
        // The number of chunks is not known before reading, so each batch is started for the full
        // 32.
        ok = job.startBatch(kChunksPerBatch) && readBatch(job, in, slots.get(), chunkCount);
        job.finishBatch();
        if (job.failed()) {
            debugPrint("loadState: state file %s is corrupt (chunk read error %d))\n", path,
                       static_cast<int>(job.status));
            ok = false;
        }
        // Chunks start at covered and are taken in read order, so records come out in the order of
        // the saved entries.
        for (int32_t i = 0; ok && i < chunkCount; ++i) {
            times.add(slots[i]);
            ok = takeRecords(slots[i], records);
        }
    }
    double batchSeconds = timeNow() - batchStart;
    job.end();
    in.file.close();
    // A failure that left status at kJobOk can only come from takeRecords, so it is reported as
    // out of memory.
    if (!ok) {
        if (job.status == kJobOk)
            job.status = kJobOutOfMemory;
        records.clear();
        return false;
    }

    debugPrint("load state: took %.3f ms, Loaded %d files, Read %.3f MiB in %.3f ms in %d reads, parsed in %.3f ms "
               "(%.3f ms parallel)\n",
               (timeNow() - start) * 1000, static_cast<int>(records.size()), in.log.bytes / kMiB,
               in.log.seconds * 1000, in.log.calls * 2, batchSeconds * 1000, times.totalSeconds * 1000);
    debugPrint("            Data size %.3f MiB, compression ratio: %.3f uncomptime: %.3f ms (%.3f MiB/s)\n",
               times.rawBytes / kMiB, ratio(in.log.bytes, times.rawBytes), times.codecSeconds * 1000,
               perSecond(times.rawBytes / kMiB, times.codecSeconds));
    return true;
}

bool saveState(TextIndexInternal& index, const char* dir)
{
    return saveState(index.stateCache, dir, index.fileSlots(), index.fileCount());
}

bool loadState(TextIndexInternal& index, const char* dir)
{
    // The index is emptied before anything is read, so any failure below leaves it empty.
    index.deleteAllFiles();
    std::vector<std::unique_ptr<TextIndexFile>> records;
    if (!loadState(index.stateCache, dir, records))
        return false;
    // Space for every record is reserved up front; a failure is reported as out of memory.
    if (!index.reserveFiles(records.size())) {
        index.stateCache.status = kJobOutOfMemory;
        return false;
    }
    for (auto& record : records) {
        // A negative result from addFile is reported as a duplicate path; the whole index is then
        // emptied.
        if (index.addFile(std::move(record)) < 0) {
            debugPrint("loadState: state file %s/full.tsc is corrupt (a path occurs twice)\n", dir);
            index.stateCache.status = kJobStateFileCorrupt;
            index.deleteAllFiles();
            return false;
        }
    }
    return true;
}
