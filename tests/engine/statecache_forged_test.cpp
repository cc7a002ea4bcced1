// Forged state files that claim gigabytes in a few kilobytes must fail as corrupt at the memory
// of a real chunk, while a real cache with one very large file still loads.

#include "engine/jobstatus.h"
#include "engine/statecache.h"
#include "engine/statecacheformat.h"
#include "engine/statecachethreadpool.h"
#include "engine/textindexinternal.h"
#include "engine/support/searchreference.h"
#include "engine/support/statecache_support.h"
#include "engine/support/tempdir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's allocator interface; its header is not installed with the compiler here.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onAllocate)(const volatile void*, size_t),
                                                         void (*onFree)(const volatile void*));
extern "C" size_t __sanitizer_get_allocated_size(const volatile void* block);
#define TARNELO_ALLOCATOR_HOOKS 1
#endif

using namespace statecache;

namespace {

constexpr uint64_t kMiB = 0x100000;
constexpr uint64_t kGiB = 0x40000000;

// Bytes held by the heap right now and the most held since the last reset, as the allocator
// reports every block it hands out and takes back.
std::atomic<int64_t> heldBytes{0};
std::atomic<int64_t> peakBytes{0};

#if TARNELO_ALLOCATOR_HOOKS
void onAllocate(const volatile void*, size_t size)
{
    int64_t now = heldBytes.fetch_add(int64_t(size)) + int64_t(size);
    int64_t peak = peakBytes.load();
    while (now > peak && !peakBytes.compare_exchange_weak(peak, now)) {
    }
}

void onFree(const volatile void* block)
{
    heldBytes.fetch_sub(int64_t(__sanitizer_get_allocated_size(block)));
}

bool hooksInstalled()
{
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(onAllocate, onFree) != 0;
    return installed;
}
#else
bool hooksInstalled()
{
    return false;
}
#endif

// A field of /proc/self/status in KiB, or -1.
int64_t statusKiB(const char* field)
{
    std::ifstream in("/proc/self/status");
    std::string line;
    const size_t n = std::strlen(field);
    while (std::getline(in, line)) {
        if (line.compare(0, n, field) == 0 && line.size() > n && line[n] == ':')
            return std::atoll(line.c_str() + n + 1);
    }
    return -1;
}

// Starts a new peak of resident memory at what is resident now; false where the system does not
// allow it. Working blocks mapped outside the heap are seen only this way.
bool resetResidentPeak()
{
    std::ofstream out("/proc/self/clear_refs");
    out << "5";
    out.flush();
    return bool(out);
}

void putLe(std::string& out, uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(char(value >> (8 * i)));
}

// A zstd frame that declares size bytes and produces them as zeros from run-length blocks of
// 128 KiB: four bytes of file for each block. Its window is 2^windowLog bytes.
std::string zerosFrame(uint64_t size, int windowLog = 17)
{
    constexpr uint64_t kBlock = 128 * 1024;
    std::string frame;
    putLe(frame, 0xFD2FB528, 4);
    frame.push_back(char(0xC0));     // an 8-byte content size, no single segment, no checksum
    frame.push_back(char((windowLog - 10) << 3));  // the window's exponent, no mantissa
    putLe(frame, size, 8);
    for (uint64_t done = 0; done < size; done += kBlock) {
        const uint64_t n = std::min(kBlock, size - done);
        const bool last = done + n == size;
        putLe(frame, (last ? 1 : 0) | (1 << 1) | (n << 3), 3); // an RLE block of n bytes
        frame.push_back('\0');
    }
    return frame;
}

// A state file whose chunks each claim rawSize bytes of zeros for entryCount entries.
std::string forgedFile(int chunks, uint32_t entryCount, uint64_t rawSize, int windowLog = 17)
{
    std::string out;
    FileHeader header;
    header.fileCount = uint32_t(chunks) * entryCount;
    out.resize(kFileHeaderSize);
    header.encode(reinterpret_cast<unsigned char*>(&out[0]));
    const std::string frame = zerosFrame(rawSize, windowLog);
    for (int i = 0; i < chunks; ++i) {
        ChunkHeader chunk;
        chunk.entryCount = entryCount;
        chunk.storedSize = frame.size();
        chunk.rawSize = rawSize;
        std::string bytes(kChunkHeaderSize, '\0');
        chunk.encode(reinterpret_cast<unsigned char*>(&bytes[0]));
        out += bytes + frame;
    }
    return out;
}

struct ForgedCase {
    const char* name;
    int chunks;
    uint32_t entryCount;
    uint64_t rawSize;
    int threads;
};

TEST(StateCacheForged, ClaimsBeyondTheBytesFailAtTheMemoryOfARealChunk)
{
    const ForgedCase cases[] = {
        {"one chunk of one file claiming 3 GiB", 1, 1, 3 * kGiB, 1},
        {"four chunks of one file claiming 2 GiB each", 4, 1, 2 * kGiB, 4},
        {"one chunk of 8193 files claiming 3 GiB", 1, uint32_t(kMaxChunkEntries), 3 * kGiB, 1},
    };
    for (const ForgedCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        dir.write("full.tsc", forgedFile(c.chunks, c.entryCount, c.rawSize));
        TextIndexInternal index;
        index.stateCache.setThreadCount(c.threads);

        const bool measured = hooksInstalled();
        const bool residentMeasured = resetResidentPeak();
        const int64_t residentBefore = statusKiB("VmRSS");
        peakBytes = heldBytes.load();
        const int64_t before = heldBytes.load();
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(loadState(index, dir.path().c_str()));
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_EQ(index.stateCache.status.load(), kJobStateFileCorrupt);
        EXPECT_EQ(index.fileCount(), 0);

        const int64_t peak = peakBytes.load() - before;
        const int64_t residentGrowth = (statusKiB("VmHWM") - residentBefore) * 1024;
        std::printf("%s: %.1f MiB at most on the heap, %.1f MiB more resident, %.3f s\n", c.name,
                    double(peak) / double(kMiB), double(residentGrowth) / double(kMiB), seconds);
        // A real chunk of several files holds at most 2 MiB of content; with the first window of
        // its decompression, the stored bytes and each worker's zstd context a load holds a few
        // MiB. 64 MiB leaves plenty of room and is still far below what the claims would cost.
        if (measured) {
            EXPECT_LT(peak, int64_t(64 * kMiB));
        }
        // Resident memory also counts the blocks outside the heap, the workers' stacks and, under
        // the sanitizer, its shadow of the heap: more room, still far below the claims.
        if (residentMeasured && residentBefore > 0) {
            EXPECT_LT(residentGrowth, int64_t(128 * kMiB));
        }
    }
    if (!hooksInstalled())
        GTEST_SKIP() << "the allocator cannot report its blocks in this build; memory was not measured";
}

// A frame may ask for a window of up to 128 MiB before zstd itself refuses; one far larger than
// any this program writes fails before the window is allocated.
TEST(StateCacheForged, AFrameAskingForAHugeWindowFailsBeforeItIsAllocated)
{
    TempDir dir;
    dir.write("full.tsc", forgedFile(1, 1, 64 * kMiB, 26));
    TextIndexInternal index;
    index.stateCache.setThreadCount(1);
    const bool measured = hooksInstalled();
    const bool residentMeasured = resetResidentPeak();
    const int64_t residentBefore = statusKiB("VmRSS");
    peakBytes = heldBytes.load();
    const int64_t before = heldBytes.load();
    EXPECT_FALSE(loadState(index, dir.path().c_str()));
    EXPECT_EQ(index.stateCache.status.load(), kJobStateFileCorrupt);
    if (measured) {
        EXPECT_LT(peakBytes.load() - before, int64_t(16 * kMiB));
    }
    if (residentMeasured && residentBefore > 0) {
        EXPECT_LT((statusKiB("VmHWM") - residentBefore) * 1024, int64_t(48 * kMiB));
    }
}

TEST(StateCacheForged, ARealCacheWithOneVeryLargeFileLoads)
{
    std::string content;
    content.reserve(300 * kMiB + 64);
    for (uint64_t line = 0; content.size() < 300 * kMiB; ++line)
        content += "line " + std::to_string(line) + " of a very large generated source file\n";
    searchref::FileTable table;
    table.add(makeRecord(recordSpec("/tree/small.c", "int small;\n")));
    table.add(makeRecord(recordSpec("/tree/huge.log", std::move(content))));
    table.add(makeRecord(recordSpec("/tree/after.c", "int after;\n")));

    TempDir dir;
    StateCacheThreadPool job;
    job.setThreadCount(4);
    ASSERT_TRUE(saveState(job, dir.path().c_str(), table.data(), table.count()));
    TextIndexInternal index;
    index.stateCache.setThreadCount(4);
    ASSERT_TRUE(loadState(index, dir.path().c_str()));
    EXPECT_EQ(index.stateCache.status.load(), kJobOk);
    ASSERT_EQ(index.fileCount(), table.count());
    for (int32_t i = 0; i < table.count(); ++i)
        expectRestored(*table.slots[size_t(i)], *index.file(i));
}

} // namespace
