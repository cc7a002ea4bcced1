/*
 * Tests that the application-finding dialog turns an XML list of editor records into rows of a
 * name and an absolute program path. A record is resolved through a desktop file found under the
 * applications folders, or through a bare program name looked up in the folders of PATH. The
 * Discovery fixture builds a temporary root with a user-side and a system-side applications folder
 * and two program folders, and points XDG_DATA_DIRS and PATH at them for the test. Its helpers
 * write programs, desktop files and the list before the dialog is built, because rows are read
 * right after construction. The AppLocationFile cases test loadAppLocations alone on well-formed
 * and broken XML.
 */
#include "dialogs/findapplicationsdialog.h"

#include "dialogs/support/itemclick.h"
#include "settings/support/environment_value.h"
#include "settings/support/modal_answerer.h"
#include "settings/support/temp_config.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <memory>

#include <unistd.h>

namespace {

// Joins the entries with '|' into one std::string so that a failed EXPECT_EQ prints the whole
// list. For example, {"a", "b"} gives "a|b", and an empty list gives "".
std::string text(const QStringList &list)
{
    return list.join(QLatin1Char('|')).toStdString();
}

// A user and a system applications folder, and two PATH folders, all under a temporary root.
class Discovery : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Every path below is built on the temporary root, so a failed root stops the test before
        // any folder is made.
        ASSERT_TRUE(config.isValid());
        userApps = config.root() + QStringLiteral("/data/applications");
        systemApps = config.root() + QStringLiteral("/sys/applications");
        bin = config.root() + QStringLiteral("/bin");
        pathBin = config.root() + QStringLiteral("/pathbin");
        // mkpath creates missing parents, so "/data" and "/sys" come into being here as well.
        for (const QString &folder : {userApps, systemApps, bin, pathBin})
            ASSERT_TRUE(QDir().mkpath(folder));
        // With XDG_DATA_DIRS set to root/sys, systemApps (root/sys/applications) becomes the
        // system applications folder. The value is held as a member so it stays in force for the
        // whole test.
        dataDirs = std::make_unique<EnvironmentValue>("XDG_DATA_DIRS",
                                                      QFile::encodeName(config.root() + QStringLiteral("/sys")));
        // Empty elements and "." name the working folder.
        path = std::make_unique<EnvironmentValue>("PATH", QFile::encodeName(QStringLiteral(":.::") + pathBin));
    }

    // Writes a one-line shell script and returns its absolute path, which the tests compare
    // against exePath. EXPECT is used rather than ASSERT because gtest's ASSERT macros only work
    // in functions that return void.
    QString program(const QString &folder, const QString &name, bool executable = true)
    {
        const QString file = folder + QLatin1Char('/') + name;
        EXPECT_TRUE(writeFileBytes(file, "#!/bin/sh\n"));
        if (executable) {
            // Only the owner's execute bit is added. With executable false the file exists but
            // must not count as a program.
            EXPECT_TRUE(QFile::setPermissions(file, QFile::permissions(file) | QFileDevice::ExeOwner));
        }
        return file;
    }

    void desktopFile(const QString &folder, const QString &name, const QString &body)
    {
        // The body is written as UTF-8. Tests that need bytes that are not valid UTF-8 call
        // writeFileBytes directly.
        ASSERT_TRUE(writeFileBytes(folder + QLatin1Char('/') + name, body.toUtf8()));
    }

    QString list(const QString &applications)
    {
        // Always the same file name, so each call replaces the list written by any earlier call in
        // the test.
        const QString file = config.root() + QStringLiteral("/applocation.xml");
        EXPECT_TRUE(writeFileBytes(file, ("<applocation>" + applications + "</applocation>").toUtf8()));
        return file;
    }

    static QString entry(const char *name, const char *exe, const char *link)
    {
        // An empty argument gives an empty element, such as <exe></exe>. That is how a record
        // names only a desktop file or only a program.
        return QStringLiteral("<application><name>%1</name><exe>%2</exe><link>%3</link></application>")
            .arg(QLatin1String(name), QLatin1String(exe), QLatin1String(link));
    }

    // Builds one "label=path" string per row, pairing the tree's column-0 text with the dialog's
    // exePath for the same index. This checks that the shown order and the stored paths agree.
    static QStringList rows(const FindApplicationsDialog &dialog)
    {
        QStringList out;
        auto *view = dialog.findChild<QTreeWidget *>(QStringLiteral("treeWidget"));
        for (int i = 0; i < dialog.count(); ++i)
            out << view->topLevelItem(i)->text(0) + QLatin1Char('=') + dialog.exePath(i);
        return out;
    }

    TempConfig config;
    QString userApps, systemApps, bin, pathBin;
    std::unique_ptr<EnvironmentValue> dataDirs, path;
};

TEST_F(Discovery, ProgramsResolveThroughExecTryExecAndPath)
{
    const QString viaExec = program(bin, QStringLiteral("zeta-ed"));
    const QString viaTryExec = program(bin, QStringLiteral("alpha-ed"));
    const QString onPath = program(pathBin, QStringLiteral("mid-ed"));
    // Left without the execute bit, so noexec.desktop, whose Exec points here, must be dropped.
    program(bin, QStringLiteral("no-exec-bit"), false);
    // A folder named like a program on PATH must not be taken as the program.
    ASSERT_TRUE(QDir().mkpath(pathBin + QStringLiteral("/folder-ed")));
    // The Exec line wraps the real program in env with variable assignments, quotes its path and
    // ends with a field code. Only the quoted path must come out.
    desktopFile(userApps, QStringLiteral("zeta.desktop"),
                QStringLiteral("[Desktop Entry]\nType=Application\nExec=env A=1 B=2 \"%1\" %F\n").arg(viaExec));
    // TryExec names the real program while Exec names a wrapper that does not exist, so TryExec
    // must be what decides the path.
    desktopFile(systemApps, QStringLiteral("alpha.desktop"),
                QStringLiteral("[Desktop Entry]\nType=Application\nTryExec=%1\nExec=wrapper %U\n").arg(viaTryExec));
    desktopFile(userApps, QStringLiteral("gone.desktop"),
                QStringLiteral("[Desktop Entry]\nType=Application\nTryExec=%1/gone\nExec=%1/gone\n").arg(bin));
    desktopFile(userApps, QStringLiteral("noexec.desktop"),
                QStringLiteral("[Desktop Entry]\nType=Application\nExec=%1/no-exec-bit\n").arg(bin));
    desktopFile(userApps, QStringLiteral("empty.desktop"), QStringLiteral("[Desktop Entry]\nType=Application\nExec=\n"));
    desktopFile(userApps, QStringLiteral("relative.desktop"),
                QStringLiteral("[Desktop Entry]\nType=Application\nExec=not-anywhere-ed\n"));

    // Only three of the nine records resolve. Gone's TryExec file is absent, NoExecBit lacks the
    // execute bit and Empty has no Exec. Relative and Nowhere name programs on no PATH folder, and
    // Folder is a directory.
    const QString file = list(entry("Zeta", "", "zeta.desktop") + entry("alpha", "", "alpha.desktop")
                              + entry("Mid", "mid-ed", "") + entry("Gone", "", "gone.desktop")
                              + entry("NoExecBit", "", "noexec.desktop") + entry("Empty", "", "empty.desktop")
                              + entry("Relative", "", "relative.desktop") + entry("Folder", "folder-ed", "")
                              + entry("Nowhere", "not-anywhere-ed", ""));
    FindApplicationsDialog dialog(nullptr, file);
    // The order shows that sorting ignores case. A case-sensitive sort would put "Mid" (M = 77)
    // and "Zeta" (Z = 90) before "alpha" (a = 97).
    EXPECT_EQ(text(rows(dialog)),
              text({QStringLiteral("alpha=") + viaTryExec, QStringLiteral("Mid=") + onPath,
                    QStringLiteral("Zeta=") + viaExec}));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Choose External Editors"));
}

TEST_F(Discovery, APathElementOfTheWorkingFolderStillGivesAnAbsolutePath)
{
    // The program lies in the root itself, which no PATH folder names. It is reachable only
    // through the "." or empty PATH elements once the working folder is the root.
    const QString here = program(config.root(), QStringLiteral("here-ed"));
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(config.root()));
    FindApplicationsDialog dialog(nullptr, list(entry("Here", "here-ed", "")));
    // The working folder is restored before any assertion, since a failing ASSERT returns early
    // and would leave it changed for later tests.
    QDir::setCurrent(previous);
    ASSERT_EQ(dialog.count(), 1);
    // The path must be the absolute file path, not "./here-ed".
    EXPECT_EQ(dialog.exePath(0), here);
}

TEST_F(Discovery, TheUserFileWinsHiddenAndForeignFilesAreSkippedLoopsEnd)
{
    const QString user = program(bin, QStringLiteral("user-ed"));
    const QString system = program(bin, QStringLiteral("system-ed"));
    const QString nested = program(bin, QStringLiteral("nested-ed"));
    const QString entryText = QStringLiteral("[Desktop Entry]\nType=Application\nExec=%1 %f\n");
    // The same file name in both folders: the user copy must win, giving user-ed.
    desktopFile(systemApps, QStringLiteral("shared.desktop"), entryText.arg(system));
    desktopFile(userApps, QStringLiteral("shared.desktop"), entryText.arg(user));
    // A hidden user copy hides the system's entry as well.
    desktopFile(systemApps, QStringLiteral("hidden.desktop"), entryText.arg(system));
    desktopFile(userApps, QStringLiteral("hidden.desktop"),
                QStringLiteral("[Desktop Entry]\nType=Application\nHidden=true\nExec=%1\n").arg(user));
    // A Type=Link entry is not an application, even though it has an Exec line.
    desktopFile(userApps, QStringLiteral("link.desktop"),
                QStringLiteral("[Desktop Entry]\nType=Link\nExec=%1\nURL=file:///\n").arg(user));
    // With no [Desktop Entry] group header, the keys must not be read.
    desktopFile(userApps, QStringLiteral("nogroup.desktop"), QStringLiteral("Type=Application\nExec=%1\n").arg(user));
    // The Exec value holds bytes that are not valid UTF-8. That entry must give no row.
    ASSERT_TRUE(writeFileBytes(userApps + QStringLiteral("/binary.desktop"),
                               QByteArray("[Desktop Entry]\nType=Application\nExec=\xff\xfe/ed\n")));
    // The entry is valid, but 2 MiB of padding follows it. The expected rows show that such a file
    // is skipped.
    QByteArray big("[Desktop Entry]\nType=Application\nExec=" + QFile::encodeName(user) + "\n");
    big.append(QByteArray(2 * 1024 * 1024, '#'));
    ASSERT_TRUE(writeFileBytes(userApps + QStringLiteral("/big.desktop"), big));
    // Sub-folders are walked; a folder linked to its parent and a file linked to itself are not
    // followed.
    ASSERT_TRUE(QDir().mkpath(userApps + QStringLiteral("/vendor")));
    desktopFile(userApps + QStringLiteral("/vendor"), QStringLiteral("nested.desktop"), entryText.arg(nested));
    // QFile::link(target, name): vendor/loop points back at userApps, so a walk that followed it
    // would never end.
    ASSERT_TRUE(QFile::link(userApps, userApps + QStringLiteral("/vendor/loop")));
    // A link whose target is itself cannot be opened.
    ASSERT_TRUE(QFile::link(userApps + QStringLiteral("/self.desktop"), userApps + QStringLiteral("/self.desktop")));

    const QString file = list(entry("Shared", "", "shared.desktop") + entry("Hidden", "", "hidden.desktop")
                              + entry("Link", "", "link.desktop") + entry("NoGroup", "", "nogroup.desktop")
                              + entry("Binary", "", "binary.desktop") + entry("Big", "", "big.desktop")
                              + entry("Nested", "", "nested.desktop") + entry("Self", "", "self.desktop"));
    FindApplicationsDialog dialog(nullptr, file);
    // Nested is found though the record names only the file name and the file lies in vendor/.
    // Only Shared and Nested give rows, sorted by name.
    EXPECT_EQ(text(rows(dialog)), text({QStringLiteral("Nested=") + nested, QStringLiteral("Shared=") + user}));
}

TEST_F(Discovery, RowsAreSortedStablyTickedAndSelectedAndTicksMirrorTheSelection)
{
    const QString a = program(pathBin, QStringLiteral("a-ed"));
    const QString b = program(pathBin, QStringLiteral("b-ed"));
    const QString c = program(pathBin, QStringLiteral("c-ed"));
    // Names equal but for case keep the list's order.
    FindApplicationsDialog dialog(nullptr, list(entry("beta", "c-ed", "") + entry("Alpha", "b-ed", "")
                                                 + entry("BETA", "a-ed", "")));
    // Alpha comes first. "beta" and "BETA" compare equal without case, so they stay in list order,
    // even though BETA's program a-ed sorts before c-ed.
    EXPECT_EQ(text(rows(dialog)), text({QStringLiteral("Alpha=") + b, QStringLiteral("beta=") + c,
                                        QStringLiteral("BETA=") + a}));
    auto *view = dialog.findChild<QTreeWidget *>(QStringLiteral("treeWidget"));
    // Showing the dialog is needed for selection state and for the mouse clicks below to reach the
    // viewport.
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // Every found row starts both ticked and selected.
    for (int i = 0; i < dialog.count(); ++i) {
        EXPECT_TRUE(dialog.isChecked(i));
        EXPECT_TRUE(view->topLevelItem(i)->isSelected());
    }

    // A click on a selected row deselects and unticks it; a second click brings both back.
    const QRect row1 = view->visualItemRect(view->topLevelItem(1));
    // Clicks near the row's right edge, away from the tick box in column 0, so that the click acts
    // on selection only.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(row1.right() - 5, row1.center().y()));
    EXPECT_FALSE(view->topLevelItem(1)->isSelected());
    EXPECT_FALSE(dialog.isChecked(1));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(row1.right() - 5, row1.center().y()));
    EXPECT_TRUE(view->topLevelItem(1)->isSelected());
    EXPECT_TRUE(dialog.isChecked(1));

    // A click on a tick box unticks and deselects that row alone.
    clickCheckBox(view, view->topLevelItem(2), 0);
    EXPECT_FALSE(dialog.isChecked(2));
    EXPECT_FALSE(view->topLevelItem(2)->isSelected());
    EXPECT_TRUE(dialog.isChecked(0));
    EXPECT_TRUE(view->topLevelItem(0)->isSelected());
}

TEST_F(Discovery, AnEmptyOrMissingListGivesNoRows)
{
    // Covers both a list with the root element and no records, and a path that does not exist.
    for (const QString &file : {list(QString()), config.root() + QStringLiteral("/missing.xml")}) {
        FindApplicationsDialog dialog(nullptr, file);
        // exec() blocks, so ModalAnswerer presses Ok once the dialog is up. Even an empty dialog
        // must be acceptable.
        ModalAnswerer answerer({[](QWidget *w) {
            QTest::mouseClick(w->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
        }});
        EXPECT_EQ(dialog.exec(), QDialog::Accepted);
        EXPECT_EQ(dialog.count(), 0);
        // Index 0 is out of range here, and the accessors must give false and an empty string
        // rather than fail.
        EXPECT_FALSE(dialog.isChecked(0));
        EXPECT_EQ(dialog.exePath(0), QString());
    }
}

TEST_F(Discovery, FindingNothingSaysWhereItLooked)
{
    // The program exists, but zeta.desktop is never written and not-anywhere-ed is on no PATH
    // folder, so the record finds nothing.
    program(bin, QStringLiteral("zeta-ed"));
    FindApplicationsDialog dialog(nullptr, list(entry("Zeta", "not-anywhere-ed", "zeta.desktop")));
    // The dialog is shown because isVisible is false for every widget of a hidden window.
    dialog.show();
    ASSERT_EQ(dialog.count(), 0);
    auto *notice = dialog.findChild<QLabel *>(QStringLiteral("nothingFound"));
    ASSERT_TRUE(notice);
    EXPECT_TRUE(notice->isVisible());
    // The notice takes the tree's place.
    EXPECT_FALSE(dialog.findChild<QTreeWidget *>(QStringLiteral("treeWidget"))->isVisible());
    const QStringList lines = notice->text().split(QLatin1Char('\n'));
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines[0], QStringLiteral("No known editor was found."));
    EXPECT_EQ(lines[2], QStringLiteral("Looked for their desktop files in:"));
    const int pathAt = lines.indexOf(QStringLiteral("and for their programs in the folders of PATH:"));
    ASSERT_GT(pathAt, 2);
    const QStringList desktopFolders = lines.mid(3, pathAt - 4);
    EXPECT_TRUE(desktopFolders.contains(userApps)) << text(desktopFolders);
    EXPECT_TRUE(desktopFolders.contains(systemApps)) << text(desktopFolders);
    // PATH was ":.::" plus pathBin. The empty elements and "." all name the working folder and are
    // listed once as ".".
    EXPECT_EQ(text(lines.mid(pathAt + 1)), text({QStringLiteral("."), pathBin}));
}

TEST_F(Discovery, FindingSomethingShowsNoNotice)
{
    program(pathBin, QStringLiteral("mid-ed"));
    FindApplicationsDialog dialog(nullptr, list(entry("Mid", "mid-ed", "")));
    EXPECT_EQ(dialog.count(), 1);
    // When something is found, the notice label is not created at all, not merely hidden.
    EXPECT_FALSE(dialog.findChild<QLabel *>(QStringLiteral("nothingFound")));
}

struct ListCase {
    const char *name;
    const char *xml;
    // Each record gives four fields joined by '/', so a record with all fields empty reads "///".
    const char *records; // name/exe/link/regpath per record, records joined by "|"
};

class AppLocationFile : public ::testing::TestWithParam<ListCase>
{
};

TEST_P(AppLocationFile, ReadsTheRecordsUpToTheFirstError)
{
    TempConfig config;
    const QString file = config.root() + QStringLiteral("/list.xml");
    ASSERT_TRUE(writeFileBytes(file, GetParam().xml));
    QStringList seen;
    // Reads the file directly, without any dialog, so only the parser is under test.
    for (const application_t &app : loadAppLocations(file))
        seen << QStringList{app.name, app.exe, app.link, app.regpath}.join(QLatin1Char('/'));
    EXPECT_EQ(text(seen), GetParam().records);
}

// Fields: comments and unknown children are skipped, the name is trimmed, and an empty
// <application/> still gives a record. OtherChildSkipped: an application inside another element is
// not read. WrongRoot: no records. NestedElementStops: an element inside <exe> ends reading,
// keeping b with an empty exe and dropping c. Truncated: b is kept with an empty name.
INSTANTIATE_TEST_SUITE_P(Lists, AppLocationFile, ::testing::Values(
    ListCase{"Fields", "<applocation><!-- c --><application><name> Ed </name><exe>ed</exe><link>ed.desktop</link>"
                       "<other>x</other></application><application/></applocation>",
             "Ed/ed/ed.desktop/|///"},
    ListCase{"OtherChildSkipped", "<applocation><group><application><name>no</name></application></group>"
                                  "<application><name>yes</name></application></applocation>",
             "yes///"},
    ListCase{"WrongRoot", "<apps><application><name>no</name></application></apps>", ""},
    ListCase{"NestedElementStops", "<applocation><application><name>a</name></application><application>"
                                   "<name>b</name><exe><i>x</i></exe></application>"
                                   "<application><name>c</name></application></applocation>",
             "a///|b///"},
    // The record being read stays, without the text cut off.
    ListCase{"Truncated", "<applocation><application><name>a</name></application><application><name>b",
             "a///|///"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(AppLocationList, TheEmbeddedListNamesDesktopFilesAndPrograms)
{
    FindApplicationsDialog load(nullptr, QString()); // embeds the list's resource
    // The built-in list is read from the Qt resource, which is reachable only after the dialog
    // above has been built.
    const std::vector<application_t> apps = loadAppLocations(QStringLiteral(":/resources/applocation.xml"));
    ASSERT_FALSE(apps.empty());
    for (const application_t &app : apps) {
        EXPECT_FALSE(app.name.isEmpty());
        // Without a link the record is found by the program its desktop file starts.
        EXPECT_TRUE(app.link.isEmpty() || app.link.endsWith(QLatin1String(".desktop"))) << app.link.toStdString();
        EXPECT_FALSE(app.exe.isEmpty());
        // Programs are bare names, found by searching the folders of PATH as in the Mid case
        // above.
        EXPECT_FALSE(app.exe.contains(QLatin1Char('/')));
        // No built-in record may carry a regpath.
        EXPECT_TRUE(app.regpath.isEmpty());
    }
}

} // namespace
