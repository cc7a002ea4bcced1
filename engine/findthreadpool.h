#pragma once

#include "engine/searchquery.h"
#include "engine/searchresult.h"
#include "engine/textindexfile.h"
#include "engine/threadpoolbase.h"

#include <atomic>
#include <cstdint>

// The word-completion job and its "Find" pool of one worker: the distinct words of one file that
// begin with a typed prefix, in the order of their first occurrence. The record must not change
// while a completion runs.
class FindThreadPool : public JobRecord
{
public:
    FindThreadPool();
    ~FindThreadPool();
    FindThreadPool(const FindThreadPool&) = delete;
    FindThreadPool& operator=(const FindThreadPool&) = delete;

    // The number of candidates stored in results, at most maxResults. The prefix is the holder's
    // first textLength bytes, as typed. A fileIndex outside the table gives 0.
    int findkeywords(TextIndexFile* const* files, int32_t fileCount, const SearchQuery* prefix,
                     TextIndexFindResult* results, int maxResults, int fileIndex);
    // The collection over one file.
    void collectKeywords(int32_t fileIndex, const TextIndexFile* file);

    // The pool always holds exactly one worker, whatever n is.
    void setThreadCount(int n);
    // Ends a running completion (from any thread).
    void stop() { pool.stopAll(); }

    // The worker's share.
    void work(int workerIndex);

    const SearchQuery* prefix = nullptr;
    uint32_t prefixMask = 0;
    TextIndexFile* const* fileSlot = nullptr;
    int32_t fileIndex = -1;
    TextIndexFindResult* results = nullptr;
    int32_t maxResults = 0;
    std::atomic<int32_t> resultCount{0};
    ThreadPoolBase pool;

private:
    bool alreadyStored(const char* word, int32_t length) const;
};
