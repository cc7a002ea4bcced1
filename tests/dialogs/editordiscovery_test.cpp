// Editors of a Debian desktop found through their packages' desktop files (fixtures/editors
// holds their Exec=, TryExec= and Icon= lines) and started at a line: a fake program of each
// name records the arguments it was started with.
#include "app/programlauncher.h"
#include "dialogs/findapplicationsdialog.h"
#include "settings/icons.h"
#include "settings/settings_registry.h"

#include "settings/support/environment_value.h"
#include "settings/support/temp_config.h"

#include <QDir>
#include <QFile>
#include <QIcon>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <memory>

namespace {

struct EditorCase
{
    const char *desktopFile; // in fixtures/editors, or "" for one the test writes
    const char *otherDesktopFile; // written here: a desktop file of another name starting it
    const char *program;
    const char *row;
    QStringList arguments; // for the file at line 7, "FILE" standing for the file
};

const EditorCase editorCases[] = {
    {"geany.desktop", "", "geany", "Geany", {"+7", "FILE"}},
    {"pluma.desktop", "", "pluma", "Pluma", {"+7", "FILE"}},
    {"org.kde.kwrite.desktop", "", "kwrite", "KWrite", {"--line", "7", "FILE"}},
    {"org.xfce.mousepad.desktop", "", "mousepad", "Mousepad", {"--line", "7", "FILE"}},
    // Its package documents no way to open a file at a line.
    {"org.gnome.TextEditor.desktop", "", "gnome-text-editor", "Text Editor", {"FILE"}},
    {"", "sublime-text-4.desktop", "sublime_text", "Sublime Text", {"FILE"}},
    {"", "com.vscodium.codium.desktop", "codium", "VSCodium", {"FILE"}},
};

class EditorDiscovery : public ::testing::TestWithParam<EditorCase> {};

TEST_P(EditorDiscovery, FindsTheEditorAndStartsItAtTheLine)
{
    const EditorCase &c = GetParam();
    TempConfig config;
    const QString applications = config.root() + QStringLiteral("/share/applications");
    const QString bin = config.root() + QStringLiteral("/bin");
    ASSERT_TRUE(QDir().mkpath(applications) && QDir().mkpath(bin));
    EnvironmentValue dataDirs("XDG_DATA_DIRS", QFile::encodeName(config.root() + QStringLiteral("/share")));
    EnvironmentValue path("PATH", QFile::encodeName(bin));

    const QString program = bin + QLatin1Char('/') + QLatin1String(c.program);
    ASSERT_TRUE(writeFileBytes(program, "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.args\"\n"));
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (*c.desktopFile) {
        ASSERT_TRUE(QFile::copy(QStringLiteral(EDITOR_FIXTURES "/") + QLatin1String(c.desktopFile),
                                applications + QLatin1Char('/') + QLatin1String(c.desktopFile)));
    } else {
        // Started by its full path, as a program outside PATH is.
        ASSERT_TRUE(writeFileBytes(applications + QLatin1Char('/') + QLatin1String(c.otherDesktopFile),
                                   "[Desktop Entry]\nType=Application\nName=Any\nExec=" + QFile::encodeName(program)
                                       + " %F\nIcon=" + QFile::encodeName(config.root()) + "/icon.png\n"));
        QImage image(16, 16, QImage::Format_RGB32);
        image.fill(Qt::red);
        ASSERT_TRUE(image.save(config.root() + QStringLiteral("/icon.png")));
        // The button shows the desktop entry's picture, not the program file's generic one.
        const QImage shown = iconFromFile(program).pixmap(16, 16).toImage();
        ASSERT_FALSE(shown.isNull());
        EXPECT_EQ(shown.pixelColor(8, 8), QColor(Qt::red));
    }
    // Only the programs of the case are on PATH: the dialog finds this one alone.
    FindApplicationsDialog dialog;
    ASSERT_EQ(dialog.count(), 1);
    EXPECT_EQ(dialog.findChild<QTreeWidget *>()->topLevelItem(0)->text(0), QLatin1String(c.row));
    EXPECT_EQ(dialog.exePath(0), program);

    Settings_Registry registry;
    registry.application.init();
    const QString file = config.root() + QStringLiteral("/some file.cpp");
    ASSERT_TRUE(launchProgramOpener(program, registry.exeParmParameters(program), file, 7, 1, false, false,
                                    QStringLiteral(PROGRAMOPENER_PATH)));
    QFile args(program + QStringLiteral(".args"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return args.exists() && args.size() > 0; }, 15000));
    ASSERT_TRUE(args.open(QIODevice::ReadOnly));
    QStringList expected = c.arguments;
    expected.replaceInStrings(QStringLiteral("FILE"), file);
    EXPECT_EQ(QString::fromUtf8(args.readAll()), expected.join(QLatin1Char('\n')) + QLatin1Char('\n'));
}

INSTANTIATE_TEST_SUITE_P(Debian, EditorDiscovery, ::testing::ValuesIn(editorCases),
                         [](const ::testing::TestParamInfo<EditorCase> &info) {
                             std::string name = info.param.program;
                             for (char &ch : name)
                                 if (!isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

} // namespace
