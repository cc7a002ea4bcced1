/*
 * Checks two colour conversions with parameterised cases. swapRgbBgr exchanges the lowest and
 * third bytes and clears the top byte. colorFromBgr reads red from the low byte and blue from the
 * third, with full alpha.
 */
#include "settings/colors.h"

#include <gtest/gtest.h>

namespace {

struct SwapCase {
    unsigned in;
    unsigned out;
};

class SwapRgbBgrTest : public ::testing::TestWithParam<SwapCase>
{
};

TEST_P(SwapRgbBgrTest, ExchangesRedAndBlueAndDropsTheTopByte)
{
    const SwapCase c = GetParam();
    EXPECT_EQ(static_cast<unsigned>(swapRgbBgr(static_cast<int>(c.in))), c.out);
    // Twice gives the colour back, without the top byte.
    EXPECT_EQ(static_cast<unsigned>(swapRgbBgr(swapRgbBgr(static_cast<int>(c.in)))), c.in & 0xFFFFFFu);
}

// For 0x12345678 the low byte 0x78 moves up, 0x56 stays, 0x34 moves down and 0x12 is dropped,
// giving 0x00785634.
INSTANTIATE_TEST_SUITE_P(Values, SwapRgbBgrTest, ::testing::Values(
    SwapCase{0x12345678u, 0x00785634u},
    SwapCase{0x00FF0000u, 0x000000FFu},
    SwapCase{0x000000FFu, 0x00FF0000u},
    SwapCase{0x0000FF00u, 0x0000FF00u},
    SwapCase{0xFFFFFFFFu, 0x00FFFFFFu},
    SwapCase{0u, 0u}));

struct BgrCase {
    unsigned bgr;
    int r, g, b;
};

class ColorFromBgrTest : public ::testing::TestWithParam<BgrCase>
{
};

TEST_P(ColorFromBgrTest, ReadsRedFromTheLowByte)
{
    const BgrCase c = GetParam();
    const QColor color = colorFromBgr(static_cast<int>(c.bgr));
    EXPECT_EQ(color.red(), c.r);
    EXPECT_EQ(color.green(), c.g);
    EXPECT_EQ(color.blue(), c.b);
    EXPECT_EQ(color.alpha(), 255);
}

// For 0x123456 red is 0x56 and blue is 0x12; the last case shows that a top byte is ignored.
INSTANTIATE_TEST_SUITE_P(Values, ColorFromBgrTest, ::testing::Values(
    BgrCase{0x0000FFu, 255, 0, 0},
    BgrCase{0x00FF00u, 0, 255, 0},
    BgrCase{0xFF0000u, 0, 0, 255},
    BgrCase{0x123456u, 0x56, 0x34, 0x12},
    BgrCase{0xAB123456u, 0x56, 0x34, 0x12}));

} // namespace
