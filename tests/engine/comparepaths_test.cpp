#include "engine/chartables.h"
#include "engine/comparepaths.h"
#include "engine/textindexfile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class ComparePathsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { initCharTables(); }
};

TEST_F(ComparePathsTest, OrdersPaths)
{
    struct Case {
        std::string a;
        std::string b;
        int expected;
    };
    const std::string deep = "/home/user/projects/alpha/source/";
    const std::vector<Case> cases = {
        {"a/readme", "B/main", -1},            // case is folded
        {"A/x", "a/x", -1},                     // folded equal: raw bytes decide
        {"caf\xE9/x", "cafe/x", -1},           // folded bytes compare as signed
        {"\xC9/x", "e/x", -1},                  // a Latin-1 capital folds too
        {"a\\b", "a/b", 1},                     // backslash equals slash, then raw order
        {"abc", "abcd", -1},                    // a prefix comes first
        {"abc", "abc\xE9", 1},                  // but not before a byte from 0x80 up
        {"same/path.txt", "same/path.txt", 0},
        {"", "", 0},
        {"", "a", -1},
        {deep + "file1.txt", deep + "file2.txt", -1},
        {deep + "ABC/zz", deep + "abc/aa", 1},  // the fold carries over to later words
        {deep + "Abc/aa", deep + "aBC/aa", -1},
        {"1234567", "12345678", -1},            // NUL at the end of the first word
        {"12345678", "1234567", 1},
        {"12345678abc", "12345678ABD", -1},
    };
    for (const Case& c : cases) {
        // Records whose blocks are exactly as long as their padded paths, so that the
        // address sanitizer catches any read past a block.
        TextIndexFile a;
        TextIndexFile b;
        ASSERT_TRUE(a.setPath(c.a.data(), c.a.size()));
        ASSERT_TRUE(b.setPath(c.b.data(), c.b.size()));
        EXPECT_EQ(comparePaths(&a, &b), c.expected) << c.a << " vs " << c.b;
        EXPECT_EQ(comparePaths(&b, &a), -c.expected) << c.b << " vs " << c.a;
    }
}

} // namespace
