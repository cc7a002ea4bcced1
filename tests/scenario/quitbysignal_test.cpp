// SIGTERM, as a logout sends it, while the user is in the middle of something: the window ends
// within seconds, what the user confirmed in the focused replace is on disk, and unsaved edits
// are kept in a copy beside their file, which stays as it was.
#include "mainwindow/support/searchtab_host.h"
#include "mainwindow/support/windowsandbox.h"
#include "scenario/support/daysteps.h"

#include "app/quitsignals.h"
#include "editor/sourcedocument2.h"
#include "mainwindow/multireplace.h"
#include "mainwindow/searchtab.h"
#include "mainwindow/signalquit.h"
#include "mainwindow/workwindow.h"
#include "settings/settings_registry.h"
#include "settings/support/modal_answerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <csignal>
#include <iostream>
#include <sys/stat.h>
#include <unistd.h>
#include <memory>

using namespace daysteps;

namespace {

constexpr int kEndsWithinMs = 5000;

// The window as main() runs it: the signals brought to it the way main() connects them.
struct SignalledWindow
{
    SignalledWindow() : signalQuit(quitSignals) {}

    void start()
    {
        window = box.start();
        signalQuit.attach(window);
    }

    // Raises SIGTERM in this process; true when the window was gone within the bound.
    ::testing::AssertionResult terminateAndWait()
    {
        QElapsedTimer clock;
        clock.start();
        std::raise(SIGTERM);
        if (!QTest::qWaitFor([this] { return !window->isVisible(); }, kEndsWithinMs * 2))
            return ::testing::AssertionFailure() << "the window is still open";
        if (clock.elapsed() > kEndsWithinMs)
            return ::testing::AssertionFailure() << "the window took " << clock.elapsed() << " ms to end";
        return ::testing::AssertionSuccess();
    }

    WindowSandbox box;
    QuitSignals quitSignals;
    SignalQuit signalQuit;
    WorkWindow *window = nullptr;
};

// A dialog the quit did not end is ended here later, so that a fault fails the test instead
// of hanging it.
void endLeftoverLater(QWidget *dialog)
{
    QTimer::singleShot(kEndsWithinMs * 3, dialog, [dialog] {
        while (QWidget *modal = QApplication::activeModalWidget()) {
            if (auto *leftover = qobject_cast<QDialog *>(modal))
                leftover->done(QDialog::Rejected);
            else
                modal->close();
            if (modal == dialog)
                break;
        }
    });
}

} // namespace

TEST(Scenario, TermDuringFocusedReplaceWritesTheConfirmedReplacements)
{
    const struct {
        const char *name;
        // Escape after the replacement: the dialog asks whether to write it, and the signal
        // comes while that question is up.
        bool askedFirst;
    } cases[] = {
        {"while stepping", false},
        {"while asked whether to write", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SignalledWindow run;
        ASSERT_TRUE(run.quitSignals.isValid());
        const QString first = run.box.writeFile(QStringLiteral("q1.txt"), "zulu_day one\nkeep\nzulu_day two\n");
        const QString second = run.box.writeFile(QStringLiteral("q2.txt"), "zulu_day three\n");
        run.start();
        ASSERT_TRUE(typeQuery(run.window, QStringLiteral("zulu_day")));

        bool terminated = false;
        std::unique_ptr<ModalAnswerer> answerer;
        int answered = 0;
        // The answerer goes first: what the quit meets after the signal is the quit's alone.
        const auto terminate = [&](QWidget *modal) {
            QTimer::singleShot(0, modal, [&] {
                answered = answerer->answered();
                EXPECT_EQ(answerer->unexpected(), 0);
                answerer.reset();
                terminated = run.terminateAndWait();
            });
        };
        std::deque<ModalAnswerer::Step> steps{[&](QWidget *modal) {
            auto *dialog = qobject_cast<MultiReplace *>(modal);
            ASSERT_TRUE(dialog) << modal->metaObject()->className();
            endLeftoverLater(dialog);
            QTimer::singleShot(0, dialog, [&, dialog] {
                auto *replacement = dialog->findChild<QLineEdit *>(QStringLiteral("lineEdit_replacewords"));
                QTest::mouseClick(replacement, Qt::LeftButton);
                QTest::keyClick(replacement, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(replacement, QStringLiteral("yankee_day"));
                // The first hit replaced: confirmed, not yet written; the dialog steps to the next.
                QTest::mouseClick(dialog->findChild<QAbstractButton *>(QStringLiteral("btnReplaceNext")),
                                  Qt::LeftButton);
                if (c.askedFirst)
                    QTest::keyClick(dialog, Qt::Key_Escape);
                else
                    terminate(dialog);
            });
        }};
        if (c.askedFirst) {
            steps.push_back([&](QWidget *modal) {
                ASSERT_TRUE(qobject_cast<QMessageBox *>(modal)) << modal->metaObject()->className();
                terminate(modal);
            });
        }
        answerer = std::make_unique<ModalAnswerer>(steps);
        run.window->activateWindow();
        QTest::keySequence(run.window, g_settings.keySequence(KB_SHOW_FOCUSED_REPLACE));
        ASSERT_TRUE(QTest::qWaitFor([&] { return terminated; }, kEndsWithinMs * 4));
        EXPECT_EQ(answered, int(steps.size()));
        EXPECT_EQ(readWholeFile(first), QByteArray("yankee_day one\nkeep\nzulu_day two\n"));
        EXPECT_EQ(readWholeFile(second), QByteArray("zulu_day three\n"));
    }
}

namespace {

// Opens the hit of term in edit mode and types text at the start of the file; the view.
SourceDocument2 *editAtStart(WorkWindow *window, const QString &term, const QString &text)
{
    if (!typeQuery(window, term))
        return nullptr;
    SearchTab *tab = window->currentSearchTab();
    doubleClickHit(tab, hitLine(tab, term));
    QTest::mouseClick(fileBarButton(tab, "btnEdit"), Qt::LeftButton);
    SourceDocument2 *doc = tab->sourceView();
    QTest::keyClick(doc->viewport(), Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClicks(doc->viewport(), text);
    return (doc->state & SourceDocument2::STATE_MODIFIED) ? doc : nullptr;
}

} // namespace

TEST(Scenario, TermWithUnsavedEditsKeepsThemBesideTheUnchangedFile)
{
    SignalledWindow run;
    ASSERT_TRUE(run.quitSignals.isValid());
    const QByteArray original("\xEF\xBB\xBFint needle_day = 2;\r\nint omega = 3;\r\n");
    const QString file = run.box.writeFile(QStringLiteral("edited.cpp"), original);
    // A copy of an earlier quit is never written over.
    const QString earlier = run.box.writeFile(QStringLiteral("edited.cpp.unsaved"), "earlier copy\n");
    run.start();
    ASSERT_TRUE(editAtStart(run.window, QStringLiteral("needle_day"), QStringLiteral("// unsaved_day ")));

    // Any question would be rejected here: Cancel keeps the window open.
    ModalAnswerer answerer({});
    EXPECT_TRUE(run.terminateAndWait());
    EXPECT_EQ(answerer.unexpected(), 0);
    EXPECT_EQ(readWholeFile(file), original);
    EXPECT_EQ(readWholeFile(earlier), QByteArray("earlier copy\n"));
    EXPECT_EQ(readWholeFile(file + QStringLiteral(".unsaved-2")),
              QByteArray("\xEF\xBB\xBF// unsaved_day int needle_day = 2;\r\nint omega = 3;\r\n"));
}

// The copy of a private file is as private as the file: its own permission bits and group.
TEST(Scenario, TermKeepsUnsavedEditsNoMoreReadableThanTheirFile)
{
    const struct {
        const char *name;
        mode_t mode;
        gid_t group; // -1: the user's own
    } cases[] = {
        {"mode 600", 0600, gid_t(-1)},
        {"mode 640, another group", 0640, 100},
        {"mode 755", 0755, gid_t(-1)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.group != gid_t(-1) && !runningAsRoot()) {
            std::cout << "[ SKIPPED  ] " << c.name << ": giving a file another group needs root\n";
            continue;
        }
        SignalledWindow run;
        ASSERT_TRUE(run.quitSignals.isValid());
        const QString file = run.box.writeFile(QStringLiteral("private.txt"), "papa_day secret\n");
        const QByteArray name = QFile::encodeName(file);
        ASSERT_EQ(::chown(name.constData(), uid_t(-1), c.group), 0);
        ASSERT_EQ(::chmod(name.constData(), c.mode), 0);
        struct stat before {};
        ASSERT_EQ(::stat(name.constData(), &before), 0);
        run.start();
        ASSERT_TRUE(editAtStart(run.window, QStringLiteral("papa_day"), QStringLiteral("mine ")));
        ModalAnswerer answerer({});
        EXPECT_TRUE(run.terminateAndWait());
        const QString copy = file + QStringLiteral(".unsaved");
        EXPECT_EQ(readWholeFile(copy), QByteArray("mine papa_day secret\n"));
        struct stat kept {};
        ASSERT_EQ(::stat(QFile::encodeName(copy).constData(), &kept), 0);
        EXPECT_EQ(kept.st_mode & 07777, c.mode);
        EXPECT_EQ(kept.st_gid, before.st_gid);
        EXPECT_EQ(kept.st_uid, ::geteuid());
    }
}

// A window that ignores every way to end it does not hold the program: past a few seconds the
// event loops end, the program's own (run here as main() runs it) included.
TEST(Scenario, TermLeavesAWindowThatNeverEnds)
{
    class Stubborn : public QDialog
    {
    public:
        using QDialog::QDialog;
        void reject() override {}
    };
    SignalledWindow run;
    ASSERT_TRUE(run.quitSignals.isValid());
    run.start();
    QElapsedTimer clock;
    QTimer::singleShot(0, run.window, [&] {
        Stubborn stubborn(run.window);
        QTimer::singleShot(100, &stubborn, [&] {
            clock.start();
            std::raise(SIGTERM);
        });
        stubborn.exec();
    });
    // Should the quit never come, the loop still ends, with another status.
    QTimer rescue;
    rescue.setSingleShot(true);
    QObject::connect(&rescue, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    rescue.start(kEndsWithinMs * 4);
    const int status = QApplication::exec();
    rescue.stop();
    EXPECT_EQ(status, 0);
    EXPECT_LE(clock.elapsed(), kEndsWithinMs);
}
