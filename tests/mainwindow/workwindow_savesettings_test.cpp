// Settings files and the state file that cannot be written while the window runs, and a
// configuration folder that cannot be written at start: the window says so, naming the file or
// folder and the reason.
#include "mainwindow/support/unprivileged.h"
#include "mainwindow/support/windowsandbox.h"

#include "app/localsocketname.h"
#include "app/support/workerfixture.h"
#include "mainwindow/workwindow.h"
#include "settings/apppaths.h"
#include "settings/settings_registry.h"
#include "settings/support/modal_answerer.h"
#include "settings/support/temp_config.h"

#include <QAbstractButton>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalSocket>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The window's notice with this title once it shows; null when none came.
QMessageBox *notice(WorkWindow *window, const QString &title)
{
    QPointer<QMessageBox> found;
    (void)QTest::qWaitFor([&] {
        for (QMessageBox *box : window->findChildren<QMessageBox *>())
            if (box->isVisible() && box->windowTitle() == title)
                found = box;
        return !found.isNull();
    }, 30000);
    return found;
}

// What the command-line client sends for --setupgroups: one group over folder.
void sendSetupGroups(const QString &name, const QString &folder)
{
    const QJsonObject project{{"Name", name}, {"Locations", QJsonArray{QJsonObject{{"Path", folder}}}}};
    const QJsonObject request{
        {"op", "setupgroups"},
        {"data", QString::fromUtf8("{Projects:" + QJsonDocument(QJsonArray{project}).toJson(QJsonDocument::Compact) + "}")}};
    QLocalSocket client;
    client.connectToServer(localServerName());
    ASSERT_TRUE(client.waitForConnected(5000));
    client.write(QJsonDocument(request).toJson(QJsonDocument::Compact));
    ASSERT_TRUE(client.waitForBytesWritten(5000));
    // The window closes the connection once it handled the request.
    ASSERT_TRUE(QTest::qWaitFor([&] { return client.state() == QLocalSocket::UnconnectedState; }, 30000));
}

} // namespace

TEST(SavingSettings, GroupsAScriptSetThatCannotBeSavedAreShown)
{
    WindowSandbox box;
    WorkWindow *window = box.start();
    const QString userFile = appPath(APPPATH_CONFIG) + QStringLiteral("/user.settings");
    const QByteArray before = readWholeFile(userFile);
    {
        // A disk that takes no more than a few bytes of any file.
        FileSizeLimit full(64);
        sendSetupGroups(QStringLiteral("scripted"), box.tree());
        QMessageBox *shown = notice(window, QStringLiteral("Settings"));
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->text(), QStringLiteral("The settings could not be saved."));
        // The case mode the window stores changed the application store as well.
        EXPECT_EQ(shown->informativeText(),
                  QStringLiteral("%1/application.settings: File too large\n%1/user.settings: File too large\n\n"
                                 "The changes stay in this window and are saved again with the next change or when it "
                                 "closes.")
                      .arg(appPath(APPPATH_CONFIG)));
        QTest::mouseClick(shown->button(QMessageBox::Ok), Qt::LeftButton);
    }
    EXPECT_EQ(readWholeFile(userFile), before);
    EXPECT_TRUE(g_settings.hasGroupNamed(QStringLiteral("scripted")));
    // With room again, the end of the window saves the group.
    EXPECT_TRUE(box.close());
    EXPECT_TRUE(readWholeFile(userFile).contains("<name>scripted</name>"));
}

TEST(SavingSettings, ClosingWhenTheSettingsCannotBeSavedAsksFirst)
{
    WindowSandbox box;
    WorkWindow *window = box.start();
    const QString appFile = appPath(APPPATH_CONFIG) + QStringLiteral("/application.settings");
    const QByteArray before = readWholeFile(appFile);
    // A change of the user's own: the case mode, by a click on its button.
    auto *caseButton = window->findChild<QAbstractButton *>(QStringLiteral("casesens"));
    ASSERT_NE(caseButton, nullptr);
    QTest::mouseClick(caseButton, Qt::LeftButton);
    {
        FileSizeLimit full(64);
        for (const QMessageBox::StandardButton answer : {QMessageBox::Cancel, QMessageBox::Close}) {
            QStringList asked;
            ModalAnswerer answerer({[&](QWidget *modal) {
                auto *question = qobject_cast<QMessageBox *>(modal);
                ASSERT_TRUE(question);
                asked << question->text() << question->informativeText();
                question->button(answer)->click();
            }});
            window->close();
            QCoreApplication::processEvents();
            EXPECT_EQ(asked, (QStringList{QStringLiteral("The settings could not be saved."),
                                          QStringLiteral("%1/application.settings: File too large\n"
                                                         "%1/user.settings: File too large\n\nClose anyway, losing the "
                                                         "changes to the settings, or cancel and keep the window open?")
                                              .arg(appPath(APPPATH_CONFIG))}));
            EXPECT_EQ(window->isVisible(), answer == QMessageBox::Cancel);
            EXPECT_EQ(readWholeFile(appFile), before);
        }
    }
}

TEST(SavingSettings, AStateFileThatCannotBeSavedIsShown)
{
    WindowSandbox box;
    box.writeFile(QStringLiteral("a.txt"), "some text\n");
    // A file where the state file's folder belongs: not even root can make that folder.
    const QString plain = box.sandbox.path(QStringLiteral("plain"));
    ASSERT_TRUE(writeWholeFile(plain, "x"));
    const QString folder = plain + QStringLiteral("/cache");
    box.storeSettings([&] {
        g_settings.setAppBool(APP_STATECACHE_ENABLE, true);
        g_settings.setAppString(APP_STATECACHE_DIR, folder);
    });
    WorkWindow *window = box.start();
    QMessageBox *shown = notice(window, QStringLiteral("State file"));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->text(), QStringLiteral("The index could not be saved to the state file in %1.").arg(folder));
    EXPECT_EQ(shown->informativeText(), QStringLiteral("The next start reads every file again. Check that the folder "
                                                       "can be written and that the disk has room."));
}

TEST(SavingSettings, AConfigurationFolderThatCannotBeWrittenIsNamedAtStart)
{
    if (::geteuid() == 0) {
        rerunAsNobody();
        return;
    }
    WindowSandbox box;
    const QString config = appPath(APPPATH_CONFIG);
    ASSERT_TRUE(QDir(config + QStringLiteral("/styles")).removeRecursively());
    ASSERT_EQ(::chmod(QFile::encodeName(config).constData(), 0555), 0);
    QString seen;
    {
        ModalAnswerer answer({[&](QWidget *w) {
            auto *shown = qobject_cast<QMessageBox *>(w);
            ASSERT_NE(shown, nullptr);
            seen = shown->text();
            shown->button(QMessageBox::Ok)->click();
        }});
        box.start();
        EXPECT_EQ(answer.answered(), 1);
    }
    box.close();
    ::chmod(QFile::encodeName(config).constData(), 0755);
    EXPECT_EQ(seen, QStringLiteral("The style files could not be installed in '%1/styles': %1 cannot be written "
                                   "(Permission denied). The window is shown without styles until the folder can be "
                                   "written.")
                        .arg(config));
}
