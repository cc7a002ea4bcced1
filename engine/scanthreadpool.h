#pragma once

#include "engine/platform_sync.h"
#include "engine/textindexfile.h"
#include "engine/textindexlocation.h"
#include "engine/threadpoolbase.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class FileDirectoryWatcher;
class TextIndexInternal;

// The record of one walk. Its status (from JobRecord) is 0 ok, 1 the walk saw abort, 3 a worker
// found abort before starting, 2 memory ran out.
struct ScanJob : JobRecord {
    // Guards stack, busy, filledFolders and every change of the file table during the walk.
    CriticalSection lock;
    // Set when a folder was pushed, and by a worker that finished while others may wait.
    Event work{true};
    std::vector<std::string> stack; // folders still to be listed, last in first out
    int32_t busy = 0;               // workers listing a folder
    TextIndexInternal* index = nullptr;
    const TextIndexLocation* location = nullptr;
    size_t rootLength = 0;
    uint64_t reserved = 0; // table slots made room for, grown by doubling
    // The folders in which this walk registered files, for the change watcher.
    std::vector<std::string> filledFolders;
};

// The walker's note of one accepted file of the folder it lists.
struct GatheredFile {
    std::string path;     // the folder, "/" and the name
    uint32_t pathHash = 0; // PathIndexMap::hash of path, taken outside the lock
    // The table's record of the path; only this folder's worker touches it during the walk.
    TextIndexFile* record = nullptr;
    std::unique_ptr<TextIndexFile> added; // a new record, made outside the lock
    uint64_t lastWrite = 0;     // read only for a file the table holds
    bool readOnly = false;
};

// Walks one location into the file table on the "Scan" pool: every worker takes folders from a
// shared stack, lists them, pushes their sub-folders and registers their accepted files.
class ScanThreadPool {
public:
    ScanThreadPool();
    ~ScanThreadPool();
    ScanThreadPool(const ScanThreadPool&) = delete;
    ScanThreadPool& operator=(const ScanThreadPool&) = delete;

    // One walk of root by the location's rules into index; true when its status stayed 0.
    bool scan(const char* root, const TextIndexLocation* location, TextIndexInternal* index);

    // Lists one folder (gathered is the caller's scratch list, reused from folder to folder).
    static void scanDirectory(const char* dir, ScanJob* job, std::vector<GatheredFile>& gathered);
    // A worker's share: lists folders from the stack until it is empty and no worker is busy.
    static void workerLoop(ScanJob* job);
    // Reads the last-write time of the gathered files that the table holds, and for those found
    // unchanged the access test; a new file gets both from the load, which opens it anyway.
    static void checkRecordedFiles(const char* dir, std::vector<GatheredFile>& gathered);
    // Registers one gathered file without the lock: a file the table holds is marked as seen by
    // this walk; for a new one a record is made into file.added, which the caller then inserts
    // under the lock (status kJobOutOfMemory when it could not be made).
    static void addFile(GatheredFile& file, ScanJob* job);

    // Status 0, abort cleared, stack emptied, busy 0, pointers null.
    void resetJob();
    // Asks the running walk to stop and waits until its workers have left it. The stop holds
    // until resetJob, so one that comes between two walks still stops the next.
    void stop();
    // The number of workers each later walk runs (at least 1, at most 100).
    void setThreadCount(int n);
    int threadCount() const { return m_threadCount; }

    JobStatus status() const { return m_job.status.load(); }
    bool isAborted() const { return m_job.abort.load(); }
    // The folders in which the last walk registered files.
    const std::vector<std::string>& filledFolders() const { return m_job.filledFolders; }

private:
    ScanJob m_job;
    ThreadPoolBase m_pool;
    int32_t m_threadCount = 1;
};

// Walks one location into the engine's table on its scan pool and then, when the location asks
// for it, has watcher watch its root (and, with recursion, every folder below it that holds a
// registered file). False without walking while a stop holds (the load's abort flag, until
// resetScan); true otherwise, also when the root is missing or the walk was stopped midway.
bool scanLocation(TextIndexInternal& index, const TextIndexLocation* location,
                  FileDirectoryWatcher* watcher);
// Ends a stop: the scan job is reset, the load's status is 0 and its abort flag cleared.
void resetScan(TextIndexInternal& index);
// From any thread: stops the running walk and load; later locations are refused until resetScan.
void stopScanAndLoad(TextIndexInternal& index);
