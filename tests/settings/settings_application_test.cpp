/*
 * Tests the application settings store against real files in a temporary configuration folder. The
 * fixture calls init on a fresh Settings_Application and keeps a copy of its slot table as the
 * defaults that later cases compare against. Cases write XML text to application.settings, call
 * read or write, then check slot values, the path-separator flag and the bytes left on disk. A
 * gensetting element picks its slot by key or by index, and unknown or damaged content leaves
 * earlier values in place. A failed save must leave the previous file unchanged, byte for byte.
 */
#include "settings/settings_application.h"
#include "settings/apppaths.h"
#include "settings/support/temp_config.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QFile>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// Puts the body straight after the settings root with no whitespace, so cases can test compact
// hand-made input; the store's own writes are tab-indented instead, as the round-trip case checks.
QByteArray settingsDocument(const QByteArray &body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<settings>" + body + "</settings>\n";
}

// Root ignores permission bits, so a read-only folder would not make a save fail for root; geteuid
// gives the effective user id, which is 0 for root.
bool runningAsRoot()
{
    return geteuid() == 0;
}

// Children are pasted in raw with no escaping, so a case can put unusual, repeated or out-of-order
// children inside one gensetting.
QByteArray gensetting(const QByteArray &children)
{
    return "<gensetting>" + children + "</gensetting>";
}

// Each test gets its own temporary configuration and an initialised store. The defaults copy is
// taken after init and before any read, so a case can tell exactly which slots a file changed.
class ApplicationSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // An ASSERT in SetUp stops the test before its body runs. Requiring the configuration
        // folder to lie under root keeps every file these tests touch inside the temporary tree.
        ASSERT_TRUE(config.isValid());
        ASSERT_TRUE(config.configDir().startsWith(config.root()));
        store.init();
        defaults = store.settings;
    }

    // Values of every slot, to compare whole tables.
    static std::vector<QString> values(const Settings_Application &s)
    {
        // Values are pushed in slot-index order, so two vectors compare equal only when every slot
        // matches its counterpart.
        std::vector<QString> out;
        for (const auto &slot : s.settings)
            out.push_back(slot.value);
        return out;
    }

    // The file is always application.settings in the configuration folder, the same file
    // store.read uses. An ASSERT inside a void helper only returns from the helper, so a failed
    // write does not stop the calling test.
    void writeSettingsFile(const QByteArray &text) const
    {
        ASSERT_TRUE(writeFileBytes(config.path(QStringLiteral("application.settings")), text));
    }
    // Returns raw bytes, so a check covers the declaration and the indentation exactly; the name
    // parameter reaches other files in the same folder.
    QByteArray settingsFile(const char *name = "application.settings") const
    {
        return readFileBytes(config.path(QString::fromLatin1(name)));
    }

    // Declared before store, so it is constructed first and destroyed last.
    TempConfig config;
    Settings_Application store;
    // Sized by APP_SETTING_COUNT, the same as store.settings, so index i here matches slot i
    // there.
    std::array<Settings_Application::setting_t, APP_SETTING_COUNT> defaults;
};

// isTrue accepts the exact lowercase word true or any text that parses as a positive int. Case
// variants, signs, suffixes, hex prefixes and numbers outside int range are false; for example
// 10000 is true, while 0 and -1 are false.
TEST(ApplicationSettingsRules, BooleanRule)
{
    struct Case {
        const char *text;
        bool expected;
    };
    const Case cases[] = {
        {"true", true},  {"1", true},     {"2", true},      {"10000", true}, {"false", false}, {"0", false},
        {"", false},     {"TRUE", false}, {"True", false},  {"-1", false},   {"yes", false},   {"1x", false},
        {"0x1", false},  {"99999999999", false}, // beyond int: no integer, so false
    };
    for (const Case &c : cases)
        EXPECT_EQ(Settings_Application::isTrue(QString::fromLatin1(c.text)), c.expected) << c.text;
}

// Index 0 to 4 gives 0, 1, 3, 5 and 10 days, and any index past the table gives 0. The text is
// Manual rescan whenever the days come out as 0, including for -1 and 7. Otherwise it is Rescan
// every N days, so index 4 gives 10.
TEST(ApplicationSettingsRules, RescanIntervals)
{
    const int days[] = {0, 1, 3, 5, 10};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(rescanIntervalDaysAt(i), days[i]) << i;
    for (int i : {5, 6, 100})
        EXPECT_EQ(rescanIntervalDaysAt(i), 0) << i;

    for (int i : {0, 5, 7, -1})
        EXPECT_EQ(rescanIntervalText(i), QStringLiteral("Manual rescan")) << i;
    EXPECT_EQ(rescanIntervalText(1), QStringLiteral("Rescan every 1 days"));
    EXPECT_EQ(rescanIntervalText(4), QStringLiteral("Rescan every 10 days"));
}

TEST_F(ApplicationSettingsTest, InitGivesKeysAndDefaults)
{
    EXPECT_EQ(store.fileName(), std::string("application.settings"));
    EXPECT_EQ(store.settings[APP_STYLE_SET].key, QStringLiteral("style_set"));
    EXPECT_EQ(store.settings[APP_STYLE_SET].value, QStringLiteral("default.xml"));
    EXPECT_EQ(store.settings[APP_MAXHITS_ALLOWED].value, QStringLiteral("10000"));
    // Forward slashes are this platform's own separator.
    EXPECT_EQ(store.settings[APP_PATH_SEPARATORS].value, QStringLiteral("unix"));
    EXPECT_FALSE(store.useWindowsSeparators());
    // The case option's default text is no integer: it reads as automatic (0).
    EXPECT_EQ(store.settings[APP_CHECK_CASESENS].value.toInt(), 0);
    // Slots 8 and 34 have no key, so a file can reach them only by index or, as the gensetting
    // cases show, an empty key, which selects slot 8.
    EXPECT_TRUE(store.settings[APP_UNUSED_8].key.isEmpty());
    EXPECT_TRUE(store.settings[APP_DEVELOPER_MODE].key.isEmpty());
    // Every key but the keyless slots is unique, so a key finds exactly one slot.
    QStringList keys;
    for (const auto &slot : store.settings)
        if (!slot.key.isEmpty())
            keys << slot.key;
    // Any duplicate key would shrink the set, so equal sizes show that every key is distinct.
    EXPECT_EQ(keys.size(), QSet<QString>(keys.begin(), keys.end()).size());
}

// read returns false when the file is absent, yet still recomputes the Windows-separator flag from
// the current slot value. The test then restores the default and recomputes the flag by hand, so
// the final comparison is over values alone.
TEST_F(ApplicationSettingsTest, MissingFileKeepsDefaults)
{
    store.settings[APP_PATH_SEPARATORS].value = QStringLiteral("windows");
    EXPECT_FALSE(store.read());
    EXPECT_TRUE(store.useWindowsSeparators()); // recomputed even though nothing was read
    store.settings[APP_PATH_SEPARATORS].value = defaults[APP_PATH_SEPARATORS].value;
    store.updatePathSeparatorFlag();
    // defaults is a plain array, not a store, so values cannot take it; the lambda flattens it the
    // same way.
    EXPECT_EQ(values(store), [&] {
        std::vector<QString> out;
        for (const auto &slot : defaults)
            out.push_back(slot.value);
        return out;
    }());
}

// Children are taken in order: each key or index replaces the target, and each value replaces the
// text. A target with no value empties the slot, unknown children are skipped, and an unknown key
// after a known one leaves no target. An index that is out of range or not an int selects nothing,
// yet read still returns true.
TEST_F(ApplicationSettingsTest, GensettingByKeyAndByIndex)
{
    struct Case {
        const char *name;
        QByteArray children;
        int slot;         // the slot that changes, -1 for none
        const char *value;
    };
    const Case cases[] = {
        {"key", "<key>sourcewidth</key><value>40</value>", APP_SOURCEWIDTH, "40"},
        {"index", "<index>33</index><value>dark.xml</value>", APP_STYLE_SET, "dark.xml"},
        {"empty key is slot 8", "<key></key><value>x</value>", APP_UNUSED_8, "x"},
        {"later key wins", "<index>33</index><key>sourcewidth</key><value>7</value>", APP_SOURCEWIDTH, "7"},
        {"later index wins", "<key>sourcewidth</key><index>3</index><value>0</value>", APP_SHOW_BOOKMARKS, "0"},
        {"no value empties", "<key>style_set</key>", APP_STYLE_SET, ""},
        {"last value wins", "<key>sourcewidth</key><value>1</value><value>2</value>", APP_SOURCEWIDTH, "2"},
        {"key is case-sensitive", "<key>SourceWidth</key><value>1</value>", -1, nullptr},
        {"unknown key", "<key>nothing_such</key><value>1</value>", -1, nullptr},
        {"index 35", "<index>35</index><value>1</value>", -1, nullptr},
        {"index -1", "<index>-1</index><value>1</value>", -1, nullptr},
        {"index beyond int", "<index>4294967296</index><value>1</value>", -1, nullptr},
        {"index no number", "<index>x</index><value>1</value>", -1, nullptr},
        {"unknown child", "<key>sourcewidth</key><colour>red</colour><value>9</value>", APP_SOURCEWIDTH, "9"},
        {"known key then unknown key", "<key>sourcewidth</key><key>zzz</key><value>9</value>", -1, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh store for each case, while the file path is shared and overwritten, so no case
        // sees another's values.
        Settings_Application s;
        s.init();
        writeSettingsFile(settingsDocument("<generalsettings>" + gensetting(c.children) + "</generalsettings>"));
        EXPECT_TRUE(s.read());
        for (int i = 0; i < APP_SETTING_COUNT; ++i) {
            // A slot of -1 never equals i, so for those cases every slot must still hold its
            // default.
            const QString expected = i == c.slot ? QString::fromLatin1(c.value) : defaults[static_cast<size_t>(i)].value;
            EXPECT_EQ(s.settings[static_cast<size_t>(i)].value, expected) << "slot " << i;
        }
    }
}

// The flag is set only when the value equals windows, ignoring case. A leading space or a prefix
// such as win does not count.
TEST_F(ApplicationSettingsTest, PathSeparatorFlag)
{
    struct Case {
        const char *value;
        bool windows;
    };
    const Case cases[] = {{"windows", true}, {"Windows", true}, {"WINDOWS", true}, {"unix", false},
                          {"", false},       {"win", false},    {" windows", false}};
    // The same store reads every case in turn, so each read must set the flag afresh; unix right
    // after WINDOWS must turn it off again.
    for (const Case &c : cases) {
        writeSettingsFile(settingsDocument("<generalsettings>" + gensetting("<key>path_separators</key><value>" + QByteArray(c.value) + "</value>")
                                                + "</generalsettings>"));
        EXPECT_TRUE(store.read()) << c.value;
        EXPECT_EQ(store.useWindowsSeparators(), c.windows) << c.value;
    }
}

// Each value holds XML special characters, quotes, a tab and a non-ASCII letter, so escaping and
// UTF-8 encoding are tested going out and coming back.
TEST_F(ApplicationSettingsTest, RoundTripOfEveryKeyedSlot)
{
    for (int i = 0; i < APP_SETTING_COUNT; ++i)
        store.settings[static_cast<size_t>(i)].value = QStringLiteral("v%1 <&>\"' \t ü").arg(i);
    store.settings[APP_WINDOW_GEOMETRY].value = QStringLiteral("AdnQywADAAAAAAB4AAAAMgAAB2cAAAQZ");
    ASSERT_TRUE(store.write());

    const QByteArray text = settingsFile();
    EXPECT_TRUE(text.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<settings>\n\t<generalsettings>\n\t\t<gensetting>"));
    // write emits one gensetting for every slot, keyless slots included.
    EXPECT_EQ(text.count("<gensetting>"), APP_SETTING_COUNT);

    Settings_Application back;
    back.init();
    ASSERT_TRUE(back.read());
    for (int i = 0; i < APP_SETTING_COUNT; ++i) {
        if (store.settings[static_cast<size_t>(i)].key.isEmpty())
            continue; // keyless slots all land on the first keyless slot
        EXPECT_EQ(back.settings[static_cast<size_t>(i)].value, store.settings[static_cast<size_t>(i)].value) << i;
    }
    // The last keyless gensetting in the file (slot 34's) is what slot 8 ends with.
    EXPECT_EQ(back.settings[APP_UNUSED_8].value, store.settings[APP_DEVELOPER_MODE].value);
    // No gensetting in the file targets slot 34, so after the read it holds what init gave it,
    // which here is an empty string.
    EXPECT_EQ(back.settings[APP_DEVELOPER_MODE].value, QString());
}

// Filter presets are taken only from filterbox elements inside locationdialog under uisettings; a
// filterbox elsewhere is ignored. Title and data may come in either order, and extra children are
// skipped. The presets land in legacyFilterBoxes, and write drops the whole uisettings section.
TEST_F(ApplicationSettingsTest, LegacyFilterPresetsAreReadAndNeverWritten)
{
    writeSettingsFile(settingsDocument(R"(
        <uisettings><locationdialog>
            <filterbox><title>C</title><data>*.c;</data></filterbox>
            <other><title>skipped</title></other>
            <filterbox><data>*.h;</data><title>H</title><extra>x</extra></filterbox>
        </locationdialog><elsewhere><filterbox><title>no</title></filterbox></elsewhere></uisettings>)"));
    ASSERT_TRUE(store.read());
    ASSERT_EQ(store.legacyFilterBoxes.size(), 2);
    EXPECT_EQ(store.legacyFilterBoxes[0], (Settings_User::filterBox_t{QStringLiteral("C"), QStringLiteral("*.c;")}));
    EXPECT_EQ(store.legacyFilterBoxes[1], (Settings_User::filterBox_t{QStringLiteral("H"), QStringLiteral("*.h;")}));

    ASSERT_TRUE(store.write());
    EXPECT_FALSE(settingsFile().contains("uisettings"));
}

// The reader steps through elements it does not know, so generalsettings is found at any depth and
// more than once. An element with another name is not taken as a gensetting, even with key and
// value children.
TEST_F(ApplicationSettingsTest, ElementsOfUnknownNameAreReadThrough)
{
    writeSettingsFile(settingsDocument(R"(
        <wrapper><deeper><generalsettings>
            <gensetting><key>sourcewidth</key><value>12</value></gensetting>
            <notgensetting><key>style_set</key><value>no.xml</value></notgensetting>
        </generalsettings></deeper></wrapper>
        <generalsettings><gensetting><key>show_bookmarks</key><value>0</value></gensetting></generalsettings>)"));
    ASSERT_TRUE(store.read());
    EXPECT_EQ(store.settings[APP_SOURCEWIDTH].value, QStringLiteral("12"));
    EXPECT_EQ(store.settings[APP_SHOW_BOOKMARKS].value, QStringLiteral("0"));
    EXPECT_EQ(store.settings[APP_STYLE_SET].value, QStringLiteral("default.xml"));
}

// A failing read stops at the fault, keeps slots already set by earlier gensettings, and returns
// false. The bad text is copied aside, and malformedCopy gives that copy's path. Each case uses a
// fresh store but the same file, so copies from earlier cases remain beside it. When nothing was
// read, sourcewidth keeps its default of 62.
TEST_F(ApplicationSettingsTest, BadFilesKeepWhatWasReadAndAreKept)
{
    const QByteArray good = gensetting("<key>sourcewidth</key><value>30</value>");
    struct Case {
        const char *name;
        QByteArray text;
        bool sourcewidthRead; // the gensetting before the fault was taken
    };
    const Case cases[] = {
        {"empty", "", false},
        {"not xml", "this is not xml at all", false},
        {"other root", "<?xml version=\"1.0\"?><keybinds><generalsettings>" + good + "</generalsettings></keybinds>", false},
        {"truncated", "<settings><generalsettings>" + good + "<gensetting><key>style_set</key><val", true},
        {"mismatched tags", "<settings><generalsettings>" + good + "<gensetting><key>style_set</value></gensetting>", true},
        {"binary garbage", QByteArray("<settings>\x00\x01\xff\xfe", 14), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Settings_Application s;
        s.init();
        writeSettingsFile(c.text);
        EXPECT_FALSE(s.read());
        EXPECT_EQ(s.settings[APP_SOURCEWIDTH].value, c.sourcewidthRead ? QStringLiteral("30") : QStringLiteral("62"));
        EXPECT_EQ(s.settings[APP_STYLE_SET].value, QStringLiteral("default.xml"));
        // The user's text survives the next save, which rewrites the file from what was understood;
        // the copies of the earlier cases stay beside it.
        EXPECT_EQ(readFileBytes(s.malformedCopy()), c.text);
    }
}

// Of the 20000 gensettings naming the same key, the last one read wins and gives 19999. The 4 MiB
// value is kept whole, not cut.
TEST_F(ApplicationSettingsTest, HugeValuesAndManySettingsAreTaken)
{
    const QByteArray huge(4 * 1024 * 1024, 'a');
    QByteArray body = "<generalsettings>";
    for (int i = 0; i < 20000; ++i)
        body += gensetting("<key>sourcewidth</key><value>" + QByteArray::number(i) + "</value>");
    body += gensetting("<key>window_geometry</key><value>" + huge + "</value>") + "</generalsettings>";
    writeSettingsFile(settingsDocument(body));
    ASSERT_TRUE(store.read());
    EXPECT_EQ(store.settings[APP_SOURCEWIDTH].value, QStringLiteral("19999"));
    EXPECT_EQ(store.settings[APP_WINDOW_GEOMETRY].value.size(), huge.size());
}

// 200000 nested unknown elements surround the settings; the gensetting must still be found, and
// the test passes only if reading that deep does not overflow the stack.
TEST_F(ApplicationSettingsTest, DeepNestingDoesNotExhaustTheStack)
{
    const int depth = 200000;
    QByteArray body;
    // Each level adds 3 bytes opening and 4 closing, 7 in all; 8 per level plus 200 covers the
    // middle part, so the body is never reallocated while it grows.
    body.reserve(depth * 8 + 200);
    for (int i = 0; i < depth; ++i)
        body += "<a>";
    body += "<generalsettings>" + gensetting("<key>sourcewidth</key><value>5</value>") + "</generalsettings>";
    for (int i = 0; i < depth; ++i)
        body += "</a>";
    writeSettingsFile(settingsDocument(body));
    EXPECT_TRUE(store.read());
    EXPECT_EQ(store.settings[APP_SOURCEWIDTH].value, QStringLiteral("5"));
}

// One save first produces a known file. Then two writeTo calls to blocked places, a write with the
// file size capped, and, when not root, a write into a read-only folder must all return false. The
// first file must stay unchanged throughout.
TEST_F(ApplicationSettingsTest, FailedWriteLeavesThePreviousFile)
{
    store.settings[APP_SOURCEWIDTH].value = QStringLiteral("44");
    ASSERT_TRUE(store.write());
    const QByteArray before = settingsFile();

    // A folder in place of the file: the save file cannot replace it.
    Settings_Application other;
    other.init();
    const QString blocked = config.root() + QStringLiteral("/blocked.settings");
    // The child x makes blocked a non-empty folder; the check below confirms that the failed write
    // left it in place.
    ASSERT_TRUE(QDir().mkpath(blocked + QStringLiteral("/x")));
    EXPECT_FALSE(other.writeTo(blocked));
    EXPECT_TRUE(QFileInfo(blocked + QStringLiteral("/x")).isDir());

    // A configuration folder below a regular file cannot be made, even by root.
    const QString fileAsFolder = config.root() + QStringLiteral("/plain");
    ASSERT_TRUE(writeFileBytes(fileAsFolder, "keep"));
    EXPECT_FALSE(other.writeTo(fileAsFolder + QStringLiteral("/application.settings")));
    EXPECT_EQ(readFileBytes(fileAsFolder), QByteArray("keep"));

    // The disk fills up part-way through the file.
    {
        // The limit lasts only for this block. Half the earlier file's size is below what the save
        // needs, so the save fails part-way through.
        FileSizeLimit limit(before.size() / 2);
        // 46 is as long as 44, so the new file would be as large as the old one and surely exceeds
        // the limit.
        store.settings[APP_SOURCEWIDTH].value = QStringLiteral("46");
        EXPECT_FALSE(store.write());
    }

    if (!runningAsRoot()) {
        // With only owner read and search, no file can be created in the folder. Write permission
        // is given back afterwards so later steps and the folder's removal can proceed.
        QFile::setPermissions(config.configDir(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        store.settings[APP_SOURCEWIDTH].value = QStringLiteral("45");
        EXPECT_FALSE(store.write());
        QFile::setPermissions(config.configDir(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    EXPECT_EQ(settingsFile(), before);
}

// Clearing the configuration entry of g_appPaths leaves the stores no folder at all. write must
// fail without creating a file in the working folder, and read must fail. The first check ensures
// that any application.settings found there afterwards would have come from this test.
TEST(ApplicationSettingsNoFolder, NothingIsReadOrWrittenWithoutAConfigurationFolder)
{
    // Without the folder table the stores must not fall back to the working folder.
    g_appPaths[APPPATH_CONFIG].clear();
    const QString cwdFile = QDir::current().filePath(QStringLiteral("application.settings"));
    ASSERT_FALSE(QFile::exists(cwdFile));
    Settings_Application s;
    s.init();
    EXPECT_FALSE(s.write());
    EXPECT_FALSE(QFile::exists(cwdFile));
    EXPECT_FALSE(s.read());
}

} // namespace
