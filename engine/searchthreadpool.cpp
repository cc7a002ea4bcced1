#include "engine/searchthreadpool.h"

#include "engine/chartables.h"
#include "engine/platform_debug.h"
#include "engine/platform_time.h"

#include <algorithm>
#include <limits>

namespace {

// Bytes scanned for a term in one go, so that a stop is seen within a fraction of a millisecond.
constexpr int64_t kScanWindow = int64_t(1) << 20;
constexpr int64_t kNoOccurrence = std::numeric_limits<int64_t>::max();

class SearchThread : public SearchThreadBase
{
public:
    ~SearchThread() override { shutdown(); }

protected:
    void doWork() override
    {
        if (!isStopRequested())
            static_cast<SearchThreadPool*>(job)->work();
    }
};

// A slash in a term may stand for a backslash in the text, which is of another class.
uint32_t requiredClasses(const char* text, int32_t length)
{
    uint32_t mask = 0;
    for (int32_t i = 0; i < length; ++i) {
        const uint8_t c = static_cast<uint8_t>(text[i]);
        if (c != '/')
            mask |= charClassBit(c);
    }
    return mask;
}

int64_t lineEnd(const TextIndexLine& line)
{
    return int64_t(line.offset) + line.length;
}

// The first line at or after from that ends at or past limit (count when none does), for lines in
// order, none overlapping the one before: their ends never decrease, so a gallop costs the log of
// the distance covered. Common terms are a few lines apart, where a plain look is cheaper.
size_t firstLineEndingAt(const TextIndexLine* lines, size_t from, size_t count, int64_t limit)
{
    size_t low = from;  // every line in [from, low) ends before limit
    for (const size_t near = std::min(count, from + 8); low < near; ++low) {
        if (lineEnd(lines[low]) >= limit)
            return low;
    }
    size_t high = low;
    for (size_t step = 1; high < count && lineEnd(lines[high]) < limit; step *= 2) {
        low = high + 1;
        high = low + step;
    }
    high = std::min(high, count);
    return size_t(std::partition_point(lines + low, lines + high,
                                       [limit](const TextIndexLine& line) { return lineEnd(line) < limit; }) -
                  lines);
}

// The records of record's line, as one span of content with the classes of them all; last is
// record itself unless the line was cut into several records.
struct LineSpan {
    int64_t offset;
    int64_t length;
    uint32_t mask;
    size_t last;
};

LineSpan lineSpan(const TextIndexFile& file, size_t record)
{
    const TextIndexLine* lines = file.lines.data();
    LineSpan span{lines[record].offset, lines[record].length, lines[record].mask, record};
    int32_t first = 0;
    int32_t last = 0;
    if (file.lineJumps.empty() || !file.recordsOfLine(file.lineOfRecord(int32_t(record)), &first, &last) ||
        first == last)
        return span;
    span.offset = lines[first].offset;
    span.length = lineEnd(lines[last]) - span.offset;
    span.mask = 0;
    for (int32_t r = first; r <= last; ++r)
        span.mask |= lines[r].mask;
    span.last = size_t(last);
    return span;
}

constexpr size_t kLinesPerCacheLine = 64 / sizeof(TextIndexLine);
constexpr size_t kLinesAhead = 256;

// Files a worker takes at once: few enough to share the tail evenly, enough that the workers
// seldom meet at the counter.
constexpr int32_t kFilesPerClaim = 16;

void prefetchRecord(const TextIndexFile* file)
{
    if (file) {
        __builtin_prefetch(file);
        __builtin_prefetch(reinterpret_cast<const char*>(file) + 64);
    }
}

// The start of the content, and of the line records, which a file with an occurrence reads.
void prefetchContent(const TextIndexFile* file)
{
    if (file && file->content.data) {
        for (int line = 0; line < 4; ++line)
            __builtin_prefetch(file->content.data + 64 * line);
        __builtin_prefetch(file->lines.data());
    }
}

} // namespace

SearchThreadPool::SearchThreadPool()
    : pool("Search", this, [](int) -> SearchThreadBase* { return new SearchThread; })
{
}

SearchThreadPool::~SearchThreadPool()
{
    pool.stopAll();
    pool.deleteAll();
}

void SearchThreadPool::prepare(TextIndexFile* const* tableFiles, int32_t tableCount, const SearchQuery* q,
                               TextIndexSearchResult* resultArray, int capacity)
{
    abort = false;
    status = kJobOk;
    query = q;
    groupMask = q ? q->groupMask() : 0;
    results = resultArray;
    maxResults = resultArray ? std::max(capacity, 0) : 0;
    files = tableFiles;
    fileCount = tableFiles ? std::max(tableCount, 0) : 0;
    nextFile = 0;
    resultCount = 0;

    requiredMask = 0;
    m_negatedBits = 0;
    m_positiveBits = 0;
    m_positiveCount = 0;
    m_unencodableBits = 0;
    m_paths = q && (q->flags & SearchQuery::MatchPaths);
    m_contents = q && (q->flags & SearchQuery::MatchContents);
    m_termCount = q ? std::clamp(q->count, 0, int(SearchQuery::MaxTerms)) : 0;
    for (int k = 0; k < m_termCount; ++k) {
        const SearchQuery::Term& term = q->terms[k];
        m_scanners[k].init(term.text, term.length, term.caseSensitive != 0);
        m_pathScanners[k].initUtf8(term.pathText, term.pathLength, term.caseSensitive != 0);
        if (!term.encodable) {
            m_scanners[k].neverMatch();
            m_unencodableBits |= 1u << k;
        }
        if (term.negate) {
            m_negatedBits |= 1u << k;
        } else {
            m_positiveBits |= 1u << k;
            m_anchorOrder[m_positiveCount++] = static_cast<int8_t>(k);
            // Only the path can hold a term the contents cannot: it asks nothing of them.
            if (term.encodable)
                requiredMask |= requiredClasses(term.text, term.length);
        }
    }
    // A longer term has fewer candidate positions to look at.
    std::stable_sort(m_anchorOrder, m_anchorOrder + m_positiveCount,
                     [this](int8_t a, int8_t b) { return m_scanners[a].length() > m_scanners[b].length(); });
}

int32_t SearchThreadPool::storedCount() const
{
    return std::min(maxResults, resultCount.load());
}

bool SearchThreadPool::mustStop(const HitBatch& batch) const
{
    return abort.load(std::memory_order_relaxed) || batch.countSeen + batch.count >= maxResults;
}

bool SearchThreadPool::record(HitBatch& batch, int32_t fileIndex, int32_t line)
{
    batch.hits[batch.count++] = TextIndexSearchResult{fileIndex, line};
    if (batch.count == HitBatch::Capacity || batch.countSeen + batch.count >= maxResults)
        return flush(batch);
    return false;
}

bool SearchThreadPool::flush(HitBatch& batch)
{
    if (batch.count == 0)
        return false;  // a full array is seen before the next file is taken
    const int32_t first = resultCount.fetch_add(batch.count);
    for (int32_t i = 0; i < batch.count && first + i < maxResults; ++i)
        results[first + i] = batch.hits[i];
    batch.countSeen = first + batch.count;
    const bool full = batch.countSeen >= maxResults;
    batch.count = 0;
    return full;
}

bool SearchThreadPool::addResult(int32_t fileIndex, int32_t line)
{
    const int32_t slot = resultCount.fetch_add(1);
    if (slot < maxResults)
        results[slot] = TextIndexSearchResult{fileIndex, line};
    return slot + 1 >= maxResults;
}

int SearchThreadPool::search(TextIndexFile* const* tableFiles, int32_t tableCount, const SearchQuery* q,
                             TextIndexSearchResult* resultArray, int capacity)
{
    const double start = timeNow();
    if (!q)
        return 0;
    if (q->fileIndex == -1) {
        pool.stopAll();
        prepare(tableFiles, tableCount, q, resultArray, capacity);
        // Without a positive term nothing can be a hit (an empty query would otherwise list every path).
        if (m_positiveCount > 0 && maxResults > 0 && fileCount > 0) {
            if (pool.startWork()) {
                debugPrint("SearchThreadPool::search, wait\n");
                pool.wait();
            } else {
                work();  // no worker thread could run: search here rather than lose the request
            }
        }
        debugPrint("SearchThreadPool::search, done! currfile = %d, numresults = %d\n", nextFile.load(),
                   resultCount.load());
    } else {
        prepare(tableFiles, tableCount, q, resultArray, capacity);
        if (q->fileIndex >= 0 && q->fileIndex < fileCount && files[q->fileIndex] && maxResults > 0)
            searchFile(q->fileIndex, files[q->fileIndex]);
    }
    const int stored = storedCount();
    printElapsed(start, "[TextIndex] search");
    return stored;
}

void SearchThreadPool::work()
{
    // One batch for all the worker's files: the shared counter is written once per batch, not
    // once per file with a hit.
    HitBatch batch;
    batch.countSeen = resultCount.load(std::memory_order_relaxed);
    workOn(batch);
    flush(batch);
}

void SearchThreadPool::workOn(HitBatch& batch)
{
    for (;;) {
        const int32_t first = nextFile.fetch_add(kFilesPerClaim, std::memory_order_relaxed);
        if (first >= fileCount)
            return;
        const int32_t last = std::min(fileCount, first + kFilesPerClaim);
        // Records and contents lie apart in memory: a record three files on and the content two
        // files on are asked for while a file is searched.
        for (int32_t i = first; i < std::min(last, first + 3); ++i)
            prefetchRecord(files[i]);
        for (int32_t i = first; i < last; ++i) {
            if (abort.load(std::memory_order_relaxed)) {
                debugPrint("[SearchThread] aborted\n");
                return;
            }
            // Files without an occurrence never look at the count, so a full array is seen here.
            batch.countSeen = resultCount.load(std::memory_order_relaxed);
            if (batch.countSeen >= maxResults)
                return;
            if (i + 3 < last)
                prefetchRecord(files[i + 3]);
            if (i + 2 < last)
                prefetchContent(files[i + 2]);
            if (evaluateFile(i, files[i], batch))
                return;
        }
    }
}

bool SearchThreadPool::searchFile(int32_t fileIndex, const TextIndexFile* file)
{
    HitBatch batch;
    batch.countSeen = resultCount.load(std::memory_order_relaxed);
    const bool stop = evaluateFile(fileIndex, file, batch);
    return flush(batch) || stop;
}

bool SearchThreadPool::evaluateFile(int32_t fileIndex, const TextIndexFile* file, HitBatch& batch)
{
    if (!file || m_positiveCount == 0 || maxResults <= 0)
        return maxResults <= 0;
    if ((file->groupMask & groupMask) == 0)
        return false;
    if (file->hasFlag(TextIndexFile::skipBinary) && file->hasFlag(TextIndexFile::binary))
        return false;

    const char* path = file->pathText();
    const char* pathEnd = path + file->pathLength();
    const uint32_t pathMask = m_paths ? charClassMask(path, file->pathLength()) : 0;
    if (((file->contentMask | pathMask) & requiredMask) != requiredMask)
        return false;

    bool pathHit = false;
    uint32_t pathBits = 0;
    if (m_paths) {
        pathHit = true;
        for (int k = 0; k < m_termCount; ++k) {
            const bool found = m_pathScanners[k].occursIn(path, pathEnd);
            if (m_negatedBits & (1u << k)) {
                if (found)
                    return false;
            } else if (found) {
                pathBits |= 1u << k;
            } else {
                pathHit = false;
            }
        }
    }
    if (!m_contents)
        return pathHit && record(batch, fileIndex, -1);

    bool anyLineHit = false;
    // A positive term no line can hold must stand in the path for any line to be a hit.
    const bool linesMayHit = (m_unencodableBits & m_positiveBits & ~pathBits) == 0;
    if (linesMayHit && searchLines(fileIndex, file, pathMask, pathBits, batch, &anyLineHit))
        return true;
    if (!anyLineHit && pathHit)
        return record(batch, fileIndex, -1);
    return false;
}

bool SearchThreadPool::lineIsHit(const char* begin, const char* end, uint32_t pathBits, uint32_t knownBits) const
{
    int positives = 0;
    for (int k = 0; k < m_termCount; ++k) {
        const uint32_t bit = 1u << k;
        const bool found = (knownBits & bit) != 0 || m_scanners[k].occursIn(begin, end);
        if (m_negatedBits & bit) {
            if (found)
                return false;
        } else if (found) {
            ++positives;
        } else if (!(pathBits & bit)) {
            return false;
        }
    }
    return positives > 0;
}

// A hit line holds at least one positive term, and every positive term the path lacks. So the
// content is scanned for one such term (or, when the path holds them all, for any of them), and
// only lines that may hold an occurrence are tested by the full rule; the others are proven empty
// by the scan. Lines are not assumed to be in order: one that starts before the proven region is
// tested directly. Where the file's lines are in order, the walk goes from occurrence to
// occurrence and passes over the lines between without reading them.
bool SearchThreadPool::searchLines(int32_t fileIndex, const TextIndexFile* file, uint32_t pathMask,
                                   uint32_t pathBits, HitBatch& batch, bool* anyHit)
{
    const char* content = file->content.data;
    const int64_t contentLength = content ? static_cast<int64_t>(file->content.length) : 0;
    const TextIndexLine* lines = file->lines.data();
    const size_t lineCount = file->lines.size();
    const bool inOrder = file->linesInOrder;

    int8_t anchors[SearchQuery::MaxTerms];
    int anchorCount = 0;
    const uint32_t inLine = m_positiveBits & ~pathBits;
    for (int i = 0; i < m_positiveCount; ++i) {
        const int8_t k = m_anchorOrder[i];
        if (inLine == 0 || (inLine & (1u << k)) != 0) {
            anchors[anchorCount++] = k;
            if (inLine != 0)
                break;
        }
    }
    int64_t minLength = std::numeric_limits<int64_t>::max();
    // Per anchor: the start of its next occurrence at or after scanFrom, or the first start its
    // scan has not covered (occurring bit clear).
    int64_t next[SearchQuery::MaxTerms];
    uint32_t occurring = 0;
    for (int a = 0; a < anchorCount; ++a) {
        minLength = std::min<int64_t>(minLength, m_scanners[anchors[a]].length());
        next[a] = -1;
    }

    // No anchor starts in [scanFrom, freeEnd), so a line inside [scanFrom, freeEnd + minLength)
    // holds none.
    int64_t scanFrom = 0;
    int64_t freeEnd = 0;
    int64_t freeLimit = 0;
    // Scans each anchor whose next occurrence is not known at or after from.
    auto scanOn = [&](int64_t from) {
        scanFrom = from;
        freeEnd = kNoOccurrence;
        for (int a = 0; a < anchorCount; ++a) {
            if (next[a] < scanFrom) {
                const TermScanner& scanner = m_scanners[anchors[a]];
                const int64_t windowEnd =
                    std::min(contentLength, scanFrom + std::max<int64_t>(kScanWindow, 2 * scanner.length()));
                const char* at = scanner.find(content + scanFrom, content + windowEnd);
                if (at) {
                    next[a] = at - content;
                    occurring |= 1u << a;
                } else {
                    next[a] = windowEnd == contentLength ? kNoOccurrence : windowEnd - scanner.length() + 1;
                    occurring &= ~(1u << a);
                }
            }
            freeEnd = std::min(freeEnd, next[a]);
        }
        freeLimit = freeEnd == kNoOccurrence ? kNoOccurrence : freeEnd + minLength;
    };

    // Hits carry the file's own line: records that continue a cut line carry its number, and a
    // line gives one hit however many of its records hold one.
    const TextIndexLineJump* nextJump = file->lineJumps.data();
    const TextIndexLineJump* const jumpsEnd = inOrder ? nextJump + file->lineJumps.size() : nextJump;
    const TextIndexLineJump* jump = nullptr;
    int32_t lastHitLine = -1;

    size_t j = 0;
    size_t prefetchedTo = 0;
    if (inOrder) {
        // Every line lies at or after offset 0: the content is scanned before any line is read, so
        // a file without an occurrence costs no look at its lines.
        scanOn(0);
        if (freeLimit == kNoOccurrence)
            return false;
        j = firstLineEndingAt(lines, 0, lineCount, freeLimit);
    }
    // A line longer than a record is matched whole, once: a term may run across the records' cut
    // and a minus term may stand in any of them.
    const bool cutLines = inOrder && !file->lineJumps.empty();
    size_t lastOfLine = 0;
    for (; j < lineCount; j = std::max(j, lastOfLine) + 1) {
        const LineSpan line = cutLines ? lineSpan(*file, j) : LineSpan{lines[j].offset, lines[j].length, lines[j].mask, j};
        const int64_t offset = line.offset;
        const int64_t length = line.length;
        lastOfLine = line.last;
        if (offset >= scanFrom && offset + length < freeLimit)
            continue;
        if (offset < 0 || offset + length > contentLength || length < minLength)
            continue;
        if (mustStop(batch))
            return true;
        if (offset >= freeEnd) {
            scanOn(offset);
            if (offset + length < freeLimit) {
                // The lines after it start later still: those ending before freeLimit are as empty.
                if (inOrder) {
                    if (freeLimit == kNoOccurrence)
                        return false;
                    j = firstLineEndingAt(lines, j + 1, lineCount, freeLimit) - 1;
                }
                continue;
            }
        }
        if (((line.mask | pathMask) & requiredMask) != requiredMask)
            continue;
        // Anchors whose found occurrence lies inside this line need no second look.
        uint32_t knownBits = 0;
        for (int a = 0; a < anchorCount; ++a) {
            if ((occurring & (1u << a)) && next[a] >= offset &&
                next[a] + m_scanners[anchors[a]].length() <= offset + length)
                knownBits |= 1u << anchors[a];
        }
        if (!lineIsHit(content + offset, content + offset + length, pathBits, knownBits))
            continue;
        *anyHit = true;
        while (nextJump != jumpsEnd && size_t(nextJump->record) <= j)
            jump = nextJump++;
        const int32_t hitLine = jump ? jump->line + (int32_t(j) - jump->record) : int32_t(j);
        if (hitLine == lastHitLine)
            continue;
        lastHitLine = hitLine;
        if (record(batch, fileIndex, hitLine))
            return true;
        // A common term recurs some dozens of lines on: the records ahead are asked for before
        // the walk gets there, each once.
        if (inOrder) {
            const size_t aheadEnd = std::min(lineCount, j + kLinesAhead);
            for (prefetchedTo = std::max(prefetchedTo, j + 1); prefetchedTo < aheadEnd;
                 prefetchedTo += kLinesPerCacheLine)
                __builtin_prefetch(lines + prefetchedTo);
        }
    }
    return false;
}
