/*
 * Checks resolveShortcutTarget against files written into a temporary folder. A table-driven suite
 * covers desktop entries. Each row's text becomes app.desktop, and the resolved program is
 * compared with the row's expected string. In that string "<sh>" is first swapped for the sh that
 * QStandardPaths finds on PATH at run time. A second test covers symbolic links (live, dangling,
 * or leading to a desktop entry) and files that yield an empty result. TARNELO_T_TOOLS is set once
 * for the whole suite so entries can use %TARNELO_T_TOOLS% in a path.
 */
#include "settings/shortcuts.h"

#include "support/temp_config.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

// One table row: the suffix gtest adds to the test name, the exact file bytes, and the expected
// result, where an empty string means no program is named.
struct DesktopCase {
    const char *name;
    const char *content;
    const char *expected; // "<sh>" stands for the path of sh found on PATH
};

class DesktopFileTest : public ::testing::TestWithParam<DesktopCase>
{
protected:
    // Runs once before the first row, so the Environment row's TryExec=%TARNELO_T_TOOLS%/ed
    // expands to /opt/t/ed.
    static void SetUpTestSuite() { qputenv("TARNELO_T_TOOLS", "/opt/t"); }
};

TEST_P(DesktopFileTest, ResolvesTheProgram)
{
    const DesktopCase c = GetParam();
    // Every row gets a fresh temporary folder, so no row sees another row's app.desktop.
    TempConfig config;
    const QString path = config.root() + QStringLiteral("/app.desktop");
    ASSERT_TRUE(writeFileBytes(path, c.content));
    QString expected = QString::fromUtf8(c.expected);
    // Replaced at run time because the folder holding sh differs between systems; rows without
    // "<sh>" are compared as written.
    expected.replace(QStringLiteral("<sh>"), QStandardPaths::findExecutable(QStringLiteral("sh")));
    EXPECT_EQ(resolveShortcutTarget(path), expected);
}

// What the rows pin down: field codes such as %f and %U are passed over, and %% becomes one %.
// Quotes keep blanks inside one word, with backslash escapes. TryExec wins over Exec. A leading
// env or /usr/bin/env and its NAME=value words are skipped. A bare name is looked up on PATH, or
// returned as written when not found. Only keys of the [Desktop Entry] group count, and # lines
// are ignored.
INSTANTIATE_TEST_SUITE_P(Files, DesktopFileTest, ::testing::Values(
    DesktopCase{"AbsoluteExec", "[Desktop Entry]\nType=Application\nExec=/usr/bin/kate -b %U\n", "/usr/bin/kate"},
    DesktopCase{"FieldCodeOnly", "[Desktop Entry]\nExec=%f /opt/ed/bin/ed %F\n", "/opt/ed/bin/ed"},
    DesktopCase{"QuotedWithBlanks", "[Desktop Entry]\nExec=\"/opt/My Editor/ed\" --line %l %f\n", "/opt/My Editor/ed"},
    DesktopCase{"EscapedQuote", "[Desktop Entry]\nExec=\"/opt/a\\\\\"b/ed\" %u\n", "/opt/a\"b/ed"},
    DesktopCase{"PercentSign", "[Desktop Entry]\nExec=/opt/100%%/ed\n", "/opt/100%/ed"},
    DesktopCase{"TryExecFirst", "[Desktop Entry]\nTryExec=/opt/real/ed\nExec=wrapper /opt/real/ed %f\n", "/opt/real/ed"},
    DesktopCase{"EnvPrefix", "[Desktop Entry]\nExec=env A=1 B=x=y /opt/ed/bin/ed %f\n", "/opt/ed/bin/ed"},
    DesktopCase{"EnvPathPrefix", "[Desktop Entry]\nExec=/usr/bin/env GDK_BACKEND=x11 sh -c true\n", "<sh>"},
    DesktopCase{"EnvAlone", "[Desktop Entry]\nExec=env A=1\n", ""},
    DesktopCase{"EmptyExec", "[Desktop Entry]\nExec=\n", ""},
    DesktopCase{"OnPath", "[Desktop Entry]\nExec=sh -c true\n", "<sh>"},
    DesktopCase{"UnknownOnPath", "[Desktop Entry]\nExec=no-such-program-tarnelo %f\n", "no-such-program-tarnelo"},
    DesktopCase{"Environment", "[Desktop Entry]\nTryExec=%TARNELO_T_TOOLS%/ed\n", "/opt/t/ed"},
    DesktopCase{"OtherGroupIgnored", "[Desktop Action new]\nExec=/opt/other\n[Desktop Entry]\nExec=/opt/main %f\n", "/opt/main"},
    DesktopCase{"EntryGroupOnly", "[Desktop Entry]\nName=x\n[Desktop Action new]\nExec=/opt/other\n", ""},
    DesktopCase{"CommentsAndBlanks", "# Exec=/opt/no\n\n[Desktop Entry]\n#Exec=/opt/no\n Exec = /opt/yes\n", "/opt/yes"},
    DesktopCase{"NoExec", "[Desktop Entry]\nType=Link\nURL=https://example.invalid/\n", ""},
    DesktopCase{"OnlyFieldCodes", "[Desktop Entry]\nExec=%f %U\n", ""},
    DesktopCase{"Binary", "\x7f" "ELF\x01\x02", ""}),
    [](const auto &info) { return std::string(info.param.name); });

// Links resolve to where they point, even when that path does not exist; a link to a desktop entry
// goes on to the entry's program.
TEST(ShortcutTarget, SymlinksGiveTheirTargetOtherFilesNothing)
{
    TempConfig config;
    const QString target = config.root() + QStringLiteral("/tool");
    ASSERT_TRUE(writeFileBytes(target, "#!/bin/sh\n"));
    const QString link = config.root() + QStringLiteral("/tool-link");
    // QFile::link makes a symbolic link here, so the result must be the link's target path, not
    // the link itself.
    ASSERT_TRUE(QFile::link(target, link));
    EXPECT_EQ(resolveShortcutTarget(link), target);

    // A dangling link still names where it leads.
    const QString dangling = config.root() + QStringLiteral("/dangling");
    // Nothing is ever written at "gone", so this link dangles.
    ASSERT_TRUE(QFile::link(config.root() + QStringLiteral("/gone"), dangling));
    EXPECT_EQ(resolveShortcutTarget(dangling), config.root() + QStringLiteral("/gone"));

    // A link to a desktop entry leads to the entry's program.
    const QString entry = config.root() + QStringLiteral("/ed.desktop");
    ASSERT_TRUE(writeFileBytes(entry, "[Desktop Entry]\nExec=/opt/ed/bin/ed %F\n"));
    const QString entryLink = config.root() + QStringLiteral("/ed-link.desktop");
    ASSERT_TRUE(QFile::link(entry, entryLink));
    EXPECT_EQ(resolveShortcutTarget(entryLink), QStringLiteral("/opt/ed/bin/ed"));

    // A four-byte file named .lnk, a plain script, a missing .desktop file and an empty path all
    // give an empty string.
    const QString lnk = config.root() + QStringLiteral("/editor.lnk");
    ASSERT_TRUE(writeFileBytes(lnk, QByteArray("L\0\0\0", 4)));
    EXPECT_EQ(resolveShortcutTarget(lnk), QString());
    EXPECT_EQ(resolveShortcutTarget(target), QString());
    EXPECT_EQ(resolveShortcutTarget(config.root() + QStringLiteral("/missing.desktop")), QString());
    EXPECT_EQ(resolveShortcutTarget(QString()), QString());
}

} // namespace
