// Query terms written in UTF-8: a term the index's 8-bit text cannot hold is found in no line
// (never as the "?" that stands for such characters there), and every term is found in paths by
// its UTF-8 form.
#include "engine/textindex.h"

#include "engine/searchquery.h"
#include "engine/support/emptyengine.h"
#include "engine/support/tempdir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

struct Fixture {
    std::string name;
    std::string content;  // UTF-8, as written on disk
};

// Names and lines in several scripts; the loader keeps what Windows-1252 holds and writes "?"
// for the rest, as it does for the comment line.
const std::vector<Fixture>& fixtures()
{
    static const std::vector<Fixture> table = {
        {"na\xC3\xAFve_\xE6\x97\xA5\xE6\x9C\xAC.txt", "plain marker\nna\xC3\xAFve line\n"},
        {"qmarks.c", "/* ??? */ marker\n/* ?? */\nint marker_two;\n"},
        {"\xCE\x91\xCE\xB8\xCE\xAE\xCE\xBD\xCE\xB1_notes.txt", "marker in Athens\n\xCE\x91\xCE\xB8\xCE\xAE\xCE\xBD\xCE\xB1\n"},
        {"\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0.md", "\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0 marker\n"},
        {"smile_\xF0\x9F\x98\x80.txt", "emoji \xF0\x9F\x98\x80 marker\n"},
        {"utf8_text.txt", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E text\n"},
    };
    return table;
}

struct TermCase {
    const char* name;
    std::string query;  // UTF-8
    int flags;
    // Expected as "file:line" (line -1: the path), from the fixture table.
    std::vector<std::string> expected;
};

class QueryEncodingTest : public EmptyEngineTest {
protected:
    void SetUp() override
    {
        EmptyEngineTest::SetUp();
        for (const Fixture& f : fixtures())
            dir.write(f.name, f.content);
        indexFolder(dir.path());
    }

    std::vector<std::string> hits(const std::string& text, int flags)
    {
        SearchQuery query;
        query.setFlags(flags);
        query.parseUtf8(text.c_str(), SearchQuery::CaseAutomatic);
        std::vector<TextIndexSearchResult> out(1000);
        const int n = g_textIndex.search(&query, out.data(), int(out.size()));
        return namedHits(out.data(), n, dir.path());
    }

    TempDir dir;
};

// The path hit of a fixture.
std::string nameHit(size_t fixture)
{
    return fixtures()[fixture].name + ":-1";
}

TEST_F(QueryEncodingTest, TermsOutsideTheCodePageMatchPathsOnly)
{
    const std::string cjk = "\xE6\x97\xA5\xE6\x9C\xAC";
    const std::string greek = "\xCE\x91\xCE\xB8\xCE\xAE\xCE\xBD\xCE\xB1";
    const std::string cyrillic = "\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0";
    const std::string emoji = "\xF0\x9F\x98\x80";
    const int all = SearchQuery::MatchPaths | SearchQuery::MatchContents;
    const std::vector<TermCase> table = {
        {"CJK, paths and contents", cjk, all, {nameHit(0)}},
        {"CJK, contents only", cjk, SearchQuery::MatchContents, {}},
        {"CJK, names only", cjk, SearchQuery::MatchPaths, {nameHit(0)}},
        {"Greek", greek, all, {nameHit(2)}},
        {"Cyrillic", cyrillic, all, {nameHit(3)}},
        {"Cyrillic, contents only", cyrillic, SearchQuery::MatchContents, {}},
        {"an emoji", emoji, all, {nameHit(4)}},
        {"a Latin letter outside ASCII is in both", "na\xC3\xAFve", all, {fixtures()[0].name + ":1"}},
        {"a CJK term beside a word the line holds", "marker " + cjk, all, {fixtures()[0].name + ":0"}},
        {"a negated CJK term drops the file it names only", "marker -" + cjk, all,
         {fixtures()[1].name + ":0", fixtures()[1].name + ":2", fixtures()[2].name + ":0", fixtures()[3].name + ":0",
          fixtures()[4].name + ":0"}},
        // The index holds "?" for every character outside the code page, so "???" is in the
        // Greek, Cyrillic and CJK lines too.
        {"the question marks are found by their own term", "???", all,
         {fixtures()[1].name + ":0", fixtures()[2].name + ":1", fixtures()[3].name + ":0", fixtures()[5].name + ":0"}},
    };
    for (const TermCase& c : table) {
        std::vector<std::string> expected = c.expected;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(hits(c.query, c.flags), expected) << c.name;
    }
}

TEST(QueryEncodingParse, TermsKeepTheirFormsPerEncoding)
{
    struct ParseCase {
        const char* name;
        std::string text;
        std::string content;  // the term's 8-bit form
        std::string path;     // the term's UTF-8 form in paths
        bool encodable;
        bool caseSensitive;
    };
    const std::vector<ParseCase> table = {
        {"ASCII", "Needle", "Needle", "Needle", true, true},
        {"a Latin capital keeps its case", "\xC3\x89t\xC3\xA9", "\xC9t\xE9", "\xC3\x89t\xC3\xA9", true, true},
        {"Latin small letters", "\xC3\xA9t\xC3\xA9", "\xE9t\xE9", "\xC3\xA9t\xC3\xA9", true, false},
        {"a code page letter from 0x80-0x9F", "\xE2\x82\xAC""5", "\x80""5", "\xE2\x82\xAC""5", true, false},
        {"CJK", "\xE6\x97\xA5\xE6\x9C\xAC", "??", "\xE6\x97\xA5\xE6\x9C\xAC", false, false},
        {"Latin and CJK", "na\xC3\xAFve\xE6\x97\xA5", "na\xEFve?", "na\xC3\xAFve\xE6\x97\xA5", false, false},
        {"an emoji", "\xF0\x9F\x98\x80", "?", "\xF0\x9F\x98\x80", false, false},
    };
    for (const ParseCase& c : table) {
        SearchQuery query;
        query.parseUtf8(c.text.c_str(), SearchQuery::CaseAutomatic);
        ASSERT_EQ(query.count, 1) << c.name;
        const SearchQuery::Term& term = query.terms[0];
        EXPECT_EQ(term.caseSensitive != 0, c.caseSensitive) << c.name;
        EXPECT_EQ(std::string(term.text, size_t(term.length)), c.content) << c.name;
        EXPECT_EQ(std::string(term.pathText, size_t(term.pathLength)), c.path) << c.name;
        EXPECT_EQ(term.encodable != 0, c.encodable) << c.name;
    }
}

} // namespace
