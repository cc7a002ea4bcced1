/*
 * Checks a thread pool search over a table of indexed files against a reference search, using
 * fixed rule cases, edge cases and random tables. Each test builds a FileTable from FileSpec rows
 * with buildTable, then sets up a SearchQuery with flags, a case mode and a group mask. It
 * compares the pool's hits, sorted, with the reference and with an expected list. runPool calls
 * pool.search with one guard slot past the cap, so any write beyond maxResults shows up. When
 * q.fileIndex names a single file, the hits must come back in line order, so those results are
 * compared without sorting.
 */
#include "engine/chartables.h"
#include "engine/searchthreadpool.h"

#include "support/searchreference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using Hits = std::vector<TextIndexSearchResult>;

// One file for a table. groups is the bit mask tested against the query's group mask (in
// OtherGroupsSkipped, 2 misses mask 1 and 3 meets it), and flags are TextIndexFile flags set on
// the file after it is made.
struct FileSpec
{
    std::string path;
    std::string content;
    groupMask_t groups = 1;
    uint8_t flags = 0;
};

// From the cases, flags 1 searches paths only (hit line -1), 2 contents only, 3 both, and 0 gives
// nothing. expected is in the reference's sorted order, and groups becomes the query's group mask.
struct RuleCase
{
    const char* name;
    std::vector<FileSpec> files;
    std::string query;
    int caseMode;
    int flags;
    Hits expected;
    groupMask_t groups = 1;
};

// Lets gtest print a case by its name alone.
std::ostream& operator<<(std::ostream& os, const RuleCase& c)
{
    return os << c.name;
}

// Spec order becomes file index order, so spec i is the fileIndex in the expected hits.
searchref::FileTable buildTable(const std::vector<FileSpec>& specs)
{
    searchref::FileTable table;
    for (const FileSpec& spec : specs) {
        auto file = searchref::makeFile(spec.path, spec.content, spec.groups);
        file->setFlag(spec.flags, true);
        table.add(std::move(file));
    }
    return table;
}

// A negative cap is treated as 0. For example, a cap of -5 gives a one-slot buffer, n must be at
// most 0, and the result is empty.
Hits runPool(SearchThreadPool& pool, const searchref::FileTable& table, const SearchQuery& q, int maxResults)
{
    // Every slot starts as {-9,-9}. Index max(maxResults,0) is the guard that must stay untouched.
    Hits hits(static_cast<size_t>(std::max(maxResults, 0)) + 1, TextIndexSearchResult{-9, -9});
    const int n = pool.search(table.data(), table.count(), &q, hits.data(), maxResults);
    EXPECT_LE(n, std::max(maxResults, 0));
    // A pool that stores more than maxResults hits changes the guard's fileIndex.
    EXPECT_EQ(hits[static_cast<size_t>(std::max(maxResults, 0))].fileIndex, -9) << "wrote past maxResults";
    hits.resize(static_cast<size_t>(std::max(n, 0)));
    return hits;
}

// Three workers, so files are split between threads.
class SearchRuleTest : public ::testing::TestWithParam<RuleCase>
{
protected:
    void SetUp() override { pool.setThreadCount(3); }
    SearchThreadPool pool;
};

TEST_P(SearchRuleTest, PoolSearchAndReferenceGiveTheExpectedHits)
{
    const RuleCase& c = GetParam();
    const searchref::FileTable table = buildTable(c.files);
    SearchQuery q;
    q.setFlags(c.flags);
    q.parse(c.query.c_str(), c.caseMode);
    q.setGroupMask(c.groups);

    // The reference result is compared as returned, so it must already be in sorted order.
    Hits reference = searchref::search(table.data(), table.count(), q);
    EXPECT_EQ(reference, c.expected) << "reference";

    Hits hits = runPool(pool, table, q, 10000);
    // Workers finish in any order, so the pool's hits are sorted before comparing.
    searchref::sortResults(hits);
    EXPECT_EQ(hits, c.expected) << "pool search";

    // Each file alone, on the calling thread, gives its share in order.
    for (int f = 0; f < table.count(); ++f) {
        // Filtering keeps the order of c.expected, which is line order within one file.
        q.fileIndex = f;
        Hits expectedOne;
        for (const auto& h : c.expected)
            if (h.fileIndex == f)
                expectedOne.push_back(h);
        EXPECT_EQ(runPool(pool, table, q, 10000), expectedOne) << "file " << f;
    }
}

// 9997 + 3 = 10000 bytes, so LineOfExactly10000 searches a line of exactly that length, and "xend"
// spans its last four bytes.
const std::string line10000 = std::string(9997, 'x') + "end";
// 25000 bytes in one line. "ab" sits at offsets 9998 and 9999, so "bz" straddles offset 10000,
// "yab" ends at 9999, and "zz" occurs throughout the z run after it.
const std::string line25000 = std::string(9998, 'y') + "ab" + std::string(15000, 'z');
const std::string latin = "\xDC" "ber";  // upper-case U with diaeresis

// Megabytes of lines that hold every letter of the term but not the term, then one with it.
std::string largeContent()
{
    // The line grows six bytes at a time until it reaches 996 (166 × 6). "needl needl" never
    // spells "needle".
    std::string line;
    while (line.size() < 996)
        line += "needl ";
    std::string text;
    for (int i = 0; i < 3000; ++i)
        text += line + "\n";
    return text + "a needle";
}

std::string fortyTerms()
{
    std::string text;
    for (int i = 0; i < 32; ++i)
        text += "a ";
    return text + "-a -a -a -a -a -a -a -a";
}

// Hits read {fileIndex, line}, with line -1 meaning a path hit. For example, PathsOnly (flags 1)
// gives {0,-1} because only "src/foo/a.cpp" holds foo in its path. BinarySkippedEvenByPath shows
// that skipBinary together with binary hides a file from both path and content search.
INSTANTIATE_TEST_SUITE_P(
    Rules, SearchRuleTest,
    ::testing::Values(
        RuleCase{"PathsOnly", {{"src/foo/a.cpp", "foo\nfoo"}, {"src/b.cpp", "foo"}}, "foo", 0, 1, {{0, -1}}},
        RuleCase{"ContentsOnlyIgnoresPaths", {{"src/foo/a.cpp", "x\nfoo"}, {"foo/b.cpp", "x"}}, "foo", 0, 2, {{0, 1}}},
        RuleCase{"NoFlagsNoHits", {{"foo", "foo"}}, "foo", 0, 0, {}},
        RuleCase{"NegatedInLineDropsLine",
                 {{"src/main.cpp", "int main()\nmain test\ntest"}, {"test/x.cpp", "main"}},
                 "main -test", 0, 3, {{0, 0}}},
        RuleCase{"PathHoldsOneOfTwo", {{"foo/x.txt", "bar\nfoo\nbaz\nfoo bar"}}, "foo bar", 0, 3, {{0, 0}, {0, 3}}},
        RuleCase{"PathHoldsBoth", {{"foo/bar.txt", "foo\nbar\nnone"}, {"foo/bar2.txt", "none"}}, "foo bar", 0, 3,
                 {{0, 0}, {0, 1}, {1, -1}}},
        RuleCase{"NegatedInPathOfPositiveOnlyPathHit", {{"foo/bar.txt", "none\nfoo baz"}}, "foo bar -baz", 0, 3,
                 {{0, -1}}},
        RuleCase{"NoLinesPathHit", {{"x/needle.h", ""}}, "needle", 0, 3, {{0, -1}}},
        RuleCase{"BinarySkippedEvenByPath",
                 {{"a/needle.bin", "needle", 1, TextIndexFile::skipBinary | TextIndexFile::binary},
                  {"b/needle.bin", "needle", 1, TextIndexFile::binary}},
                 "needle", 0, 3, {{1, 0}}},
        RuleCase{"OtherGroupsSkipped", {{"a", "needle", 2}, {"b", "needle", 3}}, "needle", 0, 3, {{1, 0}}, 1},
        RuleCase{"HighGroupBit", {{"a", "needle", 1ull << 62}}, "needle", 0, 3, {{0, 0}}, 1ull << 62},
        RuleCase{"SlashTermFindsBackslashWithoutPaths", {{"p", "a\\b\na/b\nab"}}, "a/b", 0, 2, {{0, 0}, {0, 1}}},
        RuleCase{"BackslashTermFindsBoth", {{"p", "a\\b\na/b"}}, "a\\b", 0, 2, {{0, 0}, {0, 1}}},
        RuleCase{"FoldedSlashTerm", {{"p", "A\\B\nx"}}, "a/B", 2, 2, {{0, 0}}},
        RuleCase{"AutoCaseSensitiveUpper", {{"p", "Foo\nfoo\nFOO"}}, "Foo", 1, 2, {{0, 0}}},
        RuleCase{"AutoCaseFoldsLower", {{"p", "Foo\nfoo\nFOO\nfo"}}, "foo", 1, 2, {{0, 0}, {0, 1}, {0, 2}}},
        RuleCase{"InsensitiveLatin", {{"p", "\xFC" "ber\n" + latin + "\nUBER"}}, latin, 2, 2, {{0, 0}, {0, 1}}},
        RuleCase{"SensitiveLatin", {{"p", "\xFC" "ber\n" + latin}}, latin, 1, 2, {{0, 1}}},
        RuleCase{"UndefinedByteMatchesNoPath", {{"a\x81/b\xC2\x81", "x"}}, "\x81", 0, 1, {}},
        RuleCase{"UndefinedByteDropsNoPath", {{"a\x81/b\xC2\x81", "x"}}, "x -\x81", 0, 3, {{0, 0}}},
        RuleCase{"LineOfExactly10000", {{"p", line10000 + "\nend"}}, "xend", 0, 2, {{0, 0}}},
        // A term across the cut between two records of one line is found on that line.
        RuleCase{"CutLineJoinsPieces", {{"p", line25000}}, "bz", 0, 2, {{0, 0}}},
        RuleCase{"CutLineFirstPieceEnd", {{"p", line25000}}, "yab", 0, 2, {{0, 0}}},
        // Records 1 and 2 hold the term: one hit, on the line they continue.
        RuleCase{"CutLinePieceHit", {{"p", line25000}}, "zz", 0, 2, {{0, 0}}},
        RuleCase{"LineAfterACutLine", {{"p", line25000 + "\nzz"}}, "zz", 0, 2, {{0, 0}, {0, 1}}},
        RuleCase{"LargeFileHitAtTheEnd", {{"p", largeContent()}}, "needle", 0, 2, {{0, 3000}}},
        RuleCase{"TermLongerThanAnyLine", {{"p", "short\nlines"}}, std::string(20000, 's'), 0, 3, {}},
        RuleCase{"EmptyQuery", {{"p", "a b c"}}, "", 0, 3, {}},
        RuleCase{"OnlyNegated", {{"p", "a b c\nd"}, {"q", "x"}}, "-a -zz", 0, 3, {}},
        RuleCase{"FortyWordsKeepThirtyTwo", {{"p", "a\nb"}}, fortyTerms(), 0, 2, {{0, 0}}},
        RuleCase{"PhraseWithSpaces", {{"p", "int  main\nint main"}}, "\"int main\"", 0, 2, {{0, 1}}},
        RuleCase{"NegatedPhrase", {{"p", "if (a) b\nif a b"}}, "b -\"(a)\"", 0, 2, {{0, 1}}}),
    [](const ::testing::TestParamInfo<RuleCase>& info) { return std::string(info.param.name); });

// Two workers, a different split from the rule cases.
class SearchTest : public ::testing::Test
{
protected:
    void SetUp() override { pool.setThreadCount(2); }
    SearchThreadPool pool;
};

// Index 1 is a null slot, and the other indexes lie outside the table or are negative. All of them
// must give no hits rather than fail, while index 0 still finds its line.
TEST_F(SearchTest, FileIndexOutsideTheTableGivesNoHits)
{
    searchref::FileTable table = buildTable({{"a", "needle"}});
    table.addNull();
    SearchQuery q;
    q.parse("needle", 0);
    for (int index : {1, 2, 1000, -2, -100000}) {
        q.fileIndex = index;
        EXPECT_TRUE(runPool(pool, table, q, 10).empty()) << index;
    }
    q.fileIndex = 0;
    EXPECT_EQ(runPool(pool, table, q, 10), (Hits{{0, 0}}));
}

// Null slots are skipped but keep their place, so the file added second reports fileIndex 1.
TEST_F(SearchTest, NullSlotsAndEmptyTable)
{
    searchref::FileTable table;
    SearchQuery q;
    q.parse("needle", 0);
    EXPECT_TRUE(runPool(pool, table, q, 10).empty());
    table.addNull();
    table.add(searchref::makeFile("a", "needle"));
    table.addNull();
    EXPECT_EQ(runPool(pool, table, q, 10), (Hits{{1, 0}}));
}

// Lines with i % 3 == 0 hold "hit", which is i = 0, 3, …, 48, giving 17 lines. A cap must keep the
// first cap of them in order. Caps of 18 and 100 give all 17, and caps 0 and -5 give none.
TEST_F(SearchTest, CapOfOneFileKeepsTheFirstHitsInOrder)
{
    std::string content;
    for (int i = 0; i < 50; ++i)
        content += (i % 3 == 0 ? "hit " : "miss ") + std::to_string(i) + "\n";
    const searchref::FileTable table = buildTable({{"p", content}});
    SearchQuery q;
    q.parse("hit", 0);
    q.fileIndex = 0;
    const Hits all = searchref::search(table.data(), table.count(), q);
    ASSERT_EQ(all.size(), 17u);
    for (int cap : {0, 1, 2, 5, 17, 18, 100}) {
        const Hits hits = runPool(pool, table, q, cap);
        const Hits expected(all.begin(), all.begin() + std::min<size_t>(all.size(), static_cast<size_t>(cap)));
        EXPECT_EQ(hits, expected) << cap;
    }
    EXPECT_TRUE(runPool(pool, table, q, -5).empty());
}

TEST_F(SearchTest, CapOverThePoolStoresOnlyRealHits)
{
    std::vector<FileSpec> specs;
    for (int i = 0; i < 40; ++i)
        specs.push_back({"f" + std::to_string(i), i % 2 ? "x\nneedle\nneedle" : "x"});
    const searchref::FileTable table = buildTable(specs);
    SearchQuery q;
    q.parse("needle", 0);
    const Hits all = searchref::search(table.data(), table.count(), q);
    for (int cap : {1, 7, 40, 1000}) {
        Hits hits = runPool(pool, table, q, cap);
        EXPECT_EQ(hits.size(), std::min<size_t>(all.size(), static_cast<size_t>(cap)));
        for (const auto& h : hits)
            EXPECT_NE(std::find(all.begin(), all.end(), h), all.end());
        searchref::sortResults(hits);
        EXPECT_EQ(std::adjacent_find(hits.begin(), hits.end()), hits.end()) << "a hit stored twice";
    }
}

// With a cap of 2, all three added hits count in resultCount, only the first two are written, and
// the third slot keeps its sentinel.
TEST_F(SearchTest, AddResultCountsEveryHitAndStoresBelowTheCap)
{
    SearchQuery q;
    q.parse("x", 0);
    TextIndexSearchResult results[3] = {{-9, -9}, {-9, -9}, {-9, -9}};
    pool.prepare(nullptr, 0, &q, results, 2);
    EXPECT_FALSE(pool.addResult(4, 7));
    EXPECT_TRUE(pool.addResult(5, -1));
    EXPECT_TRUE(pool.addResult(6, 1));
    EXPECT_EQ(pool.resultCount.load(), 3);
    EXPECT_EQ(results[0], (TextIndexSearchResult{4, 7}));
    EXPECT_EQ(results[1], (TextIndexSearchResult{5, -1}));
    EXPECT_EQ(results[2].fileIndex, -9);
}

// A pool whose thread count is never set must still return the hit.
TEST_F(SearchTest, PoolWithoutWorkersStillAnswers)
{
    SearchThreadPool idle;
    const searchref::FileTable table = buildTable({{"a", "needle"}, {"b", "x"}});
    SearchQuery q;
    q.parse("needle", 0);
    EXPECT_EQ(runPool(idle, table, q, 10), (Hits{{0, 0}}));
}

// Random tables and queries over a small alphabet, so that terms meet lines often, compared with
// the plain rule.
class RandomSearch
{
public:
    // A fixed seed makes each failing round repeat.
    explicit RandomSearch(unsigned seed) : rng(seed) {}

    // Uniform in 0..n-1, and callers pass n of at least 1.
    size_t pick(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); }
    // True for values 0..percent-1 out of 100, so about percent in a hundred.
    bool chance(int percent) { return static_cast<int>(pick(100)) < percent; }

    // Joins 1..maxPieces pieces. The pieces mix case variants of "ab", both slash kinds, query
    // markers and single bytes at or above 0x80.
    std::string word(size_t maxPieces = 3)
    {
        static const char* const pieces[] = {"ab", "Ab", "AB", "a/b", "a\\b", "b", "ba", "\xC4", "\xE4", "\xD7",
                                             "\xF7", "\xDF", "\xDE", "x", "-", "(", ")", "1", "_",
                                             "\x80", "\x8A", "\x9A", "\x81"};
        std::string w;
        const size_t n = 1 + pick(maxPieces);
        for (size_t i = 0; i < n; ++i)
            w += pieces[pick(sizeof pieces / sizeof pieces[0])];
        return w;
    }

    // Names as the file system holds them: mostly UTF-8, some with bytes that are not, and some
    // with UTF-8 letters next to the ones the engine's text has (0xC5 0x80 beside 0xC5 0xA0).
    std::string pathWord()
    {
        const std::string w = word();
        std::string utf8;
        // About 80% of words are converted with toUtf8 when that succeeds, and some get two extra
        // bytes. The rest stay raw, and 10% of those get one more byte appended.
        if (chance(80) && searchref::toUtf8(w, &utf8))
            return utf8 + (chance(10) ? "\xC5\x80" : "");
        return chance(10) ? w + "\xC3" : w;
    }

    std::string text(size_t maxWords, const char* separators)
    {
        std::string t;
        // Between 0 and maxWords words, each followed by one separator. Repeated characters in
        // separators make them more likely.
        const size_t n = pick(maxWords + 1);
        for (size_t i = 0; i < n; ++i) {
            t += word();
            t += separators[pick(strlen(separators))];
        }
        return t;
    }

    std::unique_ptr<TextIndexFile> file()
    {
        std::string content = text(60, "  \n\n\t/");
        if (chance(5))
            content += std::string(10000 - pick(3), 'a') + word() + "\n" + word();
        std::string path;
        for (size_t n = pick(5); n > 0; --n)
            path += pathWord() + "/";
        // The group is bit 0 or bit 1. The differential test's mask 0x4 matches neither, so those
        // rounds must find nothing.
        auto f = searchref::makeFile(path + pathWord(), content, 1ull << pick(2));
        if (chance(5))
            f->setFlag(TextIndexFile::skipBinary, true);
        if (chance(10))
            f->setFlag(TextIndexFile::binary, true);
        // Shuffling needs at least two records, and linesInOrder is cleared so the search does not
        // assume order.
        if (chance(8) && f->lines.size() > 1) {
            std::shuffle(f->lines.begin(), f->lines.end(), rng);  // records out of order
            f->linesInOrder = false;
        }
        if (chance(4)) {
            // start lies in 0..length and the record length in 0..19, so the record can overlap
            // others or end past the content.
            const int32_t start = static_cast<int32_t>(pick(f->content.length + 1));
            f->lines.push_back({start, static_cast<uint32_t>(pick(20)), 0xFFFFFFFFu});  // overlapping or past the end
            f->linesInOrder = false;
        }
        return f;
    }

    // Files, some of them null slots.
    searchref::FileTable table(size_t fileCount)
    {
        searchref::FileTable files;
        for (size_t i = 0; i < fileCount; ++i) {
            // About 5% of slots are null.
            if (chance(5))
                files.addNull();
            else
                files.add(file());
        }
        return files;
    }

    std::string query()
    {
        // One to three terms separated by spaces. About 20% are negated, and 10% are quoted
        // phrases of two one-piece words.
        std::string q;
        const size_t n = 1 + pick(3);
        for (size_t i = 0; i < n; ++i) {
            if (chance(20))
                q += "-";
            if (chance(10))
                q += "\"" + word(1) + " " + word(1) + "\"";
            else
                q += word(2);
            q += " ";
        }
        return q;
    }

    std::mt19937 rng;
};

TEST(SearchDifferentialTest, MatchesTheReferenceOnRandomTablesAndQueries)
{
    // Rounds rotate through pools of 1, 3 and 8 threads, so each round's table meets a different
    // split.
    SearchThreadPool pools[3];
    pools[0].setThreadCount(1);
    pools[1].setThreadCount(3);
    pools[2].setThreadCount(8);
    RandomSearch random(20261214);
    Hits buffer(100000);
    int nonEmpty = 0;
    for (int round = 0; round < 3000; ++round) {
        const size_t fileCount = 1 + random.pick(6);
        const searchref::FileTable table = random.table(fileCount);
        SearchQuery q;
        // Flags 1..3 and case mode 0..2 cover paths, contents, both, and all three case modes.
        q.setFlags(1 + static_cast<int>(random.pick(3)));
        q.setGroupMask(random.chance(80) ? 0x3 : 0x4);
        const std::string text = random.query();
        q.parse(text.c_str(), static_cast<int>(random.pick(3)));

        const Hits expected = searchref::search(table.data(), table.count(), q);
        nonEmpty += !expected.empty();
        SearchThreadPool& pool = pools[round % 3];
        const int n = pool.search(table.data(), table.count(), &q, buffer.data(), static_cast<int>(buffer.size()));
        // Only the n stored hits are kept. The rest of the buffer holds data from earlier rounds.
        Hits hits(buffer.begin(), buffer.begin() + n);
        searchref::sortResults(hits);
        ASSERT_EQ(hits, expected) << "round " << round << " query '" << text << "' flags " << q.flags;

        // One file on the calling thread, with a cap, keeps the rule's order.
        if (table.count() > 0) {
            // The picked slot may be a null slot, and then both sides must be empty. The cap of
            // 0..5 takes a prefix of the reference's order, so no sort is done.
            q.fileIndex = static_cast<int32_t>(random.pick(static_cast<size_t>(table.count())));
            const Hits one = searchref::search(table.data(), table.count(), q);
            const int cap = static_cast<int>(random.pick(6));
            const int m = pool.search(table.data(), table.count(), &q, buffer.data(), cap);
            const Hits got(buffer.begin(), buffer.begin() + m);
            const Hits want(one.begin(), one.begin() + std::min<size_t>(one.size(), static_cast<size_t>(cap)));
            ASSERT_EQ(got, want) << "round " << round << " file " << q.fileIndex << " cap " << cap;
        }
    }
    // The generator must actually produce hits, or the comparison proves little.
    EXPECT_GT(nonEmpty, 500);
}

// Tables of many files: workers take files in runs, and look ahead to records and contents that
// may be null or belong to another worker's run.
TEST(SearchDifferentialTest, MatchesTheReferenceOnTablesOfManyFiles)
{
    // Tables of 20 to 319 files, and mask 0x3 admits every group the generator makes.
    SearchThreadPool pool;
    pool.setThreadCount(8);
    RandomSearch random(20261215);
    Hits buffer(200000);
    for (int round = 0; round < 40; ++round) {
        const searchref::FileTable table = random.table(20 + random.pick(300));
        SearchQuery q;
        q.setFlags(1 + static_cast<int>(random.pick(3)));
        q.setGroupMask(0x3);
        const std::string text = random.query();
        q.parse(text.c_str(), static_cast<int>(random.pick(3)));
        const int n = pool.search(table.data(), table.count(), &q, buffer.data(), static_cast<int>(buffer.size()));
        Hits hits(buffer.begin(), buffer.begin() + n);
        searchref::sortResults(hits);
        ASSERT_EQ(hits, searchref::search(table.data(), table.count(), q)) << "round " << round << " query '" << text << "'";
    }
}

} // namespace
