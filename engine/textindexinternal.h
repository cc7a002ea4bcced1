#pragma once

#include "engine/findthreadpool.h"
#include "engine/loadthreadpool.h"
#include "engine/pathindexmap.h"
#include "engine/scanthreadpool.h"
#include "engine/searchthreadpool.h"
#include "engine/statecachethreadpool.h"
#include "engine/textindexfile.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

class QObject;

// The engine object: the file table, the map from path to file index and the worker pools.
// The table has no lock: it changes only on the thread that drives the engine's jobs (the
// scan adds records under its own critical section); other threads read records only while
// no job changes the table. fileCount may be read from any thread at any time.
class TextIndexInternal {
public:
    TextIndexInternal() = default;
    virtual ~TextIndexInternal();
    TextIndexInternal(const TextIndexInternal&) = delete;
    TextIndexInternal& operator=(const TextIndexInternal&) = delete;

    int32_t fileCount() const { return m_count.load(std::memory_order_acquire); }
    // The record in slot index (0 <= index < fileCount), or null.
    TextIndexFile* file(int32_t index) const { return m_files[size_t(index)]; }
    // The first slot of the table (null when the table is empty).
    TextIndexFile* const* fileSlots() const { return m_files.empty() ? nullptr : m_files.data(); }
    // The file index of path, or -1.
    int32_t findFile(const char* path) const { return m_pathMap.find(path); }
    int32_t findFile(const char* path, uint32_t pathHash) const { return m_pathMap.find(path, pathHash); }
    const PathIndexMap& pathMap() const { return m_pathMap; }

    // Appends the record (its path must be set) and maps its path. Returns its file index,
    // or -1 when the path is already in the table or memory ran out; the record is then
    // destroyed.
    int32_t addFile(std::unique_ptr<TextIndexFile> file);
    // The same with the hash of the record's path already taken (PathIndexMap::hash).
    int32_t addFile(std::unique_ptr<TextIndexFile> file, uint32_t pathHash);
    // Makes room for count records in all, so adding them does not grow the table.
    bool reserveFiles(uint64_t count);

    // Destroys every record, empties the table and clears the map.
    void deleteAllFiles();
    // Drops the records whose expectedState is set and differs from their scanState, keeping
    // the order of the rest; sorts the table by comparePaths when asked; rebuilds the map.
    // False only when memory ran out for the map (the table itself is then still compacted).
    bool compact(bool sort);
    // Every record: scanState 0, expectedState = expected, and groupMask 0 when bit 0 of
    // expected is set.
    void resetScanState(int32_t expected);

    // The worker pools. Each is stopped by the destructor before the records are freed.
    ScanThreadPool scan; // has workers only while it walks
    LoadThreadPool load;
    SearchThreadPool search;
    FindThreadPool find;
    StateCacheThreadPool stateCache;

    // Called after a watched file changed; set by the facade.
    QObject* callbackTarget = nullptr;
    void (*callback)(QObject*) = nullptr;

private:
    void publishCount() { m_count.store(int32_t(m_files.size()), std::memory_order_release); }

    std::vector<TextIndexFile*> m_files; // owned; a slot is null only inside compact
    // Whether the table is known to be sorted by comparePaths; dropping records keeps it so.
    bool m_inPathOrder = true;
    PathIndexMap m_pathMap;
    std::atomic<int32_t> m_count{0};
};
