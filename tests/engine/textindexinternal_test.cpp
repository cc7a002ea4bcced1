/*
 * Exercises TextIndexInternal, a table of TextIndexFile records paired with a map from path to
 * table index. The fixture builds each record from a path and two states, adds it, and checks
 * afterwards that the map has one entry per record and that each record's path leads back to its
 * own index. The cases cover adding, duplicate and missing paths, compact with and without
 * sorting, resetting scan states, and emptying the table. Records are renumbered whenever compact
 * removes or reorders them, so each check reads indices again after a compact.
 */
#include "engine/chartables.h"
#include "engine/textindexinternal.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class TextIndexInternalTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { initCharTables(); }

    // Returns what addFile gives: the new record's index at the end of the table, or -1 when the
    // record is refused.
    int32_t add(const std::string& path, int32_t scanState = 0, int32_t expectedState = 0)
    {
        auto file = std::make_unique<TextIndexFile>();
        EXPECT_TRUE(file->setPath(path.data(), path.size()));
        file->scanState = scanState;
        file->expectedState = expectedState;
        return index.addFile(std::move(file));
    }

    // Collects the paths in table order, so the tests can compare the order after compact.
    std::vector<std::string> paths() const
    {
        std::vector<std::string> out;
        for (int32_t i = 0; i < index.fileCount(); ++i)
            out.push_back(index.file(i)->pathText());
        return out;
    }

    // Every record is found under its own index.
    void expectMapMatchesTable() const
    {
        // An equal size rules out leftover map entries for records that compact dropped.
        EXPECT_EQ(index.pathMap().size(), uint64_t(index.fileCount()));
        for (int32_t i = 0; i < index.fileCount(); ++i)
            EXPECT_EQ(index.findFile(index.file(i)->pathText()), i) << index.file(i)->pathText();
    }

    TextIndexInternal index;
};

TEST_F(TextIndexInternalTest, AddsRecordsAtTheEnd)
{
    EXPECT_EQ(add("/src/b.cpp"), 0);
    EXPECT_EQ(add("/src/a.cpp"), 1);
    EXPECT_EQ(add("/SRC/a.cpp"), 2); // another file on a case-sensitive file system
    // A path already in the table is refused with -1 and the count stays at 3.
    EXPECT_EQ(add("/src/a.cpp"), -1);
    EXPECT_EQ(index.fileCount(), 3);
    EXPECT_EQ(index.findFile("/src/a.cpp"), 1);
    EXPECT_EQ(index.findFile("/src/c.cpp"), -1);
    EXPECT_EQ(index.file(0)->pathLength(), 10u);
    // The stored path holds one byte more than its text: "/src/b.cpp" has 10 characters but a
    // length of 11.
    EXPECT_EQ(index.file(0)->path.length, 11u);
    expectMapMatchesTable();
}

TEST_F(TextIndexInternalTest, NewRecordIsTextOnly)
{
    TextIndexFile file;
    EXPECT_EQ(file.flags.load(), TextIndexFile::text);
    EXPECT_EQ(file.lastWrite, 0u);
    EXPECT_EQ(file.content.data, nullptr);
}

TEST_F(TextIndexInternalTest, CompactDropsStaleRecordsAndKeepsTheOrder)
{
    const int32_t seenOnDisk = TextIndexFile::seen | TextIndexFile::onDisk;
    add("/t/1", seenOnDisk, seenOnDisk);
    add("/t/2", 0, seenOnDisk);                     // vanished
    add("/t/3", seenOnDisk, seenOnDisk);
    add("/t/4", TextIndexFile::onDisk, seenOnDisk); // its location was switched off
    add("/t/5", 0, 0);                              // kept whatever its state
    add("/t/6", seenOnDisk, seenOnDisk);
    // Records 2 and 4, whose scan state falls short of the expected state, are dropped. Record 5
    // expects 0 and stays. The survivors close up in their old order, so /t/6 moves from index 5
    // to index 3.
    ASSERT_TRUE(index.compact(false));
    EXPECT_EQ(paths(), (std::vector<std::string>{"/t/1", "/t/3", "/t/5", "/t/6"}));
    expectMapMatchesTable();
    EXPECT_EQ(index.findFile("/t/2"), -1);
    EXPECT_EQ(index.findFile("/t/6"), 3);
}

TEST_F(TextIndexInternalTest, CompactSortsByPathWhenAsked)
{
    // Mixed case, a byte above 0x7F and a path that extends another one, all added out of order.
    for (const char* p : {"/x/b", "/x/B", "/x/a", "/x/\xE9", "/x/C", "/x/a/b"})
        add(p);
    ASSERT_TRUE(index.compact(true));
    // The byte 0xE9 sorts before the letters. Letters compare without regard to case, and the
    // capital comes first when two paths differ only in case. /x/a sorts before its extension
    // /x/a/b.
    EXPECT_EQ(paths(), (std::vector<std::string>{"/x/\xE9", "/x/a", "/x/a/b", "/x/B", "/x/b", "/x/C"}));
    expectMapMatchesTable();

    // Compacting without sorting leaves the sorted order as it is.
    ASSERT_TRUE(index.compact(false));
    EXPECT_EQ(paths(), (std::vector<std::string>{"/x/\xE9", "/x/a", "/x/a/b", "/x/B", "/x/b", "/x/C"}));
}

// A later compact may find the table sorted and the map whole; records added or dropped since
// the last sort must still be put in place and mapped.
TEST_F(TextIndexInternalTest, CompactAfterLaterChanges)
{
    const int32_t seenOnDisk = TextIndexFile::seen | TextIndexFile::onDisk;
    add("/x/b", seenOnDisk, seenOnDisk);
    add("/x/d", seenOnDisk, seenOnDisk);
    ASSERT_TRUE(index.compact(true));
    ASSERT_TRUE(index.compact(true)); // nothing changed
    EXPECT_EQ(paths(), (std::vector<std::string>{"/x/b", "/x/d"}));
    expectMapMatchesTable();

    add("/x/c", seenOnDisk, seenOnDisk);
    add("/x/a", seenOnDisk, seenOnDisk);
    ASSERT_TRUE(index.compact(true));
    EXPECT_EQ(paths(), (std::vector<std::string>{"/x/a", "/x/b", "/x/c", "/x/d"}));
    expectMapMatchesTable();

    // Clearing the scan state makes the record stale, so the next compact removes it.
    index.file(index.findFile("/x/b"))->scanState = 0; // vanished
    ASSERT_TRUE(index.compact(true));
    EXPECT_EQ(paths(), (std::vector<std::string>{"/x/a", "/x/c", "/x/d"}));
    expectMapMatchesTable();
    EXPECT_EQ(index.findFile("/x/b"), -1);

    // Added out of order, and in order (as the state file gives them back).
    for (const auto& added : {std::vector<std::string>{"/x/z", "/x/y", "/x/x"}, std::vector<std::string>{"/x/x", "/x/y", "/x/z"}}) {
        index.deleteAllFiles();
        for (const std::string& path : added)
            add(path, seenOnDisk, seenOnDisk);
        ASSERT_TRUE(index.compact(true));
        EXPECT_EQ(paths(), (std::vector<std::string>{"/x/x", "/x/y", "/x/z"}));
        expectMapMatchesTable();
        index.file(index.findFile("/x/y"))->scanState = 0;
        ASSERT_TRUE(index.compact(true));
        EXPECT_EQ(paths(), (std::vector<std::string>{"/x/x", "/x/z"}));
        expectMapMatchesTable();
    }
}

TEST_F(TextIndexInternalTest, CompactSizesTheMapOnce)
{
    for (int i = 0; i < 300; ++i)
        add("/many/" + std::to_string(i));
    ASSERT_TRUE(index.compact(true));
    // 300 records end in 512 buckets, the power of two just above 300.
    EXPECT_EQ(index.pathMap().bucketCount(), 512u);
    expectMapMatchesTable();
}

TEST_F(TextIndexInternalTest, CompactOfAnEmptyTable)
{
    ASSERT_TRUE(index.compact(true));
    EXPECT_EQ(index.fileCount(), 0);
    // An empty table keeps the map at 8 buckets, the same size deleteAllFiles leaves it at.
    EXPECT_EQ(index.pathMap().bucketCount(), 8u);
}

TEST_F(TextIndexInternalTest, ResetScanStateKeepsGroupMasksOnlyWithoutBitZero)
{
    struct Case {
        int32_t expected;
        groupMask_t mask;
    };
    // Expected state 5 has bit zero set, so the group masks are cleared to 0. States 4 and 0 leave
    // the mask 0x8000000000000003 as it was.
    for (const Case& c : std::vector<Case>{{5, 0}, {4, 0x8000000000000003ull}, {0, 0x8000000000000003ull}}) {
        index.deleteAllFiles();
        add("/g/1", 7, 1);
        add("/g/2", 5, 1);
        for (int32_t i = 0; i < index.fileCount(); ++i)
            index.file(i)->groupMask = 0x8000000000000003ull;
        // Every record gets scan state 0 and the given expected state, whatever states it had
        // before.
        index.resetScanState(c.expected);
        for (int32_t i = 0; i < index.fileCount(); ++i) {
            EXPECT_EQ(index.file(i)->scanState, 0);
            EXPECT_EQ(index.file(i)->expectedState, c.expected);
            EXPECT_EQ(index.file(i)->groupMask, c.mask) << c.expected;
        }
    }
}

TEST_F(TextIndexInternalTest, DeleteAllFilesEmptiesTableAndMap)
{
    for (int i = 0; i < 50; ++i)
        add("/d/" + std::to_string(i));
    index.deleteAllFiles();
    EXPECT_EQ(index.fileCount(), 0);
    // The slot storage is released, not merely marked empty.
    EXPECT_EQ(index.fileSlots(), nullptr);
    EXPECT_EQ(index.pathMap().size(), 0u);
    EXPECT_EQ(index.pathMap().bucketCount(), 8u);
    EXPECT_EQ(index.findFile("/d/1"), -1);
    // After emptying, indices start again at 0 and the old path is no longer a duplicate.
    EXPECT_EQ(add("/d/1"), 0);
}

TEST_F(TextIndexInternalTest, AddFileRefusesARecordWithoutPath)
{
    // A record whose path was never set is refused, and so is a null pointer; neither changes the
    // count.
    EXPECT_EQ(index.addFile(std::make_unique<TextIndexFile>()), -1);
    EXPECT_EQ(index.addFile(nullptr), -1);
    EXPECT_EQ(index.fileCount(), 0);
}

} // namespace
