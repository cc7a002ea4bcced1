/*
 * Drives JsonObjectFramer, which takes a byte stream in pieces through feed() and reports whether
 * the first JSON object is whole (Complete), still open (NeedMore) or not an object (NotAnObject).
 * For each case the pieces are fed in order, and for Complete object() must equal the expected
 * bytes: leading blanks are kept and bytes after the closing brace are left out. Splits fall
 * inside strings and escapes, so string and escape state must carry over between feed calls. The
 * last test checks that a decided status no longer changes.
 */
#include "app/jsonobjectframer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Case
{
    const char *name;
    std::vector<QByteArray> pieces;
    JsonObjectFramer::Status status;
    QByteArray object; // expected object bytes when Complete
};

class Framer : public ::testing::TestWithParam<Case> {};

TEST_P(Framer, FindsTheEndOfTheFirstObject)
{
    const Case &c = GetParam();
    JsonObjectFramer framer;
    for (const QByteArray &piece : c.pieces)
        framer.feed(piece);
    EXPECT_EQ(framer.status(), c.status);
    if (c.status == JsonObjectFramer::Complete) {
        EXPECT_EQ(framer.object(), c.object);
    }
}

// Braces and brackets inside strings must not count toward nesting, and an escaped backslash must
// not hide the quote after it.
const Case cases[] = {
    {"Empty", {""}, JsonObjectFramer::NeedMore, {}},
    {"WhitespaceOnly", {" \r\n\t"}, JsonObjectFramer::NeedMore, {}},
    {"Simple", {"{\"op\":\"x\"}"}, JsonObjectFramer::Complete, "{\"op\":\"x\"}"},
    {"LeadingBlanksKept", {"\n  {}"}, JsonObjectFramer::Complete, "\n  {}"},
    {"TrailingBytesLeftOut", {"{}{\"b\":1}garbage"}, JsonObjectFramer::Complete, "{}"},
    {"SplitEverywhere", {"{", "\"a\"", ":[1,{\"b\"", ":2}]", "}"}, JsonObjectFramer::Complete, "{\"a\":[1,{\"b\":2}]}"},
    {"BracesInStrings", {R"({"q":"}{][\"}"})"}, JsonObjectFramer::Complete, R"({"q":"}{][\"}"})"},
    {"EscapedBackslashBeforeQuote", {R"({"q":"a\\"})"}, JsonObjectFramer::Complete, R"({"q":"a\\"})"},
    {"EscapeSplitAcrossPieces", {R"({"q":"a\)", R"("}"})"}, JsonObjectFramer::Complete, R"({"q":"a\"}"})"},
    {"Unfinished", {"{\"op\":\"search\",\"query\":\"abc"}, JsonObjectFramer::NeedMore, {}},
    {"Array", {"[{\"op\":\"x\"}]"}, JsonObjectFramer::NotAnObject, {}},
    {"NotJson", {"hello"}, JsonObjectFramer::NotAnObject, {}},
    {"NumberFirst", {" 12"}, JsonObjectFramer::NotAnObject, {}},
};

INSTANTIATE_TEST_SUITE_P(Streams, Framer, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<Case> &info) { return std::string(info.param.name); });

TEST(Framer, StopsScanningOnceDecided)
{
    JsonObjectFramer framer;
    EXPECT_EQ(framer.feed("x"), JsonObjectFramer::NotAnObject);
    EXPECT_EQ(framer.feed("{}"), JsonObjectFramer::NotAnObject);
    // Only the one byte of "x" was taken in: once NotAnObject is set, the later "{}" is not
    // scanned or kept.
    EXPECT_EQ(framer.size(), 1);
}

} // namespace
