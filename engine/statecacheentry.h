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

// Reads the entry that starts at position in data[0, limit) and advances position past it.
// Every count and size is checked against the bytes left and every line and page against the
// content, so nothing outside data is read and no allocation is larger than the bytes left.
// Gives kJobOk with the record, kJobStateFileCorrupt (logged) or kJobOutOfMemory without one.
JobStatus readStateCacheEntry(const unsigned char* data, uint64_t limit, uint64_t& position,
                              std::unique_ptr<TextIndexFile>& record);
