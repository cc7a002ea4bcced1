// Exporting the file names of a search while the index is being scanned: nothing can be
// copied then, and the user is told so instead of finding the old clipboard.
#include "mainwindow/support/windowsandbox.h"
#include "scenario/support/daysteps.h"
#include "settings/support/activewindow.h"
#include "settings/support/modal_answerer.h"

#include "app/support/workerfixture.h"
#include "app/textindexworker.h"
#include "mainwindow/workwindow.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace daysteps;

TEST(Scenario, ExportingFileNamesDuringAScanSaysWhyNothingWasCopied)
{
    WindowSandbox box;
    const QString file = box.writeFile(QStringLiteral("a.txt"), "export_me\n");
    WorkWindow *window = box.start();
    ASSERT_TRUE(waitUntilActive(window));
    ASSERT_TRUE(typeQuery(window, QStringLiteral("export_me")));
    // Looks up each action by its object name and takes its key sequence, so the test presses the
    // keys the user would instead of triggering the action directly.
    auto shortcut = [window](const char *action) {
        return window->findChild<QAction *>(QLatin1String(action))->shortcut();
    };
    // Text set beforehand, so an export that copies nothing can be told apart from one that
    // copied.
    QApplication::clipboard()->setText(QStringLiteral("held before"));

    QStringList boxes;
    // Each box's title, main text and informative text are recorded and it is accepted; only one
    // box is expected in the whole run.
    ModalAnswerer answerer({[&](QWidget *widget) {
        auto *message = qobject_cast<QMessageBox *>(widget);
        ASSERT_TRUE(message);
        boxes << message->windowTitle() << message->text() << message->informativeText();
        message->accept();
    }});
    // The spy is made before the rescan, so the filesLoaded it ends with cannot be missed.
    QSignalSpy loaded(TextIndexWorker::instance(), &TextIndexWorker::filesLoaded);
    {
        // The worker is held inside this block, so the rescan stays pending while the export is
        // tried.
        WorkerGate gate(TextIndexWorker::instance());
        QTest::keySequence(window, shortcut("actionRescan"));
        ASSERT_TRUE(TextIndexWorker::instance()->scanPending());
        QTest::keySequence(window, shortcut("actionExportFilenames"));
        EXPECT_EQ(boxes, (QStringList{QStringLiteral("Export filenames to clipboard"),
                                      QStringLiteral("Nothing was copied: the index is being scanned or loaded."),
                                      QStringLiteral("Export the file names again when the scan has ended.")}));
        EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("held before"));
    }
    ASSERT_TRUE(waitForSignal(loaded, 30000));
    ASSERT_TRUE(waitWorkerIdle());
    // The query is run again so the tab's hits come from the reloaded index.
    ASSERT_TRUE(typeQuery(window, QStringLiteral("export_me")));
    // The window is active again once the box has gone, as a window manager makes it.
    window->activateWindow();
    ASSERT_TRUE(waitUntilActive(window));
    QTest::keySequence(window, shortcut("actionExportFilenames"));
    EXPECT_EQ(QApplication::clipboard()->text(), file);
    // Only the box during the scan was answered: the export after it showed none.
    EXPECT_EQ(answerer.answered(), 1);
    box.close();
}
