// States the window must show the user: a search that found nothing, an editor whose program is
// gone, and the rescan mark and the settings title across a language switch.
#include "mainwindow/support/languageswitch.h"
#include "mainwindow/support/windowsandbox.h"
#include "scenario/support/daysteps.h"
#include "scenario/support/toldbox.h"

#include "app/support/workerfixture.h"
#include "mainwindow/multireplace.h"
#include "mainwindow/searchtab.h"
#include "mainwindow/workwindow.h"
#include "settings/settings_registry.h"
#include "settings/settings_user.h"
#include "settings/support/activewindow.h"
#include "settings/support/modal_answerer.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace daysteps;

namespace {

// Opens the settings window with its shortcut; inside runs on it, then OK is clicked. Message
// boxes that come up are recorded and answered with answer (or closed when they lack it).
std::vector<Told> settingsOk(WorkWindow *window, QMessageBox::StandardButton answer,
                             const std::function<void(QWidget *)> &inside = {})
{
    std::vector<Told> told;
    // The same step serves each modal it is given: a QMessageBox is recorded and answered, and
    // anything else is treated as the settings window.
    const ModalAnswerer::Step step = [&](QWidget *modal) {
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            told.push_back(toldBy(box));
            // button() gives null when the box has no such button; closing the box then stands in
            // for the answer.
            if (QAbstractButton *button = box->button(answer))
                button->click();
            else
                box->close();
            return;
        }
        if (inside)
            inside(modal);
        // Clicked once this step returned, so that the boxes OK brings up are answered too.
        QPushButton *ok = modal->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
        // Parented to ok, the zero-delay timer is dropped if ok is deleted before the event loop
        // reaches it.
        QTimer::singleShot(0, ok, [ok] { QTest::mouseClick(ok, Qt::LeftButton); });
    };
    // Given three times, so the settings window and message boxes that come up after it are each
    // met by the same step.
    ModalAnswerer answerer({step, step, step});
    window->activateWindow();
    EXPECT_TRUE(waitUntilActive(window));
    QWidget *focus = QApplication::focusWidget() ? QApplication::focusWidget() : window;
    QTest::keySequence(focus, g_settings.keySequence(KB_OPEN_SETTINGS));
    // A short turn of the event loop lets deferred clicks and closes finish before told is
    // returned.
    QTest::qWait(50);
    return told;
}

QStringList editorPaths()
{
    QStringList paths;
    // Paths in stored order, so the tests compare both which editors remain and their order.
    for (const Settings_User::editor_t &editor : g_settings.user.editors)
        paths << editor.path;
    return paths;
}

} // namespace

TEST(WindowStates, ASearchThatFindsNothingSaysSoInEitherLanguage)
{
    WindowSandbox box;
    box.writeFile(QStringLiteral("a.txt"), "present word\n");
    WorkWindow *window = startActive(box, "en");
    ASSERT_TRUE(window);
    // The empty entry runs in English as started; "S" switches the language first, and the same
    // two searches run again.
    for (const char *letters : {"", "S"}) {
        SCOPED_TRACE(letters);
        if (*letters) {
            ASSERT_TRUE(switchLanguage(window, QLatin1String(letters)));
        }
        ASSERT_TRUE(typeQuery(window, QStringLiteral("present")));
        // Compared with the translation of the plural form for one hit, so the check holds in
        // whichever language is current.
        ASSERT_EQ(box.message(), QCoreApplication::translate("statusWidget", "%n results", nullptr, 1));
        ASSERT_TRUE(typeQuery(window, QStringLiteral("absentword")));
        const QString none = QCoreApplication::translate("statusWidget", "%n results", nullptr, 0);
        // Requires the zero form to begin with the count, so a translation that drops the number
        // fails here.
        EXPECT_TRUE(none.startsWith(QLatin1Char('0'))) << none.toStdString();
        EXPECT_EQ(box.message(), none);
    }
}

TEST(WindowStates, TheRescanMarkAndTheSettingsTitleFollowALanguageSwitch)
{
    WindowSandbox box;
    box.writeFile(QStringLiteral("a.txt"), "replace_me here\n");
    WorkWindow *window = startActive(box, "en");
    ASSERT_TRUE(window);
    ASSERT_TRUE(typeQuery(window, QStringLiteral("replace_me")));

    // A focused replace left with Exit: files may differ from the index now, the rescan is marked.
    {
        // Expects the focused-replace shortcut to open a MultiReplace dialog and leaves it with
        // its Exit button; answered() counts the modals that were met.
        ModalAnswerer answerer({[](QWidget *modal) {
            auto *dialog = qobject_cast<MultiReplace *>(modal);
            ASSERT_TRUE(dialog);
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("btnExit")), Qt::LeftButton);
        }});
        QTest::keySequence(window, g_settings.keySequence(KB_SHOW_FOCUSED_REPLACE));
        ASSERT_EQ(answerer.answered(), 1);
    }
    const auto rescanMark = [window] {
        // The mark is the button's "updated" dynamic property, read as a string.
        return window->findChild<QPushButton *>(QStringLiteral("rescan"))->property("updated").toString();
    };
    ASSERT_EQ(rescanMark(), QStringLiteral("1"));

    ASSERT_TRUE(switchLanguage(window, QStringLiteral("S")));
    // Read again after the switch: the mark must survive it.
    EXPECT_EQ(rescanMark(), QStringLiteral("1"));

    QString title;
    settingsOk(window, QMessageBox::Ok, [&](QWidget *settings) { title = settings->windowTitle(); });
    // The title must be the translation of the key SettingsNew, and neither the key itself nor the
    // plain English word.
    EXPECT_EQ(title, QCoreApplication::translate("SettingsDialog", "SettingsNew"));
    EXPECT_NE(title, QStringLiteral("SettingsNew"));
    EXPECT_NE(title, QStringLiteral("Settings"));
}

TEST(WindowStates, AnEditorWhoseProgramIsMissingIsNamedAndKeptUnlessTheUserRemovesIt)
{
    struct Case {
        const char *name;
        QMessageBox::StandardButton answer;
        bool kept;
    };
    const Case cases[] = {
        {"No", QMessageBox::No, true},
        {"Yes", QMessageBox::Yes, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        WindowSandbox box;
        // A path inside the sandbox where this test writes no file.
        const QString missing = box.sandbox.path(QStringLiteral("programs/gone-editor"));
        box.storeSettings([&] {
            g_settings.user.editors.clear();
            // /bin/true stands for an editor whose program exists, so the box must name only the
            // missing one.
            g_settings.addEditor(QStringLiteral("/bin/true"), {}, QString(), 0, 0);
            g_settings.addEditor(missing, {}, QString(), 0, 0);
        });
        WorkWindow *window = box.start();
        const std::vector<Told> told = settingsOk(window, c.answer);
        // Exactly one message box is expected from OK, and it is answered with c.answer.
        ASSERT_EQ(told.size(), 1u);
        // The informative text lists paths one per line; the missing path must be one of those
        // lines.
        EXPECT_TRUE(told[0].informative.split(QLatin1Char('\n')).contains(missing)) << told[0].informative.toStdString();
        EXPECT_FALSE(told[0].informative.contains(QStringLiteral("/bin/true")));
        const QStringList expected = c.kept ? QStringList{QStringLiteral("/bin/true"), missing}
                                            : QStringList{QStringLiteral("/bin/true")};
        EXPECT_EQ(editorPaths(), expected);
        // Stored as shown: a restart reads the same editors.
        g_settings.loadAll(true);
        EXPECT_EQ(editorPaths(), expected);
    }
}
