// The window in Swedish, and translation sources that cover every text of the program.
#include "mainwindow/support/windowsandbox.h"

#include "mainwindow/workwindow.h"
#include "settings/apppaths.h"
#include "settings/settings_registry.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The build folder: the one that holds languages/ with the compiled translations.
QString buildFolder()
{
    // Walks up from the executable's folder to the first one holding the compiled Swedish
    // translation. The root itself is never checked. An empty string means not found, which each
    // test asserts against first.
    for (QDir dir(QCoreApplication::applicationDirPath()); !dir.isRoot(); dir.cdUp()) {
        if (QFileInfo::exists(dir.filePath(QStringLiteral("languages/orvel_sv.qm"))))
            return dir.path();
    }
    return QString();
}

// This file's path is as the compiler was given it, relative to the build folder.
QString sourceFolder()
{
    // When __FILE__ is absolute, QFileInfo ignores the given folder. Either way, two levels up
    // from the test's folder is the source root.
    const QFileInfo self(QDir(buildFolder()), QStringLiteral(__FILE__));
    return QDir(self.absolutePath() + QStringLiteral("/../..")).canonicalPath();
}

} // namespace

TEST(WorkWindowTranslation, SwedishMenusAndQtButtons)
{
    ASSERT_FALSE(buildFolder().isEmpty());
    WindowSandbox box;
    // Pointing the program path at the build folder makes the translations load from there.
    g_appPaths[APPPATH_PROGRAM] = buildFolder();
    box.storeSettings([] { g_settings.setAppString(APP_SELECTED_LANG, QStringLiteral("sv")); });
    WorkWindow *window = box.open(false);
    QStringList titles;
    for (QAction *action : window->menuBar()->actions())
        titles << action->text();
    EXPECT_EQ(titles, (QStringList{"&Arkiv", "&Verktyg", "V&isa", "Da&ta", "&Hjälp"}));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Tarnelo"));
    QMessageBox question(QMessageBox::Question, QString(), QString(), QMessageBox::Yes | QMessageBox::No);
    // Qt's own button texts must follow the chosen language too, not only the program's.
    EXPECT_EQ(question.button(QMessageBox::Yes)->text(), QStringLiteral("&Ja"));
    box.close();
    // The chosen language is still stored after the window closes.
    EXPECT_EQ(g_settings.appString(APP_SELECTED_LANG), QStringLiteral("sv"));
}

TEST(WorkWindowTranslation, NoChosenLanguageFollowsTheLocale)
{
    ASSERT_FALSE(buildFolder().isEmpty());
    struct Case {
        QLocale::Language locale;
        const char *code;
        const char *fileMenu;
    };
    // With no language chosen, a German locale gives English menus and stores "en". A Swedish
    // locale gives Swedish menus and stores "sv".
    for (const Case &c : {Case{QLocale::German, "en", "&File"}, Case{QLocale::Swedish, "sv", "&Arkiv"}}) {
        SCOPED_TRACE(c.code);
        QLocale::setDefault(QLocale(c.locale));
        WindowSandbox box;
        g_appPaths[APPPATH_PROGRAM] = buildFolder();
        box.storeSettings([] { g_settings.setAppString(APP_SELECTED_LANG, QString()); });
        WorkWindow *window = box.open(false);
        EXPECT_EQ(window->windowTitle(), QStringLiteral("Tarnelo"));
        EXPECT_EQ(window->menuBar()->actions().value(0)->text(), QLatin1String(c.fileMenu));
        box.close();
        EXPECT_EQ(g_settings.appString(APP_SELECTED_LANG), QLatin1String(c.code));
    }
    // Restores the C locale so later tests start from the same default.
    QLocale::setDefault(QLocale::c());
}

TEST(WorkWindowTranslation, AChosenLanguageReachesButtonsMenusAndHelpPages)
{
    ASSERT_FALSE(buildFolder().isEmpty());
    WindowSandbox box;
    g_appPaths[APPPATH_PROGRAM] = buildFolder();
    box.storeSettings([] { g_settings.setAppString(APP_SELECTED_LANG, QStringLiteral("en")); });
    WorkWindow *window = box.open(false);
    ASSERT_GT(g_settings.tutorialCount(), 0);
    EXPECT_EQ(g_settings.tutorial(0)->title, QStringLiteral("<h3>Add groups</h3>"));
    // Switching at run time must reach tooltips, tutorial titles and the texts of actions.
    window->langHasChanged("sv");
    EXPECT_EQ(window->findChild<QPushButton *>(QStringLiteral("settings"))->toolTip(), QStringLiteral("Inställningar"));
    EXPECT_EQ(g_settings.tutorial(0)->title, QStringLiteral("<h3>Lägg till grupper</h3>"));
    QStringList actions;
    for (QAction *action : window->findChildren<QAction *>())
        actions << action->text();
    EXPECT_TRUE(actions.contains(QStringLiteral("Markera bara denna"))) << actions.join(QLatin1Char(',')).toStdString();
    box.close();
}

TEST(WorkWindowTranslation, SourcesLeaveNothingUntranslated)
{
    const QString lupdate = QLibraryInfo::location(QLibraryInfo::BinariesPath) + QStringLiteral("/lupdate");
    ASSERT_TRUE(QFileInfo(lupdate).isExecutable());
    // lupdate runs on copies in a temporary folder, so the checked-in translation sources stay
    // untouched.
    QTemporaryDir copies;
    const QDir root(sourceFolder());
    for (const char *code : {"sv", "en"}) {
        const QString name = QStringLiteral("orvel_%1.ts").arg(QLatin1String(code));
        const QString copy = copies.filePath(name);
        ASSERT_TRUE(QFile::copy(root.filePath(QStringLiteral("languages/") + name), copy));
        QProcess run;
        run.setWorkingDirectory(root.path());
        // Scans the listed source folders into the copy without source locations and drops entries
        // no longer in the sources.
        run.start(lupdate, {QStringLiteral("-locations"), QStringLiteral("none"), QStringLiteral("-no-obsolete"),
                            QStringLiteral("app"), QStringLiteral("settings"), QStringLiteral("editor"),
                            QStringLiteral("mainwindow"), QStringLiteral("dialogs"), QStringLiteral("languages"),
                            QStringLiteral("-ts"), copy});
        // lupdate gets two minutes; a slower run fails the test.
        ASSERT_TRUE(run.waitForFinished(120000));
        QFile updated(copy);
        ASSERT_TRUE(updated.open(QIODevice::ReadOnly));
        const QByteArray text = updated.readAll();
        // An "unfinished" entry means some text of the program has no translation in that
        // language.
        EXPECT_FALSE(text.contains("type=\"unfinished\"")) << name.toStdString() << " lacks translations";
        EXPECT_FALSE(text.contains("type=\"vanished\"") || text.contains("type=\"obsolete\"")) << name.toStdString();
    }
}
