/*
 * Checks the 256-entry byte tables and the helpers built on them. These are case folding with
 * FoldTable and PathFoldTable (which must be identical), backslash-to-slash mapping, the
 * binary-byte table, upper-case detection, the equal* comparison routines and the character-class
 * bitmask. Most tests loop over every byte value, so a change to any single entry fails with the
 * byte named. The expectations also cross-check each other: the bytes isUpperCaseChar accepts are
 * exactly those whose fold differs from themselves, apart from the backslash, which folds to
 * slash.
 */
#include "engine/chartables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(CharTables, PathFoldAndFoldTablesAgree)
{
    for (int b = 0; b < 256; ++b)
        EXPECT_EQ(PathFoldTable[b], FoldTable[b]) << "byte " << b;
}

TEST(CharTables, SlashTableDiffersFromIdentityOnlyAtBackslash)
{
    // Only 0x5C, the backslash, maps to 0x2F, the slash; every other byte maps to itself.
    for (int b = 0; b < 256; ++b)
        EXPECT_EQ(SlashTable[b], b == 0x5C ? 0x2F : b) << "byte " << b;
}

// A byte and the value FoldTable must give it. The list shows 0xC0, 0xD7 and 0xDD folding up by
// 0x20, while 0xDE, 0xDF, 0xE0 and 0xBF stay as they are and the backslash folds to slash.
struct FoldCase {
    int byte;
    int folded;
};

class FoldTableTest : public ::testing::TestWithParam<FoldCase> {};

TEST_P(FoldTableTest, FoldsAsListed)
{
    EXPECT_EQ(FoldTable[GetParam().byte], GetParam().folded);
}

INSTANTIATE_TEST_SUITE_P(Cases, FoldTableTest,
                         ::testing::Values(FoldCase{'A', 'a'}, FoldCase{'Z', 'z'}, FoldCase{'a', 'a'},
                                           FoldCase{'@', '@'}, FoldCase{'[', '['}, FoldCase{0xC0, 0xE0},
                                           FoldCase{0xDD, 0xFD}, FoldCase{0xD7, 0xF7}, FoldCase{0xDE, 0xDE},
                                           FoldCase{0xDF, 0xDF}, FoldCase{0xE0, 0xE0}, FoldCase{0xBF, 0xBF},
                                           FoldCase{'\\', '/'}, FoldCase{'/', '/'}, FoldCase{0, 0}));

TEST(CharTables, BinaryBytesAreTheListedControlBytes)
{
    const std::vector<int> binary = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x0B, 0x0C,
                                     0x0E, 0x0F, 0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18,
                                     0x19, 0x1A, 0x1B, 0x1C, 0x1D, 0x1E, 0x1F, 0x7F, 0x81, 0x8D, 0x8F,
                                     0x90, 0x9D, 0xAD};
    std::vector<int> found;
    for (int b = 0; b < 256; ++b) {
        // Each entry must be exactly 0 or 1; any other non-zero value fails here even though it
        // would test true.
        EXPECT_TRUE(BinaryCharTable[b] == 0 || BinaryCharTable[b] == 1);
        if (BinaryCharTable[b])
            found.push_back(b);
    }
    EXPECT_EQ(found, binary);
}

TEST(CharTables, UpperCaseCharsAreAsciiAndLatinCapitals)
{
    for (int b = 0; b < 256; ++b) {
        // Upper case is A to Z plus 0xC0 to 0xDD, so 0xDE and everything above it count as not
        // upper case.
        bool expected = (b >= 'A' && b <= 'Z') || (b >= 0xC0 && b <= 0xDD);
        EXPECT_EQ(isUpperCaseChar(static_cast<uint8_t>(b)), expected) << "byte " << b;
        // Every upper-case byte folds to something else, and nothing else does (bar the backslash).
        if (b != 0x5C) {
            EXPECT_EQ(FoldTable[b] != b, expected) << "byte " << b;
        }
    }
}

struct UpperCase {
    const char* text;
    bool expected;
};

class HasUpperCaseTest : public ::testing::TestWithParam<UpperCase> {};

TEST_P(HasUpperCaseTest, FindsUpperCase)
{
    EXPECT_EQ(hasUpperCase(GetParam().text), GetParam().expected) << GetParam().text;
}

// "xyz\xDE" is false because 0xDE lies outside the upper-case range, while a leading 0xDC makes
// "\xDCber" true.
INSTANTIATE_TEST_SUITE_P(Cases, HasUpperCaseTest,
                         ::testing::Values(UpperCase{"foo", false}, UpperCase{"fOo", true},
                                           UpperCase{"\xFC" "ber", false}, UpperCase{"\xDC" "ber", true},
                                           UpperCase{"", false}, UpperCase{"a_b/c\\d 09", false},
                                           UpperCase{"xyz\xDE", false}, UpperCase{"xyzZ", true}));

TEST(CharTables, HasUpperCaseOfNullIsFalse)
{
    EXPECT_FALSE(hasUpperCase(nullptr));
}

struct CompareCase {
    const char* routine;
    std::string a;
    std::string b;
    bool expected;
};

// Sends one case to the routine named in it, comparing a.size() bytes. Any name other than the
// four checked, such as "foldedOneSide", runs equalFoldedOneSide.
bool runCompare(const CompareCase& c)
{
    const std::string r = c.routine;
    if (r == "bytes")
        return equalBytes(c.a.data(), c.b.data(), c.a.size());
    if (r == "pathFolded")
        return equalPathFolded(c.a.data(), c.b.data(), c.a.size());
    if (r == "folded")
        return equalFolded(c.a.data(), c.b.data(), c.a.size());
    if (r == "slashMapped")
        return equalSlashMapped(c.a.data(), c.b.data(), c.a.size());
    return equalFoldedOneSide(c.a.data(), c.b.data(), c.a.size());
}

class CompareTest : public ::testing::TestWithParam<CompareCase> {};

TEST_P(CompareTest, ComparesAsListed)
{
    const CompareCase& c = GetParam();
    // Both strings must be the same length because each routine takes one count for both sides.
    ASSERT_EQ(c.a.size(), c.b.size());
    EXPECT_EQ(runCompare(c), c.expected) << c.routine << " \"" << c.a << "\" \"" << c.b << "\"";
}

// In the one-sided cases only the first argument is mapped: "Main\\X" folds to "main/x" and
// matches. "MAIN" on the second side is left upper case and so differs from "main". "\xDF" against
// "\xFF" is false because 0xDF does not fold.
INSTANTIATE_TEST_SUITE_P(
    Cases, CompareTest,
    ::testing::Values(
        CompareCase{"folded", "C:\\Src", "c:/SRC", true}, CompareCase{"bytes", "C:\\Src", "c:/SRC", false},
        CompareCase{"pathFolded", "C:\\Src", "c:/SRC", true}, CompareCase{"bytes", "same", "same", true},
        CompareCase{"folded", "\xC4pfel", "\xE4PFEL", true}, CompareCase{"folded", "\xDF", "\xFF", false},
        CompareCase{"folded", "abc", "abd", false},
        CompareCase{"slashMapped", "a\\b", "a/b", true}, CompareCase{"slashMapped", "a/b", "a\\b", false},
        CompareCase{"slashMapped", "Ab", "ab", false},
        // One-sided: the term must already be folded; the text side is mapped.
        CompareCase{"foldedOneSide", "Main\\X", "main/x", true},
        CompareCase{"foldedOneSide", "main", "MAIN", false},
        // The NUL is an ordinary byte: exactly n bytes are compared.
        CompareCase{"bytes", std::string("a\0b", 3), std::string("a\0c", 3), false},
        CompareCase{"folded", std::string("A\0B", 3), std::string("a\0b", 3), true}));

TEST(CharTables, ComparisonsOfZeroBytesAreTrue)
{
    // A count of zero makes even different strings compare equal.
    EXPECT_TRUE(equalBytes("a", "b", 0));
    EXPECT_TRUE(equalFolded("a", "b", 0));
    EXPECT_TRUE(equalSlashMapped("a", "b", 0));
}

struct MaskCase {
    std::string bytes;
    uint32_t mask;
};

// Gives a mask with only bit n set; n must be 0 to 31 for a 32-bit shift.
constexpr uint32_t bit(int n)
{
    return uint32_t(1) << n;
}

class CharClassMaskTest : public ::testing::TestWithParam<MaskCase> {};

TEST_P(CharClassMaskTest, GivesTheClasses)
{
    const MaskCase& c = GetParam();
    // The mask is the OR of the class bits of every byte in the range, so an empty range gives 0.
    EXPECT_EQ(charClassMask(c.bytes.data(), c.bytes.size()), c.mask);
}

// By these cases, A and a give bit 0, b gives bit 1, z gives bit 25 and digits give bit 26. '!'
// and '/' give bit 27, '[', backslash and '`' bit 28, '{' and 0x7F bit 29, and 0xC0, 0xE9 and 0xFF
// bit 30. Space, ':', '@', 0, 0x80, 0xA0 and 0xBF give bit 31. "Ab1" thus sets bits 0, 1 and 26.
INSTANTIATE_TEST_SUITE_P(
    Cases, CharClassMaskTest,
    ::testing::Values(MaskCase{"Ab1", bit(0) | bit(1) | bit(26)}, MaskCase{" ", bit(31)},
                      MaskCase{"\xE9", bit(30)}, MaskCase{"\xA0", bit(31)}, MaskCase{"", 0},
                      MaskCase{"zZ", bit(25)}, MaskCase{"!/", bit(27)}, MaskCase{"[\\`", bit(28)},
                      MaskCase{"{\x7F", bit(29)}, MaskCase{":@", bit(31)}, MaskCase{"\xC0\xFF", bit(30)},
                      MaskCase{std::string("\0\x80\xBF", 3), bit(31)}, MaskCase{"0123456789", bit(26)}));

// The class of every byte, one bit each, and the boundaries of each class.
TEST(CharTables, EveryByteHasExactlyOneClass)
{
    for (int b = 0; b < 256; ++b) {
        char c = static_cast<char>(b);
        uint32_t mask = charClassMask(&c, 1);
        EXPECT_NE(mask, 0u);
        // Clearing the lowest set bit must leave zero, so exactly one bit is set.
        EXPECT_EQ(mask & (mask - 1), 0u) << "byte " << b;
        EXPECT_EQ(mask, charClassBit(static_cast<uint8_t>(b)));
        // Letters ignore case: a byte and its fold share the class for A-Z.
        if (b >= 'A' && b <= 'Z') {
            // Adding 0x20 gives the matching lower-case ASCII letter.
            char lower = static_cast<char>(b + 0x20);
            EXPECT_EQ(mask, charClassMask(&lower, 1));
        }
    }
}

} // namespace
