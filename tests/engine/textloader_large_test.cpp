#include "engine/bytebuffer.h"
#include "engine/loadertable.h"
#include "engine/textindexfile.h"
#include "engine/textloader.h"
#include "engine/support/tempdir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <string>

// Reads 2 GiB of a sparse file; kept apart so that it runs beside the other tests.
namespace {

// Without a limit a file past 2 GiB is cut there: text straddling the cut keeps only the
// bytes before it.
TEST(TextLoaderLargeTest, FileLargerThanTwoGibibytesIsCut)
{
    const off_t cut = off_t(1) << 31;
    TempDir folder;
    const std::string path = folder.file("past-the-cut.bin");
    const int fd = open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    const std::string head = "first line\nsecond line\n";
    const std::string straddle = "abcdefghij";
    ASSERT_EQ(pwrite(fd, head.data(), head.size(), 0), ssize_t(head.size()));
    ASSERT_EQ(pwrite(fd, straddle.data(), straddle.size(), cut - 5), ssize_t(straddle.size()));
    ASSERT_EQ(ftruncate(fd, cut + 4096), 0);
    close(fd);

    TextIndexFile file;
    ASSERT_TRUE(file.setPath(path.data(), path.size()));
    ByteBuffer out;
    ASSERT_EQ(loadTextFile(&file, &out), kLoaderDone);
    EXPECT_TRUE(file.hasFlag(TextIndexFile::binary));
    // The zeros between are control bytes: the text before them ends its run with an LF.
    EXPECT_EQ(std::string(out.data, out.length), head + "\nabcde");
}

} // namespace
