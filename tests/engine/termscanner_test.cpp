#include "engine/chartables.h"
#include "engine/termscanner.h"

#include <gtest/gtest.h>

#include <cctype>
#include <random>
#include <string>
#include <vector>

namespace {

// The plain rule: the first start position where every byte compares equal.
long naiveFind(const std::vector<char>& text, const std::string& term, bool caseSensitive)
{
    const long n = static_cast<long>(text.size());
    const long m = static_cast<long>(term.size());
    for (long p = 0; p + m <= n; ++p) {
        const bool equal = caseSensitive ? equalSlashMapped(text.data() + p, term.data(), m)
                                         : equalFoldedOneSide(text.data() + p, term.data(), m);
        if (equal)
            return p;
    }
    return -1;
}

long scannerFind(const std::vector<char>& text, const std::string& term, bool caseSensitive)
{
    TermScanner scanner;
    scanner.init(term.data(), static_cast<int32_t>(term.size()), caseSensitive);
    const char* at = scanner.find(text.data(), text.data() + text.size());
    return at ? at - text.data() : -1;
}

// Terms arrive mapped like the query maps them.
std::string mappedLikeTheQuery(std::string term, bool caseSensitive)
{
    for (char& c : term)
        c = static_cast<char>(caseSensitive ? SlashTable[static_cast<uint8_t>(c)] : PathFoldTable[static_cast<uint8_t>(c)]);
    return term;
}

// The scanner and the plain rule on the text from offset from on.
::testing::AssertionResult agreeFrom(const std::vector<char>& text, size_t from, const std::string& term,
                                     bool caseSensitive)
{
    const std::vector<char> slice(text.begin() + static_cast<long>(from), text.end());
    const long got = scannerFind(slice, term, caseSensitive);
    const long want = naiveFind(slice, term, caseSensitive);
    if (got == want)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "found at " << got << ", the rule says " << want;
}

class TermScannerTest : public ::testing::Test
{
protected:
    void SetUp() override { initCharTables(); }
};

struct Case
{
    std::string text;
    std::string term;
    bool caseSensitive;
    long expected;
};

TEST_F(TermScannerTest, Cases)
{
    const std::string longPrefix(100, 'x');
    const Case cases[] = {
        {"abc", "abc", true, 0},
        {"xxabc", "abc", true, 2},
        {"ABC", "abc", true, -1},
        {"ABC", "abc", false, 0},
        {"a\\b", "a/b", true, 0},
        {"A\\B", "a/b", false, 0},
        {"a/b", "a\\b", true, -1},  // a backslash term never occurs: no byte maps to it
        {"\xC4" "x", "\xE4x", false, 0},
        {"\xD7", "\xF7", false, 0},
        {"\xDE", "\xFE", false, -1},
        {longPrefix + "Needle", "needle", false, 100},
        {longPrefix + "needl", "needle", false, -1},
        {longPrefix + "/", "/", true, 100},
        {longPrefix + "\\", "/", true, 100},
        {"ab", "abc", true, -1},
        {"", "a", true, -1},
    };
    for (const Case& c : cases) {
        const std::vector<char> text(c.text.begin(), c.text.end());
        EXPECT_EQ(scannerFind(text, c.term, c.caseSensitive), c.expected) << c.text << " / " << c.term;
    }
}

// Paths are UTF-8; terms come in their UTF-8 form, folded where the term is.
TEST_F(TermScannerTest, Utf8FormsInPaths)
{
    const std::string longPrefix(100, 'x');
    const Case cases[] = {
        {"R\xC3\x89SUM\xC3\x89", "r\xC3\xA9sum\xC3\xA9", false, 0},
        {"x/\xC3\x89" "COLE", "\xC3\xA9" "cole", false, 2},
        {"\xC3\x89" "COLE", "\xC3\xA9" "cole", true, -1},
        {"\xC3\x89" "COLE", "\xC3\x89" "COLE", true, 0},
        {"\xC3\x97", "\xC3\xB7", false, 0},          // as the code page's fold: 0xD7 to 0xF7
        {"\xC3\x9E", "\xC3\xBE", false, -1},         // 0xDE does not fold
        {"\xC5\x80", "\xC5\xA0", false, -1},         // a second byte folds only after 0xC3
        {"\xC5\xA0", "\xC5\xA1", false, -1},         // letters outside 0xC0-0xDD compare exactly
        {"A\\\xC3\x80", "a/\xC3\xA0", false, 0},
        {"\xC3\xC3\x80", "\xC3\xA0", false, 1},
        {"caf\xE9", "caf\xC3\xA9", false, -1},         // not UTF-8: compared byte by byte
        {"caf\xC3", "caf\xC3\xA0", false, -1},
        {"\xE2\x82\xAC", "\xE2\x82\xAC", false, 0},
        {longPrefix + "\xC3\x89t\xC3\x89", "\xC3\xA9t\xC3\xA9", false, 100},
        {longPrefix + "\xE2\x82\xAC", "\xE2\x82\xAC", true, 100},
        {longPrefix + "AB\\C", "ab/c", false, 100},
    };
    for (const Case& c : cases) {
        TermScanner scanner;
        scanner.initUtf8(c.term.data(), static_cast<int32_t>(c.term.size()), c.caseSensitive);
        const char* at = scanner.find(c.text.data(), c.text.data() + c.text.size());
        EXPECT_EQ(at ? at - c.text.data() : -1, c.expected) << c.text << " / " << c.term;
    }
}

TEST_F(TermScannerTest, AgreesWithThePlainRuleOnRandomText)
{
    // A small alphabet with both cases, both separators and Latin-1 pairs makes matches frequent.
    const std::string alphabet = "aAbB/\\-\xC4\xE4\xD7\xF7\xDF \n";
    std::mt19937 rng(1234);
    auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); };
    for (int round = 0; round < 4000; ++round) {
        std::vector<char> text(pick(200));
        for (char& c : text)
            c = alphabet[pick(alphabet.size())];
        std::string term(1 + pick(6), ' ');
        for (char& c : term)
            c = alphabet[pick(alphabet.size())];
        const bool caseSensitive = pick(2) == 0;
        term = mappedLikeTheQuery(term, caseSensitive);
        // Every start offset and end exercises the wide, narrow and scalar tails.
        const size_t from = text.empty() ? 0 : pick(std::min<size_t>(text.size(), 40));
        ASSERT_TRUE(agreeFrom(text, from, term, caseSensitive)) << "round " << round;
    }
}

// The scanner probes the term's rarest bytes, so the cases put them at the start, the middle and
// the end, and the text is cut at every place around a copy of the term: steps of sixty-four,
// sixteen and one position all meet the text's end. The filler nearly matches everywhere.
TEST_F(TermScannerTest, ProbesAnywhereInTheTermAndEndsWithinAStep)
{
    const std::string longTerm = "x" + std::string(70, 'e') + "q";
    const std::string terms[] = {"q", "e", "/", "\xC4", "qz", "ee", "qeeeee", "eeqeee", "eeeeeq", "eeee",
                                 "Mellanox", "EXPORT_SYMBOL_GPL", "a/b", "\xE4x\xD7", longTerm};
    for (const std::string& raw : terms) {
        for (const bool caseSensitive : {true, false}) {
            const std::string term = mappedLikeTheQuery(raw, caseSensitive);
            // The text holds the term as written (capitals and backslashes match folded terms).
            std::string copy = raw;
            if (!caseSensitive) {
                for (char& c : copy)
                    c = c == '/' ? '\\' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            }
            std::string nearMiss = raw.size() > 1 ? raw.substr(0, raw.size() - 1) + "." : ".";
            for (size_t plant = 0; plant < 140; ++plant) {
                std::string body;
                while (body.size() < 300)
                    body += nearMiss;
                body.replace(plant, copy.size(), copy);
                for (const size_t end : {plant + copy.size() - 1, plant + copy.size(), plant + copy.size() + 1,
                                         plant + copy.size() + 63, body.size()}) {
                    const std::vector<char> text(body.begin(), body.begin() + static_cast<long>(end));
                    ASSERT_TRUE(agreeFrom(text, 0, term, caseSensitive))
                        << raw << (caseSensitive ? " sensitive" : " folded") << ", at " << plant << ", end " << end;
                }
            }
        }
    }
}

TEST_F(TermScannerTest, AgreesWithThePlainRuleOnLongerTextAndTerms)
{
    // Common and rare bytes, so that either may be a term's rarest; texts long enough for whole steps.
    const std::string alphabet = "eeetaaqzQZ/\\_\xC4\xE4 \n";
    std::mt19937 rng(5678);
    auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); };
    for (int round = 0; round < 3000; ++round) {
        std::vector<char> text(pick(400));
        for (char& c : text)
            c = alphabet[pick(alphabet.size())];
        // Half the terms are cut from the text itself, so that they occur.
        std::string term;
        if (text.size() > 16 && pick(2) == 0) {
            const size_t at = pick(text.size() - 12);
            term.assign(text.begin() + static_cast<long>(at), text.begin() + static_cast<long>(at + 1 + pick(12)));
        } else {
            term.assign(1 + pick(12), ' ');
            for (char& c : term)
                c = alphabet[pick(alphabet.size())];
        }
        const bool caseSensitive = pick(2) == 0;
        term = mappedLikeTheQuery(term, caseSensitive);
        const size_t from = text.empty() ? 0 : pick(std::min<size_t>(text.size(), 70));
        ASSERT_TRUE(agreeFrom(text, from, term, caseSensitive)) << "round " << round;
    }
}

} // namespace
