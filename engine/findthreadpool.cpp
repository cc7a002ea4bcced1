/*
 * Runs word completion over one file's content. findkeywords stores the request in the pool's
 * fields, starts the single worker and waits; work then calls collectKeywords, which appends each
 * new matching word to the caller's results array. Lines whose character-class mask lacks a bit of
 * the prefix's mask are skipped without scanning. Words are runs of ASCII letters, digits and
 * underscores at least three bytes long, and each result points into the file's content.
 */
#include "engine/findthreadpool.h"

#include "engine/chartables.h"
#include "engine/platform_debug.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr int32_t kMinWordLength = 3;

class FindThread : public SearchThreadBase
{
public:
    explicit FindThread(int index) : m_index(index) {}
    ~FindThread() override { shutdown(); }

protected:
    void doWork() override
    {
        // A stop requested before the worker begins leaves the results empty.
        if (!isStopRequested())
            static_cast<FindThreadPool*>(job)->work(m_index);
    }

private:
    int m_index;
};

bool isWordChar(uint8_t c)
{
    // Bytes 0x80 and above are never word characters, so a non-ASCII letter ends a word.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

struct Word
{
    const char* start;
    int32_t length;
};

} // namespace

FindThreadPool::FindThreadPool()
    : pool("Find", this, [](int index) -> SearchThreadBase* { return new FindThread(index); })
{
}

FindThreadPool::~FindThreadPool()
{
    pool.stopAll();
    pool.deleteAll();
}

void FindThreadPool::setThreadCount(int)
{
    pool.setThreadCount(1);
}

int FindThreadPool::findkeywords(TextIndexFile* const* files, int32_t fileCount, const SearchQuery* holder,
                                 TextIndexFindResult* resultArray, int capacity, int index)
{
    debugPrint("Starting find threaded\n");
    // A running completion is stopped first, because the fields set below are shared with the
    // worker.
    pool.stopAll();
    abort = false;
    status = kJobOk;
    resultCount = 0;
    // A missing table or prefix, or an index outside the table, returns 0 with resultCount already
    // reset.
    if (!files || index < 0 || index >= fileCount || !holder)
        return 0;
    prefix = holder;
    fileSlot = files + index;
    fileIndex = index;
    results = resultArray;
    // A null results array counts as a capacity of 0, and the request then ends below without
    // starting the worker.
    maxResults = resultArray ? std::max(capacity, 0) : 0;
    const int32_t prefixLength = holder->source ? std::max(holder->textLength, 0) : 0;
    // The prefix mask is computed once per request, and collectKeywords skips every line whose
    // mask lacks any of these bits.
    prefixMask = charClassMask(holder->source, static_cast<uint64_t>(prefixLength));
    if (maxResults == 0)
        return 0;

    if (pool.startWork()) {
        debugPrint("LoadThreadPool::findkeywords, wait\n");
        pool.wait();
        debugPrint("LoadThreadPool::findkeywords, done\n");
    } else {
        work(0);  // no worker thread could run: complete here rather than lose the request
    }
    return std::min(maxResults, resultCount.load());
}

void FindThreadPool::work(int workerIndex)
{
    if (abort.load()) {
        debugPrint("[FindThread] aborted\n");
        return;
    }
    if (fileSlot && *fileSlot) {
        collectKeywords(fileIndex, *fileSlot);
        debugPrint("[thread %d] results = %d\n", workerIndex, resultCount.load());
    }
}

bool FindThreadPool::alreadyStored(const char* word, int32_t length) const
{
    // Duplicates are found by a linear scan comparing exact bytes, so words differing only in case
    // are stored separately.
    const int32_t stored = std::min(maxResults, resultCount.load(std::memory_order_relaxed));
    for (int32_t i = 0; i < stored; ++i) {
        if (results[i].length == length && std::memcmp(results[i].word, word, static_cast<size_t>(length)) == 0)
            return true;
    }
    return false;
}

void FindThreadPool::collectKeywords(int32_t index, const TextIndexFile* file)
{
    const char* prefixText = prefix && prefix->source ? prefix->source : "";
    const int32_t prefixLength = prefix && prefix->source ? std::max(prefix->textLength, 0) : 0;
    const char* content = file->content.data;
    const int64_t contentLength = content ? static_cast<int64_t>(file->content.length) : 0;
    std::vector<Word> words;
    words.reserve(50);

    for (const TextIndexLine& line : file->lines) {
        // Abort and a full array are checked once per line; inside a line, reaching maxResults
        // returns at once.
        if (abort.load(std::memory_order_relaxed) || resultCount.load(std::memory_order_relaxed) >= maxResults)
            return;
        if ((line.mask & prefixMask) != prefixMask)
            continue;
        // A line with a negative offset, or one reaching past the content, is skipped rather than
        // read.
        if (line.offset < 0 || int64_t(line.offset) + line.length > contentLength)
            continue;
        words.clear();
        const uint8_t* p = reinterpret_cast<const uint8_t*>(content + line.offset);
        const uint8_t* end = p + line.length;
        while (p < end) {
            // For the line "a foo_bar xy", only foo_bar is kept, because "a" and "xy" are shorter
            // than three bytes.
            while (p < end && !isWordChar(*p))
                ++p;
            const uint8_t* start = p;
            while (p < end && isWordChar(*p))
                ++p;
            const int32_t length = static_cast<int32_t>(p - start);
            if (length >= kMinWordLength)
                words.push_back({reinterpret_cast<const char*>(start), length});
        }
        for (const Word& word : words) {
            // A word shorter than the prefix cannot begin with it.
            if (word.length < prefixLength || !equalBytes(word.start, prefixText, static_cast<uint64_t>(prefixLength)))
                continue;
            if (alreadyStored(word.start, word.length))
                continue;
            // fetch_add claims a slot, and count - 1 is its index in results.
            const int32_t count = resultCount.fetch_add(1) + 1;
            results[count - 1] = TextIndexFindResult{word.start, index, word.length};
            if (count >= maxResults)
                return;
        }
    }
}
