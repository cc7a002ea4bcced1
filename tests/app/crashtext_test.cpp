/*
 * Checks CrashText, which writes text into a buffer the caller owns; each test chains add calls
 * and then reads data(), size() and isCut(). The escape cases put each escaped name inside a
 * one-element JSON array and parse it with QJsonDocument, so a case passes only if the output is
 * valid JSON and decodes to the expected string. The number test fills 64 bytes with extreme
 * integers and a padded hex field, and 8 bytes show how overflow is cut. crashFileName is checked
 * on three kinds of path.
 */
#include "app/crashtext.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

namespace {

struct EscapeCase {
    const char *name;
    QByteArray raw;
    QString decoded; // what a JSON reader makes of the escaped text
};

class CrashTextEscape : public ::testing::TestWithParam<EscapeCase>
{
};

// Whatever bytes a module name holds, the report stays valid JSON.
TEST_P(CrashTextEscape, NamesBecomeValidJsonStrings)
{
    const EscapeCase &c = GetParam();
    char buffer[256];
    CrashText text(buffer, sizeof buffer);
    // The brackets and quotes make a JSON array of one string, so any byte addJsonEscaped leaves
    // raw, such as a bare quote or control character, makes the parse below fail.
    text.add("[\"").addJsonEscaped(c.raw.constData()).add("\"]");
    ASSERT_FALSE(text.isCut());
    QJsonParseError error{};
    // The parse is bounded by size(), so it does not depend on where a terminator sits in the
    // buffer.
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray(text.data(), static_cast<int>(text.size())), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << text.data();
    EXPECT_EQ(document.array().at(0).toString(), c.decoded) << text.data();
}

INSTANTIATE_TEST_SUITE_P(
    Names, CrashTextEscape,
    ::testing::Values(EscapeCase{"plain", "libc.so.6", QStringLiteral("libc.so.6")},
                      EscapeCase{"quoteAndBackslash", "a\"b\\c", QStringLiteral("a\"b\\c")},
                      EscapeCase{"controls", "tab\there\nnew\x01", QStringLiteral("tab\there\nnew\x01")},
                      EscapeCase{"utf8", "r\xc3\xa4ksm\xc3\xb6rg\xc3\xa5s\xf0\x9f\x98\x80",
                                 QString::fromUtf8("r\xc3\xa4ksm\xc3\xb6rg\xc3\xa5s\xf0\x9f\x98\x80")},
                      // Bytes outside valid UTF-8 stand for the character of their code.
                      EscapeCase{"latin1", "caf\xe9", QString::fromLatin1("caf\xe9")},
                      EscapeCase{"cutSequence", "a\xe2\x82", QString::fromLatin1("a\xe2\x82")},
                      EscapeCase{"overlong", "\xc0\x80x", QString::fromLatin1("\xc0\x80x")},
                      EscapeCase{"surrogate", "\xed\xa0\x80", QString::fromLatin1("\xed\xa0\x80")},
                      EscapeCase{"beyondUnicode", "\xf4\x90\x80\x80", QString::fromLatin1("\xf4\x90\x80\x80")}),
    [](const ::testing::TestParamInfo<EscapeCase> &info) { return std::string(info.param.name); });

TEST(CrashText, NumbersAndACutText)
{
    char buffer[64];
    CrashText text(buffer, sizeof buffer);
    // The smallest long long is written as -9223372036854775807LL - 1 because 9223372036854775808
    // does not fit a signed literal; addHex(0xAB, 4) pads to four digits, giving 00AB.
    text.addSigned(-9223372036854775807LL - 1).add(" ").addUnsigned(18446744073709551615ULL).add(" ").addHex(0xAB, 4);
    EXPECT_STREQ(text.data(), "-9223372036854775808 18446744073709551615 00AB");
    EXPECT_FALSE(text.isCut());

    char small[8];
    CrashText cut(small, sizeof small);
    cut.add("0123456789");
    EXPECT_TRUE(cut.isCut());
    // Eight bytes hold seven characters and the terminator, so of the ten characters only 0123456
    // remain and isCut is set.
    EXPECT_STREQ(cut.data(), "0123456");
}

TEST(CrashText, FileNameIsThePartAfterTheLastSlash)
{
    EXPECT_STREQ(crashFileName("/usr/lib/libc.so.6"), "libc.so.6");
    EXPECT_STREQ(crashFileName("plain"), "plain");
    // A trailing slash leaves an empty name rather than the last directory.
    EXPECT_STREQ(crashFileName("/dir/"), "");
}

} // namespace
