#pragma once

#include "engine/jobstatus.h"
#include "engine/searchresult.h"
#include "engine/textindexlocation.h"
#include "engine/textspan.h"

#include <cstdint>
#include <shared_mutex>

class FileDirectoryWatcher;
class QObject;
class SearchQuery;
class TextIndexInternal;

// The one interface through which the rest of the program drives the engine. It holds no data:
// every operation works on the global engine object and the global folder watcher.
//
// Jobs run on the thread that drives the engine, one at a time. The stop operations may be
// called from any thread. The readers take no lock: they must not overlap a job that changes
// the table, except fileCount and the load counters, which may be read at any time. A file
// index must name a record of the table (isValidFile) unless the operation says otherwise.
//
// A load, of one file or of all, may run while another thread reads: that thread reads a
// record's text, lines, pages and times (fileContent, lineText, pageOfLine, pageFirstLine,
// lastWriteMs) only under holdRecords, and lets go once it has copied what the spans show.
class TextIndex {
public:
    TextIndex();
    ~TextIndex() = default;
    TextIndex(const TextIndex&) = delete;
    TextIndex& operator=(const TextIndex&) = delete;

    // Jobs and set-up.
    void setThreadCount(int n);
    // False without walking while a stop holds (until resetScan).
    bool scan(const TextIndexLocation* location);
    void loadFiles();
    void loadFile(int fileIndex);
    void compact();
    // Every record: scan state 0 and the expected state; group mask 0 when bit 0 of expected is
    // set. Removes every folder watch.
    void resetScanState(int expected);
    void resetScan();
    // Destroys every record and removes every folder watch.
    void clear();
    // False, with an empty table, when the state file in dir is missing or unreadable.
    bool loadState(const char* dir);
    bool saveState(const char* dir);
    int search(SearchQuery* query, TextIndexSearchResult* out, int max);
    int find(const SearchQuery* prefix, TextIndexFindResult* out, int max, int fileIndex);
    // Called with target after a watched indexed file changed; a null function switches it off.
    void setChangeCallback(void (*callback)(QObject*), QObject* target);

    // The folder watcher's descriptor, readable when changes are queued (-1 without one), and
    // the call that reports them; both on the thread that drives the engine, between jobs.
    int changeDescriptor() const;
    void dispatchChanges();

    // Stopping, from any thread; each returns once the stopped workers have left their share.
    void stopScanAndLoad();
    void stopSearch();
    void stopFind();
    // Stops and deletes the workers of the search, completion and load pools.
    void stopThreads();

    // Reading the table.
    // Keeps every load from changing a record's text, lines, pages and times while the result
    // lives. Held briefly, one at a time per thread, never while waiting for the engine's jobs
    // (a stop waits for a load that may wait for the hold).
    std::shared_lock<std::shared_mutex> holdRecords() const;
    int fileCount() const;
    // Any index is allowed.
    bool isValidFile(int fileIndex) const;
    TextSpan filePath(int fileIndex) const;
    // A NUL follows the text, outside the length.
    TextSpan fileContent(int fileIndex) const;
    // The file's own line (0-based), whole also where the index holds it as several records;
    // {null, 0} for a line the table does not hold: negative, past the record's lines, or of an
    // index that names no record.
    TextSpan lineText(int fileIndex, int line) const;
    bool isBinary(int fileIndex) const;
    bool isText(int fileIndex) const;
    bool isReadOnly(int fileIndex) const;
    bool isFileCurrent(int fileIndex) const;
    void setFileCurrent(int fileIndex, bool current);
    // Milliseconds since 1970-01-01 UTC of the last-write time the content was read at.
    uint64_t lastWriteMs(int fileIndex) const;
    // 1-based number of the first page holding line; 1 when the record has one page, none, or
    // no page holds it.
    int pageOfLine(int fileIndex, int line) const;
    // The first line of that page; 0 in the same cases.
    int pageFirstLine(int fileIndex, int line) const;
    int filesProcessed() const;
    int filesRead() const;
    JobStatus loadStatus() const;

    // The folder watcher's callback: reports a change that concerns an indexed file.
    static void fileChanged(const char* path, int action, void* userData);
};

// Built in this order before main runs, destroyed in reverse order after it returns.
extern FileDirectoryWatcher g_fileDirectoryWatcher;
extern TextIndexInternal g_textIndexInternal;
extern TextIndex g_textIndex;
