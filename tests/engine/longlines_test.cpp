// Lines longer than a line record: the index holds them as several records, and every hit still
// names the file's own line, once, with the whole line as its text; also after the state file.
#include "engine/textindex.h"

#include "engine/searchquery.h"
#include "engine/support/emptyengine.h"
#include "engine/support/tempdir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string kTerm = "needleword";
const std::string kMinusTerm = "minusword";

struct LongLineCase {
    const char* name;
    std::string content;
};

std::string repeat(char c, size_t n)
{
    return std::string(n, c);
}

// Every file line (0-based) that holds the term and not the minus term (when given), with its
// text, read from the bytes as a line tool reads them: lines end at LF, the last one also at the
// end of the file.
std::vector<std::pair<int, std::string>> linesHolding(const std::string& content, const std::string& term,
                                                       const std::string& minus)
{
    std::vector<std::pair<int, std::string>> out;
    size_t start = 0;
    for (int number = 0; start < content.size(); ++number) {
        size_t end = content.find('\n', start);
        if (end == std::string::npos)
            end = content.size();
        const std::string line = content.substr(start, end - start);
        if (line.find(term) != std::string::npos && (minus.empty() || line.find(minus) == std::string::npos))
            out.emplace_back(number, line);
        start = end + 1;
    }
    return out;
}

const std::vector<LongLineCase>& cases()
{
    static const std::vector<LongLineCase> table = {
        {"one cut before each hit",
         repeat('a', 15000) + "\nfirst " + kTerm + " here\n" + repeat('x', 25000) + "\nsecond " + kTerm + "\n"},
        {"two cuts in one line", repeat('b', 25000) + "\n" + kTerm + "\n"},
        {"a cut line holding a hit", kTerm + repeat('c', 15000) + "\ntail " + kTerm + "\n"},
        {"a hit in the record that continues a line",
         repeat('d', 12000) + " " + kTerm + "\nafter\n" + kTerm + " at the end"},
        {"hits in three records of one line",
         kTerm + repeat('e', 10500) + kTerm + repeat('e', 10500) + kTerm + "\n" + kTerm + "\n"},
        {"a line of exactly one record's length", repeat('f', 10000) + "\n" + kTerm + "\n"},
        {"cut lines one after another",
         repeat('g', 10001) + "\n" + repeat('h', 20001) + kTerm + "\n\n" + repeat('i', 30000) + "\nx " + kTerm + "\n"},
        {"a term cut by a record boundary", repeat('j', 9995) + kTerm + repeat('j', 5000) + "\n"},
        {"a term cut by the second boundary of a line", repeat('k', 19997) + kTerm + "\nlast\n"},
        {"the minus term in another record of the line",
         kTerm + repeat('l', 12000) + " " + kMinusTerm + "\n" + kTerm + " alone\n"},
        {"the minus term cut by a record boundary",
         repeat('m', 9996) + kMinusTerm + repeat('m', 3000) + kTerm + "\n"},
    };
    return table;
}

class LongLinesTest : public EmptyEngineTest {
protected:
    void SetUp() override
    {
        EmptyEngineTest::SetUp();
        for (size_t i = 0; i < cases().size(); ++i)
            dir.write("case" + std::to_string(i) + ".txt", cases()[i].content);
        rescan();
    }
    void rescan() { rescanFolder(dir.path()); }

    int indexOf(size_t caseIndex) const { return fileIndexOf(dir.file("case" + std::to_string(caseIndex) + ".txt")); }

    // Every case's hits against the lines that hold the term (and not the minus term, when given),
    // by a whole-tree search and by a search of the one file.
    void expectFileLines(const std::string& minus = std::string())
    {
        const std::string text = minus.empty() ? kTerm : kTerm + " -" + minus;
        SearchQuery query;
        query.setFlags(SearchQuery::MatchContents);
        query.parse(text.c_str(), SearchQuery::CaseSensitive);
        std::vector<TextIndexSearchResult> out(1000);
        const int n = g_textIndex.search(&query, out.data(), int(out.size()));
        for (size_t c = 0; c < cases().size(); ++c) {
            const int file = indexOf(c);
            ASSERT_GE(file, 0) << cases()[c].name;
            std::vector<int> found;
            for (int i = 0; i < n; ++i)
                if (out[size_t(i)].fileIndex == file)
                    found.push_back(out[size_t(i)].line);
            std::sort(found.begin(), found.end());

            SearchQuery one;
            one.setFlags(SearchQuery::MatchContents);
            one.parse(text.c_str(), SearchQuery::CaseSensitive);
            one.fileIndex = file;
            std::vector<TextIndexSearchResult> oneOut(1000);
            const int m = g_textIndex.search(&one, oneOut.data(), int(oneOut.size()));
            std::vector<int> foundInFile;
            for (int i = 0; i < m; ++i)
                foundInFile.push_back(oneOut[size_t(i)].line);

            std::vector<int> expected;
            for (const auto& [number, lineText] : linesHolding(cases()[c].content, kTerm, minus)) {
                expected.push_back(number);
                const TextSpan line = g_textIndex.lineText(file, number);
                EXPECT_EQ(std::string(line.data, size_t(line.length)), lineText) << cases()[c].name << " line " << number;
            }
            EXPECT_EQ(found, expected) << cases()[c].name << " " << text;
            EXPECT_EQ(foundInFile, expected) << cases()[c].name << " " << text << " (one file)";
        }
    }

    TempDir dir;
};

TEST_F(LongLinesTest, HitsNameTheFilesOwnLinesOnceWithTheWholeLine)
{
    expectFileLines();
}

// A line is matched whole: a term across a record boundary is found, and a minus term anywhere
// in the line drops it.
TEST_F(LongLinesTest, AMinusTermAnywhereInTheLineDropsIt)
{
    expectFileLines(kMinusTerm);
}

TEST_F(LongLinesTest, TheStateFileKeepsTheLineNumbers)
{
    ASSERT_NO_FATAL_FAILURE(reloadFromStateFile());
    // The scan gives the records their groups back and reads none of the files again.
    rescan();
    ASSERT_EQ(g_textIndex.filesRead(), 0);
    expectFileLines();
    expectFileLines(kMinusTerm);
}

TEST_F(LongLinesTest, LinesPastTheEndHaveNoText)
{
    for (size_t c = 0; c < cases().size(); ++c) {
        const std::string& content = cases()[c].content;
        int lineCount = 0;
        for (char ch : content)
            lineCount += ch == '\n';
        lineCount += !content.empty() && content.back() != '\n';
        const TextSpan past = g_textIndex.lineText(indexOf(c), lineCount);
        EXPECT_EQ(past.data, nullptr) << cases()[c].name;
        const TextSpan last = g_textIndex.lineText(indexOf(c), lineCount - 1);
        EXPECT_NE(last.data, nullptr) << cases()[c].name;
    }
}

} // namespace
