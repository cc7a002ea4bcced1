#pragma once

#include "engine/searchquery.h"
#include "engine/searchresult.h"
#include "engine/termscanner.h"
#include "engine/textindexfile.h"
#include "engine/threadpoolbase.h"

#include <atomic>
#include <cstdint>

// The search job and its "Search" pool: answers one query over the file table with file and line
// hits (line -1: a hit on the file's path). Workers take runs of files by atomic increment and
// store their hits in batches in the caller's array until it is full, in no set order. The table
// must not change while a search runs.
class SearchThreadPool : public JobRecord
{
public:
    SearchThreadPool();
    ~SearchThreadPool();
    SearchThreadPool(const SearchThreadPool&) = delete;
    SearchThreadPool& operator=(const SearchThreadPool&) = delete;

    // The number of hits stored in results, at most maxResults. A query with a fileIndex other
    // than -1 searches only that file, on the calling thread.
    int search(TextIndexFile* const* files, int32_t fileCount, const SearchQuery* query,
               TextIndexSearchResult* results, int maxResults);
    void prepare(TextIndexFile* const* files, int32_t fileCount, const SearchQuery* query,
                 TextIndexSearchResult* results, int maxResults);
    // The per-file evaluation; true when the search must stop (aborted or the array is full).
    bool searchFile(int32_t fileIndex, const TextIndexFile* file);
    // Counts a hit and stores it when its slot is below maxResults; true when the array is full.
    bool addResult(int32_t fileIndex, int32_t line);

    // Replaces the workers with n new ones (at most 100).
    void setThreadCount(int n) { pool.setThreadCount(n); }
    // Ends a running search (from any thread); it returns the hits stored so far.
    void stop() { pool.stopAll(); }

    // One worker's share: runs of files until none is left or the search must stop.
    void work();

    const SearchQuery* query = nullptr;
    groupMask_t groupMask = 0;
    uint32_t requiredMask = 0;  // classes every candidate file or line must hold
    TextIndexFile* const* files = nullptr;
    int32_t fileCount = 0;
    TextIndexSearchResult* results = nullptr;
    int32_t maxResults = 0;
    // Apart from each other and from the fields above: every worker writes them, and a shared
    // cache line would be fought over at every file.
    alignas(64) std::atomic<int32_t> nextFile{0};
    alignas(64) std::atomic<int32_t> resultCount{0};
    ThreadPoolBase pool;

private:
    // Hits of one file not yet counted: workers count them in one atomic step instead of one
    // step per hit, so that they do not contend for the counter on every line.
    struct HitBatch
    {
        static constexpr int32_t Capacity = 256;
        TextIndexSearchResult hits[Capacity];
        int32_t count = 0;
        // The hit count as this worker last saw it: reading the shared counter on every line
        // would miss the cache whenever another worker has just counted. A worker that misses
        // the others' hits learns of a full array at its next count at the latest.
        int32_t countSeen = 0;
    };

    // work() with the worker's batch, which the caller counts at the end.
    void workOn(HitBatch& batch);
    bool mustStop(const HitBatch& batch) const;
    int32_t storedCount() const;
    // Keeps a hit; true when the array is full (the batch is then counted).
    bool record(HitBatch& batch, int32_t fileIndex, int32_t line);
    // Counts the batch's hits and stores those whose slot is below maxResults; true when full.
    bool flush(HitBatch& batch);
    bool evaluateFile(int32_t fileIndex, const TextIndexFile* file, HitBatch& batch);
    // Lines of one file; true when the search must stop. anyHit tells whether a line was a hit.
    bool searchLines(int32_t fileIndex, const TextIndexFile* file, uint32_t pathMask, uint32_t pathBits,
                     HitBatch& batch, bool* anyHit);
    // Whether one line is a hit by the term rule (prefilter already passed); knownBits are terms
    // already known to occur in it.
    bool lineIsHit(const char* begin, const char* end, uint32_t pathBits, uint32_t knownBits) const;

    TermScanner m_scanners[SearchQuery::MaxTerms];
    TermScanner m_pathScanners[SearchQuery::MaxTerms];  // the terms' UTF-8 forms
    uint32_t m_negatedBits = 0;
    uint32_t m_positiveBits = 0;
    uint32_t m_unencodableBits = 0;  // terms the index's 8-bit text cannot hold
    // Positive terms, longest first: the first one a hit line must hold is the one scanned for.
    int8_t m_anchorOrder[SearchQuery::MaxTerms] = {};
    int32_t m_positiveCount = 0;
    int32_t m_termCount = 0;
    bool m_paths = false;
    bool m_contents = false;
};
