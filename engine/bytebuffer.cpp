/*
 * Manages the malloc block of a ByteBuffer. allocate and allocatePadded start over from empty,
 * while resize and setLength keep the contents through realloc, and each caps its request at
 * kMaxBytes. Because the allocation routines release first, a failed allocate leaves the buffer
 * empty, whereas a failed resize leaves it as it was.
 */
#include "engine/bytebuffer.h"

#include <cstdlib>
#include <cstring>
#include <utility>

bool ByteBuffer::allocate(uint64_t size)
{
    release();
    if (size == 0)
        return true;
    if (size > kMaxBytes)
        return false;
    data = static_cast<char*>(std::malloc(size));
    if (data == nullptr)
        return false;
    length = size;
    return true;
}

bool ByteBuffer::allocatePadded(uint64_t newLength, uint32_t align)
{
    release();
    if (newLength == 0)
        return true;
    uint64_t step = align == 0 ? 1 : align;
    if (newLength > kMaxBytes)
        return false;
    // With newLength 10 and align 8, rounded is 16 and bytes 10 to 15 are zeroed.
    uint64_t rounded = (newLength + step - 1) / step * step;
    data = static_cast<char*>(std::malloc(rounded));
    if (data == nullptr)
        return false;
    std::memset(data + newLength, 0, rounded - newLength);
    length = newLength;
    return true;
}

void ByteBuffer::release()
{
    std::free(data);
    data = nullptr;
    length = 0;
}

bool ByteBuffer::resize(uint64_t n)
{
    if (n == 0) {
        release();
        return true;
    }
    if (n > kMaxBytes)
        return false;
    // With data null, realloc behaves as malloc.
    char* grown = static_cast<char*>(std::realloc(data, n));
    if (grown == nullptr)
        return false;
    data = grown;
    length = n;
    return true;
}

bool ByteBuffer::setLength(uint64_t n)
{
    if (length < n)
        return resize(n);
    // Shrinking only lowers length; the block keeps its size.
    length = n;
    return true;
}

void ByteBuffer::swap(ByteBuffer& other) noexcept
{
    std::swap(data, other.data);
    std::swap(length, other.length);
}
