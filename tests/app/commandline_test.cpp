#include "app/commandline.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

#include <vector>

namespace {

struct Case
{
    const char *name;
    std::vector<const char *> args; // after the program's own
    const char *request;            // expected request as compact JSON
    bool search;
    bool groups;
};

QByteArray compact(const QJsonObject &o)
{
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

class ParseCommandLine : public ::testing::TestWithParam<Case> {};

TEST_P(ParseCommandLine, BuildsRequestAndFlags)
{
    const Case &c = GetParam();
    std::vector<const char *> argv{"tarnelo"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    const CommandLine parsed = parseCommandLine(static_cast<int>(argv.size()), argv.data());
    const QJsonObject expected = QJsonDocument::fromJson(c.request).object();
    EXPECT_EQ(compact(parsed.request), compact(expected));
    EXPECT_EQ(parsed.printSearchReplies, c.search);
    EXPECT_EQ(parsed.printGroupReplies, c.groups);
}

const Case cases[] = {
    {"Nothing", {}, "{}", false, false},
    {"UnknownSkipped", {"--help", "-search", "x"}, "{}", false, false},
    {"OptionCaseMatters", {"--Search", "abc"}, "{}", false, false},
    {"Search", {"--search", "aGVsbG8="}, R"({"op":"search","query":"aGVsbG8="})", true, false},
    {"SearchRawTwoWords", {"--searchraw", "two words"}, R"({"op":"searchraw","query":"two words"})", true, false},
    {"GuiSearch", {"--guisearch", "eA=="}, R"({"op":"guisearch","query":"eA=="})", false, false},
    {"GuiSearchRaw", {"--guisearchraw", "x y"}, R"({"op":"guisearchraw","query":"x y"})", false, false},
    {"GetGroupsConsumesNext", {"--getgroups", "--limit", "5"}, R"({"op":"getgroups"})", false, true},
    {"SetupGroups", {"--setupgroups", "{Projects:[]}"}, R"({"op":"setupgroups","data":"{Projects:[]}"})", false, false},
    {"AddGroupData", {"--addgroupdata", "{}"}, R"({"op":"addgroupdata","data":"{}"})", false, false},
    {"Action", {"--action", "rescan"}, R"({"op":"action","data":"rescan"})", false, false},
    {"LimitNumber", {"--limit", "250"}, R"({"limit":250})", false, false},
    {"LimitNotANumber", {"--limit", "many"}, R"({"limit":0})", false, false},
    {"LimitHexIsNotANumber", {"--limit", "0x10"}, R"({"limit":0})", false, false},
    {"GroupsText", {"--groups", "[0,2]"}, R"({"groups":"[0,2]"})", false, false},
    {"CaseAndFiles", {"--casesens", "2", "--files", "1"}, R"({"casesens":2,"files":1})", false, false},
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
    {"FullSearch", {"x", "--search", "YQ==", "--limit", "10", "--groups", "[1]", "--casesens", "1", "--files", "0"},
     R"({"op":"search","query":"YQ==","limit":10,"groups":"[1]","casesens":1,"files":0})", true, false},
};

INSTANTIATE_TEST_SUITE_P(Options, ParseCommandLine, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<Case> &info) { return std::string(info.param.name); });

} // namespace
