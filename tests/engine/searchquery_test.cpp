/*
 * Checks how SearchQuery cuts typed text into terms: spaces, quotes, parentheses, minus signs,
 * backslash mapping, the three case modes and the term limit. It also checks each term's UTF-8
 * path form, the text-holder calls, and the findFirstTerm highlighter. Parsed queries are read
 * back through termsOf as ExpectedTerm values, which hold text, negation and case sensitivity.
 * Most fixtures call initCharTables in SetUp before parsing.
 */
#include "engine/chartables.h"
#include "engine/searchquery.h"
#include "engine/textdecoder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// text is the term after parse maps backslash to slash and, when folding, lowers case.
struct ExpectedTerm
{
    std::string text;
    bool negate;
    bool caseSensitive;
};

// Lets EXPECT_EQ compare whole term vectors.
bool operator==(const ExpectedTerm& a, const ExpectedTerm& b)
{
    return a.text == b.text && a.negate == b.negate && a.caseSensitive == b.caseSensitive;
}

// Makes gtest show a failing term as {'text' neg cs}.
void PrintTo(const ExpectedTerm& t, std::ostream* os)
{
    *os << "{'" << t.text << "'" << (t.negate ? " neg" : "") << (t.caseSensitive ? " cs" : "") << "}";
}

// Copies each term by its pointer and length, since term text is not null-terminated, and turns
// nonzero flags into true.
std::vector<ExpectedTerm> termsOf(const SearchQuery& q)
{
    std::vector<ExpectedTerm> out;
    for (int i = 0; i < q.count; ++i)
        out.push_back({std::string(q.terms[i].text, q.terms[i].length), q.terms[i].negate != 0,
                       q.terms[i].caseSensitive != 0});
    return out;
}

class SearchQueryTest : public ::testing::Test
{
protected:
    void SetUp() override { initCharTables(); }
};

// From the cases, mode 0 keeps case, 1 is sensitive only for terms with an upper-case letter, and
// 2 folds. Other values, such as 7, fold like 2.
struct ParseCase
{
    const char* name;
    std::string text;
    int mode;
    std::vector<ExpectedTerm> terms;
};

class ParseTest : public ::testing::TestWithParam<ParseCase>
{
protected:
    void SetUp() override { initCharTables(); }
};

TEST_P(ParseTest, CutsTermsAsTheGrammarSays)
{
    const ParseCase& c = GetParam();
    SearchQuery q;
    q.parse(c.text.c_str(), c.mode);
    EXPECT_EQ(termsOf(q), c.terms);
    // source must be the caller's own buffer, not a copy.
    EXPECT_EQ(q.source, c.text.c_str());
}

const std::string upperAe = "\xC4" "BC";   // an upper-case Latin-1 letter first
const std::string thorn = "\xDE\xDF";      // no upper-case letters at all
const std::string mixedLatin = "x\xC0\xDD\xDE\xDF\xD7y";

// The cases show these rules. Only spaces separate terms; a leading minus negates only when text
// follows it; quotes and parentheses group until their closing mark, do not nest, and end a term
// without a space. Empty groups are dropped even when negated, and an unterminated group runs to
// the end.
INSTANTIATE_TEST_SUITE_P(
    Grammar, ParseTest,
    ::testing::Values(
        ParseCase{"Empty", "", 0, {}},
        ParseCase{"OnlySpaces", "   ", 0, {}},
        ParseCase{"LoneMinus", "-", 0, {}},
        ParseCase{"LoneMinusThenWord", "- foo", 0, {{"foo", false, true}}},
        ParseCase{"TwoWords", "foo  bar", 0, {{"foo", false, true}, {"bar", false, true}}},
        ParseCase{"TabIsOrdinary", "a\tb c", 0, {{"a\tb", false, true}, {"c", false, true}}},
        ParseCase{"BackslashBecomesSlashSensitive", "a\\b", 0, {{"a/b", false, true}}},
        ParseCase{"BackslashBecomesSlashAuto", "a\\b", 1, {{"a/b", false, false}}},
        ParseCase{"BackslashBecomesSlashInsensitive", "A\\B", 2, {{"a/b", false, false}}},
        ParseCase{"ParenthesesDoNotNest", "(a (b) c)", 0, {{"a (b", false, true}, {"c)", false, true}}},
        ParseCase{"QuoteEndsWithoutSpace", "\"ab\"cd", 0, {{"ab", false, true}, {"cd", false, true}}},
        ParseCase{"ParenEndsWithoutSpace", "(a b)c", 0, {{"a b", false, true}, {"c", false, true}}},
        ParseCase{"NegatedPhrase", "-\"a b\"", 0, {{"a b", true, true}}},
        ParseCase{"NegatedParenthesis", "-(x y) z", 0, {{"x y", true, true}, {"z", false, true}}},
        ParseCase{"MinusInsideQuotes", "\"-a\"", 0, {{"-a", false, true}}},
        ParseCase{"DoubleMinus", "--a", 0, {{"-a", true, true}}},
        ParseCase{"MinusInsideWord", "a-b", 0, {{"a-b", false, true}}},
        ParseCase{"EmptyQuotes", "\"\" () x", 0, {{"x", false, true}}},
        ParseCase{"NegatedEmptyQuotes", "-\"\" x", 0, {{"x", false, true}}},
        ParseCase{"UnterminatedQuote", "\"unterminated phrase", 0, {{"unterminated phrase", false, true}}},
        ParseCase{"UnterminatedParenthesis", "(x", 0, {{"x", false, true}}},
        ParseCase{"QuoteInsideParenthesis", "(a \"b\")", 0, {{"a \"b\"", false, true}}},
        ParseCase{"AutoUpperMakesSensitive", "Foo bar", 1, {{"Foo", false, true}, {"bar", false, false}}},
        ParseCase{"AutoLatinUpper", upperAe + " x", 1, {{upperAe, false, true}, {"x", false, false}}},
        ParseCase{"AutoNoUpperInThorn", thorn, 1, {{thorn, false, false}}},
        ParseCase{"AutoUpperInsideNegatedQuote", "-\"a B\"", 1, {{"a B", true, true}}},
        ParseCase{"AutoIgnoresMarkers", "-\"ab\"", 1, {{"ab", true, false}}},
        ParseCase{"InsensitiveFolds", "ABC", 2, {{"abc", false, false}}},
        ParseCase{"SensitiveKeeps", "ABC", 0, {{"ABC", false, true}}},
        ParseCase{"OtherModeIsInsensitive", "ABC", 7, {{"abc", false, false}}},
        ParseCase{"InsensitiveLatinFold", mixedLatin, 2, {{"x\xE0\xFD\xDE\xDF\xF7y", false, false}}},
        ParseCase{"SensitiveLatinKeeps", mixedLatin, 0, {{mixedLatin, false, true}}}),
    [](const ::testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.name); });

// Paths are UTF-8, so every term also carries its UTF-8 form; none when a byte has no character.
struct PathFormCase
{
    // A nullopt in forms means the term has no UTF-8 form.
    const char* name;
    std::string text;
    int mode;
    std::vector<std::optional<std::string>> forms;
};

class PathFormTest : public ::testing::TestWithParam<PathFormCase>
{
};

// A term without pathText must also have pathLength 0.
TEST_P(PathFormTest, TermsCarryTheirUtf8Form)
{
    const PathFormCase& c = GetParam();
    SearchQuery q;
    q.parse(c.text.c_str(), c.mode);
    std::vector<std::optional<std::string>> forms;
    for (int i = 0; i < q.count; ++i) {
        const SearchQuery::Term& t = q.terms[i];
        forms.push_back(t.pathText ? std::optional<std::string>(std::string(t.pathText, size_t(t.pathLength)))
                                   : std::nullopt);
        if (!t.pathText) {
            EXPECT_EQ(t.pathLength, 0);
        }
    }
    EXPECT_EQ(forms, c.forms);
}

const std::optional<std::string> noForm;

// Forms follow the term after mapping and folding. In UndefinedBytes, each term holding one of
// those bytes has no form, whether negated or in parentheses, while "b" keeps its own.
INSTANTIATE_TEST_SUITE_P(
    Forms, PathFormTest,
    ::testing::Values(
        PathFormCase{"AsciiAsMapped", "Foo\\Bar", 2, {"foo/bar"}},
        PathFormCase{"FoldedLatin", "R\xC9SUM\xC9", 2, {"r\xC3\xA9sum\xC3\xA9"}},
        PathFormCase{"SensitiveLatin", "R\xC9SUM\xC9", 0, {"R\xC3\x89SUM\xC3\x89"}},
        PathFormCase{"AutoUpperLatin", "\xC9" "cole \xE9" "cole", 1, {"\xC3\x89" "cole", "\xC3\xA9" "cole"}},
        PathFormCase{"ThreeBytes", "\x80\x85\x99", 0, {"\xE2\x82\xAC\xE2\x80\xA6\xE2\x84\xA2"}},
        PathFormCase{"FoldLeavesOtherLetters", "\x8A\xDE", 2, {"\xC5\xA0\xC3\x9E"}},
        PathFormCase{"UndefinedBytes", "a\x81 \x8D \x8F -\x90 (x \x9D) b", 0, {noForm, noForm, noForm, noForm, noForm, "b"}},
        PathFormCase{"MixedTerms", "x.c c\xF3" "digo -\xE9t\xE9", 1, {"x.c", "c\xC3\xB3" "digo", "\xC3\xA9t\xC3\xA9"}}),
    [](const ::testing::TestParamInfo<PathFormCase>& info) { return std::string(info.param.name); });

// The content decoder turns each UTF-8 form back into its byte, so a term finds in paths the
// characters it finds in contents.
TEST_F(SearchQueryTest, EveryFormDecodesBackToItsByte)
{
    // These five bytes are expected to give no form. Every other byte from 0x80 must round-trip.
    const std::string undefined = "\x81\x8D\x8F\x90\x9D";
    for (int b = 0x80; b < 0x100; ++b) {
        const std::string text(1, static_cast<char>(b));
        SearchQuery q;
        q.parse(text.c_str(), SearchQuery::CaseSensitive);
        ASSERT_EQ(q.count, 1) << b;
        const SearchQuery::Term& t = q.terms[0];
        if (undefined.find(text) != std::string::npos) {
            EXPECT_EQ(t.pathText, nullptr) << b;
            continue;
        }
        int32_t codePoint = 0;
        const auto* bytes = reinterpret_cast<const uint8_t*>(t.pathText);
        // decodeUtf8 must consume the whole form as one character, returning pathLength, before
        // toWindows1252 maps it back to the byte.
        ASSERT_EQ(decodeUtf8(bytes, uint64_t(t.pathLength), &codePoint), t.pathLength) << b;
        EXPECT_EQ(toWindows1252(codePoint), b);
    }
}

// w0..w39 are typed, and exactly MaxTerms are kept, in typed order.
TEST_F(SearchQueryTest, FortyWordsGiveTheFirstThirtyTwo)
{
    std::string text;
    for (int i = 0; i < 40; ++i)
        text += "w" + std::to_string(i) + " ";
    SearchQuery q;
    q.parse(text.c_str(), 0);
    ASSERT_EQ(q.count, SearchQuery::MaxTerms);
    for (int i = 0; i < q.count; ++i)
        EXPECT_EQ(std::string(q.terms[i].text, q.terms[i].length), "w" + std::to_string(i));
}

// Each group holds a lone minus and empty quotes that are both dropped. If they took slots, index
// 31 would not be t31.
TEST_F(SearchQueryTest, DroppedEmptyTermsDoNotCountTowardsTheLimit)
{
    std::string text;
    for (int i = 0; i < 40; ++i)
        text += "- \"\" t" + std::to_string(i) + " ";
    SearchQuery q;
    q.parse(text.c_str(), 0);
    ASSERT_EQ(q.count, SearchQuery::MaxTerms);
    EXPECT_EQ(std::string(q.terms[31].text, q.terms[31].length), "t31");
}

// parse works on its own copy, folding and mapping the whole text including "-(" markers. Terms
// point inside that copy, and the caller's string is unchanged.
TEST_F(SearchQueryTest, TermsPointIntoTheOwnCopyAndTheSourceIsUntouched)
{
    const std::string typed = "Foo\\Bar -(Baz Q)";
    SearchQuery q;
    q.parse(typed.c_str(), 2);
    EXPECT_EQ(typed, "Foo\\Bar -(Baz Q)");
    ASSERT_EQ(q.count, 2);
    for (int i = 0; i < q.count; ++i) {
        EXPECT_GE(q.terms[i].text, q.text);
        EXPECT_LE(q.terms[i].text + q.terms[i].length, q.text + typed.size());
    }
    EXPECT_EQ(std::string(q.text), "foo/bar -(baz q)");
}

// A second parse leaves none of the first terms, and a null text gives zero terms.
TEST_F(SearchQueryTest, ParseAgainReplacesTerms)
{
    SearchQuery q;
    q.parse("one two three", 0);
    q.parse("four", 0);
    EXPECT_EQ(termsOf(q), (std::vector<ExpectedTerm>{{"four", false, true}}));
    q.parse(nullptr, 0);
    EXPECT_EQ(q.count, 0);
}

// Defaults are flags 3 (paths and contents), only the low 32 group bits set, and fileIndex -1 for
// all files. setGroupMask keeps the high bit.
TEST_F(SearchQueryTest, ConstructorDefaults)
{
    SearchQuery q;
    EXPECT_EQ(q.source, nullptr);
    EXPECT_EQ(q.text, nullptr);
    EXPECT_EQ(q.count, 0);
    EXPECT_EQ(q.fileIndex, -1);
    EXPECT_EQ(q.flags, 3);
    EXPECT_EQ(q.groupMask(), 0x00000000FFFFFFFFull);
    EXPECT_EQ(q.requestId, 0u);
    q.setGroupMask(0x8000000000000001ull);
    q.setFlags(1);
    EXPECT_EQ(q.groupMask(), 0x8000000000000001ull);
    EXPECT_EQ(q.flags, 1);
}

TEST_F(SearchQueryTest, HasPositiveTerm)
{
    const struct
    {
        const char* text;
        bool positive;
    } cases[] = {{"", false}, {"-a", false}, {"-a -b", false}, {"-a b", true}, {"a", true}, {"- -", false}};
    for (const auto& c : cases) {
        SearchQuery q;
        q.parse(c.text, 0);
        EXPECT_EQ(q.hasPositiveTerm(), c.positive) << c.text;
    }
}

// setText copies the bytes without mapping backslashes or folding, points source at the caller's
// text, and makes no terms. A later setText replaces the copy.
TEST_F(SearchQueryTest, PrefixHolderKeepsBytesAsTyped)
{
    SearchQuery q;
    q.clearText();
    EXPECT_EQ(q.text, nullptr);
    EXPECT_EQ(q.textLength, 0);
    const std::string typed = "Foo\\b";
    q.setText(typed.c_str());
    EXPECT_EQ(q.source, typed.c_str());
    EXPECT_EQ(q.textLength, 5);
    EXPECT_EQ(std::string(q.text, q.textLength), "Foo\\b");
    EXPECT_EQ(q.count, 0);
    q.setText("xy");
    EXPECT_EQ(std::string(q.text, q.textLength), "xy");
    q.freeText();
    EXPECT_EQ(q.text, nullptr);
    EXPECT_EQ(q.textLength, 0);
    // Clearing a holder that still has a copy releases it (the leak checker sees a loss).
    q.setText("abc");
    q.clearText();
    EXPECT_EQ(q.text, nullptr);
    EXPECT_EQ(q.source, nullptr);
    EXPECT_EQ(q.textLength, 0);
}

// caseFlags holds one entry per term, with 1 for case-sensitive. pos and length matter only when
// found is true.
struct FindCase
{
    std::string line;
    std::vector<std::string> terms;
    std::vector<uint8_t> caseFlags;
    int start;
    bool found;
    int pos;
    int length;
};

class FindFirstTermTest : public ::testing::TestWithParam<FindCase>
{
protected:
    void SetUp() override { initCharTables(); }
};

// The terms are checked against the line starting at offset start. The hit with the lowest
// position wins, and at that position the longest term wins.
TEST_P(FindFirstTermTest, FindsTheLongestTermAtTheFirstPosition)
{
    const FindCase& c = GetParam();
    std::vector<TextSpan> spans;
    for (const std::string& t : c.terms)
        spans.push_back(TextSpan{t.data(), static_cast<int32_t>(t.size())});
    // The line is copied to an exact-size block so a read past its end is caught.
    std::vector<char> bytes(c.line.begin(), c.line.end());
    const TextSpan line{bytes.data(), static_cast<int32_t>(bytes.size())};
    // The -7 sentinels check that pos and length are left untouched when nothing is found.
    int pos = -7;
    int length = -7;
    const bool found = findFirstTerm(line, spans.data(), c.caseFlags.data(), static_cast<int>(spans.size()),
                                     c.start, &pos, &length);
    EXPECT_EQ(found, c.found);
    if (c.found) {
        EXPECT_EQ(pos, c.pos);
        EXPECT_EQ(length, c.length);
    } else {
        EXPECT_EQ(pos, -7);
        EXPECT_EQ(length, -7);
    }
}

// In "abcabc" from 0, "bc" and "bca" both start at 1, and the longer one (3) wins. From 4 only
// "bc" fits, and from 5 nothing does. A slash term matches a backslash in the line, but a
// backslash term does not match a slash. A case flag of 0 folds, and an empty term is ignored.
INSTANTIATE_TEST_SUITE_P(
    Highlighter, FindFirstTermTest,
    ::testing::Values(FindCase{"abcabc", {"bc", "bca"}, {1, 1}, 0, true, 1, 3},
                      FindCase{"abcabc", {"bc", "bca"}, {1, 1}, 4, true, 4, 2},
                      FindCase{"abcabc", {"bc", "bca"}, {1, 1}, 5, false, 0, 0},
                      FindCase{"abcabc", {"bc", "bca"}, {1, 1}, 6, false, 0, 0},
                      FindCase{"x a\\b", {"a/b"}, {1}, 0, true, 2, 3},
                      FindCase{"x a/b", {"a\\b"}, {1}, 0, false, 0, 0},
                      FindCase{"A\\B", {"a/b"}, {0}, 0, true, 0, 3},
                      FindCase{"ABC", {"abc"}, {1}, 0, false, 0, 0},
                      FindCase{"\xC4pfel", {"\xE4pf"}, {0}, 0, true, 0, 3},
                      FindCase{"ab", {"abc"}, {1}, 0, false, 0, 0},
                      FindCase{"abc", {"", "c"}, {1, 1}, 0, true, 2, 1},
                      FindCase{"", {"a"}, {1}, 0, false, 0, 0},
                      FindCase{"aaa", {"a", "aa", "aaa"}, {1, 1, 1}, 1, true, 1, 2}));

} // namespace
