#pragma once
// One file record as an entry of the state cache file: its size, writing it, and reading it
// back from untrusted bytes.

#include "engine/jobstatus.h"

#include <cstdint>
#include <memory>

struct TextIndexFile;

// Bytes the entry of file takes.
uint64_t stateCacheEntrySize(const TextIndexFile& file);

// Takes an entry's bytes in order. The line and page records and the content arrive in place,
// each in one piece (on a little-endian machine), so a large file is never copied whole first.
class StateCacheEntrySink {
public:
    virtual void put(const void* bytes, uint64_t n) = 0;

protected:
    ~StateCacheEntrySink() = default;
};

// Hands the stateCacheEntrySize(file) bytes of the entry of file to out.
void writeStateCacheEntry(StateCacheEntrySink& out, const TextIndexFile& file);

// Writes the entry of file at out, which holds at least stateCacheEntrySize(file) bytes;
// returns the byte after it.
unsigned char* writeStateCacheEntry(unsigned char* out, const TextIndexFile& file);

// What the entries still to come of a chunk may hold, by what the chunk is.
struct StateCacheEntryBounds {
    bool oneFile = false;        // a chunk of one file: its content may take up to 2 GiB
    uint64_t contentLeft = 0;    // otherwise: content the chunk's remaining entries may share
};

// Gives an entry's bytes in order, each run into a block of the reader's choosing, so that the
// line records and the content come straight into the record's own blocks.
class StateCacheEntrySource {
public:
    // Fills dst with the next n bytes; false (logged) when they do not come.
    virtual bool take(void* dst, uint64_t n) = 0;

protected:
    ~StateCacheEntrySource() = default;
};

// The bytes of a chunk already in memory, from its first entry on.
class StateCacheEntryBytes final : public StateCacheEntrySource {
public:
    StateCacheEntryBytes(const unsigned char* data, uint64_t size) : data_(data), size_(size) {}
    bool take(void* dst, uint64_t n) override;

private:
    const unsigned char* data_;
    uint64_t size_;
    uint64_t at_ = 0;
};

// Reads the entry that comes next from in, of a chunk that claims limit bytes of which position
// were taken before; position advances past it and the content it took is subtracted from
// bounds. Every count and size is checked against the bytes the chunk claims and bounds, every
// line and page against the content, each as soon as its field came. A block is allocated whole
// only up to what a chunk of several files can hold; a larger one grows with the bytes that
// actually came, so a forged claim fails at the memory of a real chunk.
// Gives kJobOk with the record, kJobStateFileCorrupt (logged) or kJobOutOfMemory without one.
JobStatus readStateCacheEntry(StateCacheEntrySource& in, uint64_t limit, uint64_t& position,
                              StateCacheEntryBounds& bounds, std::unique_ptr<TextIndexFile>& record);
