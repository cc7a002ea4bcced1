// The focused replace over the hits of three files, one of them write-protected: the two
// writable files change byte for byte, the protected one is named and left alone, and a rescan
// finds the new text.
#include "mainwindow/support/windowsandbox.h"
#include "scenario/support/daysteps.h"
#include "scenario/support/immutableflag.h"

#include "app/support/workerfixture.h"
#include "app/textindexworker.h"
#include "mainwindow/multiactiondialog.h"
#include "mainwindow/multireplace.h"
#include "mainwindow/searchtab.h"
#include "mainwindow/workwindow.h"
#include "settings/settings_registry.h"
#include "settings/settings_user.h"
#include "settings/support/modal_answerer.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace daysteps;

namespace {

// Makes a file unwritable in a way that holds for root too (the immutable flag), else by its
// mode; undone when it goes, so that the sandbox can be removed.
class WriteProtection
{
public:
    explicit WriteProtection(const QString &path)
        : m_path(QFile::encodeName(path))
    {
        m_immutable = setImmutableFlag(m_path, true);
        if (!m_immutable && ::geteuid() != 0)
            m_moded = ::chmod(m_path.constData(), 0444) == 0;
    }
    ~WriteProtection()
    {
        if (m_immutable)
            setImmutableFlag(m_path, false);
    }
    bool holds() const { return ::access(m_path.constData(), W_OK) != 0; }

private:
    QByteArray m_path;
    bool m_immutable = false;
    bool m_moded = false;
};

} // namespace

TEST(Scenario, FocusedReplaceOverThreeFilesOneWriteProtected)
{
    WindowSandbox box;
    const QString first = box.writeFile(QStringLiteral("r1.txt"), "alpha zulu_day one\nkeep\n");
    const QString second = box.writeFile(QStringLiteral("r2.txt"), "\xEF\xBB\xBFzulu_day two\nZULU_DAY again\n");
    const QByteArray lockedBytes("zulu_day three\n");
    const QString locked = box.writeFile(QStringLiteral("r3.txt"), lockedBytes);
    const WriteProtection protection(locked);
    if (!protection.holds())
        GTEST_SKIP() << "no way to write-protect a file for this user here (immutable flag refused)";
    // A checkout program is chosen, so the write-protection dialog lists the protected files.
    box.storeSettings([] {
        g_settings.addEditor(QStringLiteral("/bin/true"), {}, QString(), Settings_User::EDITOR_CHECKOUT, 0);
    });
    WorkWindow *window = box.open();
    ASSERT_TRUE(typeQuery(window, QStringLiteral("zulu_day")));

    QStringList named;
    QStringList boxes;
    const ModalAnswerer::Step answer = [&](QWidget *modal) {
        if (auto *protectedList = qobject_cast<multiactiondialog *>(modal)) {
            auto *list = protectedList->findChild<QListWidget *>(QStringLiteral("listContent"));
            for (int i = 0; i < list->count(); ++i)
                named << list->item(i)->text();
            QTest::mouseClick(protectedList->findChild<QPushButton *>(QStringLiteral("btnAccept")), Qt::LeftButton);
            return;
        }
        if (auto *dialog = qobject_cast<MultiReplace *>(modal)) {
            QTimer::singleShot(0, dialog, [dialog] {
                auto *replacement = dialog->findChild<QLineEdit *>(QStringLiteral("lineEdit_replacewords"));
                // The field starts with the searched text.
                QTest::mouseClick(replacement, Qt::LeftButton);
                QTest::keyClick(replacement, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(replacement, QStringLiteral("yankee_day"));
                dialog->findChild<QAbstractButton *>(QStringLiteral("btnAll"))->click();
                dialog->findChild<QAbstractButton *>(QStringLiteral("btnOk"))->click();
            });
            return;
        }
        auto *question = qobject_cast<QMessageBox *>(modal);
        ASSERT_TRUE(question) << modal->metaObject()->className();
        boxes << question->windowTitle();
        question->button(question->defaultButton() ? question->standardButton(question->defaultButton())
                                                   : QMessageBox::Ok)->click();
    };
    ModalAnswerer answerer(std::deque<ModalAnswerer::Step>(6, answer));
    ASSERT_TRUE(pressInWindow(window, KB_SHOW_FOCUSED_REPLACE));
    ASSERT_TRUE(QTest::qWaitFor([&] { return answerer.answered() >= 2 && !QApplication::activeModalWidget(); }, 30000))
        << boxes.join(QLatin1String(", ")).toStdString();

    EXPECT_EQ(named, QStringList{locked});
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1String(", ")).toStdString();
    EXPECT_EQ(readWholeFile(first), QByteArray("alpha yankee_day one\nkeep\n"));
    EXPECT_EQ(readWholeFile(second), QByteArray("\xEF\xBB\xBFyankee_day two\nyankee_day again\n"));
    EXPECT_EQ(readWholeFile(locked), lockedBytes);

    // The Rescan button, then the new text is found in the two changed files only.
    QSignalSpy loaded(TextIndexWorker::instance(), &TextIndexWorker::filesLoaded);
    QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("rescan")), Qt::LeftButton);
    ASSERT_TRUE(waitForSignal(loaded, 30000));
    ASSERT_TRUE(waitWorkerIdle());
    ASSERT_TRUE(typeQuery(window, QStringLiteral("yankee_day")));
    SearchTab *tab = window->currentSearchTab();
    EXPECT_EQ(tab->resultCount(), 3) << hitLines(tab).join(QLatin1Char('|')).toStdString();
    EXPECT_GE(hitLine(tab, QStringLiteral("r1.txt")), 0);
    EXPECT_GE(hitLine(tab, QStringLiteral("r2.txt")), 0);
    EXPECT_EQ(hitLine(tab, QStringLiteral("r3.txt")), -1);
    ASSERT_TRUE(typeQuery(window, QStringLiteral("zulu_day")));
    EXPECT_EQ(tab->resultCount(), 1);
}
