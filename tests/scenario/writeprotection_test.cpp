// The focused replace reached from the window with only write-protected files: when the
// write-protection dialog leaves nothing to replace in, the user is told which files.
#include "mainwindow/support/unprivileged.h"
#include "mainwindow/support/windowsandbox.h"
#include "scenario/support/daysteps.h"
#include "scenario/support/immutableflag.h"
#include "scenario/support/toldbox.h"

#include "app/support/workerfixture.h"
#include "mainwindow/multiactiondialog.h"
#include "mainwindow/multireplace.h"
#include "mainwindow/workwindow.h"
#include "settings/settings_registry.h"
#include "settings/settings_user.h"
#include "settings/support/modal_answerer.h"

#include <QApplication>
#include <QFile>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <unistd.h>

#include <memory>

using namespace daysteps;

TEST(WriteProtection, OkWithOnlyWriteProtectedFilesLeftNamesThem)
{
    // The sandbox is declared first so that the Immutable below is destroyed before it, while the
    // locked file still exists.
    WindowSandbox box;
    ASSERT_TRUE(placeBesideTest(QStringLiteral(PROGRAMOPENER_PATH), QStringLiteral("programopener")));
    // Two lines with the term, so every hit the search finds is in this one file.
    const QString path = box.writeFile(QStringLiteral("locked.txt"), "protected_term one\nprotected_term two\n");
    Immutable locked(path);
    // The test only means something where the flag really holds, since a writable file would never
    // bring up the protection dialog.
    if (!locked.holds())
        GTEST_SKIP() << "no way to write-protect a file for this user here (immutable flag refused)";
    // A checkout program that leaves the file as it was.
    box.storeSettings([] {
        g_settings.user.editors.clear();
        // With the list cleared this is the only editor, so Checkout in the dialog runs it. The
        // file is still protected after it and Reload, so nothing is left to replace in, which is
        // the case under test.
        g_settings.addEditor(QStringLiteral("/bin/true"), {}, QString(), Settings_User::EDITOR_CHECKOUT, 0);
    });
    WorkWindow *window = box.start();
    ASSERT_TRUE(typeQuery(window, QStringLiteral("protected_term")));

    std::vector<Told> told;
    bool protectionSeen = false;
    // One answer for every modal. The protection dialog is driven through Checkout, Reload and Ok,
    // each message box is recorded and closed, and any other modal is just closed.
    const ModalAnswerer::Step step = [&](QWidget *modal) {
        if (auto *protection = qobject_cast<multiactiondialog *>(modal)) {
            protectionSeen = true;
            QTest::mouseClick(protection->findChild<QPushButton *>(QStringLiteral("btnCheckoutMulti")), Qt::LeftButton);
            auto *reload = protection->findChild<QPushButton *>(QStringLiteral("btnReloadMulti"));
            // Reload is not enabled at once after Checkout, so it is polled for up to 30 seconds.
            if (!QTest::qWaitFor([&] { return reload->isEnabled(); }, 30000)) {
                ADD_FAILURE() << "Reload never came after Checkout";
                // Rejecting closes the dialog so the wait below ends instead of hanging on an open
                // modal.
                protection->reject();
                return;
            }
            QTest::mouseClick(reload, Qt::LeftButton);
            // Ok waits for the reload as the user does: it is disabled until then.
            QPushButton *ok = protection->findChild<QPushButton *>(QStringLiteral("btnAccept"));
            if (!QTest::qWaitFor([&] { return ok->isEnabled(); }, 30000)) {
                ADD_FAILURE() << "Ok never came back after Reload";
                protection->reject();
                return;
            }
            // Clicked once this step returned, so that a box Ok brings up is answered too.
            QTimer::singleShot(0, ok, [ok] { QTest::mouseClick(ok, Qt::LeftButton); });
            return;
        }
        // Each box is kept with its title and texts before it is closed, for the checks at the
        // end.
        if (auto *box = qobject_cast<QMessageBox *>(modal))
            told.push_back(toldBy(box));
        modal->close();
    };
    ModalAnswerer answerer({step, step, step});
    ASSERT_TRUE(pressInWindow(window, KB_SHOW_FOCUSED_REPLACE));
    // Both conditions mean the dialog was shown and every modal after it has closed. On timeout
    // the first recorded box, if there is one, is printed to show where the flow stopped.
    ASSERT_TRUE(QTest::qWaitFor([&] { return protectionSeen && !QApplication::activeModalWidget(); }, 30000))
        << (told.empty() ? std::string("no box") : (told[0].title + QLatin1String(": ") + told[0].text).toStdString());
    QCoreApplication::processEvents();

    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].title, QCoreApplication::translate("WorkWindow", "Nothing to replace"));
    // The informative text lists files one per line, so the path must be a whole line of it, not
    // just a substring.
    EXPECT_TRUE(told[0].informative.split(QLatin1Char('\n')).contains(path)) << told[0].informative.toStdString();
    EXPECT_EQ(answerer.unexpected(), 0);
}

// One run of the second test: its trace name, and whether a write-protected file joins the deleted
// one.
struct LeftOutCase {
    const char *name;
    bool locked; // a write-protected file beside the deleted one
};

TEST(WriteProtection, EachFileLeftOutIsNamedWithItsOwnReason)
{
    const std::vector<LeftOutCase> cases = {
        {"deleted", false},
        {"deleted and write-protected", true},
    };
    for (const LeftOutCase &c : cases) {
        SCOPED_TRACE(c.name);
        WindowSandbox box;
        // No checkout program: the question comes before the focused replace.
        box.storeSettings([] { g_settings.user.editors.clear(); });
        const QString gone = box.writeFile(QStringLiteral("gone.txt"), "papa gone\n");
        const QString kept = box.writeFile(QStringLiteral("kept.txt"), "papa kept\n");
        QString lockedPath;
        // Held by pointer so the flag is set only in the locked case; declared after the sandbox,
        // so it is destroyed first.
        std::unique_ptr<Immutable> locked;
        if (c.locked) {
            lockedPath = box.writeFile(QStringLiteral("locked.txt"), "papa locked\n");
            locked = std::make_unique<Immutable>(lockedPath);
            // Skipping returns from the whole test, but the unlocked case comes first in the list
            // and has already run by then.
            if (!locked->holds())
                GTEST_SKIP() << "no way to write-protect a file for this user here (immutable flag refused)";
        }
        WorkWindow *window = box.start();
        ASSERT_TRUE(typeQuery(window, QStringLiteral("papa")));
        // Removed after the search, so the results still hold a hit in a file that no longer
        // exists.
        ASSERT_TRUE(QFile::remove(gone));

        std::vector<Told> told;
        int questionWidth = 0;
        bool dialogSeen = false;
        const ModalAnswerer::Step step = [&](QWidget *modal) {
            // The replace dialog is filled in and confirmed only after this step has returned:
            // replacement quebec, then All, then Ok.
            if (auto *dialog = qobject_cast<MultiReplace *>(modal)) {
                dialogSeen = true;
                QTimer::singleShot(0, dialog, [dialog] {
                    dialog->findChild<QLineEdit *>(QStringLiteral("lineEdit_replacewords"))->setText(QStringLiteral("quebec"));
                    QTest::mouseClick(dialog->findChild<QAbstractButton *>(QStringLiteral("btnAll")), Qt::LeftButton);
                    QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("btnOk")), Qt::LeftButton);
                });
                return;
            }
            auto *box = qobject_cast<QMessageBox *>(modal);
            if (!box) {
                modal->close();
                return;
            }
            told.push_back(toldBy(box));
            // Only the read-only question has a No button. Its width is kept for the title check,
            // and No opens the writable file while ignoring the protected one.
            if (box->button(QMessageBox::No)) {
                questionWidth = box->width();
                box->button(QMessageBox::No)->click();
            } else {
                box->defaultButton()->click();
            }
        };
        ModalAnswerer answerer({step, step, step, step});
        ASSERT_TRUE(pressInWindow(window, KB_SHOW_FOCUSED_REPLACE));
        // Both conditions mean the replace dialog was reached and no modal is left open
        // afterwards.
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialogSeen && !QApplication::activeModalWidget(); }, 30000));

        // The deleted file is named as missing, never counted as read-only.
        ASSERT_GE(told.size(), 1u);
        EXPECT_EQ(told[0].title, QStringLiteral("Files left out"));
        EXPECT_EQ(told[0].text, QStringLiteral("These files no longer exist; their hits are left out."));
        EXPECT_EQ(told[0].informative, gone);
        if (c.locked) {
            ASSERT_EQ(told.size(), 2u);
            const QString title = QStringLiteral("Attention - 1 file(s) is readonly");
            EXPECT_EQ(told[1].title, title);
            EXPECT_EQ(told[1].text, QStringLiteral("Checkout program not chosen"));
            // Open 1 is kept.txt and ignore 1 is locked.txt; the deleted file is in neither count.
            EXPECT_EQ(told[1].informative, lockedPath + QStringLiteral("\n\nPress Yes to choose checkout program"
                                                                       "\nPress No to open 1 & ignore 1 file(s)"));
            // Room for the whole title in a bold title bar beside its icon and buttons.
            QFont bold = QApplication::font();
            bold.setBold(true);
            EXPECT_GE(questionWidth, QFontMetrics(bold).horizontalAdvance(title) + 100);
            EXPECT_EQ(readWholeFile(lockedPath), QByteArray("papa locked\n"));
        } else {
            EXPECT_EQ(told.size(), 1u);
        }
        EXPECT_EQ(readWholeFile(kept), QByteArray("quebec kept\n"));
        EXPECT_FALSE(QFile::exists(gone));
        EXPECT_EQ(answerer.unexpected(), 0);
    }
}
