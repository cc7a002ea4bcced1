// A hit's file edited in the source view and saved: the disk holds exactly the edit, the index
// answers the new text once the watcher told the window, and leaving with unsaved edits asks.
#include "mainwindow/support/windowsandbox.h"
#include "scenario/support/daysteps.h"

#include "app/support/workerfixture.h"
#include "app/textindexworker.h"
#include "editor/sourcedocument2.h"
#include "mainwindow/searchtab.h"
#include "mainwindow/workwindow.h"
#include "settings/settings_registry.h"
#include "settings/support/modal_answerer.h"

#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace daysteps;

TEST(Scenario, EditAHitsFileSaveItAndFindTheNewText)
{
    WindowSandbox box;
    // A byte-order mark and Windows line ends, which the save must keep.
    const QByteArray original("\xEF\xBB\xBFint alpha = 1;\r\nint needle_day = 2;\r\nint omega = 3;\r\n");
    const QString file = box.writeFile(QStringLiteral("crlf.cpp"), original);
    box.writeFile(QStringLiteral("other.cpp"), "int other = needle_day;\n");
    box.storeSettings([] { g_settings.setAppBool(APP_MONITOR_SEARCH_FOLDERS, true); });
    WorkWindow *window = box.open();

    ASSERT_TRUE(typeQuery(window, QStringLiteral("needle_day")));
    SearchTab *tab = window->currentSearchTab();
    const int hit = hitLine(tab, QStringLiteral("int needle_day = 2;"));
    ASSERT_GE(hit, 0) << hitLines(tab).join(QLatin1Char('|')).toStdString();
    doubleClickHit(tab, hit);
    ASSERT_EQ(QFile::decodeName(tab->openFilePath()), file);

    QTest::mouseClick(fileBarButton(tab, "btnEdit"), Qt::LeftButton);
    SourceDocument2 *doc = tab->sourceView();
    ASSERT_TRUE(doc->state & SourceDocument2::STATE_EDIT);
    // The caret to the end of the hit's line, by keys, and the edit typed there.
    QTest::keyClick(doc->viewport(), Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(doc->viewport(), Qt::Key_Down);
    QTest::keyClick(doc->viewport(), Qt::Key_End);
    QTest::keyClicks(doc->viewport(), QStringLiteral(" // edited_day"));
    ASSERT_TRUE(doc->state & SourceDocument2::STATE_MODIFIED);

    QSignalSpy changed(TextIndexWorker::instance(), &TextIndexWorker::filesChanged);
    QTest::keySequence(doc->viewport(), g_settings.keySequence(KB_SAVE_FILE));
    EXPECT_EQ(readWholeFile(file),
              QByteArray("\xEF\xBB\xBFint alpha = 1;\r\nint needle_day = 2; // edited_day\r\nint omega = 3;\r\n"));
    EXPECT_FALSE(doc->state & SourceDocument2::STATE_MODIFIED);
    EXPECT_TRUE(waitForSignal(changed, 10000));
    ASSERT_TRUE(waitWorkerIdle());

    ASSERT_TRUE(typeQuery(window, QStringLiteral("edited_day")));
    EXPECT_GE(hitLine(tab, QStringLiteral("int needle_day = 2; // edited_day")), 0)
        << hitLines(tab).join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(tab->resultCount(), 1);

    // An unsaved edit: closing the window asks; Cancel keeps it open, Discard leaves the disk as saved.
    doubleClickHit(tab, hitLine(tab, QStringLiteral("edited_day")));
    QTest::mouseClick(fileBarButton(tab, "btnEdit"), Qt::LeftButton);
    QTest::keyClicks(doc->viewport(), QStringLiteral("unsaved"));
    ASSERT_TRUE(doc->state & SourceDocument2::STATE_MODIFIED);
    const QByteArray saved = readWholeFile(file);
    for (const QMessageBox::StandardButton answer : {QMessageBox::Cancel, QMessageBox::Discard}) {
        QStringList asked;
        ModalAnswerer answerer({[&](QWidget *modal) {
            auto *question = qobject_cast<QMessageBox *>(modal);
            ASSERT_TRUE(question);
            asked << question->windowTitle();
            question->button(answer)->click();
        }});
        window->close();
        QCoreApplication::processEvents();
        EXPECT_EQ(asked, QStringList{QStringLiteral("Unsaved changes")});
        EXPECT_EQ(window->isVisible(), answer == QMessageBox::Cancel);
    }
    EXPECT_EQ(readWholeFile(file), saved);
}
