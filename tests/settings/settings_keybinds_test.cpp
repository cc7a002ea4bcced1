/*
 * Tests the key-binding store. buildDefaults fills a fixed table of KB_COUNT entries, init loads
 * the defaults file or writes it on first start, and read applies the user file on top. Each entry
 * has a default, a user and an active QKeySequence: the defaults file sets all three, while user
 * binds set user and active. write saves only the entries whose user key differs from the default.
 * Damaged files are left untouched, with binds before the damage still applied, and a failed save
 * keeps the previous file.
 */
#include "settings/settings_keybinds.h"

#include "support/temp_config.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <gtest/gtest.h>

#include <memory>

namespace {

const QString kDefaultFile = QStringLiteral("default_keybind.settings");
const QString kUserFile = QStringLiteral("user_keybind.settings");

QByteArray keybindFile(const QByteArray &binds)
{
    // The caller supplies raw bind elements, which are placed inside shortcuts under a keybinds
    // root.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<keybinds>\n<shortcuts>\n" + binds
        + "</shortcuts>\n</keybinds>\n";
}

QByteArray bind(const QByteArray &key, const QByteArray &value)
{
    // No escaping, so key texts reach the file verbatim.
    return "<bind><key>" + key + "</key><value>" + value + "</value></bind>\n";
}

QString portable(const QKeySequence &seq)
{
    // Portable text gives a locale-independent form such as Ctrl+Shift+T, so comparisons do not
    // depend on the system language.
    return seq.toString(QKeySequence::PortableText);
}

class KeyBindsTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(config.isValid()); }

    // A store as the registry leaves it after its load: init, then the user file.
    std::unique_ptr<Settings_KeyBinds> loaded()
    {
        auto store = std::make_unique<Settings_KeyBinds>();
        store->init();
        // read's result is ignored here; cases that need it call read on their own store.
        store->read();
        return store;
    }

    TempConfig config;
};

// Entries 0, 29 and 30 are placeholders with null id and description and no default key. Every
// other entry has a unique id and a default that parses, and its user and active keys equal that
// default. sciCommand is 0 exactly for the entries up to 28.
TEST_F(KeyBindsTest, BuiltInTableFillsOnlyCommandEntries)
{
    Settings_KeyBinds store;
    store.buildDefaults();
    QSet<QString> ids;
    for (int i = 0; i < KB_COUNT; ++i) {
        const auto &b = store.binds[i];
        const bool empty = i == 0 || i == 29 || i == 30;
        SCOPED_TRACE(i);
        if (empty) {
            EXPECT_EQ(b.id, nullptr);
            EXPECT_EQ(b.description, nullptr);
            EXPECT_TRUE(b.defaultSeq.isEmpty());
            continue;
        }
        ASSERT_NE(b.id, nullptr);
        EXPECT_NE(b.description, nullptr);
        EXPECT_FALSE(ids.contains(QLatin1String(b.id))) << b.id;
        ids.insert(QLatin1String(b.id));
        // Every built-in key text must parse: an empty default means a misspelt key name.
        EXPECT_FALSE(b.defaultSeq.isEmpty()) << b.id;
        EXPECT_EQ(b.sciCommand == 0, i <= 28) << b.id;
        EXPECT_EQ(b.userSeq, b.defaultSeq);
        EXPECT_EQ(b.activeSeq, b.defaultSeq);
    }
    // Keys the other pieces of the program rely on.
    EXPECT_EQ(portable(store.binds[KB_NEXT_RESULT].defaultSeq), QStringLiteral("F4"));
    EXPECT_EQ(portable(store.binds[KB_SEARCH_FOR_CURRENT_TAB].defaultSeq), QStringLiteral("Alt+1"));
    EXPECT_EQ(portable(store.binds[KB_EXPORT_FILENAME_CURRENT_SEARCH].defaultSeq), QStringLiteral("Ctrl+Shift+V"));
    // Some entries share a default key, for example cancel and goto_search, so the table is not
    // required to be free of duplicates.
    EXPECT_EQ(store.binds[KB_CANCEL].defaultSeq, store.binds[KB_GOTO_SEARCH].defaultSeq);
    EXPECT_EQ(store.binds[KB_LINE_TRANSPOSE].defaultSeq, store.binds[KB_NEW_TAB].defaultSeq);
    EXPECT_EQ(store.binds[KB_LINE_COPY].defaultSeq, store.binds[KB_REOPEN_TAB].defaultSeq);
    EXPECT_EQ(store.binds[KB_SELECTION_COPY].sciCommand, store.binds[KB_SELECTION_COPY_INSERT].sciCommand);
    EXPECT_EQ(store.binds[KB_ZOOM_OUT].sciCommand, 2334);
    EXPECT_NE(store.binds[KB_WORDPART_RIGHT].defaultSeq, store.binds[KB_WORDPART_LEFT].defaultSeq);
    // [0] is the first key of the sequence; adding Qt::SHIFT to it must give the extend variant's
    // key.
    EXPECT_EQ(store.binds[KB_WORDPART_RIGHT_EXTEND].defaultSeq[0],
              store.binds[KB_WORDPART_RIGHT].defaultSeq[0] | Qt::SHIFT);
}

// With no files present, init writes every entry, placeholders included, to the defaults file, and
// nothing creates the user file.
TEST_F(KeyBindsTest, FirstStartWritesEveryEntryToTheDefaultsFileOnly)
{
    auto store = loaded();
    EXPECT_FALSE(QFileInfo::exists(config.path(kUserFile)));
    const QByteArray text = readFileBytes(config.path(kDefaultFile));
    ASSERT_FALSE(text.isEmpty());
    EXPECT_TRUE(text.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<keybinds>\n\t<shortcuts>\n\t\t<bind>\n"));
    EXPECT_EQ(text.count("<bind>"), KB_COUNT);
    // Entries 0, 29 and 30 are written with empty key and value.
    EXPECT_EQ(text.count("<key></key>") + text.count("<key/>"), 3);
    EXPECT_TRUE(text.contains("<key>next_result</key>\n\t\t\t<value>F4</value>"));
    EXPECT_TRUE(text.contains("<key>pagedown</key>\n\t\t\t<value>PgDown</value>"));
    EXPECT_TRUE(text.contains("<key>reopen_tab</key>\n\t\t\t<value>Ctrl+Shift+T</value>"));
}

// Writing the defaults file and loading it back gives the built-in table, and the file's bytes are
// unchanged after the second load.
TEST_F(KeyBindsTest, DefaultsFileRoundTripsToTheSameTable)
{
    Settings_KeyBinds builtIn;
    builtIn.buildDefaults();
    loaded(); // writes the defaults file
    const QByteArray first = readFileBytes(config.path(kDefaultFile));
    auto store = loaded(); // reads it back
    for (int i = 0; i < KB_COUNT; ++i) {
        EXPECT_EQ(store->binds[i].defaultSeq, builtIn.binds[i].defaultSeq) << i;
        EXPECT_EQ(store->binds[i].activeSeq, builtIn.binds[i].defaultSeq) << i;
    }
    EXPECT_EQ(readFileBytes(config.path(kDefaultFile)), first);
}

// Key text in the defaults file is read case-insensitively, so ctrl+shift+n becomes Ctrl+Shift+N.
// It sets the default, user and active keys; an empty value leaves the entry with no key.
TEST_F(KeyBindsTest, EditedDefaultsFileChangesDefaultUserAndActiveKeys)
{
    ASSERT_TRUE(writeFileBytes(config.path(kDefaultFile),
                               keybindFile(bind("new_tab", "ctrl+shift+n") + bind("close_tab", ""))));
    auto store = loaded();
    const auto &newTab = store->binds[KB_NEW_TAB];
    EXPECT_EQ(portable(newTab.defaultSeq), QStringLiteral("Ctrl+Shift+N"));
    EXPECT_EQ(newTab.userSeq, newTab.defaultSeq);
    EXPECT_EQ(newTab.activeSeq, newTab.defaultSeq);
    EXPECT_TRUE(store->binds[KB_CLOSE_TAB].activeSeq.isEmpty());
    // Entries the file does not name keep the built-in key; nothing is written back.
    EXPECT_EQ(portable(store->binds[KB_EXIT].activeSeq), QStringLiteral("Alt+F4"));
    // Only two binds remain in the file, so loading does not fill in the entries the file leaves
    // out.
    EXPECT_EQ(readFileBytes(config.path(kDefaultFile)).count("<bind>"), 2);
}

TEST_F(KeyBindsTest, MalformedDefaultsFileIsKeptAndWhatItHeldBeforeTheErrorApplies)
{
    // Cutting at 120 bytes keeps the first bind whole and breaks the document after it, as the
    // following assert confirms.
    const QByteArray broken = keybindFile(bind("new_tab", "ctrl+shift+n")).left(120);
    ASSERT_TRUE(broken.contains("ctrl+shift+n</value></bind>"));
    ASSERT_TRUE(writeFileBytes(config.path(kDefaultFile), broken));
    auto store = loaded();
    // The damaged file is left as it was, while the bind read before the break still applies.
    EXPECT_EQ(readFileBytes(config.path(kDefaultFile)), broken);
    EXPECT_EQ(portable(store->binds[KB_NEW_TAB].defaultSeq), QStringLiteral("Ctrl+Shift+N"));
    EXPECT_EQ(portable(store->binds[KB_CLOSE_TAB].defaultSeq), QStringLiteral("Ctrl+W"));
}

struct KeyTextCase {
    const char *text;
    const char *expected; // portable form; "" for no key
};

class KeyTextTest : public KeyBindsTest, public ::testing::WithParamInterface<KeyTextCase>
{
};

// The user file changes only the user and active keys; the default stays F4.
TEST_P(KeyTextTest, UserFileKeyTextParsesToTheExpectedKey)
{
    const KeyTextCase c = GetParam();
    ASSERT_TRUE(writeFileBytes(config.path(kUserFile), keybindFile(bind("next_result", c.text))));
    auto store = loaded();
    EXPECT_EQ(portable(store->binds[KB_NEXT_RESULT].activeSeq), QString::fromUtf8(c.expected));
    EXPECT_EQ(store->binds[KB_NEXT_RESULT].userSeq, store->binds[KB_NEXT_RESULT].activeSeq);
    EXPECT_EQ(portable(store->binds[KB_NEXT_RESULT].defaultSeq), QStringLiteral("F4"));
}

// Names are matched case-insensitively, and short names such as esc and pgup are accepted.
// Punctuation after a modifier parses, including + itself. An unknown key name gives an empty
// sequence, and a comma-separated text gives a sequence of several keys.
INSTANTIATE_TEST_SUITE_P(Texts, KeyTextTest, ::testing::Values(
    KeyTextCase{"ctrl+shift+t", "Ctrl+Shift+T"},
    KeyTextCase{"Ctrl+Shift+T", "Ctrl+Shift+T"},
    KeyTextCase{"CTRL+SHIFT+T", "Ctrl+Shift+T"},
    KeyTextCase{"esc", "Esc"},
    KeyTextCase{"PgDown", "PgDown"},
    KeyTextCase{"pgup", "PgUp"},
    KeyTextCase{"ctrl+,", "Ctrl+,"},
    KeyTextCase{"Ctrl++", "Ctrl++"},
    KeyTextCase{"Ctrl+-", "Ctrl+-"},
    KeyTextCase{"ctrl+]", "Ctrl+]"},
    KeyTextCase{"alt+shift+down", "Alt+Shift+Down"},
    KeyTextCase{"Return", "Return"},
    KeyTextCase{"Del", "Del"},
    KeyTextCase{"Ctrl+\\", "Ctrl+\\"},
    KeyTextCase{"", ""},
    KeyTextCase{"ctrl+nosuchkey", ""},
    KeyTextCase{"ctrl+t, ctrl+w", "Ctrl+T, Ctrl+W"}));

TEST_F(KeyBindsTest, OverlongKeyTextGivesNoKey)
{
    const QByteArray huge = "ctrl+" + QByteArray(100000, 'x');
    ASSERT_TRUE(writeFileBytes(config.path(kUserFile), keybindFile(bind("new_tab", huge))));
    auto store = loaded();
    // The key name does not parse, so the entry ends with no key instead of its default Ctrl+T.
    EXPECT_TRUE(store->binds[KB_NEW_TAB].activeSeq.isEmpty());
}

TEST_F(KeyBindsTest, UserFileBindsSelectEntriesByExactId)
{
    const QByteArray binds = bind("no_such_command", "ctrl+1")          // unknown id
        + bind("", "ctrl+2")                                             // empty id: not entry 0/29/30
        + bind("New_Tab", "ctrl+3")                                      // ids are case-sensitive
        + "<bind><key>close_tab</key></bind>\n"                          // no value: loses its key
        + bind("exit", "ctrl+4") + bind("exit", "ctrl+5")                // later wins
        + "<bind><value>ctrl+6</value><key>goto_line</key><extra>x</extra></bind>\n" // any order
        + "<other><bind><key>find_next</key><value>ctrl+7</value></bind></other>\n"; // not a bind: skipped
    ASSERT_TRUE(writeFileBytes(config.path(kUserFile), keybindFile(binds)));
    auto store = loaded();
    // New_Tab did not match, so the later ctrl+3 bind has no effect and new_tab keeps its default.
    EXPECT_EQ(portable(store->binds[KB_NEW_TAB].activeSeq), QStringLiteral("Ctrl+T"));
    EXPECT_TRUE(store->binds[KB_CLOSE_TAB].activeSeq.isEmpty());
    EXPECT_EQ(portable(store->binds[KB_CLOSE_TAB].defaultSeq), QStringLiteral("Ctrl+W"));
    EXPECT_EQ(portable(store->binds[KB_EXIT].activeSeq), QStringLiteral("Ctrl+5"));
    EXPECT_EQ(portable(store->binds[KB_GOTO_LINE].activeSeq), QStringLiteral("Ctrl+6"));
    // The bind inside other was skipped, so find_next keeps its default F3.
    EXPECT_EQ(portable(store->binds[KB_FIND_NEXT].activeSeq), QStringLiteral("F3"));
    for (int empty : {0, 29, 30})
        EXPECT_TRUE(store->binds[empty].activeSeq.isEmpty()) << empty;
}

// The reader steps through unknown elements to reach shortcuts, but only under a keybinds root.
// Under a settings root nothing applies, and exit keeps Alt+F4.
TEST_F(KeyBindsTest, ElementsAroundShortcutsAreDescendedAndForeignRootsIgnored)
{
    ASSERT_TRUE(writeFileBytes(config.path(kUserFile),
                               "<keybinds><wrapper><shortcuts>" + bind("exit", "ctrl+q")
                                   + "</shortcuts></wrapper></keybinds>"));
    EXPECT_EQ(portable(loaded()->binds[KB_EXIT].activeSeq), QStringLiteral("Ctrl+Q"));

    ASSERT_TRUE(writeFileBytes(config.path(kUserFile),
                               "<settings><shortcuts>" + bind("exit", "ctrl+q") + "</shortcuts></settings>"));
    EXPECT_EQ(portable(loaded()->binds[KB_EXIT].activeSeq), QStringLiteral("Alt+F4"));
}

struct BadFileCase {
    const char *name;
    QByteArray bytes;
    // What read must return for these bytes.
    bool readResult;
};

class BadUserFileTest : public KeyBindsTest, public ::testing::WithParamInterface<BadFileCase>
{
};

TEST_P(BadUserFileTest, KeepsDefaultsOrWhatWasReadAndReportsFailure)
{
    const BadFileCase c = GetParam();
    ASSERT_TRUE(writeFileBytes(config.path(kUserFile), c.bytes));
    // A plain store instead of loaded(), so read's return value can be checked.
    Settings_KeyBinds store;
    store.init();
    EXPECT_EQ(store.read(), c.readResult);
    // Binds before the damage hold; a bind cut off by it changes nothing.
    EXPECT_EQ(portable(store.binds[KB_EXIT].activeSeq),
              c.bytes.contains("ctrl+q</value></bind>") ? QStringLiteral("Ctrl+Q") : QStringLiteral("Alt+F4"));
    // No case holds a complete new_tab bind, so its built-in Ctrl+T always remains.
    EXPECT_EQ(portable(store.binds[KB_NEW_TAB].activeSeq), QStringLiteral("Ctrl+T"));
    // read never rewrites or removes the user file, even when it fails.
    EXPECT_EQ(readFileBytes(config.path(kUserFile)), c.bytes);
}

// Gives exit Ctrl+Q and new_tab an empty key; the truncated cases cut this text at known
// positions.
const QByteArray kGood = keybindFile(bind("exit", "ctrl+q") + bind("new_tab", ""));

// OtherRoot is well-formed XML with a foreign root, so read succeeds but applies nothing; every
// other case fails. The inside cut keeps the 12 characters of <key>new_tab, and the other cut
// stops just before the second bind. Either way the exit bind is complete and applies. The lambda
// names each instance after its case.
INSTANTIATE_TEST_SUITE_P(Files, BadUserFileTest, ::testing::Values(
    BadFileCase{"Empty", QByteArray(), false},
    BadFileCase{"Binary", QByteArray("\x00\x01\xff\xfe garbage", 12), false},
    BadFileCase{"TruncatedInsideSecondBind", kGood.left(kGood.indexOf("<key>new_tab") + 12), false},
    BadFileCase{"TruncatedAfterFirstBind", kGood.left(kGood.indexOf("<bind><key>new_tab")), false},
    BadFileCase{"Mismatched", "<keybinds><shortcuts>" + bind("exit", "ctrl+q") + "</keybinds>", false},
    BadFileCase{"OtherRoot", "<settings/>", true}),
    [](const auto &info) { return std::string(info.param.name); });

// Only exit and the emptied zoom_in differ from their defaults, so only they are saved; undo
// equals its default and is left out. An empty key is saved as an empty value, so it reloads as no
// key rather than the default.
TEST_F(KeyBindsTest, UserFileRoundTripHoldsOnlyChangedEntries)
{
    auto store = loaded();
    store->binds[KB_EXIT].userSeq = store->binds[KB_EXIT].activeSeq = QKeySequence(QStringLiteral("Ctrl+Q"));
    store->binds[KB_ZOOM_IN].userSeq = store->binds[KB_ZOOM_IN].activeSeq = QKeySequence();
    store->binds[KB_UNDO].userSeq = store->binds[KB_UNDO].defaultSeq; // equal to the default
    ASSERT_TRUE(store->write());
    const QByteArray text = readFileBytes(config.path(kUserFile));
    EXPECT_EQ(text.count("<bind>"), 2);
    EXPECT_TRUE(text.contains("<key>exit</key>\n\t\t\t<value>Ctrl+Q</value>"));
    EXPECT_TRUE(text.contains("<key>zoom_in</key>\n\t\t\t<value></value>")
                || text.contains("<key>zoom_in</key>\n\t\t\t<value/>"));

    auto again = loaded();
    for (int i = 0; i < KB_COUNT; ++i) {
        EXPECT_EQ(again->binds[i].activeSeq, store->binds[i].activeSeq) << i;
        EXPECT_EQ(again->binds[i].userSeq, store->binds[i].userSeq) << i;
    }

    // Resetting to the default removes the bind at the next save; none changed: empty list.
    again->binds[KB_EXIT].userSeq = again->binds[KB_EXIT].defaultSeq;
    again->binds[KB_ZOOM_IN].userSeq = again->binds[KB_ZOOM_IN].defaultSeq;
    ASSERT_TRUE(again->write());
    const QByteArray empty = readFileBytes(config.path(kUserFile));
    EXPECT_EQ(empty.count("<bind>"), 0);
    EXPECT_TRUE(empty.contains("<shortcuts/>") || empty.contains("<shortcuts></shortcuts>")) << empty.constData();
}

TEST_F(KeyBindsTest, FailedWriteKeepsThePreviousFile)
{
    auto store = loaded();
    store->binds[KB_EXIT].userSeq = QKeySequence(QStringLiteral("Ctrl+Q"));
    ASSERT_TRUE(store->write());
    const QByteArray before = readFileBytes(config.path(kUserFile));

    // Giving every editor entry a key makes the new file far larger, so a limit of the old size
    // plus 10 bytes stops the save part-way.
    for (int i = KB_FIRST_EDITOR; i < KB_COUNT; ++i)
        store->binds[i].userSeq = QKeySequence(QStringLiteral("Ctrl+F12"));
    {
        FileSizeLimit limit(before.size() + 10);
        EXPECT_FALSE(store->write());
    }
    EXPECT_EQ(readFileBytes(config.path(kUserFile)), before);
    // Only the defaults file and the user file remain.
    EXPECT_EQ(QDir(config.configDir()).entryList(QDir::Files).size(), 2); // no stray temporary file
}

TEST_F(KeyBindsTest, UnwritableFolderFailsTheWrite)
{
    // The configuration folder's place is taken by a regular file (fails as root too).
    ASSERT_TRUE(writeFileBytes(config.root() + QStringLiteral("/config/Tarnelo"), "not a folder"));
    Settings_KeyBinds store;
    // With no folder available, init keeps the built-in table.
    store.init(); // cannot create the defaults file: keeps the built-in table
    EXPECT_EQ(portable(store.binds[KB_EXIT].activeSeq), QStringLiteral("Alt+F4"));
    store.binds[KB_EXIT].userSeq = QKeySequence(QStringLiteral("Ctrl+Q"));
    EXPECT_FALSE(store.write());
    // The failed save leaves the blocking file exactly as it was.
    EXPECT_EQ(readFileBytes(config.root() + QStringLiteral("/config/Tarnelo")), QByteArray("not a folder"));
}

} // namespace
