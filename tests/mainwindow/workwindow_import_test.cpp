// File > Import Settings... and Save Settings...: the user settings to and from a file the user
// picks, refused while a scan is pending, and nothing lost when a file fails.
#include "mainwindow/support/windowsandbox.h"
#include "app/support/workerfixture.h"
#include "settings/support/modal_answerer.h"
#include "settings/support/temp_config.h"

#include "app/textindexworker.h"
#include "mainwindow/workwindow.h"
#include "settings/settings_registry.h"

#include <QAction>
#include <QBuffer>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Searches the whole window by object name and returns nullptr when nothing matches.
QAction *action(WorkWindow *window, const char *name)
{
    return window->findChild<QAction *>(QLatin1String(name));
}

// A step for the file dialog: selects path and accepts. A failed ASSERT_TRUE only leaves the
// lambda, and the answer count then shows the failure.
ModalAnswerer::Step chooseFile(const QString &path)
{
    return [path](QWidget *dialog) {
        auto *files = qobject_cast<QFileDialog *>(dialog);
        ASSERT_TRUE(files);
        files->selectFile(path);
        // Queued: an overwrite question it may ask must come up once this step has returned.
        QTimer::singleShot(0, files, [files] { static_cast<QDialog *>(files)->accept(); });
    };
}

// Notes the box's text, then presses its button of that role.
ModalAnswerer::Step answerBox(QString *text, QMessageBox::StandardButton answer)
{
    // Joins text and informative text with a newline so a check can match either part; the box
    // must offer that button.
    return [text, answer](QWidget *dialog) {
        auto *box = qobject_cast<QMessageBox *>(dialog);
        ASSERT_TRUE(box);
        *text = box->text() + QLatin1Char('\n') + box->informativeText();
        box->button(answer)->click();
    };
}

// The group names as the settings hold them, in their order.
QStringList groupNames()
{
    QStringList names;
    for (const Settings_User::group_t &group : g_settings.groups())
        names << group.name;
    return names;
}

// Only buttons carrying the group_index property are group buttons; other buttons in group_groups
// are skipped, so this gives the groups as the window shows them.
QStringList groupButtons(WorkWindow *window)
{
    QStringList names;
    for (QPushButton *button : window->findChild<QWidget *>(QStringLiteral("group_groups"))->findChildren<QPushButton *>()) {
        if (button->property("group_index").isValid())
            names << button->text();
    }
    return names;
}

// Serializes the current user settings into memory, so comparing two snapshots byte for byte shows
// any change at all.
QByteArray userSettingsBytes()
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    g_settings.user.save(&buffer);
    return bytes;
}

} // namespace

TEST(WorkWindowImport, ImportAddsTheFilesGroupsAndScans)
{
    WindowSandbox box;
    WorkWindow *window = box.open();
    const QString other = box.sandbox.path(QStringLiteral("other"));
    ASSERT_TRUE(QDir().mkpath(other));
    // A valid settings file holding one group, Imported, whose location is the existing folder
    // other.
    const QString file = box.sandbox.path(QStringLiteral("theirs.settings"));
    ASSERT_TRUE(writeFileBytes(file, "<?xml version=\"1.0\"?><settings><groups><group><name>Imported</name>"
                                     "<location><path>" + other.toUtf8() + "</path></location></group></groups></settings>"));
    // The spy is made before the trigger so the filesLoaded of the scan started by the import
    // cannot be missed.
    QSignalSpy loaded(TextIndexWorker::instance(), &TextIndexWorker::filesLoaded);
    QString question;
    // Two dialogs in order: the file dialog, then the confirmation question answered Yes.
    ModalAnswerer answerer({chooseFile(file), answerBox(&question, QMessageBox::Yes)});
    action(window, "actionImportSettings")->trigger();
    EXPECT_EQ(answerer.answered(), 2);
    EXPECT_TRUE(question.contains(QStringLiteral("'%1'").arg(file))) << question.toStdString();
    EXPECT_TRUE(question.contains(QStringLiteral("'Groups,Editors,Filters,Paths'"))) << question.toStdString();
    // The imported group comes after the existing tree group, both in the settings and as buttons.
    EXPECT_EQ(groupNames(), (QStringList{"tree", "Imported"}));
    EXPECT_EQ(groupButtons(window), (QStringList{"tree", "Imported"}));
    EXPECT_TRUE(waitForSignal(loaded, 60000));
    box.close();
}

TEST(WorkWindowImport, AFileThatFailsOrIsDeclinedChangesNothing)
{
    WindowSandbox box;
    WorkWindow *window = box.open();
    const QString file = box.sandbox.path(QStringLiteral("broken.settings"));
    // The XML stops inside the group, so reading it cannot finish.
    ASSERT_TRUE(writeFileBytes(file, "<?xml version=\"1.0\"?><settings><groups><group><name>Half</name>"));
    const QByteArray before = userSettingsBytes();
    struct Case {
        const char *name;
        QMessageBox::StandardButton answer;
        bool reported;
    };
    // Declined answers No, giving two dialogs; cut short answers Yes, so reading fails and a third
    // box reports it.
    for (const Case &c : {Case{"declined", QMessageBox::No, false}, Case{"cut short", QMessageBox::Yes, true}}) {
        SCOPED_TRACE(c.name);
        QString question;
        QString report;
        ModalAnswerer answerer({chooseFile(file), answerBox(&question, c.answer), answerBox(&report, QMessageBox::Ok)});
        action(window, "actionImportSettings")->trigger();
        EXPECT_EQ(answerer.answered(), c.reported ? 3 : 2);
        if (c.reported) {
            EXPECT_TRUE(report.contains(file)) << report.toStdString();
        }
        // Neither case may change the settings, the group buttons or the pending state of the
        // worker.
        EXPECT_EQ(userSettingsBytes(), before);
        EXPECT_EQ(groupButtons(window), QStringList{"tree"});
        EXPECT_FALSE(TextIndexWorker::instance()->scanPending());
    }
    box.close();
}

TEST(WorkWindowImport, ImportIsRefusedWhileAScanIsPending)
{
    WindowSandbox box;
    WorkWindow *window = box.open();
    QSignalSpy loaded(TextIndexWorker::instance(), &TextIndexWorker::filesLoaded);
    {
        // The scan waits behind the gate: on a busy machine it could end before the import.
        WorkerGate gate(TextIndexWorker::instance());
        // The gate holds the worker, so the scan stays pending while the import is tried.
        window->Scan();
        ASSERT_TRUE(TextIndexWorker::instance()->scanPending());
        QString refusal;
        ModalAnswerer answerer({answerBox(&refusal, QMessageBox::Ok)});
        action(window, "actionImportSettings")->trigger();
        EXPECT_EQ(answerer.answered(), 1);
        EXPECT_TRUE(refusal.contains(QStringLiteral("Please wait..."))) << refusal.toStdString();
    }
    // Leaving the gate's scope lets the held scan run to its end.
    EXPECT_TRUE(waitForSignal(loaded, 60000));
    box.close();
}

TEST(WorkWindowImport, SaveWritesTheUserSettingsUnderTheSuffix)
{
    WindowSandbox box;
    WorkWindow *window = box.open(false);
    QTemporaryDir folder;
    // The suffix is added unless the name already ends in it, and case counts: mine gives
    // mine.settings, mine.settings stays, MINE.SETTINGS gets a second suffix.
    const std::pair<const char *, const char *> names[] = {
        {"mine", "mine.settings"},
        {"mine.settings", "mine.settings"},
        {"MINE.SETTINGS", "MINE.SETTINGS.settings"},
    };
    for (const auto &name : names) {
        SCOPED_TRACE(name.first);
        ModalAnswerer answerer({chooseFile(folder.filePath(QLatin1String(name.first)))});
        action(window, "actionSaveSettings")->trigger();
        EXPECT_EQ(answerer.answered(), 1);
        EXPECT_EQ(readFileBytes(folder.filePath(QLatin1String(name.second))), userSettingsBytes());
        // Removing the file keeps the next case, which writes the same mine.settings, free of an
        // overwrite question that the single-step answerer does not expect.
        QFile::remove(folder.filePath(QLatin1String(name.second)));
    }
    box.close();
}

TEST(WorkWindowImport, AFailedSaveIsReportedAndKeepsTheFileThere)
{
    WindowSandbox box;
    WorkWindow *window = box.open(false);
    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("kept.settings"));
    ASSERT_TRUE(writeFileBytes(target, "earlier"));
    QString report;
    // Three dialogs: the file, the overwrite question for the existing target answered Yes, then
    // the report answered Ok; both boxes write into report, so the report's text is what remains.
    ModalAnswerer answerer({chooseFile(target), answerBox(&report, QMessageBox::Yes), answerBox(&report, QMessageBox::Ok)});
    {
        // The save has to fail inside this scope, as the report checked below shows.
        const FileSizeLimit limit(64);
        action(window, "actionSaveSettings")->trigger();
    }
    EXPECT_EQ(answerer.answered(), 3); // the file dialog's overwrite question, then the report
    EXPECT_TRUE(report.contains(target)) << report.toStdString();
    // The failed save left the earlier contents of the file in place.
    EXPECT_EQ(readFileBytes(target), QByteArray("earlier"));
    box.close();
}
