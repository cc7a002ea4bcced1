/*
 * Builds state-cache records in the form a load leaves them and checks a record that was saved and
 * loaded again against its original, field by field. makeRecord sets the fields the cache drops to
 * non-zero values, so expectRestored can require zero for them after a reload. chunkEntryCounts
 * walks the raw chunk headers of a state file so tests can check how entries were split into
 * chunks.
 */
#include "engine/support/statecache_support.h"

#include "engine/statecacheformat.h"
#include "engine/support/searchreference.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

RecordSpec recordSpec(std::string path, std::string content, uint8_t flags)
{
    RecordSpec spec;
    spec.path = std::move(path);
    spec.content = std::move(content);
    spec.flags = flags;
    return spec;
}

std::unique_ptr<TextIndexFile> makeRecord(const RecordSpec& spec)
{
    // The group mask is non-zero on purpose: the cache does not keep it, and expectRestored
    // requires 0 after a load.
    std::unique_ptr<TextIndexFile> file = searchref::makeFile(spec.path, spec.content, 0x8000000000000001ull);
    file->flags = spec.flags;
    file->maxFileSize = spec.maxFileSize;
    file->lastWrite = spec.lastWrite;
    file->fileSize = spec.fileSize;
    file->scanState = 5;
    file->expectedState = 5;
    // A record without content has no content block, no line records and an empty content mask, as
    // one that was never loaded.
    if (!spec.withContent) {
        file->content.release();
        file->lines.clear();
        file->contentMask = 0;
    }
    file->pages = spec.pages;
    return file;
}

void expectRestored(const TextIndexFile& original, const TextIndexFile& loaded)
{
    SCOPED_TRACE(original.pathText());
    // These two flags are not saved, so the loaded flags must equal the original's with both bits
    // cleared.
    const uint8_t notKept = TextIndexFile::readOnly | TextIndexFile::current;
    EXPECT_EQ(loaded.flags.load(), original.flags.load() & uint8_t(~notKept));
    ASSERT_EQ(loaded.path.length, original.path.length);
    EXPECT_EQ(std::memcmp(loaded.path.data, original.path.data, original.path.length), 0);
    // The padding after the NUL is zero, so paths can be compared a word at a time.
    for (uint64_t i = loaded.path.length; i % 8 != 0; ++i)
        EXPECT_EQ(loaded.path.data[i], 0);
    EXPECT_EQ(loaded.maxFileSize, original.maxFileSize);
    EXPECT_EQ(loaded.lastWrite, original.lastWrite);
    EXPECT_EQ(loaded.fileSize, original.fileSize);
    EXPECT_EQ(loaded.contentMask, original.contentMask);
    ASSERT_EQ(loaded.lines.size(), original.lines.size());
    for (size_t i = 0; i < loaded.lines.size(); ++i) {
        EXPECT_EQ(loaded.lines[i].offset, original.lines[i].offset) << "line " << i;
        EXPECT_EQ(loaded.lines[i].length, original.lines[i].length) << "line " << i;
        EXPECT_EQ(loaded.lines[i].mask, original.lines[i].mask) << "line " << i;
    }
    ASSERT_EQ(loaded.pages.size(), original.pages.size());
    for (size_t i = 0; i < loaded.pages.size(); ++i) {
        EXPECT_EQ(loaded.pages[i].firstLine, original.pages[i].firstLine) << "page " << i;
        EXPECT_EQ(loaded.pages[i].lastLine, original.pages[i].lastLine) << "page " << i;
    }
    ASSERT_EQ(loaded.content.length, original.content.length);
    // Even empty content must come back as a real buffer, because the NUL after it is read next.
    ASSERT_NE(loaded.content.data, nullptr);
    if (original.content.length != 0) {
        EXPECT_EQ(std::memcmp(loaded.content.data, original.content.data, original.content.length), 0);
    }
    EXPECT_EQ(loaded.content.data[loaded.content.length], 0);
    EXPECT_EQ(loaded.scanState, 0);
    EXPECT_EQ(loaded.expectedState, 0);
    EXPECT_EQ(loaded.groupMask, 0u);
}

std::string readFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<uint32_t> chunkEntryCounts(const std::string& bytes)
{
    using namespace statecache;
    std::vector<uint32_t> counts;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    uint64_t offset = kFileHeaderSize;
    // Each chunk header holds the entry count in its first four bytes and the payload size at
    // offset 8; the walk moves by header plus payload.
    while (offset + kChunkHeaderSize <= bytes.size()) {
        counts.push_back(getU32(p + offset));
        offset += kChunkHeaderSize + getU64(p + offset + 8);
    }
    // Bytes left over after the last full chunk header, or a payload size that runs past the end,
    // make the offset miss the file size.
    EXPECT_EQ(offset, bytes.size()) << "chunks do not end with the file";
    return counts;
}
