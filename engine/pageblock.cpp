#include "engine/pageblock.h"

#include <sys/mman.h>
#include <unistd.h>

#include <utility>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's interface; its header is not installed with the compiler here.
extern "C" void __asan_poison_memory_region(void const volatile* address, size_t size);
extern "C" void __asan_unpoison_memory_region(void const volatile* address, size_t size);
#endif

namespace {

// Under the address sanitizer the mapped bytes past length are poisoned, so reading a block
// beyond what it holds is caught as with a heap block; before the mapping changes they are
// made usable again, as the sanitizer would otherwise keep them poisoned for the next mapping.
void markUsable(char* data, uint64_t length, uint64_t mapped)
{
#if defined(__SANITIZE_ADDRESS__)
    if (data) {
        __asan_unpoison_memory_region(data, length);
        __asan_poison_memory_region(data + length, mapped - length);
    }
#else
    (void)data;
    (void)length;
    (void)mapped;
#endif
}

void markAllUsable(char* data, uint64_t mapped)
{
    markUsable(data, mapped, mapped);
}

uint64_t wholePages(uint64_t size)
{
    static const uint64_t page = uint64_t(sysconf(_SC_PAGESIZE));
    return (size + page - 1) / page * page;
}

} // namespace

void* mapPages(uint64_t size)
{
    if (size == 0 || size > PageBlock::kMaxBytes)
        return nullptr;
    void* pages = mmap(nullptr, wholePages(size), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return pages == MAP_FAILED ? nullptr : pages;
}

void unmapPages(void* pages, uint64_t size)
{
    if (pages)
        munmap(pages, wholePages(size));
}

bool PageBlock::allocate(uint64_t size)
{
    if (size > kMaxBytes)
        return false;
    if (size <= mapped_ && size != 0) {
        length = size;
        markUsable(data, length, mapped_);
        return true;
    }
    release();
    if (size == 0)
        return true;
    void* pages = mapPages(size);
    if (!pages)
        return false;
    data = static_cast<char*>(pages);
    mapped_ = wholePages(size);
    length = size;
    markUsable(data, length, mapped_);
    return true;
}

bool PageBlock::resize(uint64_t n)
{
    if (n == 0) {
        release();
        return true;
    }
    if (n > kMaxBytes)
        return false;
    if (n <= mapped_) {
        length = n;
        markUsable(data, length, mapped_);
        return true;
    }
    if (!data)
        return allocate(n);
    const uint64_t grown = wholePages(n);
    markAllUsable(data, mapped_);
    void* moved = mremap(data, mapped_, grown, MREMAP_MAYMOVE);
    if (moved == MAP_FAILED) {
        markUsable(data, length, mapped_);
        return false;
    }
    data = static_cast<char*>(moved);
    mapped_ = grown;
    length = n;
    markUsable(data, length, mapped_);
    return true;
}

void PageBlock::clear()
{
    length = 0;
    markUsable(data, length, mapped_);
}

void PageBlock::release()
{
    markAllUsable(data, mapped_);
    unmapPages(data, mapped_);
    data = nullptr;
    length = 0;
    mapped_ = 0;
}

void PageBlock::swap(PageBlock& other) noexcept
{
    std::swap(data, other.data);
    std::swap(length, other.length);
    std::swap(mapped_, other.mapped_);
}
