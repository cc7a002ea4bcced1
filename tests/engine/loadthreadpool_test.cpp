#include "engine/bytebuffer.h"
#include "engine/chartables.h"
#include "engine/jobstatus.h"
#include "engine/loadthreadpool.h"
#include "engine/platform_debug.h"
#include "engine/platform_file.h"
#include "engine/textindexinternal.h"
#include "engine/textloader.h"
#include "engine/support/linepiece.h"
#include "engine/support/tempdir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// Every written file gets this time, so a rescan sees it equal to the recorded lastWrite; tests
// add a few seconds to it to make a file count as changed.
constexpr int64_t kOldTime = 1500000000; // a fixed last-write time, seconds since 1970

TEST(CutLinesTest, CutsContentIntoPieces)
{
    struct Case {
        const char* name;
        std::string content;
        std::vector<Piece> pieces;
    };
    // Built as a one-character string because a string literal holding "\0" would end at the NUL
    // when turned into std::string.
    const std::string nul(1, '\0');
    // Pieces are {offset, length} and are cut every 10000 bytes. For "10000 bytes and lf", the LF
    // at offset 10000 ends the first piece right at the cap, so the next line starts at 10001 with
    // no empty piece. For "10001 bytes and lf", the 'w' at 10000 becomes its own piece {10000, 1}.
    // For "nul at the cut", the NUL at 10000 forms piece {10000, 1} and "ab" starts after the LF
    // at 10002.
    const std::vector<Case> cases = {
        {"empty", "", {}},
        {"one letter", "a", {{0, 1}}},
        {"line with lf", "a\n", {{0, 1}}},
        {"two lines", "a\nb", {{0, 1}, {2, 1}}},
        {"empty lines", "\n\n", {{0, 0}, {1, 0}}},
        // Each piece holds other letters, so a mask that reaches past its piece shows.
        {"25000-byte line", std::string(10000, 'x') + std::string(10000, 'y') + std::string(5000, 'z'),
         {{0, 10000}, {10000, 10000}, {20000, 5000}}},
        {"10000 bytes and lf", std::string(10000, 'x') + "\ny", {{0, 10000}, {10001, 1}}},
        {"10001 bytes and lf", std::string(10000, 'x') + "w\n", {{0, 10000}, {10000, 1}}},
        // A NUL is a character of its line: only an LF ends one.
        {"nul at the cut", std::string(10000, 'x') + nul + "\nab", {{0, 10000}, {10000, 1}, {10002, 2}}},
        {"nul before lf", "ab" + nul + "cd\nef", {{0, 5}, {6, 2}}},
        {"nul on a line before a long one", "a" + nul + "b\n" + std::string(12000, 'z'),
         {{0, 3}, {4, 10000}, {10004, 2000}}},
        {"nul after lf", "ab\ncd" + nul + "e\nf", {{0, 2}, {3, 4}, {8, 1}}},
        {"nul alone on its line", "a\n" + nul + "\nb", {{0, 1}, {2, 1}, {4, 1}}},
        {"nul at the end", "a\nb" + nul, {{0, 1}, {2, 2}}},
    };
    // Each line's mask must match charClassMask taken over exactly its own bytes, and contentMask
    // must be the OR of every line mask; the "empty" case expects no lines and a zero union.
    for (const Case& c : cases) {
        std::vector<TextIndexLine> lines;
        uint32_t contentMask = 0;
        ASSERT_TRUE(cutLines(c.content.data(), c.content.size(), lines, contentMask)) << c.name;
        std::vector<Piece> pieces;
        uint32_t all = 0;
        for (const TextIndexLine& line : lines) {
            pieces.push_back({line.offset, line.length});
            EXPECT_EQ(line.mask, charClassMask(c.content.data() + line.offset, line.length)) << c.name;
            all |= line.mask;
        }
        EXPECT_EQ(pieces, c.pieces) << c.name;
        EXPECT_EQ(contentMask, all) << c.name;
    }
}

// Lines of every length from 0 to 60, each of its own letter, in every alignment.
TEST(CutLinesTest, MasksCoverExactlyTheirLines)
{
    std::string content;
    std::vector<Piece> expected;
    // Lengths cycle through 0..60 and each line adds length+1 bytes, so over 400 lines the offsets
    // fall at every alignment. Letters alternate case and shift by k%26, so neighbouring lines
    // never share a character class by accident.
    for (int k = 0; k < 400; ++k) {
        const uint32_t length = uint32_t(k % 61);
        // The expected offset is the size before the line is appended, e.g. k=0 gives {0,0} and
        // k=1 gives {1,1}.
        expected.push_back({int32_t(content.size()), length});
        content += std::string(length, char((k % 2 ? 'A' : 'a') + k % 26));
        // Every seventh line longer than 3 gets a digit as its second-to-last byte; the line's LF
        // has not been appended yet, so size-2 still falls inside the line.
        if (k % 7 == 0 && length > 3)
            content[content.size() - 2] = char('0' + k % 10);
        content += '\n';
    }
    std::vector<TextIndexLine> lines;
    uint32_t contentMask = 0;
    ASSERT_TRUE(cutLines(content.data(), content.size(), lines, contentMask));
    ASSERT_EQ(lines.size(), expected.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        ASSERT_EQ((Piece{lines[i].offset, lines[i].length}), expected[i]) << i;
        EXPECT_EQ(lines[i].mask, charClassMask(content.data() + lines[i].offset, lines[i].length)) << i;
    }
}

// The extension is taken from the last dot in the whole path, so "/a.b/c" gives ".b/c". It is cut
// to fit the 16-byte buffer, so 15 characters are kept: ".averyveryveryl".
TEST(LoaderTableTest, FindsTheExtension)
{
    struct Case {
        const char* path;
        const char* extension;
    };
    const std::vector<Case> cases = {
        {"/a/b.txt", ".txt"},
        {"/a/noext", ""},
        {"/a.b/c", ".b/c"},
        {"/x/archive.tar.gz", ".gz"},
        {"/x/y.averyveryverylongextension", ".averyveryveryl"},
        {"/x/trailing.", "."},
    };
    for (const Case& c : cases) {
        char extension[16];
        fileExtension(c.path, extension);
        EXPECT_STREQ(extension, c.extension) << c.path;
    }
    // extensionIs folds ASCII case and needs the whole string to match. The last check shows that
    // bytes above ASCII are not case-folded.
    EXPECT_TRUE(extensionIs(".XLSX", ".xlsx"));
    EXPECT_TRUE(extensionIs(".DocX", ".docx"));
    EXPECT_FALSE(extensionIs(".xlsx.txt", ".xlsx"));
    EXPECT_FALSE(extensionIs(".xls", ".xlsx"));
    EXPECT_FALSE(extensionIs("", ".xlsx"));
    EXPECT_FALSE(extensionIs(".\xC4", ".\xE4"));
}

// What the loader stand-ins below saw; they are plain functions, as the table requires.
std::atomic<int> g_fakeCalls{0};
// Read by loadUntilStopped, so it must point at the pool before that loader is installed and run.
LoadThreadPool* g_blockingPool = nullptr;
// Atomic because a worker writes it while the stopper thread polls it.
std::atomic<bool> g_blockingEntered{false};

// In the loader table this is a predicate on the extension, paired with the loader to call when it
// accepts.
bool acceptsXlsx(const char* extension)
{
    return extensionIs(extension, ".xlsx");
}

// Clears the text flag so the test can see that a non-text loader's flags survive. It copies the
// terminating NUL (sizeof counts it) but sets the length one byte shorter, which leaves a NUL just
// past the content.
int32_t loadFake(TextIndexFile* file, ByteBuffer* out)
{
    ++g_fakeCalls;
    file->setFlag(TextIndexFile::text, false);
    static const char text[] = "from the fake loader";
    if (!out->allocate(sizeof text))
        return kJobOutOfMemory;
    std::memcpy(out->data, text, sizeof text);
    out->setLength(sizeof text - 1);
    return kLoaderDone;
}

// Returns done without touching out; the pool must still give the record empty content ending in a
// NUL.
int32_t loadNothing(TextIndexFile*, ByteBuffer*)
{
    return kLoaderDone;
}

// With no content the pool leaves the record unloaded but keeps its earlier text.
int32_t loadFailing(TextIndexFile*, ByteBuffer*)
{
    return kLoaderNoContent;
}

int32_t loadOutOfMemory(TextIndexFile*, ByteBuffer*)
{
    return kJobOutOfMemory;
}

// Any path containing "bad" gets code 7, which is none of the pool's own codes, so it shows how an
// unknown code is reported; every other path goes to the plain text loader.
int32_t loadWithErrorCode(TextIndexFile* file, ByteBuffer* out)
{
    if (std::strstr(file->pathText(), "bad"))
        return 7;
    return loadTextFile(file, out);
}

// Holds its worker until the load is stopped.
int32_t loadUntilStopped(TextIndexFile*, ByteBuffer*)
{
    // Set before spinning so the stopper thread knows a worker is inside a load before it calls
    // stop.
    g_blockingEntered = true;
    while (!g_blockingPool->isAborted())
        std::this_thread::yield();
    return kLoaderNoContent;
}

// Each test gets a fresh temporary folder and index; counters such as filesRead and processed
// describe the latest loadAll only.
class LoadThreadPoolTest : public ::testing::Test {
protected:
    // The character tables are set up once before any test of the suite runs.
    static void SetUpTestSuite() { initCharTables(); }

    // Four workers by default; tests that count processed records exactly drop to one.
    void SetUp() override { ASSERT_TRUE(index.load.setThreadCount(4)); }

    // Writes a file with the fixed old time and registers it as a new scan would.
    int32_t addFile(const std::string& name, const std::string& bytes)
    {
        // The fixed time makes a later rescan mark the file unchanged unless a test changes the
        // time.
        folder.write(name, bytes);
        folder.setModified(name, kOldTime);
        return addRecord(name);
    }

    int32_t addRecord(const std::string& name)
    {
        const std::string path = folder.file(name);
        auto file = std::make_unique<TextIndexFile>();
        EXPECT_TRUE(file->setPath(path.data(), path.size()));
        // Seen without the unchanged bit, so the first load treats the record as new and reads it;
        // after the load the tests expect scanState to equal this expectedState.
        file->scanState = TextIndexFile::seen;
        file->expectedState = TextIndexFile::seen | TextIndexFile::onDisk;
        return index.addFile(std::move(file));
    }

    // What a scan that keeps the index does with the records: reset them, then mark those
    // it lists as seen, and as unchanged when their time is the recorded one.
    void rescan(const std::vector<std::string>& unlisted = {})
    {
        // Records left out below keep their reset state. This covers unlisted names and files
        // whose attributes cannot be read, such as deleted ones.
        index.resetScanState(TextIndexFile::seen | TextIndexFile::onDisk);
        for (int32_t i = 0; i < index.fileCount(); ++i) {
            TextIndexFile* f = index.file(i);
            bool listed = true;
            // listed stays true only when the record's path differs from every unlisted name.
            for (const std::string& name : unlisted)
                listed = listed && folder.file(name) != f->pathText();
            FileHandle attributes;
            if (!listed || !attributes.readAttributes(f->pathText()))
                continue;
            f->scanState = TextIndexFile::seen;
            // Only the write time is compared here; the size check is left to the load, as
            // SingleFileLoadSeesSizeChangesAndLockedRecords shows.
            if (attributes.lastWriteTime() == f->lastWrite)
                f->scanState |= TextIndexFile::unchanged;
        }
    }

    void loadAll() { index.load.loadfiles(index.fileSlots(), uint64_t(index.fileCount())); }

    std::string content(int32_t i) const
    {
        const TextIndexFile* f = index.file(i);
        return f->content.data ? std::string(f->content.data, f->content.length) : std::string("<none>");
    }

    std::vector<std::string> names() const
    {
        std::vector<std::string> out;
        for (int32_t i = 0; i < index.fileCount(); ++i)
            out.push_back(std::string(index.file(i)->pathText()).substr(folder.path().size() + 1));
        return out;
    }

    TempDir folder;
    TextIndexInternal index;
};

TEST_F(LoadThreadPoolTest, LoadsEveryFileThenReadsNothingWhenUnchanged)
{
    std::vector<std::string> texts;
    int64_t total = 0;
    for (int i = 0; i < 40; ++i) {
        // CRLF endings here must come back as LF in the content; the run of i*300 letters makes
        // the later files long enough to be cut.
        texts.push_back("file " + std::to_string(i) + "\r\nsecond line\r\n" + std::string(size_t(i) * 300, 'a' + i % 26));
        addFile("tree/f" + std::to_string(i) + ".txt", texts.back());
    }
    loadAll();
    EXPECT_EQ(index.load.status(), kJobOk);
    EXPECT_EQ(index.load.processed(), 40);
    EXPECT_EQ(index.load.filesRead(), 40);
    for (int32_t i = 0; i < index.fileCount(); ++i) {
        const TextIndexFile* f = index.file(i);
        const std::string expected = "file " + std::to_string(i) + "\nsecond line\n" + std::string(size_t(i) * 300, 'a' + i % 26);
        EXPECT_EQ(content(i), expected);
        total += int64_t(expected.size());
        EXPECT_TRUE(f->hasFlag(TextIndexFile::loaded));
        EXPECT_TRUE(f->hasFlag(TextIndexFile::text));
        EXPECT_EQ(f->scanState, TextIndexFile::seen | TextIndexFile::onDisk);
        // Two short lines, then the long one in pieces of at most 10000 bytes.
        EXPECT_EQ(f->lines.size(), 2u + (size_t(i) * 300 + 9999) / 10000);
        EXPECT_EQ(f->lastWrite, fileTimeFromUnix(kOldTime, 0));
    }
    // bytes sums the stored text after the LF conversion, not the sizes on disk.
    EXPECT_EQ(index.load.bytes(), total);

    // Same size and time, other bytes: an unchanged file is not opened, so the old text stays.
    folder.write("tree/f3.txt", std::string(texts[3].size(), '#'));
    folder.setModified("tree/f3.txt", kOldTime);
    rescan();
    loadAll();
    EXPECT_EQ(index.load.filesRead(), 0);
    EXPECT_EQ(index.load.processed(), 40);
    EXPECT_EQ(content(3).substr(0, 6), "file 3");
    for (int32_t i = 0; i < index.fileCount(); ++i) {
        EXPECT_EQ(index.file(i)->scanState, TextIndexFile::seen | TextIndexFile::onDisk);
        EXPECT_TRUE(index.file(i)->hasFlag(TextIndexFile::current));
    }

    // Without the scan's word, time and size that match still keep the file closed.
    rescan();
    // Drops the unchanged bit the rescan set, so the load decides on its own from the matching
    // time and size.
    index.file(3)->scanState = TextIndexFile::seen;
    loadAll();
    EXPECT_EQ(index.load.filesRead(), 0);
    EXPECT_EQ(content(3).substr(0, 6), "file 3");
}

TEST_F(LoadThreadPoolTest, ChangedFileIsReadAgain)
{
    for (int i = 0; i < 5; ++i)
        addFile("f" + std::to_string(i), "old text " + std::to_string(i));
    loadAll();
    ASSERT_EQ(index.load.filesRead(), 5);

    // New size and new time, so only this record is read on the next load.
    folder.write("f2", "new text, longer than before");
    folder.setModified("f2", kOldTime + 60);
    rescan();
    loadAll();
    EXPECT_EQ(index.load.filesRead(), 1);
    EXPECT_EQ(content(2), "new text, longer than before");
    EXPECT_EQ(index.file(2)->lastWrite, fileTimeFromUnix(kOldTime + 60, 0));
    EXPECT_FALSE(index.file(2)->hasFlag(TextIndexFile::current)) << "the shown text is out of date";
    EXPECT_TRUE(index.file(1)->hasFlag(TextIndexFile::current));
    EXPECT_EQ(content(1), "old text 1");
}

TEST_F(LoadThreadPoolTest, SingleFileLoadSeesSizeChangesAndLockedRecords)
{
    addFile("a", "alpha");
    addFile("b", "bravo");
    loadAll();

    // The same time but another size: read again.
    folder.write("a", "alpha and more");
    folder.setModified("a", kOldTime);
    // Same time but a different length than "alpha", so the single-file load reads it again.
    index.load.loadFile(index.file(0));
    EXPECT_EQ(content(0), "alpha and more");

    // A record whose document could not be read is read again even when nothing changed.
    folder.write("b", "BRAVO");
    folder.setModified("b", kOldTime);
    // Same time and same length (5 bytes), so this call does not read it and the old text stays.
    index.load.loadFile(index.file(1));
    EXPECT_EQ(content(1), "bravo");
    // With locked set, the next load reads the file even though its time and size match.
    index.file(1)->setFlag(TextIndexFile::locked, true);
    index.load.loadFile(index.file(1));
    EXPECT_EQ(content(1), "BRAVO");

    index.load.loadFile(nullptr); // an empty slot is passed over
}

TEST_F(LoadThreadPoolTest, CompactDropsVanishedAndUnlistedFilesKeepingTheOrder)
{
    for (const char* name : {"a", "b", "c", "d", "e"})
        addFile(name, std::string("text of ") + name);
    loadAll();
    // Brings the index to a known order before the drop.
    ASSERT_TRUE(index.compact(true));

    // b vanishes and d stays on disk but unlisted. The load must leave b at 0 and give d only
    // onDisk, and compact then removes both.
    ASSERT_EQ(unlink(folder.file("b").c_str()), 0);
    rescan({"d"}); // its location was switched off: still on disk, not listed
    loadAll();
    EXPECT_EQ(index.file(1)->scanState, 0);
    EXPECT_EQ(index.file(3)->scanState, TextIndexFile::onDisk);
    ASSERT_TRUE(index.compact(true));
    EXPECT_EQ(names(), (std::vector<std::string>{"a", "c", "e"}));
    // After compact, lookups and slot contents follow the new order: e moves to 2 and c to 1.
    EXPECT_EQ(index.findFile(folder.file("e").c_str()), 2);
    EXPECT_EQ(content(1), "text of c");
}

TEST_F(LoadThreadPoolTest, DispatchesByExtension)
{
    // The table is checked in order. Report.XLSX goes to the fake loader even though
    // acceptsAnyFile would also take it, while "a.xlsx.txt" has extension ".txt" and "dir.v2/file"
    // has ".v2/file", so both go to the text loader.
    index.load.setLoaders({{acceptsXlsx, loadFake}, {acceptsAnyFile, loadTextFile}});
    // The counter is global and would carry over from any earlier test.
    g_fakeCalls = 0;
    addFile("Report.XLSX", "not really a workbook");
    addFile("noext", "plain");
    addFile("dir.v2/file", "in a dotted folder");
    addFile("a.xlsx.txt", "text after all");
    loadAll();
    EXPECT_EQ(g_fakeCalls, 1);
    EXPECT_EQ(content(0), "from the fake loader");
    EXPECT_FALSE(index.file(0)->hasFlag(TextIndexFile::text));
    EXPECT_EQ(content(1), "plain");
    EXPECT_EQ(content(2), "in a dotted folder");
    EXPECT_EQ(content(3), "text after all");
}

TEST_F(LoadThreadPoolTest, LoaderResults)
{
    addFile("x.txt", "first text");
    loadAll();
    ASSERT_EQ(content(0), "first text");

    // No content: the record is unloaded, keeps its text, and takes the file's new time.
    folder.setModified("x.txt", kOldTime + 5);
    index.load.setLoaders({{acceptsAnyFile, loadFailing}});
    rescan();
    loadAll();
    EXPECT_EQ(index.load.status(), kJobOk);
    EXPECT_FALSE(index.file(0)->hasFlag(TextIndexFile::loaded));
    EXPECT_EQ(content(0), "first text");
    EXPECT_EQ(index.file(0)->lastWrite, fileTimeFromUnix(kOldTime + 5, 0));

    // Content with nothing in it: loaded, no lines, and still a NUL to read.
    index.load.setLoaders({{acceptsAnyFile, loadNothing}});
    rescan();
    // No unchanged bit and a zero lastWrite make the record look changed, so this loader is really
    // called.
    index.file(0)->scanState = TextIndexFile::seen; // as after a change
    index.file(0)->lastWrite = 0;
    loadAll();
    EXPECT_TRUE(index.file(0)->hasFlag(TextIndexFile::loaded));
    ASSERT_NE(index.file(0)->content.data, nullptr);
    EXPECT_EQ(index.file(0)->content.length, 0u);
    // Even empty content ends in a NUL that can be read.
    EXPECT_EQ(index.file(0)->content.data[0], 0);
    EXPECT_TRUE(index.file(0)->lines.empty());
    EXPECT_EQ(index.file(0)->contentMask, 0u);
}

TEST_F(LoadThreadPoolTest, OutOfMemoryStopsTheLoad)
{
    // With one worker the count is exact: the out-of-memory result stops it before the second
    // record.
    ASSERT_TRUE(index.load.setThreadCount(1));
    for (int i = 0; i < 10; ++i)
        addFile("f" + std::to_string(i), "text");
    index.load.setLoaders({{acceptsAnyFile, loadOutOfMemory}});
    loadAll();
    EXPECT_EQ(index.load.status(), kJobOutOfMemory);
    EXPECT_EQ(index.load.processed(), 1) << "the worker stops at its next record";
    EXPECT_FALSE(index.file(0)->hasFlag(TextIndexFile::loaded));
    // The first record never had content, so nothing is left behind.
    EXPECT_EQ(index.file(0)->content.data, nullptr);
}

TEST_F(LoadThreadPoolTest, OtherLoaderCodesAreReportedAndTheLoadGoesOn)
{
    // One worker takes bad.txt first, then good.txt. Status 7 stays set while the load keeps
    // going.
    ASSERT_TRUE(index.load.setThreadCount(1));
    addFile("bad.txt", "unreadable");
    addFile("good.txt", "readable");
    index.load.setLoaders({{acceptsAnyFile, loadWithErrorCode}});
    loadAll();
    EXPECT_EQ(index.load.status(), 7);
    EXPECT_EQ(index.load.processed(), 2);
    EXPECT_FALSE(index.file(0)->hasFlag(TextIndexFile::loaded));
    EXPECT_EQ(content(1), "readable");
}

TEST_F(LoadThreadPoolTest, StopEndsTheLoadWithStatusAborted)
{
    // Each worker blocks inside loadUntilStopped until stop, so fewer than all 50 records can be
    // processed.
    ASSERT_TRUE(index.load.setThreadCount(2));
    for (int i = 0; i < 50; ++i)
        addFile("f" + std::to_string(i), "text");
    g_blockingPool = &index.load;
    g_blockingEntered = false;
    index.load.setLoaders({{acceptsAnyFile, loadUntilStopped}});
    // Waits until a worker is inside the loader before stopping, so the stop lands during the load
    // and not before it.
    std::thread stopper([this] {
        while (!g_blockingEntered)
            std::this_thread::yield();
        index.load.stop();
    });
    loadAll();
    stopper.join();
    EXPECT_EQ(index.load.status(), kJobAborted);
    EXPECT_TRUE(index.load.isAborted());
    EXPECT_LT(index.load.processed(), 50);

    // resetStatus clears both the aborted status and the abort flag so the pool can load again.
    index.load.resetStatus();
    EXPECT_EQ(index.load.status(), kJobOk);
    EXPECT_FALSE(index.load.isAborted());
}

TEST_F(LoadThreadPoolTest, LogsTheLoadSummary)
{
    for (int i = 0; i < 10; ++i)
        addFile("f" + std::to_string(i), "0123456789");
    loadAll();
    // Three files change and hold 1234 bytes between them.
    for (auto [name, size] : {std::pair{"f1", 400}, std::pair{"f5", 434}, std::pair{"f9", 400}}) {
        folder.write(name, std::string(size_t(size), 'q'));
        folder.setModified(name, kOldTime + 1);
    }
    rescan();

    // Static so the lambda, which captures nothing, can still reach them as a plain sink function;
    // the mutex covers lines logged from several workers.
    static std::mutex mutex;
    static std::vector<std::string> lines;
    lines.clear();
    // The earlier sink is saved and put back, so later tests log as before.
    DebugSink previous = nullptr;
    void* previousContext = nullptr;
    setDebugSink(
        [](const char* text, void*) {
            std::lock_guard<std::mutex> lock(mutex);
            lines.push_back(text);
        },
        nullptr, &previous, &previousContext);
    loadAll();
    setDebugSink(previous, previousContext);

    EXPECT_EQ(index.load.filesRead(), 3);
    EXPECT_EQ(index.load.bytes(), 1234);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "[TextIndex] load files...\n");
    EXPECT_EQ(lines.back(), "[TextIndex] Load complete. 10 files, 3 read, 1234 bytes\n");
}

TEST_F(LoadThreadPoolTest, ReadOnlyFlagFollowsTheFile)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root may write every file";
    addFile("ro.txt", "locked down");
    addFile("rw.txt", "open");
    // 0444 removes every write bit, so the load must set readOnly for this file only.
    ASSERT_EQ(chmod(folder.file("ro.txt").c_str(), 0444), 0);
    loadAll();
    EXPECT_TRUE(index.file(0)->hasFlag(TextIndexFile::readOnly));
    EXPECT_FALSE(index.file(1)->hasFlag(TextIndexFile::readOnly));
}

// The load opens a file to take its attributes; one it may not open is still on disk.
TEST_F(LoadThreadPoolTest, FileThatCannotBeOpenedStaysListedWithoutContent)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    addFile("secret.txt", "hidden text");
    addFile("plain.txt", "shown text");
    // Mode 0 makes the file impossible to open for reading. Its time and size (11 bytes, "hidden
    // text") still come from its attributes, it stays on disk, and the load status stays ok.
    ASSERT_EQ(chmod(folder.file("secret.txt").c_str(), 0), 0);
    loadAll();
    EXPECT_EQ(index.load.status(), kJobOk);
    EXPECT_EQ(index.file(0)->scanState, TextIndexFile::seen | TextIndexFile::onDisk);
    EXPECT_EQ(index.file(0)->lastWrite, fileTimeFromUnix(kOldTime, 0));
    EXPECT_EQ(index.file(0)->fileSize, 11u);
    EXPECT_EQ(content(0), "<none>");
    EXPECT_EQ(content(1), "shown text");
}

} // namespace
