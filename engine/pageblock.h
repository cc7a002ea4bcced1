#pragma once

// A block of whole pages mapped straight from the system, outside the heap, for working blocks
// that come and go while the index stays (the state file's chunks and compressor). Released,
// its pages are the system's again at once; a huge-page heap would round each worker's share up
// to 2 MiB pages and strand the freed bytes between the index's own blocks.

#include <cstdint>

// The same contract as ByteBuffer: data and length, a failed (re)allocation returns false and
// never throws, movable, not copyable.
class PageBlock {
public:
    static constexpr uint64_t kMaxBytes = uint64_t(1) << 40;

    char* data = nullptr;
    uint64_t length = 0;  // the bytes asked for; the mapping holds whole pages

    PageBlock() = default;
    ~PageBlock() { release(); }
    PageBlock(PageBlock&& other) noexcept { swap(other); }
    PageBlock& operator=(PageBlock&& other) noexcept
    {
        if (this != &other) {
            release();
            swap(other);
        }
        return *this;
    }
    PageBlock(const PageBlock&) = delete;
    PageBlock& operator=(const PageBlock&) = delete;

    // Makes room for size bytes, contents undefined; length = size. A size of 0 leaves the block
    // empty and succeeds.
    bool allocate(uint64_t size);
    // Makes room for n bytes keeping the first min(length, n); length = n. Within the pages
    // already mapped no call reaches the system. On failure the block is unchanged.
    bool resize(uint64_t n);
    // Keeps the pages mapped for later use: length 0.
    void clear();
    // Unmaps the pages: data null, length 0.
    void release();
    void swap(PageBlock& other) noexcept;
    // The bytes the mapping holds: length can grow up to it without a call to the system.
    uint64_t capacity() const { return mapped_; }

private:
    uint64_t mapped_ = 0;
};

// Whole pages for size bytes (null when refused) and their release, for memory handed to a
// library that allocates on its own; size must be the one asked for.
void* mapPages(uint64_t size);
void unmapPages(void* pages, uint64_t size);
