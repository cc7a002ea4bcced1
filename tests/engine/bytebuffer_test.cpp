/*
 * Checks ByteBuffer, a heap block described by a data pointer and a length. The tests cover padded
 * allocation, shrinking and growing with setLength and resize, failure on sizes no allocation can
 * serve, and handing the block over by swap, move and release. Each test reads the data and length
 * fields directly after the call under test, so the expected values are the public state as well
 * as the return values. Several tests write up to the last byte they expect to own, so the address
 * sanitizer fails the test if the block is shorter.
 */
#include "engine/bytebuffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>

namespace {

// One padded-allocation case gives the asked length, the alignment and the size the zeroed block
// must reach. 13 with alignment 8 rounds to 16, 100 with alignment 64 rounds to 128, and
// alignments 0 and 1 leave 5 as 5.
struct PaddedCase {
    uint64_t length;
    uint32_t align;
    uint64_t rounded;
};

class AllocatePaddedTest : public ::testing::TestWithParam<PaddedCase> {};

// The bytes from length to the rounded size are zero (ASan also checks that the rounded block
// really exists), and length stays the asked length.
TEST_P(AllocatePaddedTest, ZeroFillsUpToTheRoundedSize)
{
    const PaddedCase& c = GetParam();
    ByteBuffer buffer;
    ASSERT_TRUE(buffer.allocate(64));
    // Filling the previous block with 0x55 makes a reused but unzeroed block show up as non-zero
    // padding in the loop below.
    std::memset(buffer.data, 0x55, 64);
    ASSERT_TRUE(buffer.allocatePadded(c.length, c.align));
    EXPECT_EQ(buffer.length, c.length);
    ASSERT_NE(buffer.data, nullptr);
    // Writing all length bytes checks that the asked part of the block is writable.
    std::memset(buffer.data, 'p', c.length);
    for (uint64_t i = c.length; i < c.rounded; ++i)
        EXPECT_EQ(buffer.data[i], 0) << "byte " << i;
}

INSTANTIATE_TEST_SUITE_P(Cases, AllocatePaddedTest,
                         ::testing::Values(PaddedCase{13, 8, 16}, PaddedCase{16, 8, 16}, PaddedCase{1, 8, 8},
                                           PaddedCase{9, 8, 16}, PaddedCase{5, 0, 5}, PaddedCase{5, 1, 5},
                                           PaddedCase{100, 64, 128}));

TEST(ByteBuffer, SetLengthShrinksWithoutReallocatingAndGrowsKeepingContent)
{
    ByteBuffer buffer;
    ASSERT_TRUE(buffer.allocate(10));
    std::memcpy(buffer.data, "0123456789", 10);
    char* block = buffer.data;
    // Shrinking from 10 to 5 must keep the same block.
    ASSERT_TRUE(buffer.setLength(5));
    EXPECT_EQ(buffer.data, block);
    EXPECT_EQ(buffer.length, 5u);
    ASSERT_TRUE(buffer.setLength(5000));
    EXPECT_EQ(buffer.length, 5000u);
    EXPECT_EQ(std::string(buffer.data, 5), "01234");
    // The last of the 5000 bytes must exist in the grown block.
    buffer.data[4999] = 'z';
}

TEST(ByteBuffer, ResizeKeepsThePrefixAndZeroReleases)
{
    ByteBuffer buffer;
    ASSERT_TRUE(buffer.resize(3));
    std::memcpy(buffer.data, "abc", 3);
    ASSERT_TRUE(buffer.resize(100000));
    EXPECT_EQ(std::string(buffer.data, 3), "abc");
    ASSERT_TRUE(buffer.resize(2));
    EXPECT_EQ(std::string(buffer.data, 2), "ab");
    ASSERT_TRUE(buffer.resize(0));
    EXPECT_EQ(buffer.data, nullptr);
    EXPECT_EQ(buffer.length, 0u);
}

// A request no machine can serve fails cleanly and leaves the buffer as documented.
TEST(ByteBuffer, ImpossibleSizesFailWithoutThrowing)
{
    ByteBuffer buffer;
    ASSERT_TRUE(buffer.allocate(8));
    std::memcpy(buffer.data, "keepthis", 8);
    // A failed resize or setLength leaves the length and the content untouched. A failed
    // allocatePadded or allocate instead leaves the buffer empty.
    EXPECT_FALSE(buffer.resize(ByteBuffer::kMaxBytes + 1));
    EXPECT_EQ(buffer.length, 8u);
    EXPECT_EQ(std::string(buffer.data, 8), "keepthis");
    EXPECT_FALSE(buffer.setLength(UINT64_MAX));
    EXPECT_EQ(buffer.length, 8u);
    EXPECT_FALSE(buffer.allocatePadded(UINT64_MAX, 8));
    EXPECT_EQ(buffer.data, nullptr);
    EXPECT_EQ(buffer.length, 0u);
    EXPECT_FALSE(buffer.allocate(UINT64_MAX));
    EXPECT_EQ(buffer.data, nullptr);
    EXPECT_EQ(buffer.length, 0u);
}

TEST(ByteBuffer, SwapMoveAndRelease)
{
    ByteBuffer a;
    ByteBuffer b;
    ASSERT_TRUE(a.allocate(3));
    std::memcpy(a.data, "abc", 3);
    a.swap(b);
    EXPECT_EQ(a.data, nullptr);
    EXPECT_EQ(a.length, 0u);
    ASSERT_EQ(b.length, 3u);
    EXPECT_EQ(std::string(b.data, 3), "abc");

    // Moving out leaves the source with a null block.
    ByteBuffer moved(std::move(b));
    EXPECT_EQ(b.data, nullptr);
    EXPECT_EQ(std::string(moved.data, 3), "abc");
    ByteBuffer assigned;
    ASSERT_TRUE(assigned.allocate(7));
    // Move-assigning over a buffer that already holds 7 bytes must take the 3-byte content.
    assigned = std::move(moved);
    EXPECT_EQ(std::string(assigned.data, 3), "abc");
    EXPECT_EQ(moved.length, 0u);

    assigned.release();
    EXPECT_EQ(assigned.data, nullptr);
    EXPECT_EQ(assigned.length, 0u);
    // A second release on an already empty buffer must be harmless.
    assigned.release();
}

TEST(ByteBuffer, ZeroSizedAllocationsAreEmpty)
{
    ByteBuffer buffer;
    ASSERT_TRUE(buffer.allocate(4));
    // allocate(0) succeeds but leaves no block, even though four bytes were held before.
    EXPECT_TRUE(buffer.allocate(0));
    EXPECT_EQ(buffer.data, nullptr);
    EXPECT_EQ(buffer.length, 0u);
    EXPECT_TRUE(buffer.allocatePadded(0, 8));
    EXPECT_EQ(buffer.data, nullptr);
}

} // namespace
