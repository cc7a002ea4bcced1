/*
 * Tests the POSIX file layer. fileTimeFromUnix turns seconds and nanoseconds into 100-ns file-time
 * counts. FileHandle opens, writes, reads and seeks files and reports size, write time and
 * read-only state, while isPathReadOnly answers for a path. Files are made in a TempDir with their
 * times set through utimensat, and each failing path must return false with a line in a
 * DebugCapture rather than crash. isOpenFileReadOnly is checked against isPathReadOnly for a
 * writable file, a mode-0444 file and, where allowed, an immutable file.
 */
#include "engine/platform_file.h"
#include "engine/support/debugcapture.h"
#include "engine/support/fileattributes.h"
#include "engine/support/tempdir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// 2020-01-01 00:00:00 UTC as a file time.
constexpr uint64_t kFileTime2020 = 132223104000000000ull;
// Unix seconds for the same instant: 116444736000000000 + 1577836800 × 10000000 =
// 132223104000000000, so the two epochs lie 11644473600 seconds apart.
constexpr int64_t kUnix2020 = 1577836800;

struct TimeCase {
    int64_t seconds;
    int64_t nanoseconds;
    uint64_t fileTime;
};

class FileTimeTest : public ::testing::TestWithParam<TimeCase> {};

TEST_P(FileTimeTest, ConvertsPosixTimes)
{
    EXPECT_EQ(fileTimeFromUnix(GetParam().seconds, GetParam().nanoseconds), GetParam().fileTime);
}

// Nanoseconds are divided by 100, so 500000000 adds 5000000; times at or before -11644473600 clamp
// to 0, and INT64_MAX saturates to UINT64_MAX instead of wrapping.
INSTANTIATE_TEST_SUITE_P(Cases, FileTimeTest,
                         ::testing::Values(TimeCase{0, 0, 116444736000000000ull},
                                           TimeCase{kUnix2020, 0, kFileTime2020},
                                           TimeCase{kUnix2020, 500000000, kFileTime2020 + 5000000},
                                           // Below 100 ns is cut, not rounded.
                                           TimeCase{kUnix2020, 199, kFileTime2020 + 1},
                                           TimeCase{-11644473600, 0, 0}, TimeCase{-11644473601, 0, 0},
                                           TimeCase{INT64_MAX, 0, UINT64_MAX}));

void setTimes(const std::string& path, int64_t seconds, long nanoseconds)
{
    // Access and modification times are set alike, and flag 0 follows a symbolic link to its
    // target.
    timespec times[2] = {{static_cast<time_t>(seconds), nanoseconds}, {static_cast<time_t>(seconds), nanoseconds}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

TEST(FileHandle, WritesAndReadsBackWithAttributes)
{
    TempDir dir;
    const std::string path = dir.file("out.bin");
    std::string content;
    // 100000 bytes of i*7 truncated to char: 7 is odd, so every byte value occurs, and a shifted
    // copy would not compare equal.
    for (int i = 0; i < 100000; ++i)
        content.push_back(static_cast<char>(i * 7));
    {
        FileHandle out;
        ASSERT_TRUE(out.openWrite(path.c_str()));
        // Two writes of 60000 and 40000 bytes, the second continuing where the first stopped.
        ASSERT_TRUE(out.write(content.data(), 60000));
        ASSERT_TRUE(out.write(content.data() + 60000, content.size() - 60000));
        EXPECT_TRUE(out.close());
        EXPECT_FALSE(out.isOpen());
    }
    // Times are set once the handle is closed, so no later write through it can change them.
    setTimes(path, kUnix2020, 500000000);

    FileHandle in;
    ASSERT_TRUE(in.openRead(path.c_str()));
    EXPECT_EQ(in.size(), content.size());
    EXPECT_EQ(in.lastWriteTime(), kFileTime2020 + 5000000);
    EXPECT_FALSE(in.isReadOnly());
    std::string back(content.size(), '\0');
    ASSERT_TRUE(in.read(back.data(), back.size()));
    EXPECT_EQ(back, content);
    // Nothing is left: a further read is short and fails.
    char extra;
    EXPECT_FALSE(in.read(&extra, 1));
    // After a seek to the start, the first ten bytes read again.
    ASSERT_TRUE(in.seekToStart());
    std::string head(10, '\0');
    ASSERT_TRUE(in.read(head.data(), head.size()));
    EXPECT_EQ(head, content.substr(0, 10));
    in.close();
    // A read after close fails, and closing an already closed handle still returns true.
    EXPECT_FALSE(in.read(head.data(), 1));
    EXPECT_TRUE(in.close());
}

TEST(FileHandle, ShortReadFails)
{
    TempDir dir;
    dir.write("small", "12345");
    FileHandle in;
    ASSERT_TRUE(in.openRead(dir.file("small").c_str()));
    char buffer[10];
    DebugCapture capture;
    // Only 5 of the 10 requested bytes exist, so read returns false and logs.
    EXPECT_FALSE(in.read(buffer, sizeof buffer));
    EXPECT_FALSE(capture.lines().empty());
}

TEST(FileHandle, OpenWriteTruncatesAnExistingFile)
{
    TempDir dir;
    dir.write("f", "a long old content");
    FileHandle out;
    ASSERT_TRUE(out.openWrite(dir.file("f").c_str()));
    ASSERT_TRUE(out.write("new", 3));
    ASSERT_TRUE(out.close());
    FileHandle in;
    // readAttributes fills in the size without leaving the handle open.
    ASSERT_TRUE(in.readAttributes(dir.file("f").c_str()));
    EXPECT_EQ(in.size(), 3u);
    EXPECT_FALSE(in.isOpen());
}

// A sparse file larger than 4 GiB: both halves of the size count.
TEST(FileHandle, SizeOfASparseFileBeyondFourGiB)
{
    TempDir dir;
    const std::string path = dir.file("sparse");
    // 5 GiB is 5368709120 bytes; taken modulo 2^32 it would read as 1 GiB, so a dropped upper half
    // shows.
    const uint64_t size = 5ull << 30;
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(ftruncate(fd, static_cast<off_t>(size)), 0);
    ::close(fd);

    FileHandle attributes;
    ASSERT_TRUE(attributes.readAttributes(path.c_str()));
    EXPECT_EQ(attributes.size(), size);
    FileHandle in;
    ASSERT_TRUE(in.openRead(path.c_str()));
    EXPECT_EQ(in.size(), size);
    // The first byte starts at 1, so only a real read can turn it into the hole's zero.
    char zero[16] = {1};
    ASSERT_TRUE(in.read(zero, sizeof zero));
    EXPECT_EQ(zero[0], 0);
}

// Names may hold any byte but "/" and NUL.
TEST(FileHandle, OpensNamesWithAnyByte)
{
    TempDir dir;
    // Holds control bytes, a space, a backslash, bytes above ASCII and punctuation that other
    // platforms reserve in names.
    std::string name = "a\x01\n\t b\\c\xFF\xE9:*?\"<>|";
    dir.write(name, "x");
    FileHandle in;
    ASSERT_TRUE(in.openRead(dir.file(name).c_str()));
    char c = 0;
    ASSERT_TRUE(in.read(&c, 1));
    EXPECT_EQ(c, 'x');
}

enum class Bad { Missing, Folder, Pipe, TooLong, LongName, Null, MissingFolder };

struct BadPathCase {
    Bad kind;
    const char* label;
};

class FileHandleBadPath : public ::testing::TestWithParam<BadPathCase> {};

// Every unusable path gives false and a log line, never a crash or a hang.
TEST_P(FileHandleBadPath, FailsWithALogLine)
{
    TempDir dir;
    std::string path;
    switch (GetParam().kind) {
    case Bad::Missing: path = dir.file("missing"); break;
    case Bad::Folder: path = dir.path(); break;
    case Bad::Pipe:
        path = dir.file("fifo");
        ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
        break;
    // 5000 bytes exceed the usual path length limit, while LongName's 300-byte name exceeds the
    // usual per-name limit.
    case Bad::TooLong: path = dir.path() + "/" + std::string(5000, 'a'); break;
    case Bad::LongName: path = dir.file(std::string(300, 'b')); break;
    case Bad::MissingFolder: path = dir.file("no/such/file"); break;
    case Bad::Null: break;
    }
    const char* p = GetParam().kind == Bad::Null ? nullptr : path.c_str();
    DebugCapture capture;
    FileHandle file;
    EXPECT_FALSE(file.openRead(p));
    EXPECT_FALSE(file.isOpen());
    // A failed open leaves size at 0 and the handle closed, and readAttributes on the same path
    // fails too.
    EXPECT_EQ(file.size(), 0u);
    EXPECT_FALSE(file.readAttributes(p));
    EXPECT_FALSE(capture.lines().empty());
    // A missing file in an existing folder is created by openWrite, the other paths fail there too.
    if (GetParam().kind != Bad::Folder && GetParam().kind != Bad::Pipe && GetParam().kind != Bad::Missing) {
        // Cleared so the check sees only openWrite's own log line.
        capture.clear();
        EXPECT_FALSE(file.openWrite(p));
        EXPECT_FALSE(capture.lines().empty());
    }
}

// Instances are named by their label, so a failure reads as the kind of path.
INSTANTIATE_TEST_SUITE_P(Cases, FileHandleBadPath,
                         ::testing::Values(BadPathCase{Bad::Missing, "Missing"}, BadPathCase{Bad::Folder, "Folder"},
                                           BadPathCase{Bad::Pipe, "Pipe"}, BadPathCase{Bad::TooLong, "TooLong"},
                                           BadPathCase{Bad::LongName, "LongName"}, BadPathCase{Bad::Null, "Null"},
                                           BadPathCase{Bad::MissingFolder, "MissingFolder"}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(FileHandle, UnreadableFileFails)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    TempDir dir;
    dir.write("secret", "x");
    ASSERT_EQ(chmod(dir.file("secret").c_str(), 0), 0);
    FileHandle in;
    // Mode 0 denies reading; root is skipped because it is not held to the check.
    EXPECT_FALSE(in.openRead(dir.file("secret").c_str()));
}

TEST(IsPathReadOnly, WritableMissingAndProtected)
{
    TempDir dir;
    dir.write("w", "x");
    EXPECT_FALSE(isPathReadOnly(dir.file("w").c_str()));
    // An existing folder counts as writable, while a missing path and a null pointer both count as
    // read-only.
    EXPECT_FALSE(isPathReadOnly(dir.path().c_str()));
    EXPECT_TRUE(isPathReadOnly(dir.file("missing").c_str()));
    EXPECT_TRUE(isPathReadOnly(nullptr));
    if (geteuid() == 0)
        GTEST_SKIP() << "root may write a file without write permission";
    ASSERT_EQ(chmod(dir.file("w").c_str(), 0444), 0);
    EXPECT_TRUE(isPathReadOnly(dir.file("w").c_str()));
    FileHandle in;
    ASSERT_TRUE(in.readAttributes(dir.file("w").c_str()));
    // readAttributes gives the same read-only answer as the path test.
    EXPECT_TRUE(in.isReadOnly());
}

// The test of an open file answers what the path's test answers, the cases where a user's
// permission does not decide included.
TEST(IsOpenFileReadOnly, AnswersAsThePath)
{
    const struct {
        const char* name;
        bool (*protect)(const std::string& path); // false: not possible here
    } cases[] = {
        {"writable", [](const std::string&) { return true; }},
        {"mode-0444", [](const std::string& path) { return chmod(path.c_str(), 0444) == 0; }},
        {"immutable", [](const std::string& path) { return setImmutable(path, true); }},
    };
    TempDir dir;
    int skipped = 0;
    for (const auto& c : cases) {
        // write returns the path it wrote, and each protect function then changes that file.
        const std::string path = dir.write(c.name, "x");
        // Setting the immutable attribute needs privilege the test may lack, so such a case is
        // counted and skipped rather than failed.
        if (!c.protect(path)) {
            ++skipped;
            continue;
        }
        FileHandle in;
        ASSERT_TRUE(in.openRead(path.c_str())) << c.name;
        EXPECT_EQ(in.isOpenFileReadOnly(path.c_str()), isPathReadOnly(path.c_str())) << c.name;
        // The immutable attribute is cleared after each case, since an immutable file cannot be
        // deleted with its folder.
        setImmutable(path, false);
    }
    FileHandle closed;
    // A handle that is not open answers from the path: the missing file is read-only and the
    // writable file is not.
    EXPECT_TRUE(closed.isOpenFileReadOnly(dir.file("missing").c_str()));
    EXPECT_FALSE(closed.isOpenFileReadOnly(dir.file("writable").c_str()));
    if (skipped)
        GTEST_SKIP() << "the immutable attribute cannot be set here; the other cases ran";
}

} // namespace
