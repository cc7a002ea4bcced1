/*
 * Tests saving and loading the state cache file full.tsc. Round-trip tests build records from
 * RecordSpec with makeRecord and write them with saveState on a StateCacheThreadPool. They read
 * them back with loadState into a TextIndexInternal and compare each record with expectRestored.
 * Corruption and format tests assemble files byte by byte with CraftedFile, using entryOf to
 * serialize one record and EntryLayout to find a field to damage. Every failed load must leave an
 * empty table and the status kJobStateFileCorrupt, and the debug log, caught by DebugCapture, must
 * name the cause.
 */
#include "engine/chartables.h"
#include "engine/jobstatus.h"
#include "engine/statecache.h"
#include "engine/statecacheentry.h"
#include "engine/statecacheformat.h"
#include "engine/textindexinternal.h"
#include "engine/support/debugcapture.h"
#include "engine/support/statecache_support.h"
#include "engine/support/searchreference.h"
#include "engine/support/tempdir.h"

#include <gtest/gtest.h>
#include <snappy.h>
#include <zstd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <random>
#include <sys/resource.h>

using namespace statecache;

namespace {

constexpr uint64_t kMiB = 0x100000;

// One record per case the entry format must keep. The order matters, because expectTableRestored
// compares the records by index.
std::vector<RecordSpec> varietyOfRecords()
{
    std::vector<RecordSpec> specs;
    RecordSpec plain;
    plain.path = "/src/project/main.cpp";
    plain.content = "int main()\n{\n\treturn 0;\n}\n";
    plain.flags = TextIndexFile::loaded | TextIndexFile::text | TextIndexFile::readOnly | TextIndexFile::current;
    plain.maxFileSize = 4096;
    plain.lastWrite = 133000000000000000ull + 12345;
    plain.fileSize = 27;
    specs.push_back(plain);

    RecordSpec binary;
    binary.path = "/src/project/tool.bin";
    binary.flags = TextIndexFile::loaded | TextIndexFile::binary | TextIndexFile::skipBinary;
    binary.content = "";
    // A size above 2^32 while the content is empty, so the size field has to keep all 64 bits to
    // come back unchanged.
    binary.fileSize = 0xFFFFFFFF0ull;
    specs.push_back(binary);

    RecordSpec neverLoaded;
    neverLoaded.path = "/src/project/new.txt";
    neverLoaded.flags = TextIndexFile::text;
    // A record stored without any content at all.
    neverLoaded.withContent = false;
    specs.push_back(neverLoaded);

    RecordSpec namesOnly;
    namesOnly.path = "/src/names/only.dat";
    namesOnly.flags = TextIndexFile::loaded | TextIndexFile::namesOnly | TextIndexFile::current;
    specs.push_back(namesOnly);

    RecordSpec locked;
    locked.path = "/docs/report.docx";
    locked.flags = TextIndexFile::loaded | TextIndexFile::locked;
    locked.content = "The document could not be read.";
    specs.push_back(locked);

    // Pages as a workbook leaves them: one reaching the empty line after the last line feed, and
    // an empty sheet whose page starts after it ends.
    RecordSpec workbook;
    workbook.path = "/docs/book.xlsx";
    workbook.flags = TextIndexFile::loaded;
    workbook.content = "a\tb\t\nc\t\n";
    workbook.pages = {{0, 0}, {1, 2}, {3, 2}};
    specs.push_back(workbook);

    RecordSpec longLine;
    longLine.path = "/src/generated/table.c";
    // Longer than the 10000 bytes a line record may span (the corrupt cases reject 10001). The
    // single line therefore has to be kept as several records.
    longLine.content = std::string(25000, 'q') + "\nshort\n";
    specs.push_back(longLine);

    RecordSpec eightBit;
    eightBit.path = "/src/\xC3\xA4ndern/\xC3\xA9t\xC3\xA9.txt";
    // The explicit lengths take the first 16 bytes of the literal. For the first part these are
    // its 15 characters plus the terminating NUL, so the content holds a NUL byte.
    eightBit.content = std::string("caf\xE9 na\xEFve \xFF\x80\x01\n", 16) + std::string("tab\there", 8);
    specs.push_back(eightBit);

    // Compresses far beyond what a chunk first gets room for.
    RecordSpec zeros;
    zeros.path = "/data/zeros.img";
    // At 3 MiB it is also past the 2 MiB of content a chunk closes at, so it lies in a chunk of
    // its own.
    zeros.content = std::string(3 * kMiB, '\0');
    specs.push_back(zeros);

    // Does not compress: the stored block grows while zstd fills it, and the raw block the load
    // needs for it is larger than a worker keeps for the next chunk.
    RecordSpec noise;
    noise.path = "/data/noise.bin";
    // A fixed seed gives the same 5 MiB in every run.
    std::mt19937 random(7);
    noise.content.resize(5 * kMiB);
    for (char& c : noise.content)
        c = char(random());
    specs.push_back(noise);

    RecordSpec after;
    after.path = "/src/z/last.h";
    after.content = "#pragma once\n";
    specs.push_back(after);
    return specs;
}

// Makes one record from each spec, in the same order.
searchref::FileTable tableOf(const std::vector<RecordSpec>& specs)
{
    searchref::FileTable table;
    for (const RecordSpec& spec : specs)
        table.add(makeRecord(spec));
    return table;
}

// Counts the log lines equal to line, including any trailing LF the caller passes.
int countLines(const DebugCapture& log, const std::string& line)
{
    std::vector<std::string> lines = log.lines();
    return int(std::count(lines.begin(), lines.end(), line));
}

// Beyond the records being equal, findFile must return each one's index, so the path lookup is
// rebuilt on load as well.
void expectTableRestored(const searchref::FileTable& table, const TextIndexInternal& index)
{
    ASSERT_EQ(index.fileCount(), table.count());
    for (int32_t i = 0; i < table.count(); ++i) {
        expectRestored(*table.slots[size_t(i)], *index.file(i));
        EXPECT_EQ(index.findFile(table.slots[size_t(i)]->pathText()), i);
    }
}

TEST(StateCacheRoundTrip, KeepsEveryStoredFieldOfEveryRecordInOrder)
{
    searchref::FileTable table = tableOf(varietyOfRecords());
    // Saved and loaded with one thread and with four; the written file must not depend on how many
    // workers took part.
    for (int threads : {1, 4}) {
        SCOPED_TRACE(threads);
        TempDir dir;
        StateCacheThreadPool job;
        job.setThreadCount(threads);
        ASSERT_TRUE(saveState(job, dir.path().c_str(), table.data(), table.count()));
        // A save that succeeded leaves no temporary file behind.
        EXPECT_FALSE(std::filesystem::exists(dir.file("full.tsc.tmp")));

        TextIndexInternal index;
        index.stateCache.setThreadCount(threads);
        ASSERT_TRUE(loadState(index, dir.path().c_str()));
        EXPECT_EQ(index.stateCache.status.load(), kJobOk);
        expectTableRestored(table, index);
    }
}

TEST(StateCacheRoundTrip, MissingFileGivesFalseAndAnEmptyTable)
{
    TempDir dir;
    TextIndexInternal index;
    // A record already in the index must be gone after the failed load.
    index.addFile(makeRecord(recordSpec("/left/over.txt", "x", TextIndexFile::loaded)));
    EXPECT_FALSE(loadState(index, dir.path().c_str()));
    EXPECT_EQ(index.fileCount(), 0);
}

// State files written before a NUL was a character of its line hold a record that runs on from
// the NUL's line past the LFs after it: such a file comes back cut at every LF.
TEST(StateCacheRoundTrip, RecordsRunOnPastANulAreCutAtEveryLf)
{
    struct RunOnCase {
        const char* name;
        std::string content;
        std::vector<TextIndexLine> runOn; // masks filled in below
    };
    const std::string nul(1, '\0');
    // In the first case the content "top\nab\0cd\nef\ngh" has 15 bytes. The record {4, 11} runs
    // from "ab" to the end across two LFs, and the load cuts it into "ab\0cd", "ef" and "gh".
    const std::vector<RunOnCase> cases = {
        {"to the end", "top\nab" + nul + "cd\nef\ngh", {{0, 3, 0}, {4, 11, 0}}},
        {"to the end, an LF last", "ab" + nul + "\ncd\n", {{0, 7, 0}}},
        {"to 10000 bytes", "a" + nul + "b\n" + std::string(12000, 'z'), {{0, 10000, 0}, {10000, 2004, 0}}},
    };
    searchref::FileTable table;
    for (size_t i = 0; i < cases.size(); ++i) {
        std::unique_ptr<TextIndexFile> file = makeRecord(recordSpec("/old/" + std::to_string(i) + ".txt", cases[i].content));
        // Replaces the lines makeRecord computed with the run-on records, each with its mask
        // recomputed from the bytes it covers.
        file->lines = cases[i].runOn;
        for (TextIndexLine& line : file->lines)
            line.mask = charClassMask(file->content.data + line.offset, line.length);
        table.add(std::move(file));
    }
    TempDir dir;
    StateCacheThreadPool job;
    job.setThreadCount(2);
    ASSERT_TRUE(saveState(job, dir.path().c_str(), table.data(), table.count()));
    TextIndexInternal index;
    index.stateCache.setThreadCount(2);
    ASSERT_TRUE(loadState(index, dir.path().c_str()));
    ASSERT_EQ(index.fileCount(), int(cases.size()));
    for (size_t i = 0; i < cases.size(); ++i) {
        // A fresh record of the same content, cut by makeRecord, serves as the expected result.
        // Its path differs because only lines and masks are compared.
        const std::unique_ptr<TextIndexFile> cut = makeRecord(recordSpec("/old/x.txt", cases[i].content));
        const TextIndexFile& loaded = *index.file(index.findFile(("/old/" + std::to_string(i) + ".txt").c_str()));
        ASSERT_EQ(loaded.lines.size(), cut->lines.size()) << cases[i].name;
        for (size_t j = 0; j < cut->lines.size(); ++j) {
            EXPECT_EQ(loaded.lines[j].offset, cut->lines[j].offset) << cases[i].name << " line " << j;
            EXPECT_EQ(loaded.lines[j].length, cut->lines[j].length) << cases[i].name << " line " << j;
            EXPECT_EQ(loaded.lines[j].mask, cut->lines[j].mask) << cases[i].name << " line " << j;
            EXPECT_EQ(loaded.lineOfRecord(int32_t(j)), cut->lineOfRecord(int32_t(j))) << cases[i].name << " line " << j;
        }
        EXPECT_EQ(loaded.contentMask, cut->contentMask) << cases[i].name;
    }
}

// How a table is cut into chunks and batches, seen in the written file and in the pool's log.
struct ChunkCase {
    const char* name;
    // Returns the records of this case, built anew each time the case runs.
    std::function<std::vector<RecordSpec>()> records;
    // The entry count of each chunk in file order.
    std::vector<uint32_t> chunkEntries;
    // How many startWork lines the pool logs on save and again on load.
    int batches;
};

// n files with one short line each and distinct paths.
std::vector<RecordSpec> smallFiles(int n)
{
    std::vector<RecordSpec> specs(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        specs[size_t(i)].path = "/tree/f" + std::to_string(i) + ".c";
        specs[size_t(i)].content = "line " + std::to_string(i) + "\n";
    }
    return specs;
}

// Writes an LF every 100 bytes so lines stay short, and fills the others with seven characters
// starting at fill.
RecordSpec sizedFile(const std::string& path, uint64_t size, char fill)
{
    RecordSpec spec;
    spec.path = path;
    spec.content.reserve(size);
    for (uint64_t i = 0; i < size; ++i)
        spec.content.push_back(i % 100 == 99 ? '\n' : char(fill + i % 7));
    return spec;
}

TEST(StateCacheChunks, CutsTablesIntoChunksAndBatches)
{
    const ChunkCase cases[] = {
        {"empty index", [] { return std::vector<RecordSpec>(); }, {}, 0},
        {"20000 small files", [] { return smallFiles(20000); }, {8193, 8193, 3614}, 1},
        {"a file over 2 MiB is alone",
         [] {
             std::vector<RecordSpec> specs = smallFiles(3);
             specs.push_back(sizedFile("/tree/big.c", 2 * kMiB + 1, 'a'));
             std::vector<RecordSpec> tail = smallFiles(5);
             for (RecordSpec& spec : tail)
                 spec.path += ".tail";
             specs.insert(specs.end(), tail.begin(), tail.end());
             return specs;
         },
         {3, 1, 5},
         1},
        {"content closes chunks at 2 MiB",
         [] {
             std::vector<RecordSpec> specs;
             for (int i = 0; i < 5; ++i)
                 specs.push_back(sizedFile("/tree/m" + std::to_string(i), kMiB - 10, 'k'));
             return specs;
         },
         {2, 2, 1},
         1},
        {"more than 32 chunks",
         [] {
             std::vector<RecordSpec> specs;
             // Each file is 1.1 MiB, so no two share a chunk. The 40 chunks take two batches,
             // while the smaller cases take one.
             for (int i = 0; i < 40; ++i)
                 specs.push_back(sizedFile("/tree/g" + std::to_string(i), kMiB + kMiB / 10, char('a' + i % 20)));
             return specs;
         },
         std::vector<uint32_t>(40, 1),
         2},
    };
    for (const ChunkCase& c : cases) {
        SCOPED_TRACE(c.name);
        searchref::FileTable table = tableOf(c.records());
        TempDir dir;
        StateCacheThreadPool job;
        job.setThreadCount(3);
        {
            // Scoped so it counts only the save's log lines, and the load's are counted apart.
            DebugCapture log;
            ASSERT_TRUE(saveState(job, dir.path().c_str(), table.data(), table.count()));
            EXPECT_EQ(countLines(log, "ThreadPoolBase::startWork\n"), c.batches);
        }
        std::string bytes = readFileBytes(dir.file("full.tsc"));
        if (c.chunkEntries.empty()) {
            // An empty index writes the file header and nothing after it.
            EXPECT_EQ(bytes.size(), size_t(kFileHeaderSize));
        }
        EXPECT_EQ(chunkEntryCounts(bytes), c.chunkEntries);

        TextIndexInternal index;
        index.stateCache.setThreadCount(3);
        {
            DebugCapture log;
            ASSERT_TRUE(loadState(index, dir.path().c_str()));
            EXPECT_EQ(countLines(log, "ThreadPoolBase::startWork\n"), c.batches);
        }
        expectTableRestored(table, index);
    }
}

// A state file put together by hand, so that any field can be made wrong.
struct CraftedChunk {
    // Written into the chunk header as it is, whatever raw holds.
    uint32_t entryCount = 0;
    std::string raw;
    // Picks how raw is stored, independent of the compression named in the file header.
    uint32_t compression = kCompressionNone;
    // Added to the true sizes so the chunk header can claim more or fewer bytes than it has.
    int64_t storedSizeDelta = 0;
    int64_t rawSizeDelta = 0;
    // Replaces the stored size outright, for values no delta can reach.
    uint64_t storedSizeOverride = 0; // when non-zero
    bool checksum = false;           // zstd: the frame carries its checksum
};

struct CraftedFile {
    FileHeader header;
    std::vector<CraftedChunk> chunks;
    // Cuts the finished file to this many bytes; npos keeps it whole.
    size_t cutTo = std::string::npos;

    // Writes the file header, then for each chunk a header with its sizes, skewed as asked,
    // followed by the stored bytes. The cut comes last, so it can fall anywhere, even inside the
    // file header.
    std::string bytes() const
    {
        std::string out(kFileHeaderSize, '\0');
        header.encode(reinterpret_cast<unsigned char*>(out.data()));
        for (const CraftedChunk& chunk : chunks) {
            std::string stored = compress(chunk);
            ChunkHeader h;
            h.entryCount = chunk.entryCount;
            h.storedSize = chunk.storedSizeOverride ? chunk.storedSizeOverride : stored.size() + chunk.storedSizeDelta;
            h.rawSize = chunk.raw.size() + chunk.rawSizeDelta;
            std::string head(kChunkHeaderSize, '\0');
            h.encode(reinterpret_cast<unsigned char*>(head.data()));
            out += head + stored;
        }
        return out.substr(0, cutTo);
    }

    static std::string compress(const CraftedChunk& chunk)
    {
        // Kinds other than snappy and zstd store raw unchanged.
        switch (chunk.compression) {
        case kCompressionSnappy: {
            std::string out(snappy::MaxCompressedLength(chunk.raw.size()), '\0');
            size_t length = 0;
            snappy::RawCompress(chunk.raw.data(), chunk.raw.size(), out.data(), &length);
            out.resize(length);
            return out;
        }
        case kCompressionZstd: {
            std::string out(ZSTD_compressBound(chunk.raw.size()), '\0');
            ZSTD_CCtx* context = ZSTD_createCCtx();
            ZSTD_CCtx_setParameter(context, ZSTD_c_compressionLevel, 3);
            // Chunks written by saveState carry zstd's checksum, so a frame without one is made
            // only on request.
            ZSTD_CCtx_setParameter(context, ZSTD_c_checksumFlag, chunk.checksum ? 1 : 0);
            size_t length = ZSTD_compress2(context, out.data(), out.size(), chunk.raw.data(), chunk.raw.size());
            ZSTD_freeCCtx(context);
            EXPECT_FALSE(ZSTD_isError(length));
            out.resize(length);
            return out;
        }
        default:
            return chunk.raw;
        }
    }
};

// Serializes one record into a buffer of exactly stateCacheEntrySize bytes; the writer must end
// right at its end.
std::string entryOf(const TextIndexFile& file)
{
    std::string raw(stateCacheEntrySize(file), '\0');
    unsigned char* end = writeStateCacheEntry(reinterpret_cast<unsigned char*>(raw.data()), file);
    EXPECT_EQ(end, reinterpret_cast<unsigned char*>(raw.data()) + raw.size());
    return raw;
}

// Where the fields of an entry lie, for damaging one of them.
struct EntryLayout {
    // lineCount lies past the path and 24 more bytes of fields; each line takes 12 bytes and each
    // page 8. path.length counts the path's NUL, as the damage cases overwrite its last byte: for
    // "/ok/book.xlsx" that is 14, so lineCount = 10 + 14 + 24 = 48 and lines = 56.
    size_t pathSize = 6, path = 10, lineCount, lines, pageCount, pages, contentSize, content, magic;

    explicit EntryLayout(const TextIndexFile& file)
    {
        lineCount = path + file.path.length + 4 + 8 + 8 + 4;
        lines = lineCount + 8;
        pageCount = lines + 12 * file.lines.size();
        pages = pageCount + 8;
        contentSize = pages + 8 * file.pages.size();
        content = contentSize + 8;
        magic = content + file.content.length;
    }
};

// Overwrites a 32-bit field of a serialized entry in place.
void put32(std::string& raw, size_t at, uint32_t v)
{
    putU32(reinterpret_cast<unsigned char*>(&raw[at]), v);
}

void put64(std::string& raw, size_t at, uint64_t v)
{
    putU64(reinterpret_cast<unsigned char*>(&raw[at]), v);
}

// A record with several lines and two pages, so that damage to a line or page record has a target.
RecordSpec workbookSpec()
{
    RecordSpec spec = recordSpec("/ok/book.xlsx", "r1\tx\nr2\ty\nr3\n", TextIndexFile::loaded);
    spec.lastWrite = 7;
    spec.fileSize = 13;
    spec.pages = {{0, 1}, {2, 2}};
    return spec;
}

// Two chunks: the first one sound, so that its record is read before the second one fails.
struct TwoChunkFile {
    // Sound and read first; the tests check it is dropped once the second chunk fails.
    std::unique_ptr<TextIndexFile> first = makeRecord(recordSpec("/ok/first.txt", "alpha\nbeta\n"));
    std::unique_ptr<TextIndexFile> second;
    EntryLayout layout;
    CraftedFile file;

    // Two chunks of one entry each, both stored with the compression the file header names.
    TwoChunkFile(uint32_t compression = kCompressionNone)
        : second(makeRecord(workbookSpec())), layout(*second)
    {
        file.header.fileCount = 2;
        file.header.compression = compression;
        file.chunks.push_back({1, entryOf(*first), compression});
        file.chunks.push_back({1, entryOf(*second), compression});
    }
    // The serialized entry of the second chunk, where most damage is made.
    std::string& raw() { return file.chunks[1].raw; }
    CraftedChunk& chunk() { return file.chunks[1]; }
};

struct CorruptCase {
    const char* name;
    uint32_t compression;
    std::function<void(TwoChunkFile&)> damage;
    // A piece of text the debug log must contain after the failed load.
    const char* logged;
};

std::vector<CorruptCase> corruptCases()
{
    return {
        {"short header", kCompressionZstd, [](TwoChunkFile& f) { f.file.cutTo = 10; }, "is corrupt\n"},
        {"header cut inside the magic", kCompressionZstd, [](TwoChunkFile& f) { f.file.cutTo = 3; },
         "invalid magic"},
        {"bad magic", kCompressionZstd, [](TwoChunkFile& f) { f.file.header.magic = 0x00435355; },
         "invalid magic: 435355 (should be 435354)"},
        {"version 5", kCompressionZstd, [](TwoChunkFile& f) { f.file.header.version = 5; },
         "unsuported vesion: 5 (supporetd: 4)"},
        {"compression 3", kCompressionZstd, [](TwoChunkFile& f) { f.file.header.compression = 3; },
         "unsupported compression (3)"},
        {"a header claiming 2^31 files", kCompressionZstd,
         [](TwoChunkFile& f) { f.file.header.fileCount = 0x80000000u; }, "is corrupt\n"},
        {"a header claiming 2^31-1 files", kCompressionZstd,
         [](TwoChunkFile& f) { f.file.header.fileCount = 0x7FFFFFFFu; }, "short read chunk header"},
        {"chunk header cut", kCompressionNone,
         [](TwoChunkFile& f) { f.file.cutTo = kFileHeaderSize + kChunkHeaderSize + f.file.chunks[0].raw.size() + 9; },
         "short read chunk header"},
        {"short data", kCompressionZstd, [](TwoChunkFile& f) { f.file.cutTo = f.file.bytes().size() - 1; },
         "short read chunk data"},
        {"stored size past the end", kCompressionNone,
         [](TwoChunkFile& f) { f.chunk().storedSizeOverride = uint64_t(1) << 62; }, "short read chunk data"},
        {"more entries than the header counts", kCompressionNone, [](TwoChunkFile& f) { f.chunk().entryCount = 2; },
         "does not fit"},
        {"a chunk without entries", kCompressionNone, [](TwoChunkFile& f) { f.chunk().entryCount = 0; },
         "does not fit"},
        {"more entries than its bytes can hold", kCompressionZstd,
         [](TwoChunkFile& f) {
             // A chunk claiming 8000 entries in the few hundred bytes of one workbook record. The
             // header's 9000 leaves room for them, so only the chunk's bytes can refute the claim.
             f.file.header.fileCount = 9000;
             f.chunk().entryCount = 8000;
         },
         "does not fit"},
        {"bad entry magic", kCompressionNone, [](TwoChunkFile& f) { put32(f.raw(), f.layout.magic, 0x00435355); },
         "bad entry magic (0x435355)"},
        {"entry magic past the chunk", kCompressionNone,
         [](TwoChunkFile& f) {
             // Drops the last two bytes, so the entry's four-byte magic reaches past the chunk.
             f.raw().resize(f.raw().size() - 2);
         },
         "entry read consumed more data than chunk contains"},
        {"snappy size mismatch", kCompressionSnappy, [](TwoChunkFile& f) { f.chunk().rawSizeDelta = 1; },
         "snappy uncomp size mismatch"},
        {"snappy stream cut", kCompressionSnappy, [](TwoChunkFile& f) { f.chunk().storedSizeDelta = -1; },
         "snappy uncomp failure"},
        {"zstd size mismatch", kCompressionZstd, [](TwoChunkFile& f) { f.chunk().rawSizeDelta = -1; },
         "zstd decompress did not return uncomp size"},
        {"zstd frame cut", kCompressionZstd, [](TwoChunkFile& f) { f.chunk().storedSizeDelta = -3; },
         "state file is corrupt (zstd"},
        {"line past its content", kCompressionZstd,
         [](TwoChunkFile& f) { put32(f.raw(), f.layout.lines + 12 * 2 + 4, 4); }, "line record outside"},
        {"line longer than 10000 bytes", kCompressionNone,
         [](TwoChunkFile& f) {
             // Content long enough for the line, so only the length rule can reject it.
             f.second = makeRecord(recordSpec("/ok/long.txt", std::string(12000, 'w')));
             // The offsets and bytes are rebuilt for the longer record before one line's length is
             // set to 10001, one past the limit.
             f.layout = EntryLayout(*f.second);
             f.raw() = entryOf(*f.second);
             put32(f.raw(), f.layout.lines + 4, 10001);
         },
         "line record outside"},
        {"negative line offset", kCompressionNone,
         [](TwoChunkFile& f) { put32(f.raw(), f.layout.lines + 12, 0xFFFFFFF0u); }, "line record outside"},
        {"page past the lines", kCompressionNone,
         [](TwoChunkFile& f) { put32(f.raw(), f.layout.pages + 8 + 4, 4); }, "page record outside"},
        {"page before the first line", kCompressionNone,
         [](TwoChunkFile& f) { put32(f.raw(), f.layout.pages, 0xFFFFFFFFu); }, "page record outside"},
        {"page starting far past the lines", kCompressionNone,
         [](TwoChunkFile& f) { put32(f.raw(), f.layout.pages + 8, 5); }, "page record outside"},
        {"a path without its NUL", kCompressionNone,
         [](TwoChunkFile& f) { f.raw()[f.layout.path + f.second->path.length - 1] = 'x'; }, "exactly one NUL"},
        {"a path with a NUL inside", kCompressionNone, [](TwoChunkFile& f) { f.raw()[f.layout.path + 3] = '\0'; },
         "exactly one NUL"},
        {"an empty path", kCompressionNone,
         [](TwoChunkFile& f) {
             // Removes the path's bytes and sets its size to 0, leaving a path with no NUL at all.
             std::string& raw = f.raw();
             raw.erase(f.layout.path, f.second->path.length);
             put32(raw, f.layout.pathSize, 0);
         },
         "exactly one NUL"},
        {"path size past the chunk", kCompressionNone,
         [](TwoChunkFile& f) { put32(f.raw(), f.layout.pathSize, 0xFFFFFFFFu); }, "filePathSize(4294967295)"},
        {"line count past the chunk", kCompressionNone,
         [](TwoChunkFile& f) { put64(f.raw(), f.layout.lineCount, uint64_t(1) << 62); }, "lineCount"},
        {"page count whose size overflows", kCompressionNone,
         [](TwoChunkFile& f) { put64(f.raw(), f.layout.pageCount, (uint64_t(1) << 61) + 1); },
         "numPages*pagesize"},
        {"content size past the chunk", kCompressionZstd,
         [](TwoChunkFile& f) { put64(f.raw(), f.layout.contentSize, ~uint64_t(0)); }, "fileDataSize"},
        {"a path that occurs twice", kCompressionZstd,
         [](TwoChunkFile& f) { f.raw() = entryOf(*f.first); }, "a path occurs twice"},
    };
}

// Loads with two workers, so the first chunk may already be read when the second one fails, and
// checks that nothing of either is kept.
void expectCorrupt(const CorruptCase& c, uint32_t compression)
{
    TwoChunkFile damaged(compression);
    c.damage(damaged);
    TempDir dir;
    dir.write("full.tsc", damaged.file.bytes());

    TextIndexInternal index;
    index.stateCache.setThreadCount(2);
    DebugCapture log;
    EXPECT_FALSE(loadState(index, dir.path().c_str()));
    EXPECT_EQ(index.fileCount(), 0);
    EXPECT_EQ(index.findFile("/ok/first.txt"), -1);
    EXPECT_EQ(index.stateCache.status.load(), kJobStateFileCorrupt);
    EXPECT_TRUE(log.contains(c.logged)) << ::testing::PrintToString(log.lines());
}

TEST(StateCacheCorruption, EveryDamagedFileGivesCorruptAndAnEmptyTable)
{
    for (const CorruptCase& c : corruptCases()) {
        SCOPED_TRACE(c.name);
        expectCorrupt(c, c.compression);
    }
}

// A zstd chunk's entries come out of the frame in runs, small fields through a staging block and
// records and content straight into their blocks: each damage to a stored entry must be found
// there as in an uncompressed chunk.
TEST(StateCacheCorruption, ZstdChunksFindEveryDamageOfAStoredEntry)
{
    for (const CorruptCase& c : corruptCases()) {
        // The cut falls at an offset of the stored bytes, which compression moves.
        if (c.compression != kCompressionNone || std::string(c.name) == "chunk header cut")
            continue;
        SCOPED_TRACE(c.name);
        expectCorrupt(c, kCompressionZstd);
    }
}

// Written chunks carry zstd's checksum: one damaged byte anywhere in a chunk's frame, the
// content included, makes the whole file corrupt instead of loading text the file never held.
// (A few bits of a frame, such as unused ones of a table description, change nothing decoded.)
TEST(StateCacheCorruption, EveryFlippedByteOfAWrittenChunkIsFoundOrHarmless)
{
    // Twelve small files fit in one chunk, so every byte after the chunk header belongs to a
    // single frame.
    searchref::FileTable table = tableOf(smallFiles(12));
    TempDir dir;
    StateCacheThreadPool job;
    job.setThreadCount(1);
    ASSERT_TRUE(saveState(job, dir.path().c_str(), table.data(), table.count()));
    const std::string written = readFileBytes(dir.file("full.tsc"));
    ASSERT_EQ(chunkEntryCounts(written).size(), size_t(1));
    ChunkHeader chunk;
    chunk.decode(reinterpret_cast<const unsigned char*>(written.data()) + kFileHeaderSize);
    const size_t frame = kFileHeaderSize + kChunkHeaderSize;
    ASSERT_EQ(frame + chunk.storedSize, written.size());

    // Each byte is flipped once in its lowest bit and once in its highest.
    for (size_t at = frame; at < written.size(); ++at) {
        for (unsigned char flip : {0x01, 0x80}) {
            SCOPED_TRACE(::testing::Message() << "byte " << at - frame << " of " << chunk.storedSize << " ^ "
                                              << int(flip));
            std::string damaged = written;
            damaged[at] = char(damaged[at] ^ flip);
            dir.write("full.tsc", damaged);
            TextIndexInternal index;
            DebugCapture log;
            // Either the whole table comes back equal or nothing does. A load must never return a
            // partly or wrongly decoded table.
            if (loadState(index, dir.path().c_str())) {
                expectTableRestored(table, index);
            } else {
                EXPECT_EQ(index.fileCount(), 0);
                EXPECT_EQ(index.stateCache.status.load(), kJobStateFileCorrupt);
            }
        }
    }
}

// Frames written before the checksum (or by another writer) load; a checksum is checked when
// the frame carries one, and a frame must end where its chunk ends.
TEST(StateCacheFormats, ZstdChunksLoadWithAndWithoutChecksum)
{
    const struct {
        const char* name;
        bool checksum;
        // Damages the last chunk's frame, which ends the file.
        std::function<void(std::string& frame)> damage;
        // When set, the text the log must contain after a failed load.
        const char* logged; // nullptr: the file loads
    } cases[] = {
        {"no checksum", false, [](std::string&) {}, nullptr},
        {"checksum", true, [](std::string&) {}, nullptr},
        {"checksum that does not match", true, [](std::string& frame) { frame.back() ^= 0x01; }, "checksum"},
        // Its four checksum bytes are left over after the frame.
        {"checksum flag cleared", true, [](std::string& frame) { frame[4] &= ~0x04; }, "bytes after the zstd frame"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TwoChunkFile file(kCompressionZstd);
        for (CraftedChunk& chunk : file.file.chunks)
            chunk.checksum = c.checksum;
        std::string bytes = file.file.bytes();
        // Compressing the same chunk again gives the last frame's size, used to cut that frame off
        // the file's end.
        const size_t frameSize = CraftedFile::compress(file.chunk()).size();
        std::string frame = bytes.substr(bytes.size() - frameSize);
        c.damage(frame);
        bytes.replace(bytes.size() - frameSize, frameSize, frame);
        TempDir dir;
        dir.write("full.tsc", bytes);
        TextIndexInternal index;
        DebugCapture log;
        // The load succeeds only in the cases that expect no log text.
        EXPECT_EQ(loadState(index, dir.path().c_str()), !c.logged);
        EXPECT_EQ(index.stateCache.status.load(), c.logged ? kJobStateFileCorrupt : kJobOk);
        ASSERT_EQ(index.fileCount(), c.logged ? 0 : 2) << ::testing::PrintToString(log.lines());
        if (c.logged)
            EXPECT_TRUE(log.contains(c.logged)) << ::testing::PrintToString(log.lines());
        else
            expectRestored(*file.second, *index.file(1));
    }
}

TEST(StateCacheFormats, ReadsUncompressedSnappyAndZstdChunks)
{
    std::vector<RecordSpec> specs = varietyOfRecords();
    specs.push_back(sizedFile("/data/repeats.txt", kMiB, 'r'));
    // One byte repeated for 1 MiB.
    specs.back().content = std::string(kMiB, 'r'); // snappy's best case
    searchref::FileTable table = tableOf(specs);
    for (uint32_t compression : {kCompressionNone, kCompressionSnappy, kCompressionZstd}) {
        SCOPED_TRACE(compression);
        CraftedFile file;
        file.header.compression = compression;
        file.header.fileCount = uint32_t(table.count());
        // At most three records per chunk, as a writer with smaller chunks might cut them; a
        // chunk of several files still holds at most 2 MiB of content.
        for (int32_t i = 0; i < table.count();) {
            CraftedChunk chunk;
            chunk.compression = compression;
            uint64_t content = 0;
            for (; i < table.count() && chunk.entryCount < 3; ++i) {
                content += table.slots[size_t(i)]->content.length;
                if (chunk.entryCount > 0 && content > kChunkContentLimit)
                    break;
                chunk.raw += entryOf(*table.slots[size_t(i)]);
                ++chunk.entryCount;
            }
            file.chunks.push_back(chunk);
        }
        TempDir dir;
        dir.write("full.tsc", file.bytes());
        TextIndexInternal index;
        ASSERT_TRUE(loadState(index, dir.path().c_str()));
        expectTableRestored(table, index);
    }
}

// A cache that cannot be written leaves the previous one in place and nothing else behind.
TEST(StateCacheSave, FailureReturnsFalseAndKeepsThePreviousFile)
{
    searchref::FileTable before = tableOf(smallFiles(3));
    searchref::FileTable after = tableOf(varietyOfRecords());
    struct SaveCase {
        const char* name;
        std::function<void(const TempDir&)> arrange;
        std::function<void()> undo;
    };
    // Kept so the file-size limit set by one case can be restored afterwards.
    rlimit oldLimit{};
    getrlimit(RLIMIT_FSIZE, &oldLimit);
    // The size of the larger table's file; half of it is a limit its save cannot fit within.
    uint64_t fullSize = 0;
    {
        TempDir dir;
        StateCacheThreadPool job;
        ASSERT_TRUE(saveState(job, dir.path().c_str(), after.data(), after.count()));
        fullSize = std::filesystem::file_size(dir.file("full.tsc"));
    }
    const SaveCase cases[] = {
        {"temporary file cannot be created",
         [](const TempDir& dir) { std::filesystem::create_directory(dir.file("full.tsc.tmp")); },
         [] {}},
        {"disk full while writing",
         [&](const TempDir&) {
             // With SIGXFSZ ignored, passing the limit makes the write fail instead of ending the
             // process.
             std::signal(SIGXFSZ, SIG_IGN);
             rlimit small = oldLimit;
             small.rlim_cur = fullSize / 2;
             setrlimit(RLIMIT_FSIZE, &small);
         },
         [&] { setrlimit(RLIMIT_FSIZE, &oldLimit); }},
    };
    for (const SaveCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        StateCacheThreadPool job;
        ASSERT_TRUE(saveState(job, dir.path().c_str(), before.data(), before.count()));
        std::string previous = readFileBytes(dir.file("full.tsc"));

        c.arrange(dir);
        bool saved = saveState(job, dir.path().c_str(), after.data(), after.count());
        // Undone right after the save, so the load and the later cases run without the limit.
        c.undo();
        EXPECT_FALSE(saved);
        EXPECT_TRUE(readFileBytes(dir.file("full.tsc")) == previous);
        // The temporary file may only remain where the case itself put a directory there.
        EXPECT_EQ(std::filesystem::exists(dir.file("full.tsc.tmp")),
                  std::filesystem::is_directory(dir.file("full.tsc.tmp")));
        TextIndexInternal index;
        ASSERT_TRUE(loadState(index, dir.path().c_str()));
        expectTableRestored(before, index);
    }

    StateCacheThreadPool job;
    // A folder that does not exist cannot take the file, so the save must fail.
    EXPECT_FALSE(saveState(job, "/nonexistent-folder/for/state", after.data(), after.count()));
}

} // namespace
