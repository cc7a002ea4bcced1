/*
 * Tests DirectoryListing, which walks one folder through first, next and atEnd. For each entry it
 * reports the name, kind, size, write time in file-time units and read-only state. listAll gathers
 * a whole listing into a map, flagging any name seen twice and checking that the walk ends at
 * atEnd. The tests cover which entry kinds are listed, exact byte names in large folders, dot-name
 * detection, failures that must log, the folder-path length limit, entries deleted mid-walk, and
 * close.
 */
#include "engine/platform_dir.h"
#include "engine/platform_file.h"
#include "engine/support/debugcapture.h"
#include "engine/support/tempdir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <map>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct Entry {
    bool isDirectory;
    uint64_t lastWrite;
    uint64_t size;
};

// Returns an empty map when first fails, so a failed open shows up as missing names in the
// caller's comparison.
std::map<std::string, Entry> listAll(const std::string& folder)
{
    std::map<std::string, Entry> entries;
    DirectoryListing listing;
    if (!listing.first(folder.c_str()))
        return entries;
    do {
        // A name listed twice would overwrite the earlier entry in the map, so it is reported here
        // before the assignment.
        EXPECT_EQ(entries.count(listing.name()), 0u) << "listed twice: " << listing.name();
        entries[listing.name()] = {listing.isDirectory(), listing.lastWriteTime(), listing.size()};
    } while (listing.next());
    // next has returned false, which must leave the listing at its end.
    EXPECT_TRUE(listing.atEnd());
    return entries;
}

// Real folders and regular files are listed, also a regular file reached through a symbolic link;
// a symbolic link to a folder (which could make a walk loop), a dangling link and a pipe are not.
TEST(DirectoryListing, ListsFoldersAndRegularFilesOnly)
{
    TempDir dir;
    dir.write("a.txt", "hello");
    dir.makeFolder("sub");
    dir.write("sub/inner", "");
    ASSERT_EQ(symlink("sub", dir.file("linkdir").c_str()), 0);
    ASSERT_EQ(symlink("a.txt", dir.file("linkfile").c_str()), 0);
    ASSERT_EQ(symlink("nowhere", dir.file("dangling").c_str()), 0);
    ASSERT_EQ(mkfifo(dir.file("fifo").c_str(), 0644), 0);
    dir.write(".hidden", "");

    std::map<std::string, Entry> entries = listAll(dir.path());
    std::set<std::string> names;
    for (const auto& [name, entry] : entries)
        names.insert(name);
    // . and .. are listed, .hidden is listed like any other name, and linkdir, dangling and fifo
    // are absent.
    EXPECT_EQ(names, (std::set<std::string>{".", "..", ".hidden", "a.txt", "linkfile", "sub"}));
    EXPECT_TRUE(entries["."].isDirectory);
    EXPECT_TRUE(entries[".."].isDirectory);
    EXPECT_TRUE(entries["sub"].isDirectory);
    EXPECT_FALSE(entries["a.txt"].isDirectory);
    EXPECT_FALSE(entries["linkfile"].isDirectory);
    EXPECT_EQ(entries["a.txt"].size, 5u);
    // The link reports its target's 5 bytes, so a link to a regular file is followed.
    EXPECT_EQ(entries["linkfile"].size, 5u);
}

TEST(DirectoryListing, TimesAgreeWithTheFileHandle)
{
    TempDir dir;
    dir.write("f", "x");
    timespec times[2] = {{1577836800, 123456789}, {1577836800, 123456789}};
    ASSERT_EQ(utimensat(AT_FDCWD, dir.file("f").c_str(), times, 0), 0);
    std::map<std::string, Entry> entries = listAll(dir.path());
    FileHandle file;
    ASSERT_TRUE(file.readAttributes(dir.file("f").c_str()));
    // 123456789 ns in 100-ns units is 1234567, with the last two digits cut.
    EXPECT_EQ(entries["f"].lastWrite, 132223104000000000ull + 1234567);
    EXPECT_EQ(entries["f"].lastWrite, file.lastWriteTime());
}

TEST(DirectoryListing, NamesWithAnyByteAndManyEntries)
{
    TempDir dir;
    std::set<std::string> expected = {".", ".."};
    // Bytes 1 to 255 less '/' and '.' give 253 names; with the 3000 plain files and the two dot
    // entries, exactly 3255 names must come back.
    for (int b = 1; b < 256; ++b) {
        if (b == '/' || b == '.')
            continue;
        std::string name = std::string("n") + static_cast<char>(b) + "e";
        dir.write(name, "");
        expected.insert(name);
    }
    for (int i = 0; i < 3000; ++i) {
        std::string name = "file" + std::to_string(i);
        dir.write(name, "");
        expected.insert(name);
    }
    std::set<std::string> names;
    for (const auto& [name, entry] : listAll(dir.path()))
        names.insert(name);
    EXPECT_EQ(names, expected);
}

TEST(DirectoryListing, IsReadOnlyUsesTheSharedTest)
{
    TempDir dir;
    dir.write("f", "x");
    DirectoryListing listing;
    ASSERT_TRUE(listing.first(dir.path().c_str()));
    bool seen = false;
    do {
        if (std::string(listing.name()) == "f") {
            seen = true;
            // The listing's read-only answer must match the path-based test for the same file, and
            // a fresh writable file answers false.
            EXPECT_EQ(listing.isReadOnly(), isPathReadOnly(dir.file("f").c_str()));
            EXPECT_FALSE(listing.isReadOnly());
        }
    } while (listing.next());
    EXPECT_TRUE(seen);
    if (geteuid() == 0)
        GTEST_SKIP() << "root may write a file without write permission";
    ASSERT_EQ(chmod(dir.file("f").c_str(), 0444), 0);
    // first is called again on the same object to restart the walk and see the changed mode.
    ASSERT_TRUE(listing.first(dir.path().c_str()));
    do {
        if (std::string(listing.name()) == "f") {
            EXPECT_TRUE(listing.isReadOnly());
        }
    } while (listing.next());
}

struct DotCase {
    const char* name;
    bool withDotNames;
    bool expected;
};

class DotNameTest : public ::testing::TestWithParam<DotCase> {};

TEST_P(DotNameTest, RecognisesDotNames)
{
    TempDir dir;
    for (const char* name : {".git", "a.", "a", ".hidden.txt", "a.b"})
        dir.write(name, "");
    DirectoryListing listing;
    ASSERT_TRUE(listing.first(dir.path().c_str()));
    bool seen = false;
    do {
        if (std::string(listing.name()) == GetParam().name) {
            seen = true;
            // With the flag set, only . and .. count; without it, any name starting with a dot
            // counts.
            EXPECT_EQ(listing.isDotName(GetParam().withDotNames), GetParam().expected);
        }
    } while (listing.next());
    EXPECT_TRUE(seen);
}

// a. ends with a dot and a.b holds one, yet neither counts, so only a leading dot matters.
INSTANTIATE_TEST_SUITE_P(Cases, DotNameTest,
                         ::testing::Values(DotCase{".", true, true}, DotCase{"..", true, true},
                                           DotCase{".git", true, false}, DotCase{"a.", true, false},
                                           DotCase{"a", true, false}, DotCase{".", false, true},
                                           DotCase{"..", false, true}, DotCase{".git", false, true},
                                           DotCase{".hidden.txt", false, true}, DotCase{"a.b", false, false}));

enum class BadFolder { Missing, File, TooLong, Null };

class DirectoryListingBad : public ::testing::TestWithParam<BadFolder> {};

TEST_P(DirectoryListingBad, FirstFailsWithALogLine)
{
    TempDir dir;
    dir.write("file", "x");
    std::string path;
    switch (GetParam()) {
    case BadFolder::Missing: path = dir.file("missing"); break;
    case BadFolder::File: path = dir.file("file"); break;
    // Every component exists, so only the length check can refuse it.
    case BadFolder::TooLong:
        path = dir.path() + std::string(size_t(DirectoryListing::kMaxFolderPathBytes), '/');
        break;
    case BadFolder::Null: break;
    }
    DebugCapture capture;
    DirectoryListing listing;
    // For the Null case path stays empty and a null pointer is passed.
    EXPECT_FALSE(listing.first(GetParam() == BadFolder::Null ? nullptr : path.c_str()));
    // Each failure leaves the listing ended, so a following next returns false as well.
    EXPECT_TRUE(listing.atEnd());
    EXPECT_FALSE(listing.next());
    EXPECT_FALSE(capture.lines().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, DirectoryListingBad,
                         ::testing::Values(BadFolder::Missing, BadFolder::File, BadFolder::TooLong, BadFolder::Null));

// The longest accepted folder path lists; one byte more is refused.
TEST(DirectoryListing, FolderPathLengthLimit)
{
    TempDir dir;
    std::string path = dir.path();
    // Nested folders with 200-byte names are added while another slash plus 200 bytes still fits,
    // keeping every single name below the per-name limit of common file systems.
    while (path.size() + 201 <= static_cast<size_t>(DirectoryListing::kMaxFolderPathBytes)) {
        path += "/" + std::string(200, 'd');
        ASSERT_EQ(mkdir(path.c_str(), 0755), 0);
    }
    // The loop stops with fewer than 201 bytes left, so rest is under 200, and a slash plus rest
    // bytes brings longest to exactly the limit.
    size_t rest = DirectoryListing::kMaxFolderPathBytes - path.size() - 1;
    std::string longest = path + "/" + std::string(rest, 'e');
    ASSERT_EQ(longest.size(), static_cast<size_t>(DirectoryListing::kMaxFolderPathBytes));
    ASSERT_EQ(mkdir(longest.c_str(), 0755), 0);
    // One more byte in the last name makes a real folder one byte past the limit, so only the
    // length check can refuse it.
    std::string tooLong = path + "/" + std::string(rest + 1, 'f');
    ASSERT_EQ(mkdir(tooLong.c_str(), 0755), 0);

    DirectoryListing listing;
    EXPECT_TRUE(listing.first(longest.c_str()));
    EXPECT_FALSE(listing.first(tooLong.c_str()));
}

TEST(DirectoryListing, UnreadableFolderFails)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root lists every folder";
    TempDir dir;
    dir.makeFolder("closed");
    // Mode 0 removes read and search permission, so opening the folder for listing fails for a
    // non-root user.
    ASSERT_EQ(chmod(dir.file("closed").c_str(), 0), 0);
    DirectoryListing listing;
    EXPECT_FALSE(listing.first(dir.file("closed").c_str()));
}

// Entries removed while the folder is listed are left out or listed, never a crash.
TEST(DirectoryListing, EntriesVanishingWhileListed)
{
    TempDir dir;
    for (int i = 0; i < 200; ++i)
        dir.write("f" + std::to_string(i), "x");
    DirectoryListing listing;
    ASSERT_TRUE(listing.first(dir.path().c_str()));
    int listed = 0;
    int i = 0;
    do {
        ++listed;
        // Each step deletes one file, possibly one not yet reached, then asks for the write time
        // of an entry that may already be gone.
        unlink(dir.file("f" + std::to_string(i++)).c_str());
        (void)listing.lastWriteTime();
    } while (listing.next());
    EXPECT_GE(listed, 2);
    // At least the two dot entries arrive, and at most all 200 files plus them.
    EXPECT_LE(listed, 202);
}

TEST(DirectoryListing, CloseEndsTheListing)
{
    TempDir dir;
    DirectoryListing listing;
    ASSERT_TRUE(listing.first(dir.path().c_str()));
    EXPECT_FALSE(listing.atEnd());
    // close ends the walk: the name then reads as empty, and a second close is accepted.
    listing.close();
    EXPECT_TRUE(listing.atEnd());
    EXPECT_FALSE(listing.next());
    EXPECT_STREQ(listing.name(), "");
    listing.close();
}

} // namespace
