// SIGTERM, as a logout sends it, while the user is in the middle of something: the window ends
// within seconds, what the user confirmed in the focused replace is on disk, and unsaved edits
// are kept in a copy beside their file, which stays as it was.
#include "mainwindow/support/searchtab_host.h"
#include "mainwindow/support/windowsandbox.h"
#include "scenario/support/daysteps.h"
#include "scenario/support/stderrcapture.h"

#include "app/quitsignals.h"
#include "editor/sourcedocument2.h"
#include "mainwindow/multireplace.h"
#include "mainwindow/searchtab.h"
#include "mainwindow/signalquit.h"
#include "mainwindow/workwindow.h"
#include "settings/settings_registry.h"
#include "settings/support/posixacl.h"
#include "settings/support/modal_answerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QPointer>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <iostream>
#include <memory>
#include <thread>

#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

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

// In the focused replace: the replacement typed, the first hit replaced (confirmed, not yet
// written).
void typeReplacementAndReplaceOne(MultiReplace *dialog, const QString &text)
{
    auto *replacement = dialog->findChild<QLineEdit *>(QStringLiteral("lineEdit_replacewords"));
    QTest::mouseClick(replacement, Qt::LeftButton);
    QTest::keyClick(replacement, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(replacement, text);
    QTest::mouseClick(dialog->findChild<QAbstractButton *>(QStringLiteral("btnReplaceNext")), Qt::LeftButton);
}

// For the focused replace when it comes up: the first hit replaced, then Escape, which asks
// whether to write the replacement.
ModalAnswerer::Step replaceOneAndAskToWrite(const QString &replacement)
{
    return [replacement](QWidget *modal) {
        auto *dialog = qobject_cast<MultiReplace *>(modal);
        ASSERT_TRUE(dialog) << modal->metaObject()->className();
        endLeftoverLater(dialog);
        QTimer::singleShot(0, dialog, [dialog, replacement] {
            typeReplacementAndReplaceOne(dialog, replacement);
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
    };
}

} // namespace

TEST(Scenario, TermWhileSteppingWritesTheConfirmedReplacements)
{
    SignalledWindow run;
    ASSERT_TRUE(run.quitSignals.isValid());
    const QString first = run.box.writeFile(QStringLiteral("q1.txt"), "zulu_day one\nkeep\nzulu_day two\n");
    const QString second = run.box.writeFile(QStringLiteral("q2.txt"), "zulu_day three\n");
    run.start();
    ASSERT_TRUE(typeQuery(run.window, QStringLiteral("zulu_day")));

    bool terminated = false;
    std::unique_ptr<ModalAnswerer> answerer;
    answerer = std::make_unique<ModalAnswerer>(std::deque<ModalAnswerer::Step>{[&](QWidget *modal) {
        auto *dialog = qobject_cast<MultiReplace *>(modal);
        ASSERT_TRUE(dialog) << modal->metaObject()->className();
        endLeftoverLater(dialog);
        QTimer::singleShot(0, dialog, [&, dialog] {
            typeReplacementAndReplaceOne(dialog, QStringLiteral("yankee_day"));
            // The first hit replaced: confirmed, not yet written; the dialog steps to the next.
            QTimer::singleShot(0, dialog, [&] {
                EXPECT_EQ(answerer->unexpected(), 0);
                answerer.reset();
                terminated = run.terminateAndWait();
            });
        });
    }});
    ASSERT_TRUE(pressInWindow(run.window, KB_SHOW_FOCUSED_REPLACE));
    ASSERT_TRUE(QTest::qWaitFor([&] { return terminated; }, kEndsWithinMs * 4));
    EXPECT_EQ(readWholeFile(first), QByteArray("yankee_day one\nkeep\nzulu_day two\n"));
    EXPECT_EQ(readWholeFile(second), QByteArray("zulu_day three\n"));
}

// Every question that would overwrite a file or drop edits, up when SIGTERM comes: nobody
// answered Yes, so the file stays as it was before the question and the edits go to a copy.
TEST(Scenario, TermWhileAQuestionIsUpLeavesTheFileAsItWas)
{
    const QByteArray original("alpha_ask one\nkeep\nalpha_ask two\n");
    const QByteArray edited("mine alpha_ask one\nkeep\nalpha_ask two\n");
    const QByteArray theirs("alpha_ask ONE\nkeep\nalpha_ask two\nand more\n");
    struct Asked {
        SignalledWindow &run;
        QString path;
        SearchTab *tab;
    };
    struct QuestionCase {
        const char *name;
        const char *title;
        bool editFirst;       // the file opened in edit mode and typed into
        bool changeElsewhere; // another program writes the file before the question
        QByteArray copy;      // what the copy beside the file holds afterwards
        // Real input that brings the question up.
        std::function<void(Asked &)> ask;
        // Answers the windows that come before the question (none when empty).
        ModalAnswerer::Step before;
    };
    const std::vector<QuestionCase> cases = {
        {"saving over a change made elsewhere", "Overwrite", true, true, edited,
         [](Asked &asked) {
             QTest::keySequence(asked.tab->sourceView()->viewport(), g_settings.keySequence(KB_SAVE_FILE));
         },
         {}},
        {"reloading the changed file", "Tarnelo", true, true, edited,
         [](Asked &asked) {
             // A focus change lets the tab see the change on disk.
             QTest::mouseClick(asked.tab->findChild<QLineEdit *>(QStringLiteral("searchInput")), Qt::LeftButton);
             QWidget *view = asked.tab->sourceView()->viewport();
             QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, QPoint(view->width() / 2, 6));
             QPushButton *reload = fileBarButton(asked.tab, "btnReload");
             ASSERT_TRUE(QTest::qWaitFor([&] { return reload->isVisible() && reload->isEnabled(); }, 5000));
             QTest::mouseClick(reload, Qt::LeftButton);
         },
         {}},
        {"showing another file's hit", "Tarnelo", true, false, edited,
         [](Asked &asked) {
             doubleClickHit(asked.tab, hitLine(asked.tab, QStringLiteral("alpha_ask elsewhere")));
         },
         {}},
        {"writing the focused replace's replacements", "Focused Replace", false, false,
         "bravo_ask one\nkeep\nalpha_ask two\n",
         [](Asked &asked) {
             ASSERT_TRUE(pressInWindow(asked.run.window, KB_SHOW_FOCUSED_REPLACE));
         },
         replaceOneAndAskToWrite(QStringLiteral("bravo_ask"))},
    };
    for (const QuestionCase &c : cases) {
        SCOPED_TRACE(c.name);
        SignalledWindow run;
        ASSERT_TRUE(run.quitSignals.isValid());
        const QString path = run.box.writeFile(QStringLiteral("asked.txt"), original);
        const QString other = run.box.writeFile(QStringLiteral("other.txt"), "alpha_ask elsewhere\n");
        run.start();
        ASSERT_TRUE(typeQuery(run.window, QStringLiteral("alpha_ask")));
        Asked asked{run, path, run.window->currentSearchTab()};
        if (c.editFirst) {
            doubleClickHit(asked.tab, hitLine(asked.tab, QStringLiteral("alpha_ask one")));
            QTest::mouseClick(fileBarButton(asked.tab, "btnEdit"), Qt::LeftButton);
            SourceDocument2 *doc = asked.tab->sourceView();
            ASSERT_TRUE(doc->state & SourceDocument2::STATE_EDIT);
            QTest::keyClick(doc->viewport(), Qt::Key_Home, Qt::ControlModifier);
            QTest::keyClicks(doc->viewport(), QStringLiteral("mine "));
            ASSERT_TRUE(doc->state & SourceDocument2::STATE_MODIFIED);
        }
        if (c.changeElsewhere) {
            ASSERT_TRUE(writeWholeFile(path, theirs));
        }
        const QByteArray beforeQuestion = readWholeFile(path);

        bool raised = false;
        QString title;
        std::unique_ptr<ModalAnswerer> answerer;
        std::deque<ModalAnswerer::Step> steps{[&](QWidget *modal) {
            title = modal->windowTitle();
            ASSERT_TRUE(qobject_cast<QMessageBox *>(modal)) << modal->metaObject()->className();
            // The answerer goes first: what the quit meets after the signal is the quit's alone.
            // Nothing waits inside the question's loop, so the quit ends it as it would any day.
            QTimer::singleShot(0, modal, [&] {
                EXPECT_EQ(answerer->unexpected(), 0);
                answerer.reset();
                raised = std::raise(SIGTERM) == 0;
            });
        }};
        if (c.before)
            steps.push_front(c.before);
        answerer = std::make_unique<ModalAnswerer>(steps);
        // The question comes up inside the input that asks it; the answerer runs in its loop.
        c.ask(asked);
        ASSERT_TRUE(QTest::qWaitFor([&] { return raised && !run.window->isVisible(); }, kEndsWithinMs * 4));
        EXPECT_EQ(title, QString::fromLatin1(c.title));
        EXPECT_EQ(readWholeFile(path), beforeQuestion);
        EXPECT_EQ(readWholeFile(other), QByteArray("alpha_ask elsewhere\n"));
        EXPECT_EQ(readWholeFile(path + QStringLiteral(".unsaved")), c.copy);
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
        gid_t group;     // -1: the user's own
        bool defaultAcl; // the folder lets another user read and write what is made in it
    } cases[] = {
        {"mode 600", 0600, gid_t(-1), false},
        {"mode 640, another group", 0640, 100, false},
        {"mode 755", 0755, gid_t(-1), false},
        {"mode 640, a folder's default ACL naming another user", 0640, gid_t(-1), true},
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
        if (c.defaultAcl) {
            const QString unsupported = giveDefaultAcl(QFileInfo(file).path(), 1234);
            if (!unsupported.isEmpty()) {
                std::cout << "[ SKIPPED  ] " << c.name << ": " << unsupported.toStdString() << '\n';
                continue;
            }
        }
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
        EXPECT_EQ(accessAclOf(copy), accessAclOf(file));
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

namespace {

// Sends SIGTERM to the process as soon as a file of the folder is written (renamed into place
// or closed after writing), from a thread of its own: the GUI thread is busy writing then.
class TermOnFirstWrite
{
public:
    explicit TermOnFirstWrite(const QString &folder)
    {
        m_inotify = ::inotify_init1(IN_CLOEXEC);
        if (m_inotify >= 0
            && ::inotify_add_watch(m_inotify, QFile::encodeName(folder).constData(), IN_MOVED_TO | IN_CLOSE_WRITE) >= 0)
            m_thread = std::thread([this] {
                char events[4096];
                pollfd written{m_inotify, POLLIN, 0};
                if (::poll(&written, 1, kEndsWithinMs * 6) == 1 && ::read(m_inotify, events, sizeof events) > 0)
                    ::kill(::getpid(), SIGTERM);
            });
    }
    ~TermOnFirstWrite()
    {
        ::close(m_inotify);
        if (m_thread.joinable())
            m_thread.join();
    }
    bool watching() const { return m_thread.joinable(); }

private:
    int m_inotify = -1;
    std::thread m_thread;
};

} // namespace

// Replace all over many files holds the event loop while it writes them one after another:
// SIGTERM stops it after the file being written, every file is either old or new, and stderr
// names the files that were written.
TEST(Scenario, TermDuringReplaceAllStopsAfterTheFileBeingWritten)
{
    constexpr int kFiles = 300;
    const QByteArray old("romeo_all first\nkeep\nromeo_all second\n");
    const QByteArray replaced("sierra_all first\nkeep\nsierra_all second\n");
    SignalledWindow run;
    ASSERT_TRUE(run.quitSignals.isValid());
    QStringList paths;
    for (int i = 0; i < kFiles; ++i)
        paths << run.box.writeFile(QStringLiteral("many/r%1.txt").arg(i, 3, 10, QLatin1Char('0')), old);
    run.start();
    ASSERT_TRUE(typeQuery(run.window, QStringLiteral("romeo_all")));
    // Enter asks for every hit, not only a screenful.
    SearchTab *tab = run.window->currentSearchTab();
    QTest::keyClick(tab->findChild<QLineEdit *>(QStringLiteral("searchInput")), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return hitLine(tab, paths.last()) >= 0; }, 30000));
    ASSERT_TRUE(waitWorkerIdle());

    StderrCapture said;
    bool terminated = false;
    std::unique_ptr<TermOnFirstWrite> term;
    ModalAnswerer answerer({[&](QWidget *modal) {
        auto *dialog = qobject_cast<MultiReplace *>(modal);
        ASSERT_TRUE(dialog) << modal->metaObject()->className();
        endLeftoverLater(dialog);
        QTimer::singleShot(0, dialog, [&, dialog] {
            auto *replacement = dialog->findChild<QLineEdit *>(QStringLiteral("lineEdit_replacewords"));
            QTest::mouseClick(replacement, Qt::LeftButton);
            QTest::keyClick(replacement, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(replacement, QStringLiteral("sierra_all"));
            term = std::make_unique<TermOnFirstWrite>(QFileInfo(paths.first()).path());
            ASSERT_TRUE(term->watching());
            QTest::mouseClick(dialog->findChild<QAbstractButton *>(QStringLiteral("btnAll")), Qt::LeftButton);
            QTimer::singleShot(0, run.window, [&] {
                terminated = QTest::qWaitFor([&] { return !run.window->isVisible(); }, kEndsWithinMs * 2);
            });
        });
    }});
    ASSERT_TRUE(pressInWindow(run.window, KB_SHOW_FOCUSED_REPLACE));
    ASSERT_TRUE(QTest::qWaitFor([&] { return terminated; }, kEndsWithinMs * 6));
    const QString stderrText = QString::fromUtf8(said.restore());

    QStringList written;
    for (const QString &path : qAsConst(paths)) {
        const QByteArray now = readWholeFile(path);
        if (now == replaced)
            written << path;
        else
            EXPECT_EQ(now, old) << path.toStdString();
    }
    EXPECT_GE(written.size(), 1);
    EXPECT_LT(written.size(), kFiles);
    QStringList named;
    const QRegularExpression line(QStringLiteral("^Tarnelo: ended by a signal; Replace all wrote (.*)\\.$"),
                                  QRegularExpression::MultilineOption);
    for (auto match = line.globalMatch(stderrText); match.hasNext();)
        named << match.next().captured(1);
    EXPECT_EQ(named, written) << stderrText.toStdString();
    EXPECT_TRUE(stderrText.contains(
        QStringLiteral("Replace all stopped after writing %1 of %2 files; the others are unchanged.")
            .arg(written.size())
            .arg(kFiles)))
        << stderrText.toStdString();
}

// A file whose name takes nearly all the bytes a name may have: the copy of what SIGTERM left
// unwritten, edits or focused replace's replacements, takes the name's start, cut between
// characters so that it fits, and stderr says where it is.
TEST(Scenario, TermKeepsTheCopyOfALongNamedFileUnderANameThatFits)
{
    const QByteArray original("kilo_long one\nkeep\nkilo_long two\n");
    const QString cjk = QStringLiteral("\u8A9E"); // three bytes in UTF-8
    const QString letters(246, QLatin1Char('l'));
    const struct {
        const char *name;
        QString file;
        QString copy;
    } names[] = {
        {"246 letters and .txt", letters + QStringLiteral(".txt"), letters + QStringLiteral("..unsaved")},
        {"83 CJK characters", cjk.repeated(83), cjk.repeated(82) + QStringLiteral(".unsaved")},
    };
    const struct {
        const char *name;
        bool replace; // replacements made in the focused replace, else edits typed in the view
        QByteArray copy;
        const char *what;
    } ways[] = {
        {"unsaved edits", false, "mine kilo_long one\nkeep\nkilo_long two\n", "the unsaved edits"},
        {"unwritten replacements", true, "lima_long one\nkeep\nkilo_long two\n", "the unwritten replacements"},
    };
    for (const auto &n : names) {
        for (const auto &w : ways) {
            SCOPED_TRACE(std::string(n.name) + ", " + w.name);
            SignalledWindow run;
            ASSERT_TRUE(run.quitSignals.isValid());
            const QString path = run.box.writeFile(n.file, original);
            const QString folder = QFileInfo(path).path();
            if (::pathconf(QFile::encodeName(folder).constData(), _PC_NAME_MAX) != 255)
                GTEST_SKIP() << "the cases are made for names of at most 255 bytes";
            run.start();
            StderrCapture said;
            if (!w.replace) {
                ASSERT_TRUE(editAtStart(run.window, QStringLiteral("kilo_long"), QStringLiteral("mine ")));
                ModalAnswerer answerer({});
                EXPECT_TRUE(run.terminateAndWait());
                EXPECT_EQ(answerer.unexpected(), 0);
            } else {
                ASSERT_TRUE(typeQuery(run.window, QStringLiteral("kilo_long")));
                bool raised = false;
                std::unique_ptr<ModalAnswerer> answerer;
                answerer = std::make_unique<ModalAnswerer>(std::deque<ModalAnswerer::Step>{
                    replaceOneAndAskToWrite(QStringLiteral("lima_long")),
                    [&](QWidget *modal) {
                        QTimer::singleShot(0, modal, [&] {
                            EXPECT_EQ(answerer->unexpected(), 0);
                            answerer.reset();
                            raised = std::raise(SIGTERM) == 0;
                        });
                    }});
                ASSERT_TRUE(pressInWindow(run.window, KB_SHOW_FOCUSED_REPLACE));
                ASSERT_TRUE(QTest::qWaitFor([&] { return raised && !run.window->isVisible(); }, kEndsWithinMs * 4));
            }
            const QString stderrText = QString::fromUtf8(said.restore());
            const QString copy = folder + QLatin1Char('/') + n.copy;
            EXPECT_EQ(readWholeFile(path), original);
            EXPECT_EQ(readWholeFile(copy), w.copy);
            EXPECT_TRUE(stderrText.contains(QStringLiteral("Tarnelo: ended by a signal; %1 of %2 are kept in %3. The file is unchanged.")
                                                .arg(QLatin1String(w.what), path, copy)))
                << stderrText.toStdString();
        }
    }
}
