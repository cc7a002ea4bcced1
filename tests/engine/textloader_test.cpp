/*
 * Tests loadTextFile, which reads a TextIndexFile's path into a ByteBuffer of text and sets its
 * binary or text flag. Each case writes a file into a temporary folder, makes a fresh record with
 * optional flags and a size limit, and checks the outcome code, the text, the flags and the block
 * size. The cases cover byte-order marks and UTF-16, CRLF to LF, binary sniffing and skipping,
 * size limits, paths that cannot be read, and the textReadSize cap of 2 GiB.
 */
#include "engine/bytebuffer.h"
#include "engine/chartables.h"
#include "engine/jobstatus.h"
#include "engine/loadertable.h"
#include "engine/textindexfile.h"
#include "engine/textloader.h"
#include "engine/support/tempdir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer reports the exact requested size from malloc_usable_size, so block sizes are
// only checked in such builds.
#define TARNELO_EXACT_BLOCK_SIZES 1
#endif

namespace {

// Builds a string of raw bytes from small integers, each stored as a char.
std::string bytes(std::initializer_list<int> list)
{
    std::string s;
    for (int b : list)
        s.push_back(char(b));
    return s;
}

class TextLoaderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { initCharTables(); }

    // Each call replaces m_file, so the reference returned by an earlier call is no longer valid.
    // A maxFileSize of 0 means no limit beyond the 2 GiB cap.
    TextIndexFile& record(const std::string& path, uint8_t extraFlags = 0, uint32_t maxFileSize = 0)
    {
        m_file = std::make_unique<TextIndexFile>();
        EXPECT_TRUE(m_file->setPath(path.data(), path.size()));
        m_file->setFlag(extraFlags, true);
        m_file->maxFileSize = maxFileSize;
        return *m_file;
    }

    TempDir folder;
    std::unique_ptr<TextIndexFile> m_file;
};

TEST_F(TextLoaderTest, LoadsFiles)
{
    struct Case {
        const char* name;
        std::string bytes;
        uint8_t flags;
        uint32_t maxFileSize;
        std::string text;
        bool binary;
        uint64_t block; // bytes of the content block after shrinking
    };
    const std::string binaryRuns = bytes({0, 1}) + "abcdefg" + bytes({2}) + "hi" + bytes({3}) + "jklmnop";
    const std::string lateFormFeed = std::string(300, 'x') + bytes({0x0C}) + "ab" + bytes({0x0C}) + "tail";
    // Where the loader shrinks the block, its size is the text length plus a terminating byte:
    // "A\nB" gives 4, "abcd" gives 5. The CRLF case keeps its block at the 12 bytes read plus one,
    // which gives 13. Skipped binary yields no block at all, shown as 0.
    const std::vector<Case> cases = {
        {"empty", "", 0, 0, "", false, 1},
        {"utf8 mark alone", bytes({0xEF, 0xBB, 0xBF}), 0, 0, "", false, 1},
        {"utf16le", bytes({0xFF, 0xFE, 0x41, 0, 0x0D, 0, 0x0A, 0, 0x42, 0}), 0, 0, "A\nB", false, 4},
        {"utf16be", bytes({0xFE, 0xFF, 0, 0x41, 0, 0x0D, 0, 0x0A, 0, 0x42}), 0, 0, "A\nB", false, 4},
        {"plain text keeps its block", "hello\r\nworld", 0, 0, "hello\nworld", false, 13},
        {"binary runs", binaryRuns, 0, 0, "abcdefg\njklmnop", true, 16},
        {"binary skipped", binaryRuns, TextIndexFile::skipBinary, 0, "", true, 0},
        {"marked text is never binary", bytes({0xEF, 0xBB, 0xBF, 'a', 0x01, 'b'}), TextIndexFile::skipBinary, 0,
         bytes({'a', 0x01, 'b'}), false, 4},
        {"utf-8 i acute is text", bytes({'s', 0xC3, 0xAD}), TextIndexFile::skipBinary, 0, bytes({'s', 0xED}), false, 3},
        {"utf-8 cyrillic is text", bytes({'B', 0xD0, 0x90, 0xD0, 0x9D, 0xD0, 0x8F}), TextIndexFile::skipBinary, 0,
         "B???", false, 5},
        {"8-bit soft hyphen sniffs as binary", bytes({'s', 0xAD, 't'}), 0, 0, "t", true, 2},
        {"utf-8 C1 control sniffs as binary", bytes({'s', 0xC2, 0x81, 't'}), TextIndexFile::skipBinary, 0, "", true, 0},
        {"utf-8 cut by the sniff is text", std::string(254, 'x') + bytes({0xE2, 0x81, 0x9F}), TextIndexFile::skipBinary,
         0, std::string(254, 'x') + "?", false, 258},
        {"control byte after the sniff", lateFormFeed, TextIndexFile::skipBinary, 0, std::string(300, 'x') + "\ntail", false,
         lateFormFeed.size() + 1},
        {"size limit", "abcdefghij", 0, 4, "abcd", false, 5},
        {"limit above the size", "abcdefghij", 0, 400, "abcdefghij", false, 11},
    };
    for (const Case& c : cases) {
        // Every case rewrites the same f.txt and builds a new record for it.
        TextIndexFile& file = record(folder.write("f.txt", c.bytes), c.flags, c.maxFileSize);
        ByteBuffer out;
        ASSERT_EQ(loadTextFile(&file, &out), kLoaderDone) << c.name;
        // out.data stays null when nothing was kept, so an empty string stands in for the
        // comparison.
        EXPECT_EQ(std::string(out.data ? out.data : "", out.length), c.text) << c.name;
        EXPECT_EQ(file.hasFlag(TextIndexFile::binary), c.binary) << c.name;
        // After a load exactly one of the binary and text flags is set.
        EXPECT_EQ(file.hasFlag(TextIndexFile::text), !c.binary) << c.name;
        if (c.block == 0) {
            EXPECT_EQ(out.data, nullptr) << c.name;
            continue;
        }
        ASSERT_NE(out.data, nullptr) << c.name;
        // The byte just past the text is always a zero terminator.
        EXPECT_EQ(out.data[out.length], 0) << c.name;
#ifdef TARNELO_EXACT_BLOCK_SIZES
        EXPECT_EQ(malloc_usable_size(out.data), c.block) << c.name;
#endif
    }
}

TEST_F(TextLoaderTest, NamesOnlyNeverOpensTheFile)
{
    // The path does not exist, yet the load succeeds with no content because only the name is
    // wanted.
    TextIndexFile& file = record(folder.file("does-not-exist.txt"), TextIndexFile::namesOnly);
    ByteBuffer out;
    EXPECT_EQ(loadTextFile(&file, &out), kLoaderDone);
    EXPECT_EQ(out.length, 0u);
}

TEST_F(TextLoaderTest, FileThatCannotBeReadGivesNoContent)
{
    {
        TextIndexFile& file = record(folder.file("vanished.txt"));
        ByteBuffer out;
        // A missing file is reported as kLoaderNoContent and leaves no buffer.
        EXPECT_EQ(loadTextFile(&file, &out), kLoaderNoContent);
        EXPECT_EQ(out.data, nullptr);
    }
    {
        // A folder and a pipe in place of the file: refused, never waited on.
        ASSERT_EQ(mkdir(folder.file("a-folder.txt").c_str(), 0700), 0);
        // Opening a pipe for reading would block until a writer appears, so the loader must reject
        // it before reading.
        ASSERT_EQ(mkfifo(folder.file("a-pipe.txt").c_str(), 0600), 0);
        for (const char* name : {"a-folder.txt", "a-pipe.txt"}) {
            TextIndexFile& file = record(folder.file(name));
            ByteBuffer out;
            EXPECT_EQ(loadTextFile(&file, &out), kLoaderNoContent) << name;
        }
    }
}

TEST_F(TextLoaderTest, UnreadableFileGivesNoContent)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    const std::string path = folder.write("secret.txt", "hidden text");
    // Mode 0 removes every permission, so open fails for any user other than root.
    ASSERT_EQ(chmod(path.c_str(), 0), 0);
    TextIndexFile& file = record(path);
    ByteBuffer out;
    EXPECT_EQ(loadTextFile(&file, &out), kLoaderNoContent);
}

TEST_F(TextLoaderTest, ReadSizeIsCappedAtTwoGibibytesAndTheLimit)
{
    struct Case {
        uint64_t fileSize;
        uint32_t limit;
        uint64_t read;
    };
    const uint64_t cap = uint64_t(1) << 31;
    // The read size is the smallest of the file size, the limit when it is non-zero, and 2^31. A
    // limit of 0xFFFFFFFF still ends at the cap, and so does the largest file size.
    const std::vector<Case> cases = {
        {0, 0, 0},
        {10, 0, 10},
        {10, 4, 4},
        {cap - 1, 0, cap - 1},
        {cap, 0, cap},
        {cap + 1, 0, cap},
        {3 * cap, 0, cap},
        {3 * cap, 1048576, 1048576},
        {3 * cap, 0xFFFFFFFFu, cap},
        {uint64_t(-1), 0, cap},
    };
    for (const Case& c : cases)
        EXPECT_EQ(textReadSize(c.fileSize, c.limit), c.read) << c.fileSize << " " << c.limit;
}

// A sparse file of 3 GiB with text at its start: the size limit reads exactly that much.
TEST_F(TextLoaderTest, HugeFileIsReadUpToTheSizeLimit)
{
    const std::string path = folder.file("huge.log");
    const int fd = open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    std::string text;
    // Makes the text a little over 1 MiB, so the limit cuts inside real text.
    while (text.size() < 1048576 + 100)
        text += "log line " + std::to_string(text.size()) + "\n";
    ASSERT_EQ(write(fd, text.data(), text.size()), ssize_t(text.size()));
    // Extending to 3 GiB makes the rest of the file sparse zeros, which the limit keeps the loader
    // from reaching.
    ASSERT_EQ(ftruncate(fd, off_t(3) << 30), 0);
    close(fd);

    TextIndexFile& file = record(path, 0, 1048576);
    ByteBuffer out;
    ASSERT_EQ(loadTextFile(&file, &out), kLoaderDone);
    // Exactly the limit is read, with no terminator counted in the length.
    ASSERT_EQ(out.length, 1048576u);
    EXPECT_EQ(std::string(out.data, out.length), text.substr(0, 1048576));
}

// Large files are sniffed before they are read; the verdict is the one small files get.
TEST_F(TextLoaderTest, LargeFilesAreSniffedBeforeTheRead)
{
    struct Case {
        const char* name;
        std::string bytes;
        bool binary;
        std::string text;
    };
    // 100000 bytes of text make each file large enough to be sniffed before the full read.
    const std::string body(100000, 'z');
    const std::vector<Case> cases = {
        {"binary head", bytes({0, 1, 2}) + body, true, ""},
        {"control byte after the sniff", std::string(300, 'x') + bytes({0x0C}) + body, false,
         std::string(300, 'x') + "\n" + body},
    };
    // With skipBinary set, a binary head gives no text. A control byte past the sniffed head is
    // treated as it is in the small-file case and becomes an LF.
    for (const Case& c : cases) {
        TextIndexFile& file = record(folder.write("big.txt", c.bytes), TextIndexFile::skipBinary);
        ByteBuffer out;
        ASSERT_EQ(loadTextFile(&file, &out), kLoaderDone) << c.name;
        EXPECT_EQ(file.hasFlag(TextIndexFile::binary), c.binary) << c.name;
        EXPECT_EQ(std::string(out.data ? out.data : "", out.length), c.text) << c.name;
    }
}

} // namespace
