/*
 * Tests a map from C-string paths to int32_t indexes. Lookup compares exact bytes, while the djb2
 * hash folds ASCII case, so case variants share a bucket but never match. Inserts refuse
 * duplicates. The table starts at 8 buckets, keeps a power-of-two count and never holds more
 * entries than buckets. reset and clear empty it to a chosen or default size, and find returns -1
 * for any absent key.
 */
#include "engine/pathindexmap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(PathIndexMapTest, FindsOnlyByteEqualPaths)
{
    // Keys are borrowed, so they must outlive the map.
    const std::vector<std::string> paths = {
        "A/b.txt", "a/B.txt", "\xC4/x", "\xE4/x", "a\\b", "a/b", "", "/very/long/path/to/some/deeply/nested/file.cpp",
    };
    PathIndexMap map;
    for (size_t i = 0; i < paths.size(); ++i)
        ASSERT_TRUE(map.insert(paths[i].c_str(), int32_t(i))) << paths[i];
    EXPECT_EQ(map.size(), paths.size());
    for (size_t i = 0; i < paths.size(); ++i) {
        // Look up through a separate copy: the map compares bytes, not pointers.
        const std::string probe = paths[i];
        EXPECT_EQ(map.find(probe.c_str()), int32_t(i)) << paths[i];
    }
    // A lowered copy, an upper-cased copy and a one-byte-shorter prefix of a stored key all miss,
    // although the first two hash the same as the stored key.
    EXPECT_EQ(map.find("a/b.txt"), -1);
    EXPECT_EQ(map.find("A/B.TXT"), -1);
    EXPECT_EQ(map.find("A/b.tx"), -1);
}

TEST(PathIndexMapTest, RefusesADuplicateAndKeepsTheFirstIndex)
{
    const std::string first = "src/main.cpp";
    const std::string second = "src/main.cpp";
    PathIndexMap map;
    ASSERT_TRUE(map.insert(first.c_str(), 3));
    // The second key is a separate string with equal bytes, so the refusal comes from comparing
    // contents, and the stored index stays 3.
    EXPECT_FALSE(map.insert(second.c_str(), 7));
    EXPECT_EQ(map.size(), 1u);
    EXPECT_EQ(map.find("src/main.cpp"), 3);
}

TEST(PathIndexMapTest, GrowsAtLoadFactorOneAndFindsEveryEntry)
{
    std::vector<std::string> paths;
    for (int i = 0; i < 5000; ++i)
        paths.push_back("dir" + std::to_string(i % 37) + "/file" + std::to_string(i) + ".txt");
    PathIndexMap map;
    EXPECT_EQ(map.bucketCount(), 8u);
    for (size_t i = 0; i < paths.size(); ++i) {
        ASSERT_TRUE(map.insert(paths[i].c_str(), int32_t(i)));
        // Checked after every insert: the size may reach the bucket count but never pass it, so
        // the table has grown before entries outnumber buckets.
        EXPECT_LE(map.size(), map.bucketCount());
    }
    EXPECT_EQ(map.bucketCount() & (map.bucketCount() - 1), 0u) << "not a power of two";
    for (size_t i = 0; i < paths.size(); ++i)
        ASSERT_EQ(map.find(paths[i].c_str()), int32_t(i));
}

TEST(PathIndexMapTest, ResetSizesBucketsForTheCount)
{
    struct Case {
        uint64_t count;
        uint64_t buckets;
    };
    // The bucket count is the smallest power of two at or above count, never below 8: 9 gives 16,
    // 1000 gives 1024 and 1025 gives 2048.
    for (const Case& c : std::vector<Case>{{0, 8}, {1, 8}, {8, 8}, {9, 16}, {1000, 1024}, {1024, 1024}, {1025, 2048}}) {
        PathIndexMap map;
        const std::string key = "x";
        ASSERT_TRUE(map.insert(key.c_str(), 0));
        // reset also drops the entry inserted just before, whatever the new size.
        ASSERT_TRUE(map.reset(c.count));
        EXPECT_EQ(map.bucketCount(), c.buckets) << c.count;
        EXPECT_EQ(map.size(), 0u);
        EXPECT_EQ(map.find("x"), -1);
    }
}

TEST(PathIndexMapTest, ClearRestartsWithEightBuckets)
{
    std::vector<std::string> paths;
    for (int i = 0; i < 100; ++i)
        paths.push_back("p" + std::to_string(i));
    PathIndexMap map;
    for (size_t i = 0; i < paths.size(); ++i)
        ASSERT_TRUE(map.insert(paths[i].c_str(), int32_t(i)));
    map.clear();
    EXPECT_EQ(map.size(), 0u);
    EXPECT_EQ(map.bucketCount(), 8u);
    EXPECT_EQ(map.find("p5"), -1);
    ASSERT_TRUE(map.insert(paths[5].c_str(), 0));
    EXPECT_EQ(map.find("p5"), 0);
}

TEST(PathIndexMapTest, HashIsDjb2OverLoweredAscii)
{
    EXPECT_EQ(PathIndexMap::hash(""), 5381u);
    // djb2 starts at 5381 and takes h*33 plus each byte, so "a" gives 177573 + 97 = 177670.
    EXPECT_EQ(PathIndexMap::hash("a"), 5381u * 33 + 'a');
    EXPECT_EQ(PathIndexMap::hash("Src/MAIN.cpp"), PathIndexMap::hash("src/main.cpp"));
    // Only ASCII letters are lowered, so these two bytes outside ASCII keep distinct hashes.
    EXPECT_NE(PathIndexMap::hash("\xC4"), PathIndexMap::hash("\xE4"));
}

} // namespace
