/*
 * Checks isBase64 and decodeBase64Query against a table: each case says whether a text counts as
 * Base64 and, if so, the UTF-8 query it decodes to. Cases cover empty text, surrounding blanks,
 * padding, wrong padding counts, URL-safe letters and padding inside the text.
 */
#include "app/base64query.h"

#include <gtest/gtest.h>

namespace {

struct Case
{
    const char *text;
    bool base64;
    const char *query; // what a search request searches for (UTF-8); a text that is no Base64 is refused
};

class Base64Query : public ::testing::TestWithParam<Case> {};

TEST_P(Base64Query, TestsAndDecodes)
{
    const Case &c = GetParam();
    const QString text = QString::fromUtf8(c.text);
    EXPECT_EQ(isBase64(text), c.base64);
    // Refused texts carry no query, so only accepted ones are decoded.
    if (c.base64) {
        EXPECT_EQ(decodeBase64Query(text), QString::fromUtf8(c.query));
    }
}

const Case cases[] = {
    {"", true, ""},
    {"aGVsbG8gd29ybGQ=", true, "hello world"},
    {"  aGVsbG8=\n", true, "hello"},
    {"Y2Fmw6k=", true, "caf\xc3\xa9"},
    {"YQ==", true, "a"},
    {"YWJj", true, "abc"},
    {"YQ=", false, nullptr},
    {"YQ===", false, nullptr},
    {"hello world", false, nullptr},
    {"a-b_", false, nullptr},
    {"YQ==YWJj", false, nullptr},
    {"needle", false, nullptr},
};

INSTANTIATE_TEST_SUITE_P(Texts, Base64Query, ::testing::ValuesIn(cases));

} // namespace
