/*
 * Tests keyword completion through FindThreadPool::findkeywords. Each parameterized case builds a
 * two-file table, sets the typed prefix on a SearchQuery and searches only the second file. It
 * then checks the distinct words offered, in order of first occurrence and capped at maxResults,
 * and that each one points into that file's content. The edge tests cover file indices outside the
 * table or on a null slot, a pool whose thread count was never set, and stop() called from another
 * thread while a long search is running.
 */
#include "engine/findthreadpool.h"

#include "support/searchreference.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

// One completion case: the searched file's content, the typed prefix, the cap on results and the
// words expected, in the order they must come back.
struct FindCase
{
    const char* name;
    std::string content;
    std::string prefix;
    int maxResults;
    std::vector<std::string> expected;
};

std::ostream& operator<<(std::ostream& os, const FindCase& c)
{
    return os << c.name;
}

// Builds "word0 " through "word11 ", two words more than the cap of 10 in CapOfTen, so the cap
// must drop word10 and word11.
std::string twelveWords()
{
    std::string line;
    for (int i = 0; i < 12; ++i)
        line += "word" + std::to_string(i) + " ";
    return line;
}

class FindThreadPoolTest : public ::testing::TestWithParam<FindCase>
{
protected:
    void SetUp() override { pool.setThreadCount(4); }
    FindThreadPool pool;
};

TEST_P(FindThreadPoolTest, OffersDistinctWordsInOrderOfFirstOccurrence)
{
    const FindCase& c = GetParam();
    searchref::FileTable table;
    // The other file also holds words with the prefix "foo". Only `index` is searched, so
    // foo_other or fooz showing up would mean the wrong file was read.
    table.add(searchref::makeFile("other.txt", "foo_other fooz"));
    const int index = table.add(searchref::makeFile("file.txt", c.content));
    SearchQuery holder;
    holder.clearText();
    holder.setText(c.prefix.c_str());
    // One slot past maxResults is filled with fileIndex -9 as a sentinel; if findkeywords writes
    // more than maxResults entries, that slot changes and the check after the loop fails.
    std::vector<TextIndexFindResult> results(static_cast<size_t>(c.maxResults) + 1,
                                             TextIndexFindResult{nullptr, -9, -9});
    const int n = pool.findkeywords(table.data(), table.count(), &holder, results.data(), c.maxResults, index);
    std::vector<std::string> words;
    for (int i = 0; i < n; ++i) {
        const TextIndexFindResult& r = results[static_cast<size_t>(i)];
        EXPECT_EQ(r.fileIndex, index);
        // Candidates point into the file's own content.
        const TextIndexFile* file = table.slots[static_cast<size_t>(index)];
        EXPECT_GE(r.word, file->content.data);
        EXPECT_LE(r.word + r.length, file->content.data + file->content.length);
        words.emplace_back(r.word, static_cast<size_t>(r.length));
    }
    EXPECT_EQ(words, c.expected);
    EXPECT_EQ(results[static_cast<size_t>(c.maxResults)].fileIndex, -9) << "wrote past maxResults";
    holder.freeText();
}

// Taken together, the cases set the word rules. Matching is case-sensitive, and a word equal to
// the prefix counts. Words under three characters are never offered, so "fo" and "f" are dropped
// and "fob" is kept. A '.' or '\\' in the prefix matches nothing, and a byte above 127 ends a
// word. Digits and '_' are word characters. Duplicates come back once, so EmptyPrefix gives ccc,
// dddd and eee at a cap of 3.
INSTANTIATE_TEST_SUITE_P(
    Completion, FindThreadPoolTest,
    ::testing::Values(
        FindCase{"WordsWithPrefix", "int foo_bar = foo_bar2(fo);", "foo", 10, {"foo_bar", "foo_bar2"}},
        FindCase{"CaseSensitive", "int foo_bar = foo_bar2(fo);", "Foo", 10, {}},
        FindCase{"WordEqualToPrefix", "foo food", "foo", 10, {"foo", "food"}},
        FindCase{"ShortPrefixStillNeedsThreeChars", "fo fob f", "f", 10, {"fob"}},
        FindCase{"OfferedOnce", "fooA\nx fooA\nfooB fooA\nfooA", "foo", 10, {"fooA", "fooB"}},
        FindCase{"PunctuationInPrefix", "foo. foo.bar", "foo.", 10, {}},
        FindCase{"HighByteEndsWord", "foo\xE9t", "foo", 10, {"foo"}},
        FindCase{"DigitsAndUnderscore", "_a1 9ab __ ___", "_", 10, {"_a1", "___"}},
        FindCase{"CapOfTen", twelveWords(), "word", 10,
                 {"word0", "word1", "word2", "word3", "word4", "word5", "word6", "word7", "word8", "word9"}},
        FindCase{"CapAcrossLines", "abc\nabd\nabe", "ab", 2, {"abc", "abd"}},
        FindCase{"EmptyPrefix", "a bb ccc dddd ccc eee", "", 3, {"ccc", "dddd", "eee"}},
        FindCase{"SameLettersOtherCaseAreDistinct", "Abc abc ABC", "", 10, {"Abc", "abc", "ABC"}},
        FindCase{"BackslashPrefixAsTyped", "a\\bcd a/bcd", "a\\b", 10, {}},
        FindCase{"ZeroMax", "foo", "foo", 0, {}},
        FindCase{"EmptyFile", "", "foo", 10, {}}),
    [](const ::testing::TestParamInfo<FindCase>& info) { return std::string(info.param.name); });

// Slot 1 is null, and 2 and 100 lie past the table's two slots. Each bad index returns 0 instead
// of failing, and index 0 still finds foobar afterwards.
TEST(FindThreadPoolEdgeTest, FileIndexOutsideTheTableOrNullSlot)
{
    FindThreadPool pool;
    pool.setThreadCount(1);
    searchref::FileTable table;
    table.add(searchref::makeFile("a", "foobar"));
    table.addNull();
    SearchQuery holder;
    holder.setText("foo");
    TextIndexFindResult results[4];
    for (int index : {-1, 1, 2, 100})
        EXPECT_EQ(pool.findkeywords(table.data(), table.count(), &holder, results, 4, index), 0) << index;
    ASSERT_EQ(pool.findkeywords(table.data(), table.count(), &holder, results, 4, 0), 1);
    EXPECT_EQ(std::string(results[0].word, static_cast<size_t>(results[0].length)), "foobar");
}

// setThreadCount is never called, yet findkeywords must still return the single match.
TEST(FindThreadPoolEdgeTest, PoolWithoutWorkerStillAnswers)
{
    FindThreadPool pool;
    searchref::FileTable table;
    table.add(searchref::makeFile("a", "foobar"));
    SearchQuery holder;
    holder.setText("foo");
    TextIndexFindResult results[4];
    EXPECT_EQ(pool.findkeywords(table.data(), table.count(), &holder, results, 4, 0), 1);
}

// The content is 200000 lines of "foo" repeated. "foo" is offered only once, so the result stays 1
// even after stop() cuts the search short.
TEST(FindThreadPoolEdgeTest, StopFromAnotherThreadKeepsTheStoredCandidates)
{
    FindThreadPool pool;
    pool.setThreadCount(1);
    EXPECT_EQ(pool.pool.count(), 1);
    std::string content;
    for (int i = 0; i < 200000; ++i)
        content += "foo foo foo foo foo foo foo foo foo foo\n";
    searchref::FileTable table;
    table.add(searchref::makeFile("a", content));
    SearchQuery holder;
    holder.setText("foo");
    TextIndexFindResult results[4];
    int n = -1;
    std::thread driver([&] { n = pool.findkeywords(table.data(), table.count(), &holder, results, 4, 0); });
    // Spin until the first candidate is counted, so stop() comes after a result is stored rather
    // than before the search has begun.
    while (pool.resultCount.load() == 0)
        std::this_thread::yield();
    pool.stop();
    driver.join();
    EXPECT_EQ(n, 1);
}

} // namespace
