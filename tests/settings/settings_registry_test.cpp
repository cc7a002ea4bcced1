/*
 * Tests Settings_Registry against a temporary configuration folder. It covers loading, saving and
 * reloading the application, user and key-binding stores, plus in-memory editing of groups,
 * locations, editors, lists, key sequences and application values. Each fixture test gets a fresh
 * TempConfig and a registry built in SetUp. Most install one style file, call loadAll, then check
 * saveAll by reading the files back or by loading another registry over the same folder. Some
 * tests run two registries, or two forked processes, over one folder to check how their saves
 * merge. The free-standing tests at the end drive global helpers through g_settings.
 */
#include "settings/settings_registry.h"

#include "settings/apppaths.h"
#include "settings/support/inodeflag.h"
#include "settings/support/temp_config.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <iostream>
#include <memory>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

using Location = Settings_User::location_t;

// Closes every modal window that opens while it lives (a start without style files shows a
// box) and counts them.
class ModalCloser
{
public:
    // Polls on a 20 ms timer instead of waiting for a signal. A modal box shown inside loadAll
    // runs its own event loop, the timer keeps firing in that loop, and so the box is closed and
    // loadAll can return.
    ModalCloser()
    {
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            // activeModalWidget gives null while nothing modal is open, so idle ticks close
            // nothing and leave the count alone.
            if (QWidget *modal = QApplication::activeModalWidget()) {
                ++closed;
                modal->close();
            }
        });
        m_timer.start();
    }
    // Number of modal windows closed so far, read by the test after the call that may open them.
    int closed = 0;

private:
    // Owned by the closer, so polling stops when the closer goes out of scope and later boxes are
    // left open.
    QTimer m_timer;
};

// Every file under a folder with its contents, to tell whether anything on disk changed.
std::map<QString, QByteArray> snapshot(const QString &folder)
{
    std::map<QString, QByteArray> files;
    // Hidden makes dot files count, and Subdirectories lets the walk reach nested folders such as
    // styles.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Contents are kept with the names, so a rewrite with different bytes shows as a
        // difference when two snapshots are compared.
        files[path] = readFileBytes(path);
    }
    return files;
}

// A minimal style set: one global lexer with a single SOURCE style. Installed as
// styles/default.xml so loadAll finds a style file; the first test shows that a start without one
// opens a box. A later test compares the saved file against these exact bytes.
const QByteArray kTheme = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Tarnelo><LexerStyles>"
                          "<LexerType name=\"global\" desc=\"Global\" lexer=\"\" ext=\"\">"
                          "<WordsStyle name=\"SOURCE\" styleID=\"32\" fgColor=\"000000\" bgColor=\"FFFFFF\"/>"
                          "</LexerType></LexerStyles></Tarnelo>\n";

class RegistryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Fatal check on the temporary folder, so no test body runs when it could not be made.
        ASSERT_TRUE(config.isValid());
        // A fresh registry for every test, so no state leaks between tests through it; tests that
        // need a later start build another one.
        registry = std::make_unique<Settings_Registry>();
    }

    // Fatal assertions inside a void helper return only from the helper, so a caller keeps running
    // after a failed write here.
    void installTheme() { ASSERT_TRUE(writeFileBytes(config.path(QStringLiteral("styles/default.xml")), kTheme)); }

    // Declared before registry, so it is built first and destroyed after the registry.
    TempConfig config;
    std::unique_ptr<Settings_Registry> registry;
};

TEST_F(RegistryTest, FirstStartWithAnEmptyConfigurationFolder)
{
    ModalCloser closer;
    // loadAll(true) succeeds even on an empty folder and fills in defaults.
    EXPECT_TRUE(registry->loadAll(true));
    EXPECT_EQ(closer.closed, 1); // no style files: the user is told once

    // The default style set name, the default flags, six filter presets and three tutorials are
    // what a first start must supply on its own.
    EXPECT_EQ(registry->appString(APP_STYLE_SET), QStringLiteral("default.xml"));
    EXPECT_TRUE(registry->appBool(APP_GROUP_RESULTS));
    EXPECT_FALSE(registry->application.useWindowsSeparators());
    EXPECT_TRUE(registry->groups().empty());
    EXPECT_TRUE(registry->user.editors.empty());
    EXPECT_EQ(registry->user.filterBoxes.size(), 6);
    EXPECT_EQ(registry->tutorialCount(), 3);
    EXPECT_FALSE(registry->keySequence(KB_SEARCH_FOR_CURRENT_TAB).isEmpty());
    // The encoded store carries a built-in value even though, as the last test shows, it has no
    // file.
    EXPECT_TRUE(registry->encoded.first == QDate(2017, 1, 1));

    // Saving right after a first start creates all four store files, although the user changed
    // nothing. No style file is written.
    EXPECT_TRUE(registry->saveAll());
    for (const char *name : {"application.settings", "user.settings", "default_keybind.settings", "user_keybind.settings"})
        EXPECT_TRUE(QFileInfo::exists(config.path(QString::fromLatin1(name)))) << name;
}

TEST_F(RegistryTest, SavedSettingsComeBackAtTheNextStart)
{
    installTheme();
    ASSERT_TRUE(registry->loadAll(true));
    registry->setAppString(APP_SOURCEWIDTH, QStringLiteral("40"));
    registry->setAppBool(APP_SAVE_TABS_ON_EXIT, false);
    registry->setAppString(APP_SELECTED_LANG, QStringLiteral("sv"));
    // The identifier's path is a prefix of the location added below, so that location can be shown
    // as SRC/lib.
    const Settings_User::pathIdentifier_t id{QStringLiteral("SRC"), QStringLiteral("/home/u/src")};
    registry->addPathIdentifier(id.id, id.path);
    // addGroup returns the group's position. -1 asks for the lowest free mask index, and the
    // identifier binds the group to SRC.
    const int g = registry->addGroup(QStringLiteral("Code"), -1, true, &id);
    // Arguments are path, include filter and a third string, then active, recursive, incbin,
    // onlyfilenames and size limit. The Locations test checks that order field by field.
    registry->addLocationFields(g, QStringLiteral("/home/u/src/lib"), QStringLiteral("*.c;"), QStringLiteral("out"), true, true,
                                false, false, 4096);
    // Passing a whole record keeps dotdir, which addLocationFields leaves false.
    Location dotted;
    dotted.path = QStringLiteral("/etc");
    dotted.dotdir = true;
    registry->addLocation(g, dotted);
    // A second group with the explicit mask index 9, inactive and without identifier, to check
    // that such a group round-trips too.
    registry->addGroup(QStringLiteral("Off"), 9, false, nullptr);
    registry->addEditor(QStringLiteral("/usr/bin/kate"), {QStringLiteral("--line %LINE% %FILE%")}, QString(), 1, 0);
    registry->addBookmark(QStringLiteral("needle"));
    // 0x5 is a group mask with bits 0 and 2 set.
    registry->addTab(QStringLiteral("query"), 0x5);
    registry->addFilterPreset(QStringLiteral("Mine"), QStringLiteral("*.mine;"));
    registry->setKeySequence(KB_NEW_TAB, QKeySequence(QStringLiteral("Ctrl+Shift+Y")));
    ASSERT_TRUE(registry->saveAll());

    // A second registry reading the same folder plays the next start of the program.
    auto next = std::make_unique<Settings_Registry>();
    ASSERT_TRUE(next->loadAll(true));
    EXPECT_EQ(next->appString(APP_SOURCEWIDTH), QStringLiteral("40"));
    EXPECT_FALSE(next->appBool(APP_SAVE_TABS_ON_EXIT));
    // The language saved above also selects the help texts, so the second tutorial title is the
    // one written for that language.
    EXPECT_EQ(next->howto(1)->title, QStringLiteral("<h3>Kortkommandon</h3>")); // help in the chosen language
    // Whole lists are compared with the first registry's memory, so every field saveAll writes
    // must also be read back.
    EXPECT_EQ(next->user.groups, registry->user.groups);
    EXPECT_EQ(next->user.editors, registry->user.editors);
    EXPECT_EQ(next->user.bookmarks, registry->user.bookmarks);
    EXPECT_EQ(next->user.tabs, registry->user.tabs);
    EXPECT_EQ(next->user.filterBoxes, registry->user.filterBoxes);
    EXPECT_EQ(next->user.pathIdentifiers, registry->user.pathIdentifiers);
    EXPECT_EQ(next->keySequence(KB_NEW_TAB), QKeySequence(QStringLiteral("Ctrl+Shift+Y")));
    // Group 0 is Code because it was added first, and location 0 is the one from
    // addLocationFields.
    ASSERT_NE(next->location(0, 0), nullptr);
    // uipath is derived from the group's identifier: /home/u/src/lib, with SRC at /home/u/src,
    // becomes SRC/lib.
    EXPECT_EQ(next->location(0, 0)->uipath, QStringLiteral("SRC/lib"));
    EXPECT_TRUE(next->location(0, 1)->dotdir);
}

TEST_F(RegistryTest, PresetsOfAnOlderApplicationFileMoveToTheUserStore)
{
    installTheme();
    // An application store in an older layout: filter presets sit under uisettings, and no user
    // store exists beside it.
    ASSERT_TRUE(writeFileBytes(config.path(QStringLiteral("application.settings")),
                               "<settings><uisettings><locationdialog>"
                               "<filterbox><title>One</title><data>*.1;</data></filterbox>"
                               "<filterbox><title>Two</title><data>*.2;</data></filterbox>"
                               "</locationdialog></uisettings></settings>"));
    ASSERT_TRUE(registry->loadAll(true));
    // Only the two presets from the file come back, not the six defaults of a first start, and in
    // file order.
    ASSERT_EQ(registry->user.filterBoxes.size(), 2);
    EXPECT_EQ(registry->user.filterBoxes[0].title, QStringLiteral("One"));
    EXPECT_EQ(registry->user.filterBoxes[1].title, QStringLiteral("Two"));
    // After the save the presets live only in the user store, and the application store has lost
    // the old section.
    ASSERT_TRUE(registry->saveAll());
    EXPECT_FALSE(readFileBytes(config.path(QStringLiteral("application.settings"))).contains("uisettings"));
    EXPECT_TRUE(readFileBytes(config.path(QStringLiteral("user.settings"))).contains("<title>Two</title>"));
}

TEST_F(RegistryTest, SaveAllWritesEveryStoreItCanAndReportsFailure)
{
    installTheme();
    ASSERT_TRUE(registry->loadAll(true));
    ASSERT_TRUE(registry->saveAll());
    // Kept to show that the user store is still rewritten when the application store fails.
    const QByteArray userBefore = readFileBytes(config.path(QStringLiteral("user.settings")));

    // The application store cannot be written: a folder stands where its file belongs.
    ASSERT_TRUE(QFile::remove(config.path(QStringLiteral("application.settings"))));
    // A folder with a child where the file was: the store cannot be written, and the save cannot
    // just remove it. The later isDir check confirms the folder survives.
    ASSERT_TRUE(QDir().mkpath(config.path(QStringLiteral("application.settings/keep"))));
    registry->setAppString(APP_SOURCEWIDTH, QStringLiteral("40"));
    registry->addBookmark(QStringLiteral("written anyway"));
    registry->setKeySequence(KB_EXIT, QKeySequence(QStringLiteral("Ctrl+Alt+Q")));
    QStringList failures;
    // saveAll returns false once any store fails. It appends one entry per failed store, starting
    // with that store's path and a colon.
    EXPECT_FALSE(registry->saveAll(&failures));
    ASSERT_EQ(failures.size(), 1);
    EXPECT_TRUE(failures[0].startsWith(config.path(QStringLiteral("application.settings")) + QStringLiteral(": ")))
        << failures[0].toStdString();
    EXPECT_TRUE(QFileInfo(config.path(QStringLiteral("application.settings/keep"))).isDir());
    // The other stores are saved despite the failure: the user store and the key store carry the
    // new bookmark and key.
    EXPECT_NE(readFileBytes(config.path(QStringLiteral("user.settings"))), userBefore);
    EXPECT_TRUE(readFileBytes(config.path(QStringLiteral("user.settings"))).contains("written anyway"));
    EXPECT_TRUE(readFileBytes(config.path(QStringLiteral("user_keybind.settings"))).contains("Ctrl+Alt+Q"));
}

namespace {

// One case of a property that lives on a store's file rather than in its contents: the file, how
// to give it the property, and how to check it afterwards.
struct CarriedByStore {
    // Store file name, relative to the configuration folder.
    const char *file;
    // Gives the store's file what the case is about; empty, or why that cannot be done here.
    std::function<QString(const QByteArray &path)> prepare;
    // Whether the file still carries it after the save.
    std::function<bool(const QByteArray &path)> kept;
};

// Reads the user.origin extended attribute. A missing or unreadable attribute gives an empty
// string, which never equals kept; a value longer than the 64-byte buffer makes getxattr fail and
// also gives empty.
std::string userAttribute(const QByteArray &path)
{
    char value[64];
    const ssize_t size = ::getxattr(path.constData(), "user.origin", value, sizeof value);
    return size < 0 ? std::string() : std::string(value, size_t(size));
}

// Returns FS_NODUMP_FL when the no-dump inode flag is set, 0 when it is clear, and -1 when the
// file cannot be opened or its flags cannot be read.
int dumpFlag(const QByteArray &path)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    int flags = 0;
    // The ioctl is only tried on a valid descriptor, because && stops after a failed open.
    const bool read = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (fd >= 0)
        ::close(fd);
    return read ? flags & FS_NODUMP_FL : -1;
}

} // namespace

// A store's file keeps what its user gave it: a second name stays the same file, an attribute
// and an inode flag stay on it.
TEST_F(RegistryTest, SaveAllKeepsWhatTheFilesCarry)
{
    // Prefix for skip reasons, so the output blames the file system's support rather than the
    // save.
    const QString why = QStringLiteral("cannot be given here: ");
    const std::vector<CarriedByStore> cases = {
        {"application.settings",
         [](const QByteArray &path) {
             // A hard link gives the file a second name. A save that replaced the file with a new
             // one would leave the link on the old contents and drop the link count to 1.
             return ::link(path.constData(), (path + ".link").constData()) == 0 ? QString() : QStringLiteral("no link");
         },
         [](const QByteArray &path) {
             struct stat st {};
             // Both names must still be one inode (two links) showing the same, newly saved,
             // contents.
             return ::stat(path.constData(), &st) == 0 && st.st_nlink == 2
                    && readFileBytes(QFile::decodeName(path + ".link")) == readFileBytes(QFile::decodeName(path));
         }},
        {"user.settings",
         [&](const QByteArray &path) {
             // setxattr fails on file systems without user attribute support. errno's text then
             // becomes the skip reason.
             return ::setxattr(path.constData(), "user.origin", "kept", 4, 0) == 0
                        ? QString()
                        : why + QString::fromLocal8Bit(std::strerror(errno));
         },
         [](const QByteArray &path) { return userAttribute(path) == "kept"; }},
        {"user_keybind.settings",
         [&](const QByteArray &path) {
             return setInodeFlag(path, FS_NODUMP_FL, true) ? QString() : why + QString::fromLocal8Bit(std::strerror(errno));
         },
         [](const QByteArray &path) { return dumpFlag(path) == FS_NODUMP_FL; }},
    };
    installTheme();
    // Saving once first makes all three files exist before properties are put on them.
    ASSERT_TRUE(registry->loadAll(true));
    ASSERT_TRUE(registry->saveAll());
    std::vector<bool> tried;
    for (const CarriedByStore &c : cases) {
        // Each prepare gets the path in local 8-bit encoding, the form the POSIX calls take.
        const QString unsupported = c.prepare(QFile::encodeName(config.path(QLatin1String(c.file))));
        if (!unsupported.isEmpty())
            std::cout << "[ SKIPPED  ] " << c.file << ": " << unsupported.toStdString() << '\n';
        // One flag per case, in step with cases, so the loop below can index both with i.
        tried.push_back(unsupported.isEmpty());
    }
    // One change per store, so each of the three files is really rewritten. A later test shows
    // that an unchanged store is not written at all, which would keep its properties trivially.
    registry->setAppString(APP_SOURCEWIDTH, QStringLiteral("40"));
    registry->addBookmark(QStringLiteral("a new bookmark"));
    registry->setKeySequence(KB_EXIT, QKeySequence(QStringLiteral("Ctrl+Alt+Q")));
    ASSERT_TRUE(registry->saveAll());
    EXPECT_TRUE(readFileBytes(config.path(QStringLiteral("user.settings"))).contains("a new bookmark"));
    EXPECT_TRUE(readFileBytes(config.path(QStringLiteral("user_keybind.settings"))).contains("Ctrl+Alt+Q"));
    // Only prepared cases are checked. A failed check names the file.
    for (size_t i = 0; i < cases.size(); ++i) {
        if (tried[i]) {
            EXPECT_TRUE(cases[i].kept(QFile::encodeName(config.path(QLatin1String(cases[i].file))))) << cases[i].file;
        }
    }
}

TEST_F(RegistryTest, SaveAllIntoAFolderThatCannotExist)
{
    installTheme();
    ASSERT_TRUE(registry->loadAll(true));
    ASSERT_TRUE(registry->saveAll());
    // The configuration folder lies below a regular file: nothing can be written, even by root.
    const QString plain = config.root() + QStringLiteral("/plain");
    ASSERT_TRUE(writeFileBytes(plain, "x"));
    // Taken before the save, so a file created or changed anywhere under the temporary root shows
    // up as a difference.
    const auto before = snapshot(config.root());
    const QString saved = g_appPaths[APPPATH_CONFIG];
    // The global configuration path is pointed below plain, then restored right after the save so
    // later tests use the temporary folder again.
    g_appPaths[APPPATH_CONFIG] = plain + QStringLiteral("/Tarnelo");
    registry->addBookmark(QStringLiteral("lost"));
    EXPECT_FALSE(registry->saveAll());
    g_appPaths[APPPATH_CONFIG] = saved;
    // Nothing under the temporary root changed, old store files included: the failed save left no
    // partial files behind.
    EXPECT_TRUE(snapshot(config.root()) == before);
}

TEST_F(RegistryTest, SaveAllNeverWritesStyleFiles)
{
    installTheme();
    ASSERT_TRUE(registry->loadAll(true));
    // styleByName returns the set loaded from styles/default.xml, and findStyle returns the same
    // pointer.
    Settings_Style::StyleSet_t *set = registry->styleByName("default.xml");
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(registry->findStyle("default.xml"), set);
    // findStyle matches names case-sensitively.
    EXPECT_EQ(registry->findStyle("Default.xml"), nullptr);
    EXPECT_EQ(registry->styleFiles(), QStringList{QStringLiteral("default.xml")});
    // Looks up the SOURCE style of the set's global lexer, the only style kTheme defines.
    Settings_Style::Lexer_t::Style_t *source = Settings_Style::findWordsStyle(Settings_Style::globalLexer(set), QStringLiteral("SOURCE"));
    ASSERT_NE(source, nullptr);
    // An in-memory change to the style. The file must still match kTheme byte for byte after
    // saveAll.
    source->fontSize = 99;
    ASSERT_TRUE(registry->saveAll());
    EXPECT_EQ(readFileBytes(config.path(QStringLiteral("styles/default.xml"))), kTheme);
}

// Two instances over one configuration folder: both load, then the first saves its changes and
// the second its own. The next start sees both, unless both changed the same thing: then the
// later save's.
TEST_F(RegistryTest, TwoInstancesKeepEachOthersChanges)
{
    installTheme();
    using Change = std::function<void(Settings_Registry &)>;
    // first changes the first registry before its save, second changes the second registry before
    // its save, and expect checks a third registry loaded afterwards.
    struct Case {
        const char *name;
        Change first;
        Change second;
        std::function<void(Settings_Registry &)> expect;
    };
    // Group names in stored order, so expectations compare order as well as membership.
    const auto groupNames = [](Settings_Registry &r) {
        QStringList names;
        for (const Settings_User::group_t &g : r.groups())
            names << g.name;
        return names;
    };
    const Change nothing = [](Settings_Registry &) {};
    // The mask of the named groups, by the bits they hold in r.
    const auto maskOf = [](Settings_Registry &r, const QStringList &names) {
        // Names not found add no bit, so a removed group gives mask 0. With base at bit 0 and one
        // at bit 1, the mask of both is 0b11 = 3.
        groupMask_t mask = 0;
        for (const Settings_User::group_t &g : r.groups())
            if (names.contains(g.name))
                mask |= groupMask_t(1) << g.maskIndex;
        return mask;
    };
    // Adds a group and saves a tab that searches it and the base group, as a window does at quit.
    const auto groupWithTab = [maskOf](const QString &name) {
        // The mask is taken after addGroup, so it includes the new group's bit in this registry.
        // tabsSearch recomputes it after the merge, so the tab must follow the group if its bit
        // moved.
        return [maskOf, name](Settings_Registry &r) {
            r.addGroup(name, -1, true, nullptr);
            r.addTab(QStringLiteral("on ") + name, maskOf(r, {QStringLiteral("base"), name}));
        };
    };
    const auto tabsSearch = [maskOf](const QString &name) {
        return [maskOf, name](Settings_Registry &r) {
            // Exactly one tab must survive the two saves.
            ASSERT_EQ(r.user.tabs.size(), 1u);
            EXPECT_EQ(r.user.tabs[0].query, QStringLiteral("on ") + name);
            // The expected mask comes from the merged registry, not from the bits used at save
            // time.
            EXPECT_EQ(r.user.tabs[0].mask, maskOf(r, {QStringLiteral("base"), name}));
        };
    };
    // Renames the base group as the settings window does: the group keeps its bit.
    const Change renameBase = [](Settings_Registry &r) {
        // Only the name changes in place; the mask index and the locations stay with the group.
        for (Settings_User::group_t &g : r.groups())
            if (g.name == QStringLiteral("base"))
                g.name = QStringLiteral("third");
    };
    const auto tabOn = [maskOf](const QStringList &names) {
        // The query is the group names joined with +, and the mask uses this registry's bits for
        // them.
        return [maskOf, names](Settings_Registry &r) { r.addTab(names.join(QLatin1Char('+')), maskOf(r, names)); };
    };
    // Checks the final group names and that the single saved tab's mask covers exactly the named
    // groups.
    const auto savedTabOn = [maskOf, groupNames](const QStringList &groups, const QStringList &names) {
        return [maskOf, groupNames, groups, names](Settings_Registry &r) {
            EXPECT_EQ(groupNames(r), groups);
            ASSERT_EQ(r.user.tabs.size(), 1u);
            EXPECT_EQ(r.user.tabs[0].mask, maskOf(r, names)) << r.user.tabs[0].query.toStdString();
        };
    };
    // In the first case, the second instance saves a tab on base after the first renamed it to
    // third. The merged tab must then point at third.
    const Case cases[] = {
        {"one renames a group, the other saves a tab on it", renameBase, tabOn({"base"}),
         savedTabOn({"third"}, {"third"})},
        {"one renames a group, the other adds one and saves a tab on both", renameBase,
         [tabOn](Settings_Registry &r) {
             // Adds a group before computing the tab mask, so the tab covers base and the new
             // group two.
             r.addGroup(QStringLiteral("two"), -1, true, nullptr);
             tabOn({"base", "two"})(r);
         },
         savedTabOn({"two", "third"}, {"third", "two"})},
        {"one saves a tab on a group, the other renames it", tabOn({"base"}), renameBase,
         savedTabOn({"third"}, {"third"})},
        {"one removes a group, the other saves a tab on it", [](Settings_Registry &r) { r.removeGroup(0); },
         tabOn({"base"}), savedTabOn({}, {})},
        {"a script's group in one, nothing in the other",
         [](Settings_Registry &r) { r.addGroup(QStringLiteral("scripted"), -1, true, nullptr); }, nothing,
         [&](Settings_Registry &r) { EXPECT_EQ(groupNames(r), QStringList({"base", "scripted"})); }},
        {"each adds a group",
         [](Settings_Registry &r) { r.addGroup(QStringLiteral("one"), -1, true, nullptr); },
         [](Settings_Registry &r) { r.addGroup(QStringLiteral("two"), -1, true, nullptr); },
         [&](Settings_Registry &r) {
             // The later save's group comes before the earlier one's. Both got mask index 1 from
             // the same saved state, so after the merge they must hold different bits.
             EXPECT_EQ(groupNames(r), QStringList({"base", "two", "one"}));
             EXPECT_NE(r.groupMaskIndex(1), r.groupMaskIndex(2)); // both came with mask index 1
         }},
        {"one removes a group, the other adds a bookmark", [](Settings_Registry &r) { r.removeGroup(0); },
         [](Settings_Registry &r) { r.addBookmark(QStringLiteral("b1")); },
         [&](Settings_Registry &r) {
             // The first instance's removal survives the second's save, which only changed
             // bookmarks. Its bookmark b1 is appended after b0.
             EXPECT_EQ(groupNames(r), QStringList());
             EXPECT_EQ(r.user.bookmarks, QStringList({"b0", "b1"}));
         }},
        {"one changes a location, the other adds a group",
         [](Settings_Registry &r) { r.location(0, 0)->include = QStringLiteral("*.h;"); },
         [](Settings_Registry &r) { r.addGroup(QStringLiteral("two"), -1, true, nullptr); },
         [&](Settings_Registry &r) {
             // The location change from the first save survives the second's group addition.
             EXPECT_EQ(groupNames(r), QStringList({"base", "two"}));
             EXPECT_EQ(r.location(0, 0)->include, QStringLiteral("*.h;"));
         }},
        {"each changes another setting",
         [](Settings_Registry &r) { r.setAppString(APP_SOURCEWIDTH, QStringLiteral("40")); },
         [](Settings_Registry &r) { r.setAppBool(APP_SHOW_BOOKMARKS, false); },
         [](Settings_Registry &r) {
             // Two different settings changed in two instances both survive.
             EXPECT_EQ(r.appString(APP_SOURCEWIDTH), QStringLiteral("40"));
             EXPECT_FALSE(r.appBool(APP_SHOW_BOOKMARKS));
         }},
        {"both change the same setting",
         [](Settings_Registry &r) { r.setAppString(APP_SOURCEWIDTH, QStringLiteral("40")); },
         [](Settings_Registry &r) { r.setAppString(APP_SOURCEWIDTH, QStringLiteral("70")); },
         [](Settings_Registry &r) { EXPECT_EQ(r.appString(APP_SOURCEWIDTH), QStringLiteral("70")); }},
        {"each changes another key",
         [](Settings_Registry &r) { r.setKeySequence(KB_NEW_TAB, QKeySequence(QStringLiteral("Ctrl+Shift+Y"))); },
         [](Settings_Registry &r) { r.setKeySequence(KB_EXIT, QKeySequence(QStringLiteral("Ctrl+Alt+Q"))); },
         [](Settings_Registry &r) {
             EXPECT_EQ(r.keySequence(KB_NEW_TAB), QKeySequence(QStringLiteral("Ctrl+Shift+Y")));
             EXPECT_EQ(r.keySequence(KB_EXIT), QKeySequence(QStringLiteral("Ctrl+Alt+Q")));
         }},
        {"each adds a group, the first saves a tab on its own", groupWithTab(QStringLiteral("one")),
         [](Settings_Registry &r) { r.addGroup(QStringLiteral("two"), -1, true, nullptr); }, tabsSearch(QStringLiteral("one"))},
        {"each adds a group, the second saves a tab on its own",
         [](Settings_Registry &r) { r.addGroup(QStringLiteral("one"), -1, true, nullptr); }, groupWithTab(QStringLiteral("two")),
         tabsSearch(QStringLiteral("two"))},
        {"one saves its tabs, the other its bookmarks",
         [](Settings_Registry &r) { r.addTab(QStringLiteral("mine"), 1); },
         [](Settings_Registry &r) { r.addBookmark(QStringLiteral("b1")); },
         [](Settings_Registry &r) {
             // Tabs from one instance and bookmarks from the other both reach the file.
             ASSERT_EQ(r.user.tabs.size(), 1u);
             EXPECT_EQ(r.user.tabs[0].query, QStringLiteral("mine"));
             EXPECT_EQ(r.user.bookmarks, QStringList({"b0", "b1"}));
         }},
    };
    // Each case runs on the same fixture folder and is reset to one saved starting state first.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        {
            // The starting state: one group base at bit 0 with one location, bookmark b0, no tabs,
            // source width 62, bookmarks shown and default keys.
            Settings_Registry start;
            ASSERT_TRUE(start.loadAll(true));
            start.groups().clear();
            start.user.bookmarks = QStringList{QStringLiteral("b0")};
            start.user.tabs.clear();
            const int g = start.addGroup(QStringLiteral("base"), -1, true, nullptr);
            start.addLocationFields(g, QStringLiteral("/src"), QStringLiteral("*.c;"), QString(), true, true, false, false, 0);
            start.setAppString(APP_SOURCEWIDTH, QStringLiteral("62"));
            start.setAppBool(APP_SHOW_BOOKMARKS, true);
            // Keys are set to their defaults explicitly, so each case's change is a real
            // difference from the saved state.
            start.setKeySequence(KB_NEW_TAB, start.keyBinds.binds[KB_NEW_TAB].defaultSeq);
            start.setKeySequence(KB_EXIT, start.keyBinds.binds[KB_EXIT].defaultSeq);
            ASSERT_TRUE(start.saveAll());
        }
        // Both load before either saves, so both hold the same starting state.
        auto first = std::make_unique<Settings_Registry>();
        auto second = std::make_unique<Settings_Registry>();
        ASSERT_TRUE(first->loadAll(true));
        ASSERT_TRUE(second->loadAll(true));
        c.first(*first);
        // The first saves before the second changes anything, so the second saves over a file that
        // no longer matches what it loaded.
        ASSERT_TRUE(first->saveAll());
        c.second(*second);
        ASSERT_TRUE(second->saveAll());
        // A third registry reads what both saves left.
        Settings_Registry next;
        ASSERT_TRUE(next.loadAll(true));
        c.expect(next);
    }
}

// Two instances that save at the very same moment (a logout ends every window at once), each
// in a process of its own, each saving many times over: every change of both reaches the file.
TEST_F(RegistryTest, InstancesSavingAtOnceLoseNothing)
{
    installTheme();
    constexpr int kInstances = 2;
    // Two instances times 25 rounds: 50 distinct tags must be found in the end.
    constexpr int kRounds = 25;
    using Change = std::function<void(Settings_Registry &, const QString &)>;
    using Entries = std::function<QStringList(Settings_Registry &)>;
    struct Case {
        const char *name;
        Change change;
        Entries entries;
    };
    const Case cases[] = {
        {"bookmarks", [](Settings_Registry &r, const QString &tag) { r.addBookmark(tag); },
         [](Settings_Registry &r) { return r.user.bookmarks; }},
        {"groups", [](Settings_Registry &r, const QString &tag) { r.addGroup(tag, -1, true, nullptr); },
         [](Settings_Registry &r) {
             QStringList names;
             for (const Settings_User::group_t &g : r.groups())
                 names << g.name;
             return names;
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        {
            // Groups and bookmarks start empty, so the final count is exactly the tags the
            // children added.
            Settings_Registry start;
            ASSERT_TRUE(start.loadAll(true));
            start.groups().clear();
            start.user.bookmarks.clear();
            ASSERT_TRUE(start.saveAll());
        }
        // A pipe used as a start gate. Each child blocks in read until every write end is closed;
        // the parent's close then makes read return end of file in both children at once.
        int go[2];
        ASSERT_EQ(::pipe(go), 0);
        std::vector<pid_t> children;
        for (int instance = 0; instance < kInstances; ++instance) {
            const pid_t pid = ::fork();
            ASSERT_GE(pid, 0);
            // In the child: its own copy of the write end is closed first, or its read below would
            // never see end of file.
            if (pid == 0) {
                ::close(go[1]);
                Settings_Registry own;
                // The child loads before waiting at the gate, so both hold the state from before
                // either save. This result is not checked; only the saves decide the exit code.
                own.loadAll(true);
                char byte;
                // Retries only when a signal interrupts the read. End of file ends the wait.
                while (::read(go[0], &byte, 1) < 0 && errno == EINTR) {
                }
                // Every round saves, even after a failure; any failed round makes the exit code 1.
                // _exit then ends the child without running the parent process's destructors and
                // exit handlers.
                bool saved = true;
                for (int round = 0; round < kRounds; ++round) {
                    c.change(own, QStringLiteral("instance%1-round%2").arg(instance).arg(round));
                    saved = own.saveAll() && saved;
                }
                ::_exit(saved ? 0 : 1);
            }
            children.push_back(pid);
        }
        ::close(go[0]);
        ::close(go[1]); // both start saving now
        // Each child must exit normally with code 0, meaning all of its saves reported success.
        for (const pid_t pid : children) {
            int status = 0;
            ASSERT_EQ(::waitpid(pid, &status, 0), pid);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
        Settings_Registry next;
        ASSERT_TRUE(next.loadAll(true));
        // Tags of both instances and all rounds are looked up in the final state.
        const QStringList found = c.entries(next);
        QStringList missing;
        for (int instance = 0; instance < kInstances; ++instance)
            for (int round = 0; round < kRounds; ++round) {
                const QString tag = QStringLiteral("instance%1-round%2").arg(instance).arg(round);
                if (!found.contains(tag))
                    missing << tag;
            }
        EXPECT_TRUE(missing.isEmpty()) << missing.join(QLatin1Char(' ')).toStdString();
        // The size check also catches duplicates, which the contains test alone would miss.
        EXPECT_EQ(found.size(), kInstances * kRounds);
    }
}

TEST_F(RegistryTest, AStoreNobodyChangedHereIsNotWritten)
{
    installTheme();
    ASSERT_TRUE(registry->loadAll(true));
    ASSERT_TRUE(registry->saveAll());
    // Another instance (or the user) rewrote the files meanwhile; this one changed nothing.
    const QString names[] = {QStringLiteral("application.settings"), QStringLiteral("user.settings"),
                             QStringLiteral("user_keybind.settings")};
    // Writes the same foreign contents into all three stores after this registry's last save.
    for (const QString &name : names)
        ASSERT_TRUE(writeFileBytes(config.path(name), "<settings>written elsewhere</settings>\n"));
    // saveAll still reports success but writes none of the stores, because this registry changed
    // nothing since its last save.
    EXPECT_TRUE(registry->saveAll());
    for (const QString &name : names)
        EXPECT_EQ(readFileBytes(config.path(name)), QByteArray("<settings>written elsewhere</settings>\n")) << name.toStdString();
}

TEST_F(RegistryTest, ApplicationValues)
{
    // Only init runs here, no loadAll; values are set and read in memory.
    registry->application.init();
    struct Case {
        const char *value;
        bool asBool;
    };
    // appBool is true for 1, 2 and true, and false for 0, false, an empty string and uppercase
    // TRUE, so the word match is case-sensitive. appString always returns the stored text
    // unchanged.
    const Case cases[] = {{"1", true}, {"2", true}, {"true", true}, {"0", false}, {"false", false}, {"", false}, {"TRUE", false}};
    for (const Case &c : cases) {
        registry->setAppString(APP_EXCLUDE_FILENAMES, QString::fromLatin1(c.value));
        EXPECT_EQ(registry->appBool(APP_EXCLUDE_FILENAMES), c.asBool) << c.value;
        EXPECT_EQ(registry->appString(APP_EXCLUDE_FILENAMES), QString::fromLatin1(c.value));
    }
    // setAppBool stores its value as the text 0 or 1.
    registry->setAppBool(APP_SAVE_TABS_ON_EXIT, false);
    EXPECT_FALSE(registry->appBool(APP_SAVE_TABS_ON_EXIT));
    EXPECT_EQ(registry->appString(APP_SAVE_TABS_ON_EXIT), QStringLiteral("0"));
    registry->setAppBool(APP_SAVE_TABS_ON_EXIT, true);
    EXPECT_EQ(registry->appString(APP_SAVE_TABS_ON_EXIT), QStringLiteral("1"));
    registry->setAppString(APP_CHECK_CASESENS, QStringLiteral("2"));
    // Settings that hold numbers are kept as text and read with toInt.
    EXPECT_EQ(registry->appString(APP_CHECK_CASESENS).toInt(), 2);
}

TEST_F(RegistryTest, KeySequences)
{
    // buildDefaults fills the key table without loadAll.
    registry->keyBinds.buildDefaults();
    const QKeySequence sequence(QStringLiteral("Ctrl+K"));
    registry->setKeySequence(KB_COUNT, sequence); // one past the table: ignored
    // A negative index is ignored as well.
    registry->setKeySequence(-1, sequence);
    // Neither out-of-range call touched any entry: every user sequence still equals its default.
    for (int i = 0; i < KB_COUNT; ++i)
        ASSERT_EQ(registry->keyBinds.binds[i].userSeq, registry->keyBinds.binds[i].defaultSeq) << i;
    // A valid index sets the user sequence, and keySequence then returns it.
    registry->setKeySequence(KB_GOTO_LINE, sequence);
    EXPECT_EQ(registry->keySequence(KB_GOTO_LINE), sequence);
    EXPECT_EQ(registry->keyBinds.binds[KB_GOTO_LINE].userSeq, sequence);
}

TEST_F(RegistryTest, GroupsAndMaskIndices)
{
    struct Case {
        const char *name;
        std::vector<int> existing;
        int requested;
        int expected;
    };
    std::vector<int> all;
    // Indices 0 to 62, 63 in all, fill the all-taken case, so no index is left free there.
    for (int i = 0; i <= 62; ++i)
        all.push_back(i);
    // Each case adds groups with the listed mask indices, then one that requests an index. -1
    // takes the lowest free index (0, 1, 3 gives 2), and -1 gives -1 when none is free. An
    // explicit index is kept even when in use or above 62, and -5 on an empty store gives 0.
    const Case cases[] = {
        {"lowest free", {0, 1, 3}, -1, 2},
        {"all taken: no bit rather than a shared one", all, -1, -1},
        {"given index kept", {0}, 0, 0},
        {"given large index kept", {}, 70, 70},
        {"empty store", {}, -5, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Settings_Registry r;
        for (int mask : c.existing)
            r.addGroup(QStringLiteral("g"), mask, true, nullptr);
        const int index = r.addGroup(QStringLiteral("new"), c.requested, false, nullptr);
        // The return value is the group's position in the list, not its mask index.
        EXPECT_EQ(index, static_cast<int>(c.existing.size()));
        EXPECT_EQ(r.groupMaskIndex(index), c.expected);
        EXPECT_EQ(r.groupName(index), QStringLiteral("new"));
        // The active flag passed as false is stored as given.
        EXPECT_FALSE(r.groups()[static_cast<size_t>(index)].active);
    }

    // An identifier with an empty path does not bind the group, so idname stays empty.
    const Settings_User::pathIdentifier_t noPath{QStringLiteral("ID"), QString()};
    const int g = registry->addGroup(QStringLiteral("G"), -1, true, &noPath);
    EXPECT_TRUE(registry->groups()[static_cast<size_t>(g)].idname.isEmpty());
    const Settings_User::pathIdentifier_t withPath{QStringLiteral("ID"), QStringLiteral("/p")};
    const int h = registry->addGroup(QStringLiteral("H"), -1, true, &withPath);
    EXPECT_EQ(registry->groups()[static_cast<size_t>(h)].idname, QStringLiteral("ID"));
    EXPECT_EQ(registry->groups()[static_cast<size_t>(h)].idpath, QStringLiteral("/p"));

    // Group names are matched case-sensitively.
    EXPECT_TRUE(registry->hasGroupNamed(QStringLiteral("G")));
    EXPECT_FALSE(registry->hasGroupNamed(QStringLiteral("g")));
    // Out-of-range positions give an empty name and mask index -1, and removeGroup ignores them.
    for (int bad : {2, -1, 100}) {
        EXPECT_EQ(registry->groupName(bad), QString()) << bad;
        EXPECT_EQ(registry->groupMaskIndex(bad), -1) << bad;
        registry->removeGroup(bad);
    }
    EXPECT_EQ(registry->groups().size(), 2u);
    // Removing position 0 shifts H down to position 0.
    registry->removeGroup(0);
    ASSERT_EQ(registry->groups().size(), 1u);
    EXPECT_EQ(registry->groupName(0), QStringLiteral("H"));
    // G held bit 0 and H bit 1, so once G is gone bit 0 is free again.
    EXPECT_EQ(registry->freeMaskIndex(), 0);
}

TEST_F(RegistryTest, Locations)
{
    registry->addGroup(QStringLiteral("A"), -1, true, nullptr);
    registry->addGroup(QStringLiteral("B"), -1, true, nullptr);
    for (int i = 0; i < 5; ++i)
        registry->addLocationFields(0, QStringLiteral("/l%1").arg(i), QString(), QString(), true, true, false, false, 0);

    // Removing position 3 of five shifts the later entries down, so /l4 moves to position 3.
    registry->removeLocation(0, 3);
    ASSERT_EQ(registry->groups()[0].locations.size(), 4u);
    EXPECT_EQ(registry->location(0, 3)->path, QStringLiteral("/l4"));
    // Positions past either end, negative positions and the empty group B give null from both
    // lookups. removeLocation ignores them.
    for (auto [group, location] : std::vector<std::pair<int, int>>{{7, 0}, {0, 4}, {1, 0}, {-1, 0}, {0, -1}}) {
        EXPECT_EQ(registry->location(group, location), nullptr) << group << "," << location;
        EXPECT_EQ(registry->locationAt(group, location), nullptr);
        registry->removeLocation(group, location);
    }
    EXPECT_EQ(registry->groups()[0].locations.size(), 4u);
    // For a valid position, location and locationAt return the same pointer.
    EXPECT_EQ(registry->location(0, 0), registry->locationAt(0, 0));

    const Location *before = registry->location(0, 0);
    // Reserving adds to the current size: 4 plus 100 gives a capacity of at least 104, while the
    // size stays 4.
    registry->reserveLocations(0, 100);
    EXPECT_GE(registry->groups()[0].locations.capacity(), 104u);
    EXPECT_EQ(registry->groups()[0].locations.size(), 4u);
    // An unknown group is ignored.
    registry->reserveLocations(9, 100);
    (void)before;

    Location windows;
    windows.path = QStringLiteral("C:\\src\\lib");
    windows.editorOwned = true;
    windows.dotdir = true;
    // addLocation copies the record. Backslashes in path become slashes, an empty uipath is filled
    // from the path, editorOwned is cleared and dotdir is kept.
    const int i = registry->addLocation(1, windows);
    ASSERT_EQ(i, 0);
    const Location *copy = registry->location(1, 0);
    EXPECT_EQ(copy->path, QStringLiteral("C:/src/lib"));
    EXPECT_EQ(copy->uipath, QStringLiteral("C:/src/lib"));
    EXPECT_FALSE(copy->editorOwned);
    EXPECT_TRUE(copy->dotdir);
    // A given uipath is kept, with its backslashes also turned into slashes.
    windows.uipath = QStringLiteral("ID\\lib");
    registry->addLocation(1, windows);
    EXPECT_EQ(registry->location(1, 1)->uipath, QStringLiteral("ID/lib"));
    // An unknown group gets no location and returns -1.
    EXPECT_EQ(registry->addLocation(5, windows), -1);

    // addLocationFields converts backslashes too, but leaves uipath empty for a group without an
    // identifier and sets dotdir false.
    const int f = registry->addLocationFields(1, QStringLiteral("D:\\x"), QStringLiteral("*.h"), QStringLiteral("o"), false, false,
                                              true, true, 77);
    const Location *fields = registry->location(1, f);
    EXPECT_EQ(fields->path, QStringLiteral("D:/x"));
    EXPECT_TRUE(fields->uipath.isEmpty());
    EXPECT_FALSE(fields->active);
    EXPECT_FALSE(fields->recursive);
    EXPECT_TRUE(fields->incbin);
    EXPECT_TRUE(fields->onlyfilenames);
    EXPECT_FALSE(fields->dotdir);
    EXPECT_EQ(fields->sizelimit, 77);
}

TEST_F(RegistryTest, LocationFieldsOfAGroupBoundToAnIdentifier)
{
    // Only init, so the path separators come from the defaults.
    registry->application.init();
    const Settings_User::pathIdentifier_t id{QStringLiteral("SRC"), QStringLiteral("/home/u/src")};
    const int g = registry->addGroup(QStringLiteral("G"), -1, true, &id);
    struct Case {
        const char *path;
        const char *uipath;
    };
    const Case cases[] = {
        {"/home/u/src/lib", "SRC/lib"},
        {"/home/u/src", "SRC"},
        {"/home/u/srcfoo", ""},          // not the whole component: no identifier
        {"/other/home/u/src/x", ""},     // not leading
        {"/home/u/src/a/home/u/src", "SRC/a/home/u/src"}, // replaced once
    };
    for (const Case &c : cases) {
        // Each call adds to the same group, and uipath is derived at add time from the group's
        // identifier.
        const int l = registry->addLocationFields(g, QString::fromLatin1(c.path), QString(), QString(), true, true, false, false, 0);
        EXPECT_EQ(registry->location(g, l)->uipath, QString::fromLatin1(c.uipath)) << c.path;
    }
}

TEST_F(RegistryTest, Editors)
{
    // Backslashes in both the editor path and its custom icon are turned into slashes.
    registry->addEditor(QStringLiteral("C:\\e0.exe"), {QStringLiteral("a")}, QStringLiteral("C:\\i\\e0.ico"), 0, 0);
    registry->addEditor(QStringLiteral("/e1"), {}, QString(), 1, 0);
    registry->addEditor(QStringLiteral("/e2"), {}, QString(), 4, 0);
    registry->addEditor(QStringLiteral("/e3"), {}, QString(), 5, -1);
    EXPECT_EQ(registry->editor(0).path, QStringLiteral("C:/e0.exe"));
    EXPECT_EQ(registry->editor(0).customIcon, QStringLiteral("C:/i/e0.ico"));
    // With these four editors checkoutEditorIndex reports 3, the last one added. After the list is
    // emptied it reports -1.
    EXPECT_EQ(registry->checkoutEditorIndex(), 3);
    // Editor paths are matched case-sensitively.
    EXPECT_TRUE(registry->hasEditor(QStringLiteral("/e1")));
    EXPECT_FALSE(registry->hasEditor(QStringLiteral("/E1")));

    registry->addEditorParameter(1, QStringLiteral("p"));
    EXPECT_EQ(registry->editor(1).parms, QStringList{QStringLiteral("p")});
    registry->setEditorParameterIndex(1, 3);
    EXPECT_EQ(registry->editorParameterIndex(1), 3);
    // Out-of-range editors report parameter index -1. Setting an index or adding a parameter for
    // them is ignored.
    for (int bad : {4, -1}) {
        EXPECT_EQ(registry->editorParameterIndex(bad), -1);
        registry->setEditorParameterIndex(bad, 9);
        registry->addEditorParameter(bad, QStringLiteral("lost"));
    }

    // A bad index hands out an empty record; what is written into it reaches nobody.
    Settings_User::editor_t &none = registry->editor(4);
    EXPECT_EQ(none, Settings_User::editor_t());
    none.parms.append(QStringLiteral("stray"));
    none.path = QStringLiteral("/stray");
    EXPECT_EQ(registry->editor(99), Settings_User::editor_t());
    EXPECT_EQ(registry->editor(-1), Settings_User::editor_t());
    // The stray writes neither added a record nor changed a real one.
    EXPECT_EQ(registry->user.editors.size(), 4u);
    EXPECT_FALSE(registry->hasEditor(QStringLiteral("/stray")));
    registry->checkoutEditorIndex();
    registry->moveEditor(0, 1);

    registry->user.editors.clear();
    registry->checkoutEditorIndex();
    EXPECT_EQ(registry->checkoutEditorIndex(), -1);
}

TEST_F(RegistryTest, MoveEditor)
{
    struct Case {
        int from;
        int to;
        const char *order;
    };
    // Each case starts from editors whose paths are 0 to 3, and the order string lists the paths
    // after the move. The editor lands in front of the one that held position to in the original
    // order, or last when to is 4. So 0 to 2 gives 1023, 1 to 4 gives 0231, and 0 to 1 or 2 to 2
    // change nothing. Any other out-of-range index leaves the order unchanged.
    const Case cases[] = {
        {0, 2, "1023"}, {3, 0, "3012"}, {1, 4, "0231"}, {2, 2, "0123"}, {0, 1, "0123"}, {1, 0, "1023"},
        {-1, 0, "0123"}, {4, 0, "0123"}, {0, 5, "0123"}, {0, -1, "0123"},
    };
    for (const Case &c : cases) {
        Settings_Registry r;
        for (int i = 0; i < 4; ++i)
            r.addEditor(QStringLiteral("%1").arg(i), {}, QString(), 0, 0);
        r.moveEditor(c.from, c.to);
        QString order;
        for (const Settings_User::editor_t &e : r.user.editors)
            order += e.path;
        EXPECT_EQ(order, QString::fromLatin1(c.order)) << c.from << "->" << c.to;
    }
}

TEST_F(RegistryTest, ListsAndIdentifiers)
{
    registry->addBookmark(QStringLiteral("b"));
    // A mask with bit 62 is stored unchanged.
    registry->addTab(QStringLiteral("q"), 1ULL << 62);
    registry->addFilterPreset(QStringLiteral("t"), QStringLiteral("d"));
    registry->addPathIdentifier(QStringLiteral("Src"), QStringLiteral("/a"));
    // A second identifier with the same name is appended, not merged, and lookup returns the first
    // one.
    registry->addPathIdentifier(QStringLiteral("Src"), QStringLiteral("/b"));
    EXPECT_EQ(registry->user.bookmarks, QStringList{QStringLiteral("b")});
    ASSERT_EQ(registry->user.tabs.size(), 1u);
    EXPECT_EQ(registry->user.tabs[0].mask, 1ULL << 62);
    EXPECT_EQ(registry->user.filterBoxes.size(), 1);
    EXPECT_EQ(registry->user.pathIdentifiers.size(), 2u);
    Settings_User::pathIdentifier_t *found = registry->findPathIdentifier(QStringLiteral("Src"));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->path, QStringLiteral("/a"));
    // Identifier lookup is case-sensitive.
    EXPECT_EQ(registry->findPathIdentifier(QStringLiteral("src")), nullptr);
    EXPECT_EQ(registry->findPathIdentifier(QStringLiteral("SRC")), nullptr);
}

TEST(SeparatorRules, ConfiguredSeparators)
{
    struct Case {
        const char *setting;
        const char *path;
        const char *expected;
    };
    // Only a setting of windows, in any letter case, turns slashes into backslashes. Every other
    // setting, empty included, leaves the path exactly as given.
    const Case cases[] = {
        {"windows", "C:/src/a", "C:\\src\\a"},
        {"Windows", "/home/u", "\\home\\u"},
        {"windows", "C:\\already", "C:\\already"},
        {"windows", "", ""},
        {"unix", "C:/src/a", "C:/src/a"},
        {"unix", "C:\\src\\a", "C:\\src\\a"}, // backslashes are never turned into slashes
        {"", "/a/b", "/a/b"},
    };
    // These tests use the global g_settings. Each case calls updatePathSeparatorFlag after
    // changing the setting so the new separators take effect.
    g_settings.application.init();
    for (const Case &c : cases) {
        g_settings.setAppString(APP_PATH_SEPARATORS, QString::fromLatin1(c.setting));
        g_settings.application.updatePathSeparatorFlag();
        EXPECT_EQ(toConfiguredSeparators(QString::fromLatin1(c.path)), QString::fromLatin1(c.expected)) << c.setting << " " << c.path;
    }
}

TEST(IdentifierRules, ShownPathFromAnIdentifier)
{
    struct Case {
        const char *name;
        const char *separators;
        const char *idPath; // null: no identifier
        const char *path;
        const char *expected;
    };
    // uipath is preset to this marker, so a case that must leave it alone can be told from one
    // that sets it.
    const char *unchanged = "(previous)";
    // The identifier replaces a leading prefix of the path, only at a component boundary,
    // case-sensitively and once. A trailing slash on the identifier is ignored, and with windows
    // separators both sides compare with backslashes as slashes and the result uses backslashes.
    // With no identifier, or one with an empty path, uipath becomes the path in configured
    // separators.
    const Case cases[] = {
        {"inside", "unix", "/home/u/src", "/home/u/src/lib", "ID/lib"},
        {"the folder itself", "unix", "/home/u/src", "/home/u/src", "ID"},
        {"identifier with a trailing slash", "unix", "/home/u/src/", "/home/u/src/lib", "ID/lib"},
        {"name continues", "unix", "/home/u/src", "/home/u/srcfoo/lib", unchanged},
        {"not leading", "unix", "/src", "/home/src/lib", unchanged},
        {"once only", "unix", "/a", "/a/b/a/c", "ID/b/a/c"},
        {"case differs", "unix", "/Home", "/home/x", unchanged},
        {"root folder", "unix", "/", "/etc", "ID/etc"},
        {"windows separators", "windows", "C:/src", "C:/src/lib", "ID\\lib"},
        {"windows, identifier written with backslashes", "windows", "C:\\src", "C:/src/lib", "ID\\lib"},
        {"windows, other drive", "windows", "C:\\src", "D:/other", unchanged},
        {"windows, name continues", "windows", "C:/src", "C:/srcx", unchanged},
        {"no identifier", "unix", nullptr, "/p/q", "/p/q"},
        {"no identifier, windows", "windows", nullptr, "/p/q", "\\p\\q"},
        {"identifier without a path", "unix", "", "/p/q", "/p/q"},
    };
    g_settings.application.init();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        g_settings.setAppString(APP_PATH_SEPARATORS, QString::fromLatin1(c.separators));
        g_settings.application.updatePathSeparatorFlag();
        Location location;
        location.path = QString::fromLatin1(c.path);
        location.uipath = QString::fromLatin1(unchanged);
        const Settings_User::pathIdentifier_t identifier{QStringLiteral("ID"), QString::fromLatin1(c.idPath)};
        // A null idPath in the case means no identifier is passed at all.
        applyIdentifierToLocation(&location, c.idPath ? &identifier : nullptr);
        EXPECT_EQ(location.uipath, QString::fromLatin1(c.expected));
        // path itself is never changed, only uipath.
        EXPECT_EQ(location.path, QString::fromLatin1(c.path));
    }
    applyIdentifierToLocation(nullptr, nullptr); // nothing to set, nothing happens
}

TEST(EncodedSettings, TakesPartWithoutAFile)
{
    Settings_Encoded encoded;
    // first is null before init gives it its built-in value.
    EXPECT_TRUE(encoded.first.isNull());
    encoded.init();
    EXPECT_EQ(encoded.first, QDate(2017, 1, 1));
    // The encoded store has no file of its own: read reports false, write reports true and the
    // file name is empty.
    EXPECT_FALSE(encoded.read());
    EXPECT_TRUE(encoded.write());
    EXPECT_STREQ(encoded.fileName(), "");
}

} // namespace
