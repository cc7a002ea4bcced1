#include "app/base64query.h"

#include <gtest/gtest.h>

namespace {

struct Case
{
    const char *text;
    bool base64;
    const char *query; // what a search request searches for (UTF-8)
};

class Base64Query : public ::testing::TestWithParam<Case> {};

TEST_P(Base64Query, TestsAndDecodes)
{
    const Case &c = GetParam();
    const QString text = QString::fromUtf8(c.text);
    EXPECT_EQ(isBase64(text), c.base64);
    EXPECT_EQ(base64QueryOrNotice(text), QString::fromUtf8(c.query));
}

const Case cases[] = {
    {"", true, ""},
    {"aGVsbG8gd29ybGQ=", true, "hello world"},
    {"  aGVsbG8=\n", true, "hello"},
    {"Y2Fmw6k=", true, "caf\xc3\xa9"},
    {"YQ==", true, "a"},
    {"YWJj", true, "abc"},
    {"YQ=", false, "String is not 64 encoded."},
    {"YQ===", false, "String is not 64 encoded."},
    {"hello world", false, "String is not 64 encoded."},
    {"a-b_", false, "String is not 64 encoded."},
    {"YQ==YWJj", false, "String is not 64 encoded."},
    {"needle", false, "String is not 64 encoded."},
};

INSTANTIATE_TEST_SUITE_P(Texts, Base64Query, ::testing::ValuesIn(cases));

} // namespace
