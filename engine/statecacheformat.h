#pragma once
// Layout of full.tsc: a 16-byte header, then chunks of serialised file entries, each chunk a
// 24-byte header followed by its stored (possibly compressed) bytes. All integers little-endian.

#include <cstdint>
#include <cstring>

namespace statecache {

constexpr uint32_t kMagic = 0x00435354;  // "TSC\0", also closes every entry
constexpr uint32_t kVersion = 4;
constexpr uint32_t kMaxFileCount = 0x7FFFFFFF;

enum Compression : uint32_t { kCompressionNone = 0, kCompressionSnappy = 1, kCompressionZstd = 2 };

constexpr int kFileHeaderSize = 16;
constexpr int kChunkHeaderSize = 24;

constexpr int kChunksPerBatch = 32;
// A load reads, and a save builds, one chunk per worker and this many more ahead of the others.
constexpr int kChunksQueued = 4;
constexpr int kChunkFileLimit = 8192;  // a chunk closes once it holds more than this many files
constexpr uint64_t kChunkContentLimit = 0x200000;  // 2 MiB of content per chunk
constexpr int kMaxChunkEntries = kChunkFileLimit + 1;

constexpr uint32_t kMaxLineLength = 10000;

// What a chunk can hold, checked before its bytes arrive: no file is read past 2 GiB, a chunk of
// several files holds at most kChunkContentLimit of content, the load cuts at most one line per
// content byte and one more, and no path is longer than the system allows.
constexpr uint64_t kMaxFileContent = uint64_t(1) << 31;
constexpr uint64_t kMaxPathBytes = 4096 + 256 + 1;  // PATH_MAX and a NAME_MAX past it, with the NUL
constexpr uint64_t kPageAllowance = 64;             // per entry; a workbook gives at most 16 pages

// An entry with an empty path (its NUL alone), no lines, no pages and no content.
constexpr uint64_t kMinEntrySize = 6 + 4 + 1 + 4 + 8 + 8 + 4 + 8 + 8 + 8 + 4;
constexpr uint64_t kLineRecordSize = 12;
constexpr uint64_t kPageRecordSize = 8;

// The most bytes entryCount entries can take (at least 1 entry, at most kMaxChunkEntries).
constexpr uint64_t maxChunkRawSize(uint32_t entryCount)
{
    const uint64_t perEntry = kMinEntrySize + kMaxPathBytes + kLineRecordSize + kPageAllowance * kPageRecordSize;
    const uint64_t content = entryCount == 1 ? kMaxFileContent : kChunkContentLimit;
    return entryCount * perEntry + content * (1 + kLineRecordSize);
}

// Snappy emits at most 64 bytes per 3-byte copy, so no honest stream expands by more than this.
constexpr uint64_t kSnappyMaxRatio = 22;

inline void putU32(unsigned char* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<unsigned char>(v >> (8 * i));
}

inline void putU64(unsigned char* p, uint64_t v)
{
    for (int i = 0; i < 8; ++i)
        p[i] = static_cast<unsigned char>(v >> (8 * i));
}

inline uint32_t getU32(const unsigned char* p)
{
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}

inline uint64_t getU64(const unsigned char* p)
{
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}

struct FileHeader {
    uint32_t magic = kMagic;
    uint32_t version = kVersion;
    uint32_t fileCount = 0;
    uint32_t compression = kCompressionZstd;

    void encode(unsigned char* p) const
    {
        putU32(p, magic);
        putU32(p + 4, version);
        putU32(p + 8, fileCount);
        putU32(p + 12, compression);
    }
    void decode(const unsigned char* p)
    {
        magic = getU32(p);
        version = getU32(p + 4);
        fileCount = getU32(p + 8);
        compression = getU32(p + 12);
    }
};

struct ChunkHeader {
    uint32_t entryCount = 0;
    uint64_t storedSize = 0;
    uint64_t rawSize = 0;

    void encode(unsigned char* p) const
    {
        putU32(p, entryCount);
        putU32(p + 4, 0);
        putU64(p + 8, storedSize);
        putU64(p + 16, rawSize);
    }
    void decode(const unsigned char* p)
    {
        entryCount = getU32(p);
        storedSize = getU64(p + 8);
        rawSize = getU64(p + 16);
    }
};

} // namespace statecache
