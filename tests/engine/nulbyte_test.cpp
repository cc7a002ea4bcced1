// A NUL byte in a text file is a character of its line: every hit names the line a line tool
// numbers (lines end at LF only), once, with that line's own text, in each encoding the loader
// reads text in; also after the state file.
#include "engine/textindex.h"

#include "engine/searchquery.h"
#include "engine/support/emptyengine.h"
#include "engine/support/tempdir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

enum class Encoding { Plain, Utf8Bom, Utf16Le };

struct NulFile {
    const char* name;
    Encoding encoding;
    bool nulEarly; // the NUL among the first 256 bytes of the file
};

// Without a byte-order mark, a NUL among the first 256 bytes makes the file binary, read as its
// runs of text: only files with a mark are text with an early NUL.
const std::vector<NulFile> kFiles = {
    {"plain", Encoding::Plain, false},
    {"utf8bom", Encoding::Utf8Bom, false},
    {"utf8bom_early", Encoding::Utf8Bom, true},
    {"utf16le", Encoding::Utf16Le, false},
    {"utf16le_early", Encoding::Utf16Le, true},
};

struct NulQuery {
    const char* name;
    std::string text;
    std::vector<std::string> terms; // positive
    std::vector<std::string> minus;
};

const std::vector<NulQuery> kQueries = {
    {"a term on the lines after", "gamma", {"gamma"}, {}},
    {"two terms on two lines", "alpha beta", {"alpha", "beta"}, {}},
    {"a minus term on the NUL's line", "gamma -minusword", {"gamma"}, {"minusword"}},
    {"a term on the NUL's line", "minusword", {"minusword"}, {}},
    {"a term after the NUL in its line", "afternul", {"afternul"}, {}},
};

// The text as the index holds it: ASCII, so every encoding gives the same bytes.
std::string textOf(const NulFile& file)
{
    std::string text;
    if (!file.nulEarly) {
        for (int i = 0; i < 6; ++i)
            text += "filler line " + std::to_string(i) + " " + std::string(40, char('a' + i)) + "\n";
    }
    text += "the nul line ";
    text += '\0';
    text += " afternul minusword\n";
    text += "gamma alpha\n";
    text += "beta gamma\n";
    text += "\n";
    text += "alpha and beta\n";
    text += "last gamma";
    return text;
}

std::string bytesOf(const NulFile& file)
{
    const std::string text = textOf(file);
    switch (file.encoding) {
    case Encoding::Plain:
        return text;
    case Encoding::Utf8Bom:
        return "\xEF\xBB\xBF" + text;
    case Encoding::Utf16Le: {
        std::string out = "\xFF\xFE";
        for (char c : text) {
            out += c;
            out += '\0';
        }
        return out;
    }
    }
    return text;
}

// Every line (0-based, cut at each LF) that holds every positive term and no minus term.
std::vector<std::pair<int, std::string>> expectedHits(const std::string& text, const NulQuery& query)
{
    std::vector<std::pair<int, std::string>> out;
    size_t start = 0;
    for (int number = 0; start < text.size(); ++number) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(start, end - start);
        const auto holds = [&line](const std::string& term) { return line.find(term) != std::string::npos; };
        if (std::all_of(query.terms.begin(), query.terms.end(), holds) &&
            std::none_of(query.minus.begin(), query.minus.end(), holds))
            out.emplace_back(number, line);
        start = end + 1;
    }
    return out;
}

class NulByteTest : public EmptyEngineTest {
protected:
    void SetUp() override
    {
        EmptyEngineTest::SetUp();
        for (const NulFile& f : kFiles)
            dir.write(std::string(f.name) + ".txt", bytesOf(f));
        rescanFolder(dir.path());
    }

    void expectLinesAsALineToolNumbersThem()
    {
        for (const NulQuery& q : kQueries) {
            SearchQuery query;
            query.setFlags(SearchQuery::MatchContents);
            query.parse(q.text.c_str(), SearchQuery::CaseSensitive);
            std::vector<TextIndexSearchResult> out(1000);
            const int n = g_textIndex.search(&query, out.data(), int(out.size()));
            for (const NulFile& f : kFiles) {
                const int file = fileIndexOf(dir.file(std::string(f.name) + ".txt"));
                ASSERT_GE(file, 0) << f.name;
                std::vector<int> found;
                for (int i = 0; i < n; ++i)
                    if (out[size_t(i)].fileIndex == file)
                        found.push_back(out[size_t(i)].line);
                std::sort(found.begin(), found.end());
                std::vector<int> expected;
                for (const auto& [number, text] : expectedHits(textOf(f), q)) {
                    expected.push_back(number);
                    const TextSpan line = g_textIndex.lineText(file, number);
                    EXPECT_EQ(std::string(line.data, size_t(std::max(line.length, 0))), text)
                        << f.name << ", " << q.name << ", line " << number;
                }
                EXPECT_EQ(found, expected) << f.name << ", " << q.name;
            }
        }
    }

    TempDir dir;
};

TEST_F(NulByteTest, HitsNameTheLinesALineToolNumbers)
{
    expectLinesAsALineToolNumbersThem();
}

TEST_F(NulByteTest, TheStateFileKeepsTheLines)
{
    ASSERT_NO_FATAL_FAILURE(reloadFromStateFile());
    rescanFolder(dir.path());
    ASSERT_EQ(g_textIndex.filesRead(), 0);
    expectLinesAsALineToolNumbersThem();
}

} // namespace
