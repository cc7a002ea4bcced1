/*
 * A facade over one global engine object and one global watcher: every method forwards to
 * g_textIndexInternal's parts (search, find, load, scan, stateCache) or to g_fileDirectoryWatcher,
 * keeping no state of its own. Per-file queries read the file record through record(). Line and
 * page queries first map a file line to its line records, then read offsets and page bounds from
 * them. Watcher events come back through fileChanged, which hands them to the engine.
 */
#include "engine/textindex.h"

#include "engine/chartables.h"
#include "engine/folderwatcher.h"
#include "engine/loadertable.h"
#include "engine/platform.h"
#include "engine/statecache.h"
#include "engine/textindexinternal.h"

#include <malloc.h>

// One translation unit defines all three, so they are built in this order and destroyed in
// reverse: the facade's set-up may use the engine object, which may use the watcher.
FileDirectoryWatcher g_fileDirectoryWatcher;
TextIndexInternal g_textIndexInternal;
TextIndex g_textIndex;

namespace {

TextIndexInternal& engine() { return g_textIndexInternal; }
// Dereferences the slot unchecked, so callers must pass an index that isValidFile accepts.
const TextIndexFile& record(int fileIndex) { return *g_textIndexInternal.file(fileIndex); }

// The page of line in a record with several pages, or null.
// Pages count line records; callers count the file's lines.
const TextIndexPage* pageHolding(int fileIndex, int line)
{
    const TextIndexFile& file = record(fileIndex);
    const std::vector<TextIndexPage>& pages = file.pages;
    if (pages.size() <= 1)
        return nullptr;
    // Without lineJumps a file line and a line record share one index; otherwise recordsOfLine
    // widens the line to the records it was cut into, and a line it does not know yields no page.
    int32_t first = line;
    int32_t last = line;
    if (!file.lineJumps.empty() && !file.recordsOfLine(line, &first, &last))
        return nullptr;
    // Pages are matched by the line's first record, inclusive at both ends, so a cut line spanning
    // two pages belongs to the earlier one.
    for (const TextIndexPage& page : pages) {
        if (page.firstLine <= first && first <= page.lastLine)
            return &page;
    }
    return nullptr;
}

// FILETIME of 1970-01-01 00:00 UTC.
constexpr uint64_t kUnixEpochFileTime = 116444736000000000ULL;

} // namespace

TextIndex::TextIndex()
{
    initCharTables();
    initTimer();
    // The load allocates a block per file from every worker at once; growing the heaps in
    // large steps spares most of the calls that remap them, which hold every other worker's
    // page faults up.
    mallopt(M_TOP_PAD, 64 << 20);
    // The watcher gets null user data; fileChanged reaches the engine through the global instead.
    g_fileDirectoryWatcher.setCallback(&TextIndex::fileChanged, nullptr);
    engine().load.setLoaders(standardLoaders());
}

void TextIndex::setThreadCount(int n)
{
    engine().search.setThreadCount(n);
    // The find part always runs on one thread, whatever n is.
    engine().find.setThreadCount(1);
    engine().load.setThreadCount(n);
    engine().scan.setThreadCount(n);
    engine().stateCache.setThreadCount(n);
}

bool TextIndex::scan(const TextIndexLocation* location)
{
    return scanLocation(engine(), location, &g_fileDirectoryWatcher);
}

void TextIndex::loadFiles()
{
    engine().load.loadfiles(engine().fileSlots(), uint64_t(engine().fileCount()));
}

void TextIndex::loadFile(int fileIndex)
{
    engine().load.loadFile(engine().file(fileIndex));
}

void TextIndex::compact()
{
    engine().compact(true);
}

void TextIndex::resetScanState(int expected)
{
    engine().resetScanState(expected);
    // The watcher is cleared after the engine, so no watch outlives the records it reported on.
    g_fileDirectoryWatcher.clear();
}

void TextIndex::resetScan()
{
    ::resetScan(engine());
}

void TextIndex::clear()
{
    engine().deleteAllFiles();
    g_fileDirectoryWatcher.clear();
}

bool TextIndex::loadState(const char* dir)
{
    const double start = timeNow();
    if (!::loadState(engine(), dir)) {
        // A failed load returns with no files at all rather than a part of the saved state.
        engine().deleteAllFiles();
        return false;
    }
    printElapsed(start, "load state");
    return true;
}

bool TextIndex::saveState(const char* dir)
{
    const double start = timeNow();
    const bool saved = ::saveState(engine(), dir);
    printElapsed(start, "save state");
    return saved;
}

int TextIndex::search(SearchQuery* query, TextIndexSearchResult* out, int max)
{
    return engine().search.search(engine().fileSlots(), engine().fileCount(), query, out, max);
}

int TextIndex::find(const SearchQuery* prefix, TextIndexFindResult* out, int max, int fileIndex)
{
    return engine().find.findkeywords(engine().fileSlots(), engine().fileCount(), prefix, out, max,
                                      fileIndex);
}

void TextIndex::setChangeCallback(void (*callback)(QObject*), QObject* target)
{
    engine().callback = callback;
    engine().callbackTarget = target;
}

int TextIndex::changeDescriptor() const
{
    return g_fileDirectoryWatcher.descriptor();
}

void TextIndex::dispatchChanges()
{
    g_fileDirectoryWatcher.dispatch();
}

void TextIndex::stopScanAndLoad()
{
    ::stopScanAndLoad(engine());
}

void TextIndex::stopSearch()
{
    engine().search.stop();
}

void TextIndex::stopFind()
{
    engine().find.stop();
}

void TextIndex::stopThreads()
{
    // Each part is stopped before its pool is deleted, so no worker is torn down mid-job.
    engine().search.stop();
    engine().search.pool.deleteAll();
    engine().find.stop();
    engine().find.pool.deleteAll();
    engine().load.deleteWorkers();
}

std::shared_lock<std::shared_mutex> TextIndex::holdRecords() const
{
    // Readers keep the record lock shared for as long as they hold the returned lock.
    return std::shared_lock<std::shared_mutex>(engine().load.recordLock());
}

int TextIndex::fileCount() const
{
    return engine().fileCount();
}

bool TextIndex::isValidFile(int fileIndex) const
{
    // The range test comes first so file() never sees an index outside [0, fileCount).
    return fileIndex >= 0 && fileIndex < engine().fileCount() && engine().file(fileIndex) != nullptr;
}

TextSpan TextIndex::filePath(int fileIndex) const
{
    const TextIndexFile& f = record(fileIndex);
    return {f.pathText(), int32_t(f.pathLength())};
}

TextSpan TextIndex::fileContent(int fileIndex) const
{
    const TextIndexFile& f = record(fileIndex);
    return {f.content.data, int32_t(f.content.length)};
}

TextSpan TextIndex::lineText(int fileIndex, int line) const
{
    // A result list may be older than a reload that shortened the file.
    if (line < 0 || !isValidFile(fileIndex))
        return {};
    const TextIndexFile& f = record(fileIndex);
    int32_t first = 0;
    int32_t last = 0;
    if (!f.recordsOfLine(line, &first, &last))
        return {};
    // The records of a cut line follow each other in the content without a gap.
    const TextIndexLine& start = f.lines[size_t(first)];
    const TextIndexLine& end = f.lines[size_t(last)];
    // The span runs from the first record's start to the last record's end: a first record at
    // offset 100 and a last at 180 with length 20 give 100 bytes from offset 100.
    return {f.content.data + start.offset, int32_t(int64_t(end.offset) + end.length - start.offset)};
}

bool TextIndex::isBinary(int fileIndex) const { return record(fileIndex).hasFlag(TextIndexFile::binary); }
bool TextIndex::isText(int fileIndex) const { return record(fileIndex).hasFlag(TextIndexFile::text); }
bool TextIndex::isReadOnly(int fileIndex) const { return record(fileIndex).hasFlag(TextIndexFile::readOnly); }
bool TextIndex::isFileCurrent(int fileIndex) const { return record(fileIndex).hasFlag(TextIndexFile::current); }

void TextIndex::setFileCurrent(int fileIndex, bool current)
{
    engine().file(fileIndex)->setFlag(TextIndexFile::current, current);
}

uint64_t TextIndex::lastWriteMs(int fileIndex) const
{
    // FILETIME counts 100 ns steps from 1601; removing the 1970 offset and dividing by 10000 gives
    // milliseconds, so the epoch plus 10,000,000 yields 1000.
    return (record(fileIndex).lastWrite - kUnixEpochFileTime) / 10000;
}

int TextIndex::pageOfLine(int fileIndex, int line) const
{
    const TextIndexPage* page = pageHolding(fileIndex, line);
    // Pages are numbered from 1; a file with one page, or a line no page holds, reports page 1.
    return page ? int(page - record(fileIndex).pages.data()) + 1 : 1;
}

int TextIndex::pageFirstLine(int fileIndex, int line) const
{
    const TextIndexPage* page = pageHolding(fileIndex, line);
    // Turns the page's first line record back into a file line; 0 when no page is found.
    return page ? record(fileIndex).lineOfRecord(page->firstLine) : 0;
}

int TextIndex::filesProcessed() const { return engine().load.processed(); }
int TextIndex::filesRead() const { return engine().load.filesRead(); }
JobStatus TextIndex::loadStatus() const { return engine().load.status(); }

void TextIndex::fileChanged(const char* path, int action, void* userData)
{
    (void)userData;
    // The path and action go straight to the engine, which decides what to reload or drop.
    reportFileChange(engine(), path, action);
}
