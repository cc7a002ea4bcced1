#pragma once

// An owned block of bytes from malloc/realloc.

#include <cstdint>

// data and length are the buffer's two fields; what length counts is fixed by each user (a path
// counts its NUL, a file's content does not). A failed (re)allocation returns false and never
// throws. The buffer is movable, not copyable, and frees its block when destroyed.
class ByteBuffer {
public:
    // No request above this is attempted: no machine holds it, and asking could abort the process.
    static constexpr uint64_t kMaxBytes = uint64_t(1) << 40;

    char* data = nullptr;
    uint64_t length = 0;

    ByteBuffer() = default;
    ~ByteBuffer() { release(); }
    ByteBuffer(ByteBuffer&& other) noexcept { swap(other); }
    ByteBuffer& operator=(ByteBuffer&& other) noexcept
    {
        if (this != &other) {
            release();
            swap(other);
        }
        return *this;
    }
    ByteBuffer(const ByteBuffer&) = delete;
    ByteBuffer& operator=(const ByteBuffer&) = delete;

    // Frees the old block and allocates size bytes (contents undefined); length = size. A size of
    // 0 leaves the buffer empty and succeeds.
    bool allocate(uint64_t size);
    // Frees the old block and allocates length rounded up to a multiple of align (0 counts as 1);
    // the bytes from length to the rounded size are zero; length = length.
    bool allocatePadded(uint64_t length, uint32_t align);
    // Frees the block: data null, length 0.
    void release();
    // Reallocates to exactly n bytes, keeping the first min(length, n); length = n. On failure
    // the buffer is unchanged.
    bool resize(uint64_t n);
    // Grows the block only when length is smaller than n; length = n. On failure the buffer is
    // unchanged.
    bool setLength(uint64_t n);
    void swap(ByteBuffer& other) noexcept;
};
