#pragma once

#include "engine/linecutter.h"
#include "engine/loadertable.h"
#include "engine/textindexfile.h"
#include "engine/threadpoolbase.h"

#include <atomic>
#include <cstdint>
#include <shared_mutex>
#include <vector>

class LoadFileThread;

// The record of one load: the table it works on and its counters.
struct LoadJob : JobRecord {
    TextIndexFile* const* files = nullptr;
    uint64_t fileCount = 0;
    std::atomic<int32_t> next{0};      // next slot to hand out
    std::atomic<int64_t> bytes{0};     // length of all contents this load stored
    std::atomic<int32_t> processed{0}; // slots finished; read for the progress display
    std::atomic<int32_t> read{0};      // files whose content this load read anew
};

// Brings every record of the file table up to date on the "Load" pool: unchanged files are
// kept without touching them, new and changed ones are read through the first loader that
// accepts their extension and cut into lines.
class LoadThreadPool {
public:
    LoadThreadPool();
    ~LoadThreadPool();
    LoadThreadPool(const LoadThreadPool&) = delete;
    LoadThreadPool& operator=(const LoadThreadPool&) = delete;

    // Fills the pool with n workers (at most 100).
    bool setThreadCount(int n);
    // Loads every slot of the table on the pool; returns when the load has ended.
    void loadfiles(TextIndexFile* const* files, uint64_t fileCount);
    // The per-record step for one record, on the calling thread, with the counters and status
    // of the last load.
    void loadFile(TextIndexFile* file);
    // Resets the job for a load of the table.
    void prepare(TextIndexFile* const* files, uint64_t fileCount);
    // Stops a running load (from any thread); the abort flag stays set until resetStatus or
    // the next preparation.
    void stop();
    // Status 0 and abort cleared, ready for the next scan.
    void resetStatus();
    // Ends and deletes the workers.
    void deleteWorkers();

    bool isAborted() const { return m_job.abort.load(); }
    int32_t processed() const { return m_job.processed.load(); }
    int32_t filesRead() const { return m_job.read.load(); }
    int64_t bytes() const { return m_job.bytes.load(); }
    JobStatus status() const { return m_job.status.load(); }

    // Held by the load while it puts a file's new text, lines, pages and times into its record;
    // another thread holds it shared while it reads them and uses what it read.
    std::shared_mutex& recordLock() { return m_recordLock; }

    // Tried in order; the facade and the tests may replace them while no load runs.
    const std::vector<TextIndexLoader>& loaders() const { return m_loaders; }
    void setLoaders(std::vector<TextIndexLoader> loaders) { m_loaders = std::move(loaders); }

private:
    friend class LoadFileThread;
    // One worker's share of the load.
    void work(const SearchThreadBase& worker);
    // False, with the job's status set, once the worker must leave the load.
    bool mayGoOn(const SearchThreadBase& worker);
    // Reads the file into fresh, which holds the record's path and flags, and cuts it into
    // lines. False when the record keeps its text: the loader gave none or failed (the job's
    // status then says which).
    bool readText(const TextIndexFile& r, TextIndexFile& fresh, const TextIndexLoader& loader, FileHandle* opened);
    // Puts fresh's times, flags of the loaders and pages, and with withText its text and lines,
    // into the record; fresh takes what the record held.
    void install(TextIndexFile* r, TextIndexFile& fresh, bool withText);

    LoadJob m_job;
    ThreadPoolBase m_pool;
    std::vector<TextIndexLoader> m_loaders;
    std::shared_mutex m_recordLock;
};
