#include "engine/pageblock.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>

namespace {

std::string pattern(uint64_t n)
{
    std::string bytes(n, '\0');
    for (uint64_t i = 0; i < n; ++i)
        bytes[i] = char('a' + i % 23);
    return bytes;
}

struct ResizeCase {
    const char* name;
    uint64_t first;
    uint64_t second;
};

// Growing inside the pages already mapped, past them (the mapping moves or grows) and
// shrinking all keep the first bytes, and the block holds what it says.
TEST(PageBlock, ResizeKeepsTheFirstBytes)
{
    const ResizeCase cases[] = {
        {"grow within the page", 100, 4000},
        {"grow past the mapping", 5000, 3 * 1024 * 1024 + 7},
        {"shrink", 70000, 12},
        {"same size", 4096, 4096},
    };
    for (const ResizeCase& c : cases) {
        SCOPED_TRACE(c.name);
        PageBlock block;
        ASSERT_TRUE(block.allocate(c.first));
        const std::string bytes = pattern(c.first);
        std::memcpy(block.data, bytes.data(), bytes.size());
        ASSERT_TRUE(block.resize(c.second));
        EXPECT_EQ(block.length, c.second);
        EXPECT_GE(block.capacity(), c.second);
        const uint64_t kept = std::min(c.first, c.second);
        EXPECT_EQ(std::string(block.data, kept), bytes.substr(0, kept));
        std::memset(block.data, 'z', c.second);  // every byte asked for is there
    }
}

TEST(PageBlock, EmptyRefusedAndClearedBlocks)
{
    PageBlock block;
    EXPECT_TRUE(block.allocate(0));
    EXPECT_EQ(block.data, nullptr);
    EXPECT_EQ(block.length, 0u);

    ASSERT_TRUE(block.allocate(10000));
    char* const data = block.data;
    const uint64_t capacity = block.capacity();
    block.data[0] = 'x';
    EXPECT_FALSE(block.allocate(PageBlock::kMaxBytes + 1));
    EXPECT_FALSE(block.resize(PageBlock::kMaxBytes + 1));
    EXPECT_EQ(block.data, data);
    EXPECT_EQ(block.length, 10000u);
    EXPECT_EQ(block.data[0], 'x');

    // Cleared, the pages stay for the next use; asked again for less, no new mapping is made.
    block.clear();
    EXPECT_EQ(block.length, 0u);
    EXPECT_EQ(block.capacity(), capacity);
    ASSERT_TRUE(block.allocate(capacity));
    EXPECT_EQ(block.data, data);

    EXPECT_TRUE(block.resize(0));
    EXPECT_EQ(block.data, nullptr);
    EXPECT_EQ(block.capacity(), 0u);
}

TEST(PageBlock, MovingHandsOverTheMapping)
{
    PageBlock first;
    ASSERT_TRUE(first.allocate(300));
    std::memcpy(first.data, "moved", 5);
    PageBlock second(std::move(first));
    EXPECT_EQ(first.data, nullptr);
    EXPECT_EQ(first.capacity(), 0u);
    EXPECT_EQ(std::string(second.data, 5), "moved");

    PageBlock third;
    ASSERT_TRUE(third.allocate(50));
    third = std::move(second);
    EXPECT_EQ(second.data, nullptr);
    EXPECT_EQ(third.length, 300u);
    EXPECT_EQ(std::string(third.data, 5), "moved");
}

#if defined(__SANITIZE_ADDRESS__)
// A read past what the block holds is caught as with a heap block, also once the block was
// cleared and sized again for less.
TEST(PageBlockDeathTest, ReadingPastTheLengthIsCaught)
{
    auto readPast = [](bool reused) {
        PageBlock block;
        if (!block.allocate(8192))
            return;
        if (reused) {
            block.clear();
            if (!block.allocate(64))
                return;
        } else if (!block.resize(64)) {
            return;
        }
        volatile char c = block.data[64 + 8];
        (void)c;
    };
    EXPECT_DEATH(readPast(false), "use-after-poison");
    EXPECT_DEATH(readPast(true), "use-after-poison");
}
#endif

} // namespace
