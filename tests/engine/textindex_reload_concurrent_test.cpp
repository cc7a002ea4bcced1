/*
 * Stress test for reloading a file while another thread reads it. A reader thread repeatedly reads
 * one record under holdRecords while the main thread rewrites the file, alternating between two
 * versions, and calls loadFile each time. Every concurrent reading must equal one of the two
 * readings taken alone beforehand, so a torn or freed view counts as a stranger. The cases are a
 * text with a line of 25000 bytes and a two-sheet workbook whose page layout differs between
 * versions.
 */
#include "engine/textindex.h"

#include "engine/support/documentfixture.h"
#include "engine/support/emptyengine.h"
#include "engine/support/tempdir.h"
#include "engine/support/zipfixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

// What the window reads of one record: the whole text, some lines, and where they stand in
// the pages.
struct Reading {
    std::string content;
    std::vector<std::string> lines;
    std::vector<int> pages;
    std::vector<int> pageFirstLines;

    // Equal only when all four fields match; used to match a reading against the two known
    // versions.
    bool operator==(const Reading& other) const
    {
        return content == other.content && lines == other.lines && pages == other.pages
            && pageFirstLines == other.pageFirstLines;
    }
};

// Some probed lines lie past the end of the shorter versions, so absent lines are part of what
// must match too.
const int kProbedLines[] = {0, 3, 10, 11, 12, 40, 150, 199};

// Reads as the window does: under the hold, copying every span before letting go.
Reading readRecord(int fileIndex)
{
    // The hold lasts until the function returns, so every span stays valid while it is copied; a
    // null data pointer reads as empty.
    const auto hold = g_textIndex.holdRecords();
    Reading reading;
    const TextSpan content = g_textIndex.fileContent(fileIndex);
    reading.content.assign(content.data ? content.data : "", size_t(content.length));
    for (const int line : kProbedLines) {
        const TextSpan text = g_textIndex.lineText(fileIndex, line);
        reading.lines.emplace_back(text.data ? text.data : "", size_t(text.length));
        reading.pages.push_back(g_textIndex.pageOfLine(fileIndex, line));
        reading.pageFirstLines.push_back(g_textIndex.pageFirstLine(fileIndex, line));
    }
    // Whether the record has a positive write time is appended to the content, so a reading taken
    // while that time is unset matches neither version.
    reading.content += std::to_string(g_textIndex.lastWriteMs(fileIndex) > 0);
    return reading;
}

std::string numberedLines(const std::string& word, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += word + " " + std::to_string(i) + "\n";
    return text;
}

// Writes a two-sheet workbook with the given row counts, each row one shared string, to a scratch
// path in dir. Its bytes are returned so the version can later be written over the watched path.
std::string workbookBytes(const TempDir& dir, int firstSheetRows, int secondSheetRows)
{
    std::string first, second;
    for (int i = 0; i < firstSheetRows; ++i)
        first += "<row><c t=\"s\"><v>0</v></c></row>";
    for (int i = 0; i < secondSheetRows; ++i)
        second += "<row><c t=\"s\"><v>1</v></c></row>";
    const std::string path = dir.file("scratch.xlsx");
    EXPECT_TRUE(writeXlsx(path, {xlsxSheet(first), xlsxSheet(second)},
                          xlsxSharedStrings("<si><t>sheetone</t></si><si><t>sheettwo</t></si>")));
    return readWholeFile(path);
}

class TextIndexReloadConcurrentTest : public EmptyEngineTest {
protected:
    TempDir dir;
};

// The window reads a file's record while the worker reads the file again after an outside
// change: every reading is the whole of one version, never a mix of two or freed memory.
TEST_F(TextIndexReloadConcurrentTest, ReadingsDuringReloadsAreOneWholeVersion)
{
    struct Case {
        const char* name;
        std::vector<std::string> versions;
    };
    // The second text holds a line longer than a line record, so its lines after it are found
    // through jumps.
    const Case cases[] = {
        {"text.txt", {numberedLines("alpha", 200), numberedLines("beta", 10) + std::string(25000, 'x') + "\n"
                                                        + numberedLines("gamma", 40)}},
        {"book.xlsx", {workbookBytes(dir, 10, 10), workbookBytes(dir, 3, 40)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file(c.name);
        ASSERT_TRUE(writeWholeFile(path, c.versions[0]));
        // The index is built over the whole folder, and the record for path is then found by a
        // linear search.
        indexFolder(dir.path());
        int fileIndex = -1;
        for (int i = 0; i < g_textIndex.fileCount(); ++i) {
            const TextSpan p = g_textIndex.filePath(i);
            if (std::string(p.data, size_t(p.length)) == path)
                fileIndex = i;
        }
        ASSERT_NE(fileIndex, -1);

        // Each version is written, loaded and read with no other thread running, giving the only
        // readings a concurrent reader may see.
        std::vector<Reading> known;
        for (const std::string& version : c.versions) {
            ASSERT_TRUE(writeWholeFile(path, version));
            g_textIndex.loadFile(fileIndex);
            known.push_back(readRecord(fileIndex));
        }
        ASSERT_FALSE(known[0] == known[1]) << "the versions must read differently";

        // done stops the reader, readings counts its loops, and strangers counts readings that
        // match neither version.
        std::atomic<bool> done{false};
        std::atomic<int> readings{0};
        std::atomic<int> strangers{0};
        std::thread window([&] {
            while (!done.load()) {
                const Reading reading = readRecord(fileIndex);
                if (!(reading == known[0]) && !(reading == known[1]))
                    ++strangers;
                ++readings;
            }
        });
        // Waits for one finished reading so the reader is surely running during the reload rounds.
        while (readings.load() == 0)
            std::this_thread::yield();
        // Sixty reloads alternate between the versions, each rewriting the file before loadFile
        // reads it.
        for (int round = 0; round < 60; ++round) {
            EXPECT_TRUE(writeWholeFile(path, c.versions[size_t(round % 2)]));
            g_textIndex.loadFile(fileIndex);
        }
        done = true;
        window.join();
        EXPECT_EQ(strangers.load(), 0) << "of " << readings.load() << " readings";
        // Clearing the index lets the next case start from an empty table.
        g_textIndex.clear();
    }
}

} // namespace
