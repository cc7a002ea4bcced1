// The focused replace reached from the window with only write-protected files: when the
// write-protection dialog leaves nothing to replace in, the user is told which files.
#include "mainwindow/support/unprivileged.h"
#include "mainwindow/support/windowsandbox.h"
#include "scenario/support/daysteps.h"
#include "scenario/support/immutableflag.h"
#include "scenario/support/toldbox.h"

#include "app/support/workerfixture.h"
#include "mainwindow/multiactiondialog.h"
#include "mainwindow/workwindow.h"
#include "settings/settings_registry.h"
#include "settings/settings_user.h"
#include "settings/support/modal_answerer.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <unistd.h>

using namespace daysteps;

TEST(WriteProtection, OkWithOnlyWriteProtectedFilesLeftNamesThem)
{
    WindowSandbox box;
    ASSERT_TRUE(placeBesideTest(QStringLiteral(PROGRAMOPENER_PATH), QStringLiteral("programopener")));
    const QString path = box.writeFile(QStringLiteral("locked.txt"), "protected_term one\nprotected_term two\n");
    Immutable locked(path);
    if (!locked.holds())
        GTEST_SKIP() << "no way to write-protect a file for this user here (immutable flag refused)";
    // A checkout program that leaves the file as it was.
    box.storeSettings([] {
        g_settings.user.editors.clear();
        g_settings.addEditor(QStringLiteral("/bin/true"), {}, QString(), Settings_User::EDITOR_CHECKOUT, 0);
    });
    WorkWindow *window = box.start();
    ASSERT_TRUE(typeQuery(window, QStringLiteral("protected_term")));

    std::vector<Told> told;
    bool protectionSeen = false;
    const ModalAnswerer::Step step = [&](QWidget *modal) {
        if (auto *protection = qobject_cast<multiactiondialog *>(modal)) {
            protectionSeen = true;
            QTest::mouseClick(protection->findChild<QPushButton *>(QStringLiteral("btnCheckoutMulti")), Qt::LeftButton);
            auto *reload = protection->findChild<QPushButton *>(QStringLiteral("btnReloadMulti"));
            if (!QTest::qWaitFor([&] { return reload->isEnabled(); }, 30000)) {
                ADD_FAILURE() << "Reload never came after Checkout";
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
        if (auto *box = qobject_cast<QMessageBox *>(modal))
            told.push_back(toldBy(box));
        modal->close();
    };
    ModalAnswerer answerer({step, step, step});
    ASSERT_TRUE(pressInWindow(window, KB_SHOW_FOCUSED_REPLACE));
    ASSERT_TRUE(QTest::qWaitFor([&] { return protectionSeen && !QApplication::activeModalWidget(); }, 30000))
        << (told.empty() ? std::string("no box") : (told[0].title + QLatin1String(": ") + told[0].text).toStdString());
    QCoreApplication::processEvents();

    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].title, QCoreApplication::translate("WorkWindow", "Nothing to replace"));
    EXPECT_TRUE(told[0].informative.split(QLatin1Char('\n')).contains(path)) << told[0].informative.toStdString();
    EXPECT_EQ(answerer.unexpected(), 0);
}
