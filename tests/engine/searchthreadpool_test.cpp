/*
 * Tests the search thread pool against the reference search in support/searchreference.h. Each
 * test builds a file table with manyFiles or makeFile and parses a SearchQuery. It then calls
 * pool.search with a result buffer and a cap, and checks the stored hits against
 * searchref::search, sorted because the order of workers varies. The pool's resultCount is the
 * state the tests share with a running search: SlowSearch resets it and waits on it from another
 * thread, then calls stop. setThreadCount is called between searches, never during one.
 */
#include "engine/searchthreadpool.h"

#include "support/searchreference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using Hits = std::vector<TextIndexSearchResult>;

// Builds count files named dir/file0.txt, dir/file1.txt and so on, all with the same content.
// Every file then answers a content query alike, and a path query for "file" matches each of them.
searchref::FileTable manyFiles(int count, const std::string& content)
{
    searchref::FileTable table;
    for (int i = 0; i < count; ++i)
        table.add(searchref::makeFile("dir/file" + std::to_string(i) + ".txt", content));
    return table;
}

TEST(SearchThreadPoolTest, CapOfOneWithSeveralWorkersStoresExactlyOneHit)
{
    SearchThreadPool pool;
    pool.setThreadCount(8);
    const searchref::FileTable table = manyFiles(64, "x\nneedle one\nneedle two\nx");
    SearchQuery q;
    q.parse("needle", 0);
    // Only used to confirm the stored hit is a real one; which of the 128 is kept may differ
    // between rounds.
    const Hits all = searchref::search(table.data(), table.count(), q);
    for (int round = 0; round < 50; ++round) {
        // A second slot holding the -9 sentinel shows that nothing was written past the cap.
        TextIndexSearchResult results[2] = {{-9, -9}, {-9, -9}};
        ASSERT_EQ(pool.search(table.data(), table.count(), &q, results, 1), 1);
        EXPECT_NE(std::find(all.begin(), all.end(), results[0]), all.end());
        EXPECT_EQ(results[1].fileIndex, -9);
        // The counter only has to reach one here; it is not compared with the number stored.
        EXPECT_GE(pool.resultCount.load(), 1);
    }
}

TEST(SearchThreadPoolTest, PathHitsUnderACapFromSeveralWorkers)
{
    SearchThreadPool pool;
    pool.setThreadCount(6);
    const searchref::FileTable table = manyFiles(200, "nothing here");
    SearchQuery q;
    q.setFlags(SearchQuery::MatchPaths);
    q.parse("file", 0);
    // Caps below, at and above the 200 files; for 500 the count is min(500, 200) = 200.
    for (int cap : {1, 3, 150, 200, 500}) {
        // The buffer holds exactly cap entries and no spare slot.
        Hits results(static_cast<size_t>(cap));
        const int n = pool.search(table.data(), table.count(), &q, results.data(), cap);
        ASSERT_EQ(n, std::min(cap, 200));
        std::set<int> seen;
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ(results[static_cast<size_t>(i)].line, -1);
            seen.insert(results[static_cast<size_t>(i)].fileIndex);
        }
        // One file matched by path must take one slot only, even when several workers see it.
        EXPECT_EQ(seen.size(), static_cast<size_t>(n)) << "a file stored twice";
    }
}

// Every line is a hit and costs the test of 32 terms, so the search runs long enough to be stopped.
struct SlowSearch
{
    // The query is "alpha" followed by 31 negated terms, -absent0 to -absent30. Every line
    // contains alpha and none of the absent words, so each line is a hit, and each one still tests
    // all 32 terms. For 64 files of 4000 lines, lines is 256000 and results has room for all of
    // them.
    SlowSearch(int files, int linesPerFile) : perFile(linesPerFile)
    {
        std::string content;
        for (int i = 0; i < linesPerFile; ++i)
            content += "alpha beta gamma delta epsilon zeta eta theta iota kappa lambda mu nu xi omicron\n";
        table = manyFiles(files, content);
        std::string text = "alpha";
        for (int i = 0; i < 31; ++i)
            text += " -absent" + std::to_string(i);
        query.parse(text.c_str(), 0);
        lines = linesPerFile * files;
        results.resize(static_cast<size_t>(lines));
    }

    // Runs the search on a thread of its own and stops it once a hit was counted.
    int runAndStop(SearchThreadPool& pool)
    {
        // Cleared first so the wait below sees only this search's hits and not those of an earlier
        // run.
        pool.resultCount = 0;
        int returned = -1;
        // pool.search blocks until it ends, so it runs on a thread of its own. Its return value is
        // only read after join.
        std::thread driver([&] {
            returned = pool.search(table.data(), table.count(), &query, results.data(), lines);
        });
        // Waiting for a counted hit puts the stop after the search has started, which is why
        // callers can expect at least one stored hit.
        while (pool.resultCount.load() == 0)
            std::this_thread::yield();
        pool.stop();
        driver.join();
        return returned;
    }

    // Each stored hit must name an existing file and a line within perFile, and no (file, line)
    // pair may appear twice.
    void expectValidHits(int n) const
    {
        std::set<std::pair<int, int>> seen;
        for (int i = 0; i < n; ++i) {
            const TextIndexSearchResult& r = results[static_cast<size_t>(i)];
            EXPECT_TRUE(r.fileIndex >= 0 && r.fileIndex < table.count() && r.line >= 0 && r.line < perFile)
                << r.fileIndex << "," << r.line;
            seen.insert({r.fileIndex, r.line});
        }
        EXPECT_EQ(seen.size(), static_cast<size_t>(n)) << "a hit stored twice";
    }

    int perFile;
    searchref::FileTable table;
    SearchQuery query;
    int lines = 0;
    Hits results;
};

TEST(SearchThreadPoolTest, StopDuringALargeSearchReturnsEarlyWithValidHits)
{
    SearchThreadPool pool;
    pool.setThreadCount(4);
    SlowSearch slow(64, 4000);
    const int n = slow.runAndStop(pool);
    EXPECT_GT(n, 0);
    EXPECT_LT(n, slow.lines);
    slow.expectValidHits(n);

    // The next search clears the stop and runs to the end.
    EXPECT_EQ(pool.search(slow.table.data(), slow.table.count(), &slow.query, slow.results.data(), slow.lines),
              slow.lines);
}

TEST(SearchThreadPoolTest, StopReachesAOneFileSearchOnTheCallingThread)
{
    SearchThreadPool pool;
    pool.setThreadCount(2);
    SlowSearch slow(1, 100000);
    // One large file searched on the driver thread alone.
    slow.query.fileIndex = 0;
    const int n = slow.runAndStop(pool);
    EXPECT_GT(n, 0);
    EXPECT_LT(n, slow.lines);
    slow.expectValidHits(n);
}

TEST(SearchThreadPoolTest, ThreadCountChangesBetweenSearches)
{
    SearchThreadPool pool;
    const searchref::FileTable table = manyFiles(30, "a needle\nb\nneedle c");
    SearchQuery q;
    q.parse("needle", 0);
    Hits expected = searchref::search(table.data(), table.count(), q);
    for (int threads : {1, 5, 150, 2}) {
        pool.setThreadCount(threads);
        Hits results(1000);
        const int n = pool.search(table.data(), table.count(), &q, results.data(), 1000);
        // Cut to the stored count and sorted, because the order of hits depends on which worker
        // found them.
        results.resize(static_cast<size_t>(n));
        searchref::sortResults(results);
        EXPECT_EQ(results, expected) << threads;
    }
}

// Path queries with negated terms outside ASCII, one after another on a busy pool, each as the
// reference answers it: nothing a worker keeps from one query may reach the next.
TEST(SearchThreadPoolTest, PathQueriesInARowWithNegatedTermsOutsideAscii)
{
    // Names with bytes outside ASCII, one of them not a valid multi-byte sequence.
    const char* const names[] = {"r\xC3\xA9sum\xC3\xA9.txt", "C\xC3\xB3" "digo/x.c", "\xC3\x89" "COLE",
                                 "prix-\xE2\x82\xAC.txt", "caf\xE9.txt"};
    searchref::FileTable table;
    // Directory i % 7 and name i % 5 make the paths repeat every 35 files, so the same path occurs
    // on many entries.
    for (int i = 0; i < 400; ++i)
        table.add(searchref::makeFile("/d" + std::to_string(i % 7) + "/" + names[i % 5], "classe int\n"));
    // flags goes to setFlags and caseMode to parse, unchanged.
    struct Query {
        const char* text;
        int flags;
        int caseMode;
    };
    const Query queries[] = {
        {"-\x80 .txt", 1, 2},
        {"txt -r\xE9sum\xE9", 1, 2},
        {"classe -\xE9" "cole", 3, 2},
        {"\xC9" "cole", 1, 2},
        {"d3 -txt -c\xF3" "digo", 1, 1},
    };
    SearchQuery parsed[5];
    Hits expected[5];
    for (int q = 0; q < 5; ++q) {
        parsed[q].setFlags(queries[q].flags);
        parsed[q].parse(queries[q].text, queries[q].caseMode);
        expected[q] = searchref::search(table.data(), table.count(), parsed[q]);
        // A query with no reference hits would pass trivially, so each one must find something.
        ASSERT_FALSE(expected[q].empty()) << queries[q].text;
    }

    SearchThreadPool pool;
    pool.setThreadCount(8);
    Hits results(2000);
    for (int round = 0; round < 100; ++round) {
        // Cycling through the five queries makes each search follow a different query on the same
        // workers.
        const int q = round % 5;
        const int n = pool.search(table.data(), table.count(), &parsed[q], results.data(), 2000);
        Hits got(results.begin(), results.begin() + n);
        searchref::sortResults(got);
        ASSERT_EQ(got, expected[q]) << "round " << round << " query " << queries[q].text;
    }
}

} // namespace
