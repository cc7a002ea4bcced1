/*
 * Tests parseCommandLine, which turns argv into a CommandLine. It holds a request object with op
 * and its query or data, the shaping numbers limit, casesens and files, and the groups text. It
 * also holds flags for printing search or group replies, a help flag and an error text. The table
 * covers each option, exact option spelling, words no option takes, the toolkit's own window
 * options and each kind of bad number. A second test checks that paths inside group-request data
 * are made absolute against the working folder.
 */
#include "app/commandline.h"

#include <QDir>
#include <QJsonDocument>
#include <gtest/gtest.h>

#include <vector>

namespace {

// One command line with its words and the expected request, the printSearchReplies and
// printGroupReplies flags, the help flag and what the error must contain; an error and a request
// can both be set.
struct Case
{
    const char *name;
    std::vector<const char *> args; // after the program's own
    const char *request;            // expected request as compact JSON
    bool search;
    bool groups;
    const char *error = nullptr; // what the error names; nothing is sent then
    bool help = false;
};

// Compact text of an object; QJsonObject keeps its keys sorted, so objects compare equal whatever
// order their keys were written in.
QByteArray compact(const QJsonObject &o)
{
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

class ParseCommandLine : public ::testing::TestWithParam<Case> {};

// Each case is parsed as the words after the program name.
TEST_P(ParseCommandLine, BuildsRequestAndFlags)
{
    const Case &c = GetParam();
    std::vector<const char *> argv{"tarnelo"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    const CommandLine parsed = parseCommandLine(static_cast<int>(argv.size()), argv.data());
    // "{}" expects an empty request object.
    const QJsonObject expected = QJsonDocument::fromJson(c.request).object();
    EXPECT_EQ(compact(parsed.request), compact(expected));
    EXPECT_EQ(parsed.printSearchReplies, c.search);
    EXPECT_EQ(parsed.printGroupReplies, c.groups);
    EXPECT_EQ(parsed.help, c.help);
    // The error need only contain the given words; with none expected it must be empty.
    if (c.error) {
        EXPECT_TRUE(parsed.error.contains(QString::fromUtf8(c.error))) << parsed.error.toStdString();
    } else {
        EXPECT_EQ(parsed.error, QString());
    }
}

// Request options are matched exactly and case by case and never take their value after =. An
// option's value is the next word, whatever it looks like. Parsing stops at the first error, and
// what came before stays in the request. A repeated option overwrites, while reply flags set by an
// earlier op stay. Numbers must be plain decimal of 0 or more: 99999999999 passes though beyond 32
// bits, while a 20-digit value lies past the 64-bit range, whose largest value is about 1.8e19. A
// word that is not valid UTF-8 is read as Latin-1.
const Case cases[] = {
    {"Nothing", {}, "{}", false, false},
    {"Help", {"--help"}, "{}", false, false, nullptr, true},
    {"UnknownNamed", {"--help", "-search", "x"}, "{}", false, false, "\"-search\"", true},
    {"OptionCaseMatters", {"--Search", "abc"}, "{}", false, false, "\"--Search\""},
    {"ValueInsideTheOption", {"--searchraw=abc"}, "{}", false, false, "\"--searchraw=abc\""},
    {"DashAlone", {"-"}, "{}", false, false, "\"-\""},
    // A word no option takes is refused: most often the second word of an unquoted value.
    {"StrayWord", {"word"}, "{}", false, false, "\"word\" belongs to no option"},
    {"UnquotedSecondWord", {"--searchraw", "open", "file"}, R"({"op":"searchraw","query":"open"})", true, false,
     "\"file\""},
    {"StrayWordBeforeARequest", {"x", "--search", "YQ=="}, "{}", false, false, "\"x\""},
    {"StrayWordAfterAWindowOption", {"-style", "fusion", "word"}, "{}", false, false, "\"word\""},
    // The toolkit's own options, with their values, belong to a start with the window.
    {"WindowOptions", {"-platform", "offscreen", "--style=fusion", "-reverse", "-session", "s1"}, "{}", false, false},
    {"WindowOptionBesideARequest", {"-style", "fusion", "--searchraw", "x"}, R"({"op":"searchraw","query":"x"})", true,
     false},
    {"Search", {"--search", "aGVsbG8="}, R"({"op":"search","query":"aGVsbG8="})", true, false},
    {"SearchRawTwoWords", {"--searchraw", "two words"}, R"({"op":"searchraw","query":"two words"})", true, false},
    {"GuiSearch", {"--guisearch", "eA=="}, R"({"op":"guisearch","query":"eA=="})", false, false},
    {"GuiSearchRaw", {"--guisearchraw", "x y"}, R"({"op":"guisearchraw","query":"x y"})", false, false},
    {"GetGroupsConsumesNext", {"--getgroups", "--limit"}, R"({"op":"getgroups"})", false, true},
    // What then follows belongs to no option.
    {"GetGroupsConsumesNextNotTheOneAfter", {"--getgroups", "--limit", "5"}, R"({"op":"getgroups"})", false, true,
     "\"5\" belongs to no option"},
    {"SetupGroups", {"--setupgroups", "{Projects:[]}"}, R"({"op":"setupgroups","data":"{\"Projects\":[]}"})", false,
     false},
    {"SetupGroupsUnreadable", {"--setupgroups", "{Projects"}, R"({"op":"setupgroups","data":"{Projects"})", false,
     false},
    {"AddGroupData", {"--addgroupdata", "{}"}, R"({"op":"addgroupdata","data":"{}"})", false, false},
    {"Action", {"--action", "rescan"}, R"({"op":"action","data":"rescan"})", false, false},
    {"LimitNumber", {"--searchraw", "a", "--limit", "250"}, R"({"op":"searchraw","query":"a","limit":250})", true, false},
    {"LimitNegative", {"--searchraw", "a", "--limit", "-3"}, R"({"op":"searchraw","query":"a"})", true, false,
     "--limit \"-3\" is not a whole number of 0 or more"},
    // The window takes -1 for no limit given: a script that typed it is told, not given 63 hits.
    {"LimitMinusOne", {"--searchraw", "a", "--limit", "-1"}, R"({"op":"searchraw","query":"a"})", true, false,
     "--limit \"-1\""},
    {"LimitZero", {"--searchraw", "a", "--limit", "0"}, R"({"op":"searchraw","query":"a","limit":0})", true, false},
    {"LimitLarge", {"--searchraw", "a", "--limit", "99999999999"}, R"({"op":"searchraw","query":"a","limit":99999999999})",
     true, false},
    {"LimitNotANumber", {"--searchraw", "a", "--limit", "many"}, R"({"op":"searchraw","query":"a"})", true, false,
     "--limit \"many\""},
    {"LimitHexIsNotANumber", {"--searchraw", "a", "--limit", "0x10"}, R"({"op":"searchraw","query":"a"})", true, false,
     "\"0x10\""},
    {"LimitTrailingLetters", {"--searchraw", "a", "--limit", "5x"}, R"({"op":"searchraw","query":"a"})", true, false,
     "\"5x\""},
    {"LimitEmpty", {"--searchraw", "a", "--limit", ""}, R"({"op":"searchraw","query":"a"})", true, false, "\"\""},
    {"LimitWithoutValue", {"--searchraw", "a", "--limit"}, R"({"op":"searchraw","query":"a"})", true, false,
     "--limit needs a value"},
    {"LimitTooLargeToRead", {"--searchraw", "a", "--limit", "99999999999999999999"}, R"({"op":"searchraw","query":"a"})",
     true, false, "\"99999999999999999999\""},
    {"CaseNotANumber", {"--searchraw", "a", "--casesens", "on"}, R"({"op":"searchraw","query":"a"})", true, false,
     "--casesens \"on\""},
    {"FilesNegative", {"--searchraw", "a", "--files", "-1"}, R"({"op":"searchraw","query":"a"})", true, false,
     "--files \"-1\""},
    {"ShapingWithoutASearch", {"--limit", "5"}, R"({"limit":5})", false, false, "nothing to do"},
    {"GroupsText", {"--searchraw", "a", "--groups", "[0,2]"}, R"({"op":"searchraw","query":"a","groups":"[0,2]"})", true,
     false},
    {"CaseAndFiles", {"--searchraw", "a", "--casesens", "2", "--files", "1"},
     R"({"op":"searchraw","query":"a","casesens":2,"files":1})", true, false},
    {"LastOptionEmptyValue", {"--searchraw"}, R"({"op":"searchraw","query":""})", true, false},
    {"LaterOverwrites", {"--limit", "3", "--limit", "9", "--searchraw", "a", "--searchraw", "b"},
     R"({"op":"searchraw","query":"b","limit":9})", true, false},
    {"FlagsStayWhenOpChanges", {"--getgroups", "-", "--guisearch", "eA=="}, R"({"op":"guisearch","query":"eA=="})",
     false, true},
    {"ValueLooksLikeOption", {"--searchraw", "--limit"}, R"({"op":"searchraw","query":"--limit"})", true, false},
    {"Latin1Bytes", {"--searchraw", "caf\xe9"}, "{\"op\":\"searchraw\",\"query\":\"caf\xc3\xa9\"}", true, false},
    // A UTF-8 argument (the locale's encoding) is one character per letter, not per byte.
    {"Utf8Argument", {"--searchraw", "caf\xc3\xa9"}, "{\"op\":\"searchraw\",\"query\":\"caf\xc3\xa9\"}", true, false},
    {"Utf8CutShort", {"--searchraw", "caf\xc3"}, "{\"op\":\"searchraw\",\"query\":\"caf\xc3\x83\"}", true, false},
    {"FullSearch", {"--search", "YQ==", "--limit", "10", "--groups", "[1]", "--casesens", "1", "--files", "0"},
     R"({"op":"search","query":"YQ==","limit":10,"groups":"[1]","casesens":1,"files":0})", true, false},
};

// Names each instance after the case's name field.
INSTANTIATE_TEST_SUITE_P(Options, ParseCommandLine, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<Case> &info) { return std::string(info.param.name); });

// Paths of group requests are the script's: made absolute against its working folder.
TEST(ParseCommandLine, GroupRequestsCarryAbsolutePaths)
{
    // Relative paths are expected resolved against the test's working folder, filled in for %1.
    const QString here = QDir::currentPath();
    // Each case gives the option, the data as typed (where keys may lack quotes) and the data
    // expected in the request.
    const struct
    {
        const char *option;
        const char *data;
        QString sent;
    } cases[] = {
        {"--setupgroups", R"({Projects:[{"Name":"a","Locations":[{"Path":"src/../lib","Include":[".c"]},{"Path":"/abs"}]}]})",
         R"({"Projects":[{"Locations":[{"Include":[".c"],"Path":"%1/lib"},{"Path":"/abs"}],"Name":"a"}]})"},
        // What the window is to refuse stays as it is.
        {"--setupgroups", R"({Projects:[1,{"Name":"b","Locations":[{"Path":42},"x"]}]})",
         R"({"Projects":[1,{"Locations":[{"Path":42},"x"],"Name":"b"}]})"},
        {"--addgroupdata", R"({"actionIndex":2,"folders":["docs","/abs",42,""]})",
         R"({"actionIndex":2,"folders":["%1/docs","/abs",42,""]})"},
        {"--addgroupdata", R"({"folders":"docs"})", R"({"folders":"docs"})"},
    };
    for (const auto &c : cases) {
        // Labels any failure with the data of its case.
        SCOPED_TRACE(c.data);
        std::vector<const char *> argv{"tarnelo", c.option, c.data};
        const CommandLine parsed = parseCommandLine(static_cast<int>(argv.size()), argv.data());
        // The data travels as a JSON string inside the request, so it is parsed again before
        // comparing.
        const QString sent = parsed.request.value(QStringLiteral("data")).toString();
        // Compared as compact objects, so key order and spacing do not matter. The cases show ".."
        // folded away, absolute paths and non-string entries kept, an empty folder left empty, and
        // a folders value that is no list left alone.
        EXPECT_EQ(compact(QJsonDocument::fromJson(sent.toUtf8()).object()),
                  compact(QJsonDocument::fromJson(c.sent.arg(here).toUtf8()).object()));
        EXPECT_EQ(parsed.error, QString());
    }
}

} // namespace
