// A save killed while it wrote over a file in place leaves the file part new, part old. The next
// start names it in one box with the copy of the old content; the user puts the old content
// back, lets the copy go, or leaves it for the next start. A save that did end is not named; a
// file written since, saved since or that cannot be checked is named as such and never written
// over, and its copy stays until the user lets it go. The program's own settings files are put
// back before they are read, without asking.
#include "mainwindow/support/windowsandbox.h"
#include "app/support/appsandbox.h"
#include "scenario/support/daysteps.h"
#include "scenario/support/toldbox.h"

#include "editor/sourcedocument2.h"
#include "mainwindow/interruptedsaves.h"
#include "mainwindow/multireplace.h"
#include "mainwindow/searchtab.h"
#include "mainwindow/workwindow.h"
#include "settings/apppaths.h"
#include "settings/savejournal.h"
#include "settings/settings_registry.h"
#include "settings/support/modal_answerer.h"
#include "settings/support/temp_config.h"
#include "settings/userfilewrite.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <memory>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Large enough that the write is still running when the kill arrives.
constexpr int kSize = 32 << 20;
const char kChildVariable[] = "TARNELO_TEST_SAVE_CHILD";
// A file holding what the child writes, where that is not newContent().
const char kChildContentVariable[] = "TARNELO_TEST_SAVE_CHILD_CONTENT";
const char kOld = 'o';
const char kNew = 'w';
const char kFound[] = "window_word";

// Lines of one letter.
QByteArray lines(char letter)
{
    const QByteArray line = QByteArray(63, letter) + '\n';
    return line.repeated(kSize / line.size());
}

QByteArray oldContent()
{
    return lines(kOld);
}

// Its first line, the first written, holds a word a search finds.
QByteArray newContent()
{
    QByteArray bytes = lines('n');
    bytes.replace(0, int(sizeof kFound), QByteArray(kFound) + ' ');
    return bytes;
}

QStringList savingFolder()
{
    return QDir(appPath(APPPATH_CACHE) + QStringLiteral("/saving")).entryList(QDir::Files | QDir::Hidden);
}

// The records of saves that did not end, each beside its copy of the old content; -1 when a
// record or a copy is alone.
int keptRecords()
{
    const QStringList names = savingFolder();
    const int records = names.filter(QRegularExpression(QStringLiteral("\\.saving$"))).size();
    return names.filter(QRegularExpression(QStringLiteral("\\.old$"))).size() == records ? records : -1;
}

char byteAt(const QString &path, off_t at)
{
    char c = 0;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        if (::pread(fd, &c, 1, at) != 1)
            c = 0;
        ::close(fd);
    }
    return c;
}

// The first and the last place where next differs from old.
std::pair<int, int> differences(const QByteArray &old, const QByteArray &next)
{
    const int common = std::min(old.size(), next.size());
    int first = 0;
    while (first < common && old[first] == next[first])
        ++first;
    int last = common - 1;
    while (last > first && old[last] == next[last])
        --last;
    return {first, last};
}

// A child of this test program writes next over the file (in place: it has a second name)
// with writeUserFile, and is killed with SIGKILL as soon as the first byte it changes is new;
// when kill is false it is left to end. True when the file was left mixed: new at its start,
// old at its end.
::testing::AssertionResult runWriter(const QString &path, const QByteArray &old, const QByteArray &next, bool kill)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QLatin1String(kChildVariable), path);
    if (next != newContent()) {
        const QString content = appPath(APPPATH_CACHE) + QStringLiteral("/child-content");
        if (!writeWholeFile(content, next))
            return ::testing::AssertionFailure() << "the writer's content could not be stored";
        env.insert(QLatin1String(kChildContentVariable), content);
    }
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=InterruptedSaveChild.WritesOverTheFileInPlace")});
    if (!child.waitForStarted())
        return ::testing::AssertionFailure() << "the writer did not start";
    if (!kill) {
        // Its exit code tells its leaks, too: what it wrote is the caller's to check.
        if (!child.waitForFinished(120000) || child.exitStatus() != QProcess::NormalExit)
            return ::testing::AssertionFailure() << "the writer failed";
        return ::testing::AssertionSuccess();
    }
    const auto [firstChange, lastChange] = differences(old, next);
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    const QDeadlineTimer deadline(120000);
    char first = old[firstChange];
    while (fd >= 0 && first != next[firstChange] && !deadline.hasExpired() && ::kill(pid_t(child.processId()), 0) == 0) {
        if (::pread(fd, &first, 1, firstChange) != 1)
            break;
    }
    ::kill(pid_t(child.processId()), SIGKILL);
    if (fd >= 0)
        ::close(fd);
    child.waitForFinished(30000);
    if (first != next[firstChange])
        return ::testing::AssertionFailure() << "the writer never began writing";
    if (byteAt(path, lastChange) != old[lastChange])
        return ::testing::AssertionFailure() << "the writer ended before the kill";
    return ::testing::AssertionSuccess();
}

// On a busy machine the whole write can end before the kill lands: the file gets its old
// content back, what that save left in the saving folder goes, and the writer is cut again.
::testing::AssertionResult killMidWrite(const QString &path, const QByteArray &old = oldContent(),
                                        const QByteArray &next = newContent())
{
    const int last = differences(old, next).second;
    ::testing::AssertionResult cut = runWriter(path, old, next, true);
    for (int attempt = 1; attempt < 8 && !cut && byteAt(path, last) != old[last]; ++attempt) {
        const QDir saving(appPath(APPPATH_CACHE) + QStringLiteral("/saving"));
        for (const QString &name : savingFolder())
            QFile::remove(saving.filePath(name));
        if (!writeWholeFile(path, old))
            return ::testing::AssertionFailure() << "the old content could not be put back";
        cut = runWriter(path, old, next, true);
    }
    return cut;
}

QAbstractButton *buttonOf(QMessageBox *box, const QString &text)
{
    for (QAbstractButton *button : box->buttons()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

} // namespace

// Run in a child process of the cases below, which kill it.
TEST(InterruptedSaveChild, WritesOverTheFileInPlace)
{
    const QByteArray path = qgetenv(kChildVariable);
    if (path.isEmpty())
        GTEST_SKIP() << "only run as a child of InterruptedSaves.AreNamedAtTheNextStart";
    initAppPaths();
    const QByteArray content = qgetenv(kChildContentVariable);
    EXPECT_EQ(writeUserFile(QFile::decodeName(path), content.isEmpty() ? newContent() : readWholeFile(QFile::decodeName(content))),
              QString());
}

TEST(InterruptedSaves, AreNamedAtTheNextStart)
{
    enum Since { Nothing, WrittenWhole, RewrittenInPlace, ReplacedByRename, RewrittenWhileAsked };
    enum Answer { Restore, Discard, Later, NoBox };
    const struct {
        const char *name;
        Since since;
        Answer answer;
        const char *button;
        // Beside it, a small file whose cut save was followed by a change elsewhere.
        bool besideChanged;
    } cases[] = {
        {"restored", Nothing, Restore, "Restore", false},
        {"let go", Nothing, Discard, "Discard Copies", false},
        {"left for later with Escape", Nothing, Later, nullptr, false},
        {"written whole since: the save's end", WrittenWhole, NoBox, nullptr, false},
        {"rewritten in place elsewhere since, left for later", RewrittenInPlace, Later, nullptr, false},
        {"replaced elsewhere since, let go", ReplacedByRename, Discard, "Discard Copies", false},
        {"rewritten elsewhere while the box asks, then restored", RewrittenWhileAsked, Restore, "Restore", false},
        // Restore passes over the file changed since, and says nothing of it.
        {"restored beside a file changed since", Nothing, Restore, "Restore", true},
    };
    const QByteArray old = oldContent();
    const QByteArray rewritten("written elsewhere after the cut\n");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        WindowSandbox box;
        // Outside the group's tree: the index has no business with it.
        const QString path = box.sandbox.path(QStringLiteral("outside/big.txt"));
        ASSERT_TRUE(writeWholeFile(path, old));
        ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(path + ".second").constData()), 0);
        ASSERT_TRUE(killMidWrite(path));
        ASSERT_EQ(keptRecords(), 1) << savingFolder().join(' ').toStdString();
        const QByteArray mixed = readWholeFile(path);
        switch (c.since) {
        case WrittenWhole: {
            // As though the program had ended right after the last byte of its save.
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            ASSERT_EQ(file.write(newContent()), kSize);
            break;
        }
        case RewrittenInPlace:
            ASSERT_TRUE(writeWholeFile(path, rewritten));
            break;
        case ReplacedByRename:
            ASSERT_TRUE(writeWholeFile(path + ".tmp", rewritten));
            ASSERT_EQ(::rename(QFile::encodeName(path + ".tmp").constData(), QFile::encodeName(path).constData()), 0);
            break;
        case Nothing:
        case RewrittenWhileAsked:
            break;
        }
        const bool changed = c.since == RewrittenInPlace || c.since == ReplacedByRename;
        const QString beside = box.sandbox.path(QStringLiteral("outside/beside.txt"));
        const QByteArray besideNow("beside, written elsewhere since\n");
        if (c.besideChanged) {
            ASSERT_TRUE(writeWholeFile(beside, "beside, old\n"));
            {
                SaveJournal journal;
                ASSERT_TRUE(journal.begin(QFile::encodeName(beside), "beside, old\n", "beside, new\n"));
            }
            ASSERT_TRUE(writeWholeFile(beside, besideNow));
        }

        QString informative;
        bool offersRestore = false;
        Told failure;
        std::deque<ModalAnswerer::Step> steps;
        if (c.answer != NoBox) {
            steps.push_back([&](QWidget *modal) {
                auto *notice = qobject_cast<QMessageBox *>(modal);
                ASSERT_TRUE(notice) << modal->metaObject()->className();
                EXPECT_EQ(notice->windowTitle(), QStringLiteral("Interrupted saves"));
                informative = notice->informativeText();
                offersRestore = buttonOf(notice, QStringLiteral("Restore")) != nullptr;
                if (c.since == RewrittenWhileAsked) {
                    ASSERT_TRUE(writeWholeFile(path, rewritten));
                }
                if (c.button) {
                    QAbstractButton *button = buttonOf(notice, QLatin1String(c.button));
                    ASSERT_TRUE(button);
                    // After this step: a box the click opens is the next step's.
                    QTimer::singleShot(0, button, [button] { QTest::mouseClick(button, Qt::LeftButton); });
                } else {
                    QTest::keyClick(notice, Qt::Key_Escape);
                }
            });
        }
        if (c.since == RewrittenWhileAsked) {
            steps.push_back([&](QWidget *modal) {
                auto *told = qobject_cast<QMessageBox *>(modal);
                ASSERT_TRUE(told) << modal->metaObject()->className();
                failure = toldBy(told);
                told->accept();
            });
        }
        ModalAnswerer answerer(steps);
        box.start();
        EXPECT_TRUE(QTest::qWaitFor([&] { return answerer.answered() == int(steps.size()); }, 10000));
        // A box that should not come has had its time too.
        QTest::qWait(100);
        EXPECT_EQ(answerer.unexpected(), 0);
        if (c.answer != NoBox) {
            const QString note = changed ? QStringLiteral("\nChanged since, so it is left as it is.")
                                         : QStringLiteral("\nIt may hold part new and part old text.");
            EXPECT_TRUE(informative.contains(path + note)) << informative.toStdString();
            EXPECT_TRUE(informative.contains(appPath(APPPATH_CACHE) + QStringLiteral("/saving/"))) << informative.toStdString();
            // A file changed since is never written over: no button offers it.
            EXPECT_EQ(offersRestore, !changed);
            if (c.besideChanged) {
                EXPECT_TRUE(informative.contains(beside + QStringLiteral("\nChanged since, so it is left as it is.")))
                    << informative.toStdString();
            }
        }
        if (c.besideChanged) {
            EXPECT_EQ(readWholeFile(beside), besideNow);
        }
        const QByteArray after = readWholeFile(path);
        if (changed || c.since == RewrittenWhileAsked) {
            EXPECT_TRUE(after == rewritten) << "the newer text is gone";
            if (c.answer == Discard) {
                EXPECT_EQ(savingFolder(), QStringList());
            } else {
                EXPECT_EQ(keptRecords(), 1);
            }
        } else if (c.answer == Restore) {
            EXPECT_TRUE(after == old) << "the old content is not back";
            EXPECT_TRUE(readWholeFile(path + ".second") == old);
            // Only the copies of the file changed since stay.
            EXPECT_EQ(keptRecords(), c.besideChanged ? 1 : 0);
            if (!c.besideChanged) {
                EXPECT_EQ(savingFolder(), QStringList());
            }
        } else {
            EXPECT_TRUE(after == (c.since == WrittenWhole ? newContent() : mixed)) << "the file was changed";
            if (c.answer == Later) {
                EXPECT_EQ(keptRecords(), 1);
            } else {
                EXPECT_EQ(savingFolder(), QStringList());
            }
        }
        if (c.since == RewrittenWhileAsked) {
            EXPECT_EQ(failure.title, QStringLiteral("Restore failed"));
            EXPECT_TRUE(failure.informative.contains(path + QStringLiteral(": It was changed since the save was cut off")))
                << failure.informative.toStdString();
        }
    }
}

// Later, then the file saved whole (in the window, by focused replace, by another window): the
// copy of its content from before the cut save stays until the user chooses. The next start
// names the file as saved since and offers Discard Copies, never Restore.
TEST(InterruptedSaves, ASaveAfterLaterKeepsTheCopyUntilTheUserChooses)
{
    enum SavedBy { Window, FocusedReplace, AnotherWindow };
    const struct {
        const char *name;
        SavedBy savedBy;
    } cases[] = {
        {"saved in the window", Window},
        {"written by focused replace", FocusedReplace},
        {"saved by another window", AnotherWindow},
    };
    const QByteArray elsewhere("saved by another window\n");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        WindowSandbox box;
        const QString path = box.writeFile(QStringLiteral("big.txt"), oldContent());
        // A second name, outside the tree: the window's saves, too, write in place.
        const QString second = box.sandbox.path(QStringLiteral("outside/big.txt"));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(second).path()));
        ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(second).constData()), 0);
        ASSERT_TRUE(killMidWrite(path));
        ASSERT_EQ(keptRecords(), 1);
        const QByteArray mixed = readWholeFile(path);

        QStringList titles;
        const auto click = [&](const char *text) {
            return [&, text](QWidget *modal) {
                titles << modal->windowTitle();
                auto *notice = qobject_cast<QMessageBox *>(modal);
                ASSERT_TRUE(notice) << modal->metaObject()->className();
                QAbstractButton *button = buttonOf(notice, QLatin1String(text));
                ASSERT_TRUE(button);
                QTimer::singleShot(0, button, [button] { QTest::mouseClick(button, Qt::LeftButton); });
            };
        };
        {
            std::deque<ModalAnswerer::Step> steps{click("Later")};
            if (c.savedBy == FocusedReplace) {
                steps.push_back([&](QWidget *modal) {
                    auto *dialog = qobject_cast<MultiReplace *>(modal);
                    ASSERT_TRUE(dialog) << modal->metaObject()->className();
                    QTimer::singleShot(0, dialog, [dialog] {
                        auto *field = dialog->findChild<QLineEdit *>(QStringLiteral("lineEdit_replacewords"));
                        QTest::mouseClick(field, Qt::LeftButton);
                        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
                        QTest::keyClick(field, Qt::Key_Delete);
                        QTest::keyClicks(field, QStringLiteral("mine"));
                        QTest::mouseClick(dialog->findChild<QAbstractButton *>(QStringLiteral("btnAll")), Qt::LeftButton);
                        QTest::mouseClick(dialog->findChild<QAbstractButton *>(QStringLiteral("btnOk")), Qt::LeftButton);
                    });
                });
            }
            ModalAnswerer answerer(steps);
            WorkWindow *window = box.start();
            ASSERT_TRUE(QTest::qWaitFor([&] { return answerer.answered() == 1; }, 10000));
            EXPECT_EQ(titles, QStringList{QStringLiteral("Interrupted saves")});
            QByteArray saved;
            switch (c.savedBy) {
            case Window: {
                ASSERT_TRUE(daysteps::typeQuery(window, QLatin1String(kFound)));
                SearchTab *tab = window->currentSearchTab();
                const int hit = daysteps::hitLine(tab, QLatin1String(kFound));
                ASSERT_GE(hit, 0);
                daysteps::doubleClickHit(tab, hit);
                QTest::mouseClick(daysteps::fileBarButton(tab, "btnEdit"), Qt::LeftButton);
                SourceDocument2 *doc = tab->sourceView();
                ASSERT_TRUE(doc->state & SourceDocument2::STATE_EDIT);
                QTest::keyClick(doc->viewport(), Qt::Key_Home, Qt::ControlModifier);
                QTest::keyClicks(doc->viewport(), QStringLiteral("mine "));
                // The box that was over the window took its activation along.
                ASSERT_TRUE(daysteps::pressInWindow(window, KB_SAVE_FILE));
                EXPECT_FALSE(doc->state & SourceDocument2::STATE_MODIFIED);
                saved = QByteArray("mine ") + mixed;
                break;
            }
            case FocusedReplace:
                ASSERT_TRUE(daysteps::typeQuery(window, QLatin1String(kFound)));
                ASSERT_TRUE(daysteps::pressInWindow(window, KB_SHOW_FOCUSED_REPLACE));
                ASSERT_TRUE(QTest::qWaitFor([&] { return answerer.answered() == 2 && !QApplication::activeModalWidget(); }, 60000));
                saved = QByteArray(mixed).replace(0, int(sizeof kFound) - 1, "mine");
                break;
            case AnotherWindow:
                ASSERT_TRUE(runWriter(path, oldContent(), elsewhere, false));
                saved = elsewhere;
                break;
            }
            EXPECT_TRUE(readWholeFile(path) == saved) << readWholeFile(path).left(80).toStdString();
            EXPECT_EQ(answerer.unexpected(), 0);
            window->hide();
            box.close();
        }
        // The copies stay until the user chooses.
        EXPECT_EQ(keptRecords(), 1) << savingFolder().join(' ').toStdString();

        QString informative;
        bool offersRestore = true;
        ModalAnswerer answerer({[&](QWidget *modal) {
            auto *notice = qobject_cast<QMessageBox *>(modal);
            ASSERT_TRUE(notice) << modal->metaObject()->className();
            informative = notice->informativeText();
            offersRestore = buttonOf(notice, QStringLiteral("Restore")) != nullptr;
            click("Discard Copies")(modal);
        }});
        box.start();
        EXPECT_TRUE(QTest::qWaitFor([&] { return answerer.answered() == 1 && !QApplication::activeModalWidget(); }, 10000));
        EXPECT_TRUE(informative.contains(path + QStringLiteral("\nSaved since, so it is left as it is. Its old content is kept in:\n")
                                         + appPath(APPPATH_CACHE) + QStringLiteral("/saving/")))
            << informative.toStdString();
        EXPECT_FALSE(offersRestore);
        EXPECT_EQ(savingFolder(), QStringList());
        EXPECT_TRUE(readWholeFile(second) == readWholeFile(path));
        EXPECT_EQ(answerer.unexpected(), 0);
    }
}

// What the box says of each record, and what Restore then says, wherever the cut shape could
// not be checked or the record was ended elsewhere while the box asked.
TEST(InterruptedSaves, TheBoxTellsWhatBecameOfEachRecord)
{
    enum Made { CutOff, ChangedSince, SavedSince, NoRoomForTheNewCopy, PagesOutOfOrder };
    enum WhileAsked { Nothing, DiscardedElsewhere, RestoredElsewhere, HeldElsewhere };
    const QByteArray page(4096, 'o');
    const QByteArray oldBytes = QByteArray(4096, 'o') + QByteArray(4096, 'p');
    const QByteArray newBytes = QByteArray(4096, 'n') + QByteArray(4096, 'm');
    const struct {
        const char *name;
        Made made;
        WhileAsked whileAsked;
        const char *named;     // the file's line in the box
        const char *failure;   // the reason the Restore box gives; null: no such box
        const char *failureText;
    } cases[] = {
        {"cut off, restored", CutOff, Nothing, "It may hold part new and part old text.", nullptr, nullptr},
        {"changed since", ChangedSince, Nothing, "Changed since, so it is left as it is.", nullptr, nullptr},
        {"saved since", SavedSince, Nothing, "Saved since, so it is left as it is.", nullptr, nullptr},
        {"no room for the new text's copy", NoRoomForTheNewCopy, Nothing,
         "What it holds could not be checked, so it is left as it is.", nullptr, nullptr},
        {"pages written out of order", PagesOutOfOrder, Nothing, "What it holds could not be checked, so it is left as it is.",
         nullptr, nullptr},
        {"let go by another window while asked", CutOff, DiscardedElsewhere, "It may hold part new and part old text.",
         "Its save record was ended elsewhere, so it was left as it is.", "The old content was not put back into these files."},
        {"restored by another window while asked", CutOff, RestoredElsewhere, "It may hold part new and part old text.",
         "Its save record was ended elsewhere, so it was left as it is.", "The old content was not put back into these files."},
        {"held by another window while asked", CutOff, HeldElsewhere, "It may hold part new and part old text.",
         "Another window is writing it.",
         "The old content could not be put back into these files; it stays kept for the next start."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        AppSandbox sandbox;
        const QString path = sandbox.path(QStringLiteral("file.txt"));
        ASSERT_TRUE(writeWholeFile(path, oldBytes));
        {
            std::unique_ptr<FileSizeLimit> limit;
            if (c.made == NoRoomForTheNewCopy)
                limit = std::make_unique<FileSizeLimit>(oldBytes.size());
            SaveJournal journal;
            ASSERT_TRUE(journal.begin(QFile::encodeName(path), oldBytes, newBytes + "more"));
        }
        QByteArray now = newBytes.left(100) + oldBytes.mid(100);
        if (c.made == ChangedSince)
            now = "rewritten elsewhere\n";
        else if (c.made == PagesOutOfOrder)
            now = page + newBytes.mid(4096);
        ASSERT_TRUE(writeWholeFile(path, now));
        if (c.made == SavedSince) {
            now = "saved since\n";
            ASSERT_EQ(writeUserFile(path, now), QString());
        }
        const bool restorable = c.made == CutOff;

        QString informative;
        QStringList buttons;
        Told failure;
        int lockHeld = -1;
        std::deque<ModalAnswerer::Step> steps{[&](QWidget *modal) {
            auto *notice = qobject_cast<QMessageBox *>(modal);
            ASSERT_TRUE(notice) << modal->metaObject()->className();
            informative = notice->informativeText();
            for (QAbstractButton *button : notice->buttons())
                buttons << button->text();
            const QVector<InterruptedSave> found = findInterruptedSaves();
            ASSERT_EQ(found.size(), 1);
            switch (c.whileAsked) {
            case DiscardedElsewhere:
                dropInterruptedSave(found[0]);
                break;
            case RestoredElsewhere:
                ASSERT_EQ(restoreInterruptedSave(found[0]), QString());
                break;
            case HeldElsewhere:
                lockHeld = ::open(QFile::encodeName(found[0].record).constData(), O_RDONLY | O_CLOEXEC);
                ASSERT_EQ(::flock(lockHeld, LOCK_EX | LOCK_NB), 0);
                break;
            case Nothing:
                break;
            }
            QAbstractButton *button = buttonOf(notice, QLatin1String(restorable ? "Restore" : "Later"));
            ASSERT_TRUE(button);
            QTimer::singleShot(0, button, [button] { QTest::mouseClick(button, Qt::LeftButton); });
        }};
        if (c.failure) {
            steps.push_back([&](QWidget *modal) {
                auto *told = qobject_cast<QMessageBox *>(modal);
                ASSERT_TRUE(told) << modal->metaObject()->className();
                failure = toldBy(told);
                told->accept();
            });
        }
        QWidget window;
        window.show();
        ModalAnswerer answerer(steps);
        noticeInterruptedSaves(&window);
        EXPECT_TRUE(QTest::qWaitFor([&] { return answerer.answered() == int(steps.size()) && !QApplication::activeModalWidget(); },
                                    10000));
        EXPECT_EQ(answerer.unexpected(), 0);
        if (lockHeld >= 0)
            ::close(lockHeld);
        EXPECT_TRUE(informative.contains(path + QLatin1Char('\n') + QLatin1String(c.named) + QStringLiteral(" Its old content is kept in:\n")
                                         + appPath(APPPATH_CACHE) + QStringLiteral("/saving/")))
            << informative.toStdString();
        EXPECT_EQ(buttons.contains(QStringLiteral("Restore")), restorable) << buttons.join(',').toStdString();
        if (c.failure) {
            EXPECT_EQ(failure.title, QStringLiteral("Restore failed"));
            EXPECT_EQ(failure.text, QString::fromLatin1(c.failureText));
            EXPECT_EQ(failure.informative, path + QStringLiteral(": ") + QLatin1String(c.failure));
        }
        if (c.whileAsked == HeldElsewhere || !restorable) {
            // Nothing was put back, and the copies stay.
            EXPECT_EQ(keptRecords(), 1) << savingFolder().join(' ').toStdString();
            EXPECT_TRUE(readWholeFile(path) == now);
        } else {
            EXPECT_EQ(savingFolder(), QStringList());
            EXPECT_TRUE(readWholeFile(path) == (c.whileAsked == DiscardedElsewhere ? now : oldBytes));
        }
    }
}

// A settings file is put back from its save record before it is read, without asking: a cut
// user.settings (written in place: it has a second name) is read whole as it was before the cut
// save, with nothing kept as malformed and nothing to ask, and the quit keeps every group.
TEST(InterruptedSaves, ASettingsFileIsPutBackBeforeItIsRead)
{
    constexpr int kGroups = 41;
    // Groups spread over the whole file, so that a cut one holds only some of them whole; the
    // filler is in elements or comments the reader passes over.
    const auto settings = [&](const char *names, bool commented) {
        QByteArray xml("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<settings>\n\t<groups>\n");
        const QByteArray filler((kSize / kGroups) & ~63, commented ? 'c' : 'f');
        for (int i = 0; i < kGroups; ++i) {
            xml += "\t\t<group>\n\t\t\t<name>" + QByteArray(names) + ' ' + QByteArray::number(i) + "</name>\n\t\t\t<current_maskindex>"
                   + QByteArray::number(i) + "</current_maskindex>\n\t\t\t"
                   + (commented ? "<!-- " + filler + " -->" : "<filler>" + filler + "</filler>") + "\n\t\t</group>\n";
        }
        return xml + "\t</groups>\n</settings>\n";
    };
    const QByteArray before = settings("kept", false);
    const QByteArray cutSave = settings("saved", true);
    WindowSandbox box;
    const QString path = appPath(APPPATH_CONFIG) + QStringLiteral("/user.settings");
    ASSERT_TRUE(writeWholeFile(path, before));
    const QString second = box.sandbox.path(QStringLiteral("outside/user.settings"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(second).path()));
    ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(second).constData()), 0);
    ASSERT_TRUE(killMidWrite(path, before, cutSave));
    ASSERT_EQ(keptRecords(), 1);
    ASSERT_TRUE(readWholeFile(path) != before);

    const auto groupNames = [](const std::vector<Settings_User::group_t> &groups) {
        QStringList names;
        for (const Settings_User::group_t &group : groups)
            names << group.name;
        return names;
    };
    QStringList expected;
    for (int i = 0; i < kGroups; ++i)
        expected << QStringLiteral("kept %1").arg(i);
    {
        ModalAnswerer answerer({});
        box.start();
        // The start shows its boxes before the first scan ends, so they have had their time.
        QTest::qWait(100);
        EXPECT_EQ(answerer.unexpected(), 0);
        EXPECT_EQ(groupNames(g_settings.user.groups), expected);
        EXPECT_TRUE(g_settings.malformedCopies().isEmpty());
        EXPECT_EQ(QDir(appPath(APPPATH_CONFIG)).entryList({QStringLiteral("*.bad")}, QDir::Files | QDir::Hidden), QStringList());
        EXPECT_EQ(savingFolder(), QStringList());
        EXPECT_TRUE(readWholeFile(second) == before);
        box.close();
    }
    Settings_User quit;
    ASSERT_TRUE(quit.readFrom(path));
    EXPECT_EQ(groupNames(quit.groups), expected);
    EXPECT_TRUE(readWholeFile(second) == readWholeFile(path));
}
