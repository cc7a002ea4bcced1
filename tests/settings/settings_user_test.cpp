/*
 * Exercises Settings_User through real files in a temporary config folder. Each test builds an XML
 * document with the helpers here, loads it with a section mask or reads it through init and read,
 * then checks the store's public lists. Writing is checked by round trips through writeTo, save
 * and load, and against the exact bytes on disk. The cases fix the parsing rules: flag and number
 * text, path identifier expansion, mask index repair and duplicate dropping. They also fix what
 * survives malformed files, failed imports and failed writes.
 */
#include "settings/settings_user.h"
#include "settings/support/temp_config.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

using Location = Settings_User::location_t;
using Group = Settings_User::group_t;
using Editor = Settings_User::editor_t;

// Wraps a body in the XML declaration and the settings root element, so each test spells out only
// the sections it needs.
QByteArray document(const QByteArray &body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<settings>" + body + "</settings>\n";
}

// Builds one group element with its name first. Children are pasted in as raw bytes, so callers
// can insert malformed or unusual XML.
QByteArray groupXml(const QByteArray &name, const QByteArray &children = QByteArray())
{
    return "<group><name>" + name + "</name>" + children + "</group>";
}

// Collects the filter preset titles in store order, so one list equality compares all presets.
QStringList presetTitles(const Settings_User &store)
{
    QStringList titles;
    for (const Settings_User::filterBox_t &box : store.filterBoxes)
        titles << box.title;
    return titles;
}

// The six preset titles, in order, that init is expected to install. Comparing against this shows
// the presets were left at their defaults.
const QStringList kDefaultTitles = {QStringLiteral("Source code"),    QStringLiteral("Project files"),
                                    QStringLiteral("Script files"),   QStringLiteral("Resource files"),
                                    QStringLiteral("Text files"),     QStringLiteral("Web files")};

class UserSettingsTest : public ::testing::Test
{
protected:
    // Stops the test early when the temporary config could not be set up, since every path used
    // below lives under it.
    void SetUp() override { ASSERT_TRUE(config.isValid()); }

    // Joins a bare file name onto the temporary root. Nothing is created on disk.
    QString file(const char *name) const { return config.root() + QLatin1Char('/') + QLatin1String(name); }

    // Writes a document to a file and loads it into a fresh store with the given sections.
    Settings_User loaded(const QByteArray &body, int sections = Settings_User::SECTION_ALL)
    {
        // Every call reuses one file name, so each load overwrites the previous document. Loops
        // over cases rely on this.
        const QString path = file("in.settings");
        // EXPECT is used instead of ASSERT because gtest's ASSERT macros only work in functions
        // returning void. A failure is recorded and the returned store is then empty or partial.
        EXPECT_TRUE(writeFileBytes(path, document(body)));
        Settings_User store;
        EXPECT_TRUE(store.load(path, sections));
        return store;
    }

    TempConfig config;
};

// A store that uses every field of every record.
Settings_User fullStore()
{
    Settings_User store;
    Group g1;
    // Quotes, an ampersand and angle brackets in the name force the writer to escape text and the
    // reader to unescape it.
    g1.name = QStringLiteral("Engine <core> & \"tools\"");
    g1.active = false;
    g1.idname = QStringLiteral("SRC");
    g1.idpath = QStringLiteral("/home/u/src");
    // Distinct in-range indices 5 and 0 are kept as written by the repair that runs on load, so
    // the round trip can compare them exactly.
    g1.maskIndex = 5;
    Location a;
    a.uipath = QStringLiteral("SRC/engine");
    a.path = QStringLiteral("/home/u/src/engine");
    // The trailing semicolon and the space after the semicolon below must come back unchanged.
    a.include = QStringLiteral("*.h;*.cpp;");
    a.exclude = QStringLiteral("build; out/obj");
    a.recursive = false;
    a.active = false;
    a.incbin = true;
    a.onlyfilenames = true;
    a.dotdir = true;
    // A non-zero limit is used because a limit of 0 is not written at all.
    a.sizelimit = 1048576;
    Location b;
    // A non-ASCII character checks that UTF-8 text survives writing and reading.
    b.uipath = QStringLiteral("/srv/täst");
    b.path = QStringLiteral("/srv/täst");
    g1.locations = {a, b};
    Group g2;
    g2.name = QStringLiteral("Docs");
    g2.maskIndex = 0;
    Location c;
    c.path = c.uipath = QStringLiteral("/usr/share/doc");
    g2.locations = {c};
    store.groups = {g1, g2};

    Editor e1;
    e1.path = QStringLiteral("/usr/bin/gvim");
    e1.customIcon = QStringLiteral("/usr/share/icons/vim.png");
    e1.parms = QStringList{QStringLiteral("+%LINE% %FILE%"), QStringLiteral("%FILE%")};
    // The second editor's pindex of -1 checks that a negative index round-trips.
    e1.pindex = 1;
    e1.flags = 5;
    Editor e2;
    e2.path = QStringLiteral("/opt/p4/p4");
    e2.pindex = -1;
    store.editors = {e1, e2};

    // The empty string is a real entry and must come back as one.
    store.bookmarks = QStringList{QStringLiteral("open file"), QStringLiteral("-test \"x y\""), QString()};
    // The first mask has both the highest and lowest of the 64 bits set, so the full unsigned
    // range must survive. The second tab has an empty query and mask 0.
    store.tabs = {{QStringLiteral("first query"), 0x8000000000000001ULL}, {QString(), 0}};
    // A preset with empty data must still be kept as a record.
    store.filterBoxes = {{QStringLiteral("C"), QStringLiteral("*.c;")}, {QStringLiteral("Empty"), QString()}};
    store.pathIdentifiers = {{QStringLiteral("SRC"), QStringLiteral("/home/u/src")},
                             {QStringLiteral("WIN"), QStringLiteral("C:/work")}};
    return store;
}

// The stored lists of two stores are equal, field by field so a failure names the field.
void expectSameLists(const Settings_User &got, const Settings_User &expected)
{
    EXPECT_EQ(got.groups, expected.groups);
    EXPECT_EQ(got.editors, expected.editors);
    EXPECT_EQ(got.bookmarks, expected.bookmarks);
    EXPECT_EQ(got.tabs, expected.tabs);
    EXPECT_EQ(got.filterBoxes, expected.filterBoxes);
    EXPECT_EQ(got.pathIdentifiers, expected.pathIdentifiers);
}

TEST_F(UserSettingsTest, RoundTripGivesBackEveryRecord)
{
    const Settings_User original = fullStore();
    const QString path = file("round.settings");
    ASSERT_TRUE(original.writeTo(path));

    Settings_User back;
    ASSERT_TRUE(back.load(path, Settings_User::SECTION_ALL));
    // Passing means every field set in fullStore came back unchanged, including the escaped name
    // and the 64-bit mask.
    expectSameLists(back, original);

    // save onto a device writes the same document.
    QByteArray bytes;
    // The QBuffer writes into bytes, so the device output can be compared byte for byte with the
    // file writeTo produced.
    QBuffer buffer(&bytes);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
    ASSERT_TRUE(original.save(&buffer));
    EXPECT_EQ(bytes, readFileBytes(path));
}

TEST_F(UserSettingsTest, WriterConvertsSeparatorsAndDropsOwnership)
{
    Settings_User store;
    Group g;
    g.name = QStringLiteral("g");
    g.maskIndex = 2;
    Location l;
    // Backslash paths are expected back with forward slashes: C:\src\a reads back as C:/src/a. The
    // same holds for uipath, include, exclude, editor path and icon.
    l.path = QStringLiteral("C:\\src\\a");
    l.uipath = QStringLiteral("ID\\a");
    l.include = QStringLiteral("sub\\*.c");
    l.exclude = QStringLiteral("out\\obj; x");
    // editorOwned is set only to show that it is not written: it reads back false.
    l.editorOwned = true;
    g.locations = {l};
    store.groups = {g};
    Editor e;
    e.path = QStringLiteral("C:\\Program Files\\ed.exe");
    e.customIcon = QStringLiteral("C:\\icons\\ed.ico");
    e.parms = QStringList{QStringLiteral("/select,%FILE%")}; // argument texts are not converted
    store.editors = {e};
    // Tab queries go the other way: a/b c/d reads back as a\b c\d.
    store.tabs = {{QStringLiteral("a/b c/d"), 3}};
    const QString path = file("conv.settings");
    ASSERT_TRUE(store.writeTo(path));

    Settings_User back;
    ASSERT_TRUE(back.load(path, Settings_User::SECTION_ALL));
    ASSERT_EQ(back.groups.size(), 1u);
    const Location &r = back.groups[0].locations.at(0);
    EXPECT_EQ(r.path, QStringLiteral("C:/src/a"));
    EXPECT_EQ(r.uipath, QStringLiteral("ID/a"));
    EXPECT_EQ(r.include, QStringLiteral("sub/*.c"));
    EXPECT_EQ(r.exclude, QStringLiteral("out/obj; x"));
    EXPECT_FALSE(r.editorOwned);
    ASSERT_EQ(back.editors.size(), 1u);
    EXPECT_EQ(back.editors[0].path, QStringLiteral("C:/Program Files/ed.exe"));
    EXPECT_EQ(back.editors[0].customIcon, QStringLiteral("C:/icons/ed.ico"));
    EXPECT_EQ(back.editors[0].parms, e.parms);
    ASSERT_EQ(back.tabs.size(), 1u);
    EXPECT_EQ(back.tabs[0].query, QStringLiteral("a\\b c\\d"));

    const QByteArray text = readFileBytes(path);
    // The written text begins with the declaration and the root, followed by one element per line
    // indented with tabs.
    EXPECT_TRUE(text.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<settings>\n\t<groups>\n\t\t<group>\n"));
    EXPECT_FALSE(text.contains("<active>0</active>\n\t\t\t<idname>")); // an active group writes no flag
    EXPECT_FALSE(text.contains("sizelimit"));                          // nor a limit of 0
}

TEST_F(UserSettingsTest, MissingShownPathIsThePath)
{
    // The three locations cover a missing uipath, an empty uipath, and a uipath given before path.
    // The first two take the path as their shown path.
    const Settings_User store = loaded("<groups>" + groupXml("g", "<location><path>/a</path></location>"
                                                                  "<location><path>/b</path><uipath></uipath></location>"
                                                                  "<location><uipath>X/c</uipath><path>/c</path></location>")
                                       + "</groups>");
    ASSERT_EQ(store.groups.size(), 1u);
    const auto &locations = store.groups[0].locations;
    ASSERT_EQ(locations.size(), 3u);
    EXPECT_EQ(locations[0].uipath, QStringLiteral("/a"));
    EXPECT_EQ(locations[1].uipath, QStringLiteral("/b"));
    EXPECT_EQ(locations[2].uipath, QStringLiteral("X/c"));
}

// A folder stored as the group's identifier id (the shown path taken for the folder) is read
// as the folder the id stands for; every other folder is read as it stands.
TEST_F(UserSettingsTest, AFolderStoredAsItsIdentifierIsReadAsTheIdentifiersFolder)
{
    // Each case gives idname, idpath, the stored path and the path expected after loading. The id
    // is expanded only when it is the whole path or is followed by a slash or backslash. So
    // LINUX\kernel\net gives /var/tmp/x/kernel/net, while LINUXES/kernel is left alone. A trailing
    // slash on idpath is not doubled, and idpath / gives /kernel. An empty idpath or idname leaves
    // the path unchanged.
    const struct {
        const char *idname;
        const char *idpath;
        const char *path;
        const char *expected;
    } cases[] = {
        {"LINUX", "/var/tmp/x", "LINUX", "/var/tmp/x"},
        {"LINUX", "/var/tmp/x/", "LINUX/kernel", "/var/tmp/x/kernel"},
        {"LINUX", "/var/tmp/x", "LINUX\\kernel\\net", "/var/tmp/x/kernel/net"},
        {"LINUX", "/", "LINUX/kernel", "/kernel"},
        {"LINUX", "/var/tmp/x", "/var/tmp/x/kernel", "/var/tmp/x/kernel"},
        {"LINUX", "/var/tmp/x", "LINUXES/kernel", "LINUXES/kernel"},
        {"LINUX", "", "LINUX/kernel", "LINUX/kernel"},
        {"", "", "LINUX", "LINUX"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.idname) + " " + c.idpath + " " + c.path);
        // The shown path is written with the same text as path, and the check below expects it to
        // stay unexpanded.
        const QByteArray group = groupXml("g", QByteArray("<idname>") + c.idname + "</idname><idpath>" + c.idpath
                                                   + "</idpath><location><path>" + c.path + "</path><uipath>" + c.path
                                                   + "</uipath></location>");
        const Settings_User store = loaded("<groups>" + group + "</groups>");
        ASSERT_EQ(store.groups.size(), 1u);
        ASSERT_EQ(store.groups[0].locations.size(), 1u);
        EXPECT_EQ(store.groups[0].locations[0].path, QString::fromLatin1(c.expected));
        EXPECT_EQ(store.groups[0].locations[0].uipath, QString::fromLatin1(c.path));
    }
}

TEST_F(UserSettingsTest, FlagsAndNumbersFromText)
{
    struct Case {
        const char *text;
        bool flag;       // only "0" is false
        int sizelimit;   // the text read as a size limit
    };
    // A flag is true for any text other than exactly 0, so " 0" with a leading space, false, and
    // even an empty element all read as true. A size limit takes only a non-negative number that
    // fits an int; -5, 99999999999, false and empty text all read as 0.
    const Case cases[] = {
        {"0", false, 0},   {"1", true, 1},       {"false", true, 0},         {"", true, 0},
        {" 0", true, 0},   {"-5", true, 0},      {"99999999999", true, 0},   {"2048", true, 2048},
    };
    for (const Case &c : cases) {
        const QByteArray t(c.text);
        // One text fills the group flag, every location flag and the limit at once, so each case
        // checks all of these parsers together.
        const Settings_User store = loaded("<groups>" + groupXml("g", "<active>" + t + "</active><location><path>/p</path><active>" + t
                                                                      + "</active><recursive>" + t + "</recursive><incbin>" + t
                                                                      + "</incbin><onlyfilenames>" + t + "</onlyfilenames><dotdir>"
                                                                      + t + "</dotdir><sizelimit>" + t + "</sizelimit></location>")
                                           + "</groups>");
        ASSERT_EQ(store.groups.size(), 1u) << c.text;
        const Group &g = store.groups[0];
        const Location &l = g.locations.at(0);
        EXPECT_EQ(g.active, c.flag) << c.text;
        EXPECT_EQ(l.active, c.flag) << c.text;
        EXPECT_EQ(l.recursive, c.flag) << c.text;
        EXPECT_EQ(l.incbin, c.flag) << c.text;
        EXPECT_EQ(l.onlyfilenames, c.flag) << c.text;
        EXPECT_EQ(l.dotdir, c.flag) << c.text;
        EXPECT_EQ(l.sizelimit, c.sizelimit) << c.text;
    }
}

TEST_F(UserSettingsTest, MaskIndexRepair)
{
    struct Case {
        const char *name;
        std::vector<const char *> indices; // current_maskindex per group; null for none
        std::vector<int> expected;
    };
    // Unique indices from 0 to 62 are kept. Trace of the missing case: g0 keeps 0 and g2 keeps 1,
    // then the groups without an index take the lowest free bits in order, 2 and 3. With a
    // duplicate, the first holder keeps the index and later ones take the lowest free bit.
    // Out-of-range or negative indices are replaced the same way, so {63, 1000, 0} gives {1, 2, 0}
    // because 0 stays with the third group.
    const Case cases[] = {
        {"kept", {"4", "0", "62"}, {4, 0, 62}},
        {"missing gets lowest free", {"0", nullptr, "1", nullptr}, {0, 2, 1, 3}},
        {"duplicate: first keeps it", {"3", "3"}, {3, 0}},
        {"duplicate among others", {"0", "1", "3", "3"}, {0, 1, 3, 2}},
        {"above 62 is repaired", {"63", "1000", "0"}, {1, 2, 0}},
        {"negative is repaired", {"-1", "-7", "5"}, {0, 1, 5}},
        {"no number reads as 0", {"abc", "0"}, {0, 1}},
        {"beyond int reads as 0", {"4294967296", "0"}, {0, 1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray groups;
        for (size_t i = 0; i < c.indices.size(); ++i) {
            // A null entry writes no element at all, which is different from writing an empty
            // element.
            const QByteArray index = c.indices[i] ? "<current_maskindex>" + QByteArray(c.indices[i]) + "</current_maskindex>" : QByteArray();
            groups += groupXml("g" + QByteArray::number(static_cast<int>(i)), index);
        }
        const Settings_User store = loaded("<groups>" + groups + "</groups>");
        std::vector<int> got;
        for (const Group &g : store.groups)
            got.push_back(g.maskIndex);
        EXPECT_EQ(got, c.expected);
    }
}

TEST_F(UserSettingsTest, MaskIndicesStayDistinctForSixtyThreeGroups)
{
    QByteArray groups;
    // All 63 groups ask for bit 7. The first keeps it, and the other 62 must be spread over the
    // remaining 62 bits with no repeats.
    for (int i = 0; i < 63; ++i)
        groups += groupXml("g" + QByteArray::number(i), "<current_maskindex>7</current_maskindex>");
    const Settings_User store = loaded("<groups>" + groups + "</groups>");
    ASSERT_EQ(store.groups.size(), 63u);
    std::vector<bool> seen(63, false);
    for (const Group &g : store.groups) {
        ASSERT_GE(g.maskIndex, 0);
        ASSERT_LE(g.maskIndex, 62);
        EXPECT_FALSE(seen[static_cast<size_t>(g.maskIndex)]) << g.maskIndex;
        seen[static_cast<size_t>(g.maskIndex)] = true;
    }
    EXPECT_EQ(store.groups[0].maskIndex, 7);
}

// Past 63 groups no bit is left: the rest get none instead of sharing bit 0, keep none through a
// save, and take a bit that came free at the next load.
TEST_F(UserSettingsTest, GroupsPastTheLastBitGetNone)
{
    QByteArray groups;
    // Trace: group 0 keeps 7 and group 64, which has no index, takes 0. Groups 1 to 61 fill bits 1
    // to 6 and 8 to 62, which is 61 bits. Groups 62 and 63 find nothing free and get -1.
    for (int i = 0; i < 65; ++i)
        groups += groupXml("g" + QByteArray::number(i), i < 64 ? "<current_maskindex>7</current_maskindex>" : "");
    Settings_User store = loaded("<groups>" + groups + "</groups>");
    ASSERT_EQ(store.groups.size(), 65u);
    std::vector<int> counts(64, 0);
    for (const Group &g : store.groups)
        ++counts[static_cast<size_t>(g.maskIndex + 1)];
    EXPECT_EQ(counts[0], 2) << "groups without a bit";
    EXPECT_EQ(std::count(counts.begin() + 1, counts.end(), 1), 63) << "every bit held once";
    // The group without an index took bit 0 first; the last two sharing 7 found none.
    EXPECT_EQ(store.groups[64].maskIndex, 0);
    EXPECT_EQ(store.groups[62].maskIndex, -1);
    EXPECT_EQ(store.groups[63].maskIndex, -1);
    // With all 63 bits held, freeMaskIndex is expected to report -1.
    EXPECT_EQ(store.freeMaskIndex(), -1);

    const QString path = file("full.settings");
    ASSERT_TRUE(store.writeTo(path));
    // Group 10 holds one of the repaired bits. Removing it after rereading frees exactly that bit.
    const int freed = store.groups[10].maskIndex;
    Settings_User reread;
    ASSERT_TRUE(reread.readFrom(path));
    ASSERT_EQ(reread.groups.size(), 65u);
    EXPECT_EQ(reread.groups[62].maskIndex, -1);
    EXPECT_EQ(reread.groups[63].maskIndex, -1);

    // Erasing shifts later groups down by one. The former group 62 is now at index 61 and is the
    // first group without a bit, so it takes the freed bit; the former group 63 stays without one.
    reread.groups.erase(reread.groups.begin() + 10);
    reread.repairMaskIndices();
    EXPECT_EQ(reread.groups[61].maskIndex, freed);
    EXPECT_EQ(reread.groups[62].maskIndex, -1);
}

TEST_F(UserSettingsTest, DuplicatesAreDropped)
{
    const QString path = file("dup.settings");
    const QByteArray oneLocation = "<location><path>/a</path></location>";
    // The file holds group G with one location, group H, identifier A twice, and a lowercase a.
    ASSERT_TRUE(writeFileBytes(path, document("<groups>" + groupXml("G", oneLocation) + groupXml("H") + "</groups>"
                                              "<pathidentifiers><identifier><id>A</id><path>/a</path></identifier>"
                                              "<identifier><id>A</id><path>/other</path></identifier>"
                                              "<identifier><id>a</id><path>/lower</path></identifier></pathidentifiers>")));
    Settings_User store;
    ASSERT_TRUE(store.load(path, Settings_User::SECTION_GROUPS));
    // Loading the same file twice adds no groups, because groups equal to ones already held are
    // skipped.
    ASSERT_TRUE(store.load(path, Settings_User::SECTION_GROUPS));
    EXPECT_EQ(store.groups.size(), 2u);
    // Identifier ids compare case-sensitively and the first A keeps /a. So /other is dropped while
    // lowercase a stays.
    ASSERT_EQ(store.pathIdentifiers.size(), 2u);
    EXPECT_EQ(store.pathIdentifiers[0].path, QStringLiteral("/a"));
    EXPECT_EQ(store.pathIdentifiers[1].id, QStringLiteral("a"));

    // A group that gained a location in between is no longer a duplicate.
    store.groups[0].locations.push_back(Location());
    // G in the store now differs from the file's G, so the file's G is appended as a third group
    // with a repaired mask index. H is still skipped.
    ASSERT_TRUE(store.load(path, Settings_User::SECTION_GROUPS));
    ASSERT_EQ(store.groups.size(), 3u);
    EXPECT_EQ(store.groups[2].name, QStringLiteral("G"));
    EXPECT_NE(store.groups[2].maskIndex, store.groups[0].maskIndex);
}

TEST_F(UserSettingsTest, Editors)
{
    // The first editor has a padded path, parms and icon, repeated parms plus an exeparm, and an
    // unknown child. The later kate with the same path is dropped, and noeditor elements are
    // ignored.
    const Settings_User store = loaded(R"(<editors>
        <editor><path>  /usr/bin/kate  </path><parms> --line %LINE% %FILE% </parms><exeparm>%FILE%</exeparm>
            <parms>third</parms><customicon> /i.png </customicon><pindex>2</pindex><unknown>x</unknown></editor>
        <editor><path>/usr/bin/explorer</path><explorer>1</explorer><flags>1</flags></editor>
        <editor><path>/usr/bin/e0</path><explorer>0</explorer><flags>abc</flags></editor>
        <editor><path>/usr/bin/kate</path><pindex>9</pindex></editor>
        <noeditor><path>/x</path></noeditor>
    </editors>)");
    ASSERT_EQ(store.editors.size(), 3u);
    const Editor &kate = store.editors[0];
    EXPECT_EQ(kate.path, QStringLiteral("/usr/bin/kate"));
    // Each parms and exeparm element adds one trimmed argument, in document order.
    EXPECT_EQ(kate.parms, (QStringList{QStringLiteral("--line %LINE% %FILE%"), QStringLiteral("%FILE%"), QStringLiteral("third")}));
    EXPECT_EQ(kate.customIcon, QStringLiteral("/i.png"));
    EXPECT_EQ(kate.pindex, 2);
    // explorer 1 is expected to turn flags 1 into 5, while explorer 0 with non-numeric flags gives
    // 0.
    EXPECT_EQ(store.editors[1].flags, 5);
    EXPECT_EQ(store.editors[2].flags, 0);
}

TEST_F(UserSettingsTest, BookmarksHistoryAndTabs)
{
    struct Case {
        const char *name;
        QByteArray body;
        int sections;
        QStringList bookmarks;
        QStringList tabQueries;
    };
    // Bookmarks take the text of each child whatever its element name, and history feeds the same
    // list. A tabs element nested in bookmarks ends bookmark reading, so "after" is lost. Its tabs
    // are still read, together with the later top-level tabs, but only when the tabs bit is set.
    const Case cases[] = {
        {"data elements", "<bookmarks><data>a</data><data>b</data><data>c</data></bookmarks>", Settings_User::SECTION_ALL,
         {"a", "b", "c"}, {}},
        {"any element name", "<bookmarks><x>a</x><y>b</y></bookmarks>", Settings_User::SECTION_ALL, {"a", "b"}, {}},
        {"history", "<history><data>h</data></history>", Settings_User::SECTION_ALL, {"h"}, {}},
        {"tabs end the bookmarks",
         "<bookmarks><data>a</data><tabs><tab><query>q</query><mask>1</mask></tab></tabs><data>after</data></bookmarks>"
         "<tabs><tab><query>r</query></tab></tabs>",
         Settings_User::SECTION_ALL, {"a"}, {"q", "r"}},
        {"nested tabs without their bit",
         "<bookmarks><data>a</data><tabs><tab><query>q</query></tab></tabs></bookmarks>", Settings_User::SECTION_BOOKMARKS,
         {"a"}, {}},
        {"tabs skip others", "<tabs><tab><query>q</query><mask>x</mask></tab><nottab><query>n</query></nottab></tabs>",
         Settings_User::SECTION_ALL, {}, {"q"}},
        {"sections not asked for", "<bookmarks><data>a</data></bookmarks><tabs><tab><query>q</query></tab></tabs>",
         Settings_User::SECTION_GROUPS, {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Settings_User store = loaded(c.body, c.sections);
        EXPECT_EQ(store.bookmarks, c.bookmarks);
        QStringList queries;
        for (const Settings_User::tab_t &tab : store.tabs)
            queries << tab.query;
        EXPECT_EQ(queries, c.tabQueries);
    }
    // Masks use the full unsigned 64-bit range: the maximum reads as all ones, while one past it
    // and -1 both read as 0.
    const Settings_User masks = loaded("<tabs><tab><mask>18446744073709551615</mask></tab><tab><mask>18446744073709551616</mask></tab>"
                                       "<tab><mask>-1</mask></tab></tabs>");
    ASSERT_EQ(masks.tabs.size(), 3u);
    EXPECT_EQ(masks.tabs[0].mask, ~0ULL);
    EXPECT_EQ(masks.tabs[1].mask, 0u);
    EXPECT_EQ(masks.tabs[2].mask, 0u);
}

TEST_F(UserSettingsTest, SectionMaskChoosesWhatIsRead)
{
    const QByteArray body = "<groups>" + groupXml("G") + "</groups>"
                            "<editors><editor><path>/e</path></editor></editors>"
                            "<uisettings><locationdialog><filterbox><title>T</title><data>D</data></filterbox></locationdialog></uisettings>"
                            "<bookmarks><data>b</data></bookmarks>"
                            "<tabs><tab><query>q</query></tab></tabs>"
                            "<pathidentifiers><identifier><id>I</id><path>/i</path></identifier></pathidentifiers>";
    // Counting from 0 to SECTION_ALL covers every combination when SECTION_ALL is the union of the
    // section bits. Path identifiers follow the groups bit rather than a bit of their own.
    for (int mask = 0; mask <= Settings_User::SECTION_ALL; ++mask) {
        const Settings_User store = loaded(body, mask);
        const bool groups = mask & Settings_User::SECTION_GROUPS;
        EXPECT_EQ(store.groups.size(), groups ? 1u : 0u) << mask;
        EXPECT_EQ(store.pathIdentifiers.size(), groups ? 1u : 0u) << mask;
        EXPECT_EQ(store.editors.size(), (mask & Settings_User::SECTION_EDITORS) ? 1u : 0u) << mask;
        EXPECT_EQ(store.filterBoxes.size(), (mask & Settings_User::SECTION_FILTERS) ? 1 : 0) << mask;
        EXPECT_EQ(store.bookmarks.size(), (mask & Settings_User::SECTION_BOOKMARKS) ? 1 : 0) << mask;
        EXPECT_EQ(store.tabs.size(), (mask & Settings_User::SECTION_TABS) ? 1u : 0u) << mask;
    }
}

TEST_F(UserSettingsTest, SectionsInsideUnknownElementsAreFound)
{
    // Sections are found at any depth inside unknown elements, and the bookmarks after the wrapper
    // are still read.
    const Settings_User store = loaded("<wrap><deeper><groups>" + groupXml("G") + "</groups></deeper></wrap>"
                                       "<bookmarks><data>b</data></bookmarks>");
    EXPECT_EQ(store.groups.size(), 1u);
    EXPECT_EQ(store.bookmarks, QStringList{QStringLiteral("b")});
}

TEST_F(UserSettingsTest, FilterPresetsAreAppended)
{
    Settings_User store;
    // The store already holds one preset. Loading with the filters bit appends the file's presets
    // after it and keeps both identical A entries, unlike groups and identifiers.
    store.filterBoxes = {{QStringLiteral("Mine"), QStringLiteral("*.x;")}};
    const QString path = file("presets.settings");
    ASSERT_TRUE(writeFileBytes(path, document("<uisettings><locationdialog><filterbox><title>A</title><data>*.a;</data></filterbox>"
                                              "<filterbox><title>A</title><data>*.a;</data></filterbox></locationdialog></uisettings>")));
    ASSERT_TRUE(store.load(path, Settings_User::SECTION_FILTERS));
    EXPECT_EQ(presetTitles(store), (QStringList{QStringLiteral("Mine"), QStringLiteral("A"), QStringLiteral("A")}));
}

TEST_F(UserSettingsTest, StartUpRead)
{
    // First start: nothing to read, the six default presets.
    Settings_User first;
    // After init the file name is user.settings. read returns false when no file exists, leaving
    // groups and editors empty and the defaults in place.
    first.init();
    EXPECT_EQ(first.fileName(), std::string("user.settings"));
    EXPECT_FALSE(first.read());
    EXPECT_TRUE(first.groups.empty());
    EXPECT_TRUE(first.editors.empty());
    EXPECT_EQ(presetTitles(first), kDefaultTitles);
    EXPECT_EQ(first.filterBoxes[0].data, QStringLiteral("*.h;*.c;*.cpp;*.cs;*.inl;"));

    // A file without presets keeps the defaults; one with presets replaces them.
    ASSERT_TRUE(writeFileBytes(config.path(QStringLiteral("user.settings")), document("<groups>" + groupXml("G") + "</groups>")));
    Settings_User second;
    second.init();
    EXPECT_TRUE(second.read());
    EXPECT_EQ(second.groups.size(), 1u);
    EXPECT_EQ(presetTitles(second), kDefaultTitles);

    ASSERT_TRUE(writeFileBytes(config.path(QStringLiteral("user.settings")),
                               document("<uisettings><locationdialog><filterbox><title>Only</title></filterbox></locationdialog></uisettings>")));
    Settings_User third;
    third.init();
    EXPECT_TRUE(third.read());
    EXPECT_EQ(presetTitles(third), QStringList{QStringLiteral("Only")});
}

TEST_F(UserSettingsTest, ReadingAgainReplacesWhatWasRead)
{
    const Settings_User written = fullStore();
    // Makes sure the config folder exists before the file is written into it.
    ASSERT_TRUE(QDir().mkpath(config.configDir()));
    ASSERT_TRUE(written.writeTo(config.path(QStringLiteral("user.settings"))));
    Settings_User store;
    store.init();
    ASSERT_TRUE(store.read());
    // What the window changed meanwhile is replaced by the file, not added to.
    store.bookmarks << QStringLiteral("added since");
    store.tabs.push_back({QStringLiteral("added tab"), 2});
    store.pathIdentifiers.push_back({QStringLiteral("NEW"), QStringLiteral("/new")});
    // The second read replaces bookmarks, tabs and identifiers instead of appending, so the
    // entries added above disappear.
    ASSERT_TRUE(store.read());
    expectSameLists(store, written);
}

TEST_F(UserSettingsTest, BadFilesKeepWhatWasRead)
{
    const QByteArray good = groupXml("Good", "<location><path>/g</path></location>");
    struct Case {
        const char *name;
        QByteArray text;
        size_t groups; // complete groups before the fault
    };
    // groups counts the complete groups before the fault. A truncated or mismatched file still
    // yields the Good group that was read before it.
    const Case cases[] = {
        {"empty", "", 0},
        {"not xml", "plain words", 0},
        {"truncated in a group", "<settings><groups>" + good + "<group><name>Cut</name><location><path>/c", 1},
        {"truncated after a group", "<settings><groups>" + good, 1},
        {"mismatched", "<settings><groups>" + good + groupXml("Bad", "<location></path>") + "</groups></settings>", 1},
        {"binary", QByteArray("<settings>\0\xff<groups>", 19), 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = config.path(QStringLiteral("user.settings"));
        ASSERT_TRUE(writeFileBytes(path, c.text));
        Settings_User store;
        store.init();
        // read reports failure in every case, yet keeps the complete groups and leaves the presets
        // at their defaults.
        EXPECT_FALSE(store.read());
        ASSERT_EQ(store.groups.size(), c.groups);
        if (c.groups) {
            EXPECT_EQ(store.groups[0].locations.at(0).path, QStringLiteral("/g"));
        }
        EXPECT_EQ(presetTitles(store), kDefaultTitles);
        // The copies of the earlier cases stay beside it.
        EXPECT_EQ(readFileBytes(store.malformedCopy()), c.text);
        // load itself takes the same part and says the file was opened.
        Settings_User other;
        // load returns true even for these files, since the file itself opened, and it yields the
        // same partial groups as read.
        EXPECT_TRUE(other.load(path, Settings_User::SECTION_ALL));
        EXPECT_EQ(other.groups.size(), c.groups);
    }
}

TEST_F(UserSettingsTest, HostileDocuments)
{
    // Deep nesting of unknown elements is walked without recursion.
    const int depth = 200000;
    QByteArray deep;
    // Each level adds 3 bytes for the opening tag and 4 for the closing tag. Eight per level plus
    // 100 covers the group text without reallocating.
    deep.reserve(depth * 8 + 100);
    for (int i = 0; i < depth; ++i)
        deep += "<w>";
    deep += "<groups>" + groupXml("Deep") + "</groups>";
    for (int i = 0; i < depth; ++i)
        deep += "</w>";
    EXPECT_EQ(loaded(deep).groups.size(), 1u);

    // Deep nesting inside a text element is passed over.
    QByteArray inText = "<bookmarks><data>keep";
    for (int i = 0; i < 10000; ++i)
        inText += "<b>";
    for (int i = 0; i < 10000; ++i)
        inText += "</b>";
    inText += "</data></bookmarks>";
    EXPECT_EQ(loaded(inText).bookmarks, QStringList{QStringLiteral("keep")});

    // Huge texts and many records are taken as they are.
    const QByteArray huge(2 * 1024 * 1024, 'p');
    QByteArray many = "<groups>";
    for (int i = 0; i < 5000; ++i)
        many += groupXml("g" + QByteArray::number(i));
    many += groupXml(huge) + "</groups>";
    const Settings_User store = loaded(many);
    ASSERT_EQ(store.groups.size(), 5001u);
    EXPECT_EQ(store.groups.back().name.size(), huge.size());
    // Only 63 mask bits exist; the rest have none, and no bit is held twice.
    std::vector<int> holders(63, 0);
    for (const Group &g : store.groups) {
        ASSERT_TRUE(g.maskIndex >= -1 && g.maskIndex <= 62);
        if (g.maskIndex >= 0) {
            ASSERT_EQ(++holders[static_cast<size_t>(g.maskIndex)], 1) << g.maskIndex;
        }
    }

    // Entities cannot expand beyond what the document holds.
    const Settings_User entities = loaded("<bookmarks><data>&lt;&amp;&#65;&#x42;</data><data>&undefined;</data></bookmarks>");
    ASSERT_GE(entities.bookmarks.size(), 1);
    EXPECT_EQ(entities.bookmarks[0], QStringLiteral("<&AB"));
}

TEST_F(UserSettingsTest, ImportAddsGroupsEditorsIdentifiersAndTakesPresets)
{
    Settings_User store;
    store.init();
    // The store's own group holds bit 0, so the imported group asking for 0 is expected to be
    // moved to 1.
    store.groups.push_back(Group());
    store.groups[0].name = QStringLiteral("Mine");
    store.groups[0].maskIndex = 0;
    store.bookmarks = QStringList{QStringLiteral("kept")};

    const QString noPresets = file("a.settings");
    ASSERT_TRUE(writeFileBytes(noPresets, document("<groups>" + groupXml("Theirs", "<current_maskindex>0</current_maskindex>") + "</groups>"
                                                   "<editors><editor><path>/e</path></editor></editors>"
                                                   "<pathidentifiers><identifier><id>I</id><path>/i</path></identifier></pathidentifiers>"
                                                   "<bookmarks><data>not imported</data></bookmarks>")));
    // Import adds groups, editors and identifiers but not bookmarks, and keeps the presets when
    // the file has none.
    EXPECT_TRUE(store.importSettings(noPresets));
    ASSERT_EQ(store.groups.size(), 2u);
    EXPECT_EQ(store.groups[1].name, QStringLiteral("Theirs"));
    EXPECT_EQ(store.groups[1].maskIndex, 1);
    EXPECT_EQ(store.editors.size(), 1u);
    EXPECT_EQ(store.pathIdentifiers.size(), 1u);
    EXPECT_EQ(store.bookmarks, QStringList{QStringLiteral("kept")});
    EXPECT_EQ(presetTitles(store), kDefaultTitles);

    const QString withPresets = file("b.settings");
    ASSERT_TRUE(writeFileBytes(withPresets, document("<uisettings><locationdialog><filterbox><title>P</title></filterbox></locationdialog></uisettings>")));
    // A file with presets replaces the current presets wholesale.
    EXPECT_TRUE(store.importSettings(withPresets));
    EXPECT_EQ(presetTitles(store), QStringList{QStringLiteral("P")});

    // A missing file returns false and leaves the presets as they were.
    EXPECT_FALSE(store.importSettings(file("missing.settings")));
    EXPECT_EQ(presetTitles(store), QStringList{QStringLiteral("P")});
}

TEST_F(UserSettingsTest, ImportOfNoSettingsDocumentChangesNothing)
{
    Settings_User store = fullStore();
    const Settings_User before = store;
    const QString folder = file("folder.settings");
    ASSERT_TRUE(QDir().mkpath(folder));
    // Unlike read, which keeps groups parsed before a fault, import takes nothing from a truncated
    // document. A document with another root element is refused as well.
    const std::pair<const char *, QByteArray> cases[] = {
        {"empty", QByteArray()},
        {"not XML", "groups: a, b\n"},
        {"cut short", "<?xml version=\"1.0\"?><settings><groups>" + groupXml("New") + "</groups>"},
        {"another root", "<?xml version=\"1.0\"?><other><groups>" + groupXml("New") + "</groups></other>"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.first);
        const QString path = file("bad.settings");
        ASSERT_TRUE(writeFileBytes(path, c.second));
        EXPECT_FALSE(store.importSettings(path));
    }
    // A folder named like a settings file is refused as well.
    EXPECT_FALSE(store.importSettings(folder));
    EXPECT_EQ(store.groups, before.groups);
    EXPECT_EQ(store.editors, before.editors);
    EXPECT_EQ(store.pathIdentifiers, before.pathIdentifiers);
    EXPECT_EQ(store.filterBoxes, before.filterBoxes);
}

TEST_F(UserSettingsTest, FailedWriteLeavesThePreviousFile)
{
    Settings_User store = fullStore();
    // init sets the file name, so write targets user.settings in the config folder.
    store.init();
    ASSERT_TRUE(store.write());
    const QString path = config.path(QStringLiteral("user.settings"));
    const QByteArray before = readFileBytes(path);
    ASSERT_FALSE(before.isEmpty());

    store.groups.clear();
    {
        // While the size limit is in scope, the write is expected to fail, and the file must keep
        // its old bytes.
        FileSizeLimit limit(before.size() / 3);
        EXPECT_FALSE(store.write());
    }
    EXPECT_EQ(readFileBytes(path), before);

    // A folder where the file should be.
    EXPECT_FALSE(store.writeTo(config.root()));
    // A folder below a regular file cannot be made, even by root.
    EXPECT_FALSE(store.writeTo(path + QStringLiteral("/inner.settings")));
    EXPECT_EQ(readFileBytes(path), before);

    // Root ignores file permissions, so the read-only folder check runs only for other users.
    if (geteuid() != 0) {
        QFile::setPermissions(config.configDir(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        EXPECT_FALSE(store.write());
        // Write permission is restored before the check below, so the folder stays usable
        // afterwards.
        QFile::setPermissions(config.configDir(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        EXPECT_EQ(readFileBytes(path), before);
    }
}

TEST(UserSettingsFilters, SetFilterBoxesCopiesTheList)
{
    // No fixture is used here, since this store never touches the disk.
    Settings_User store;
    store.init();
    const QList<Settings_User::filterBox_t> given = {{QStringLiteral("X"), QStringLiteral("*.x")}};
    // setFilterBoxes replaces the presets with exactly the given list.
    store.setFilterBoxes(given);
    EXPECT_EQ(store.filterBoxes, given);
    store.init(); // init on a used store still yields exactly the six defaults
    EXPECT_EQ(presetTitles(store), kDefaultTitles);
}

} // namespace
