// A save killed while it wrote over a file in place leaves the file part new, part old. The next
// start names it in one box with the copy of the old content; the user puts the old content
// back, lets the copy go, or leaves it for the next start. A save that did end is not named, a
// file written since is named as changed and never written over, and a whole save of the file
// in the window leaves nothing to name.
#include "mainwindow/support/windowsandbox.h"
#include "scenario/support/daysteps.h"
#include "scenario/support/toldbox.h"

#include "editor/sourcedocument2.h"
#include "mainwindow/searchtab.h"
#include "mainwindow/workwindow.h"
#include "settings/apppaths.h"
#include "settings/settings_registry.h"
#include "settings/support/modal_answerer.h"
#include "settings/userfilewrite.h"

#include <QAbstractButton>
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

#include <csignal>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Large enough that the write is still running when the kill arrives.
constexpr int kSize = 32 << 20;
const char kChildVariable[] = "TARNELO_TEST_SAVE_CHILD";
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

// A child of this test program writes new content over the file (in place: it has a second
// name) and is killed with SIGKILL as soon as the file's first byte is new. True when the
// file was left mixed: new at its start, old at its end.
::testing::AssertionResult killOnce(const QString &path)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QLatin1String(kChildVariable), path);
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=InterruptedSaveChild.WritesOverTheFileInPlace")});
    if (!child.waitForStarted())
        return ::testing::AssertionFailure() << "the writer did not start";
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    const QDeadlineTimer deadline(120000);
    char first = kOld;
    while (fd >= 0 && first != kNew && !deadline.hasExpired() && ::kill(pid_t(child.processId()), 0) == 0) {
        if (::pread(fd, &first, 1, 0) != 1)
            break;
    }
    ::kill(pid_t(child.processId()), SIGKILL);
    if (fd >= 0)
        ::close(fd);
    child.waitForFinished(30000);
    if (first != kNew)
        return ::testing::AssertionFailure() << "the writer never began writing";
    if (byteAt(path, kSize - 2) != kOld)
        return ::testing::AssertionFailure() << "the writer ended before the kill";
    return ::testing::AssertionSuccess();
}

// On a busy machine the whole write can end before the kill lands: the file gets its old
// content back, what that save left in the saving folder goes, and the writer is cut again.
::testing::AssertionResult killMidWrite(const QString &path)
{
    ::testing::AssertionResult cut = killOnce(path);
    for (int attempt = 1; attempt < 8 && !cut && byteAt(path, kSize - 2) != kOld; ++attempt) {
        const QDir saving(appPath(APPPATH_CACHE) + QStringLiteral("/saving"));
        for (const QString &name : savingFolder())
            QFile::remove(saving.filePath(name));
        if (!writeWholeFile(path, oldContent()))
            return ::testing::AssertionFailure() << "the old content could not be put back";
        cut = killOnce(path);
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
    EXPECT_EQ(writeUserFile(QFile::decodeName(path), newContent()), QString());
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
    } cases[] = {
        {"restored", Nothing, Restore, "Restore"},
        {"let go", Nothing, Discard, "Discard Copies"},
        {"left for later with Escape", Nothing, Later, nullptr},
        {"written whole since: the save's end", WrittenWhole, NoBox, nullptr},
        {"rewritten in place elsewhere since, left for later", RewrittenInPlace, Later, nullptr},
        {"replaced elsewhere since, let go", ReplacedByRename, Discard, "Discard Copies"},
        {"rewritten elsewhere while the box asks, then restored", RewrittenWhileAsked, Restore, "Restore"},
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
            EXPECT_EQ(savingFolder(), QStringList());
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

// Later, then the file saved whole in the window: the record of the cut save goes with it, so
// the next start names nothing.
TEST(InterruptedSaves, AWholeSaveInTheWindowEndsTheirRecord)
{
    WindowSandbox box;
    const QString path = box.writeFile(QStringLiteral("big.txt"), oldContent());
    // A second name, outside the tree: the window's save, too, writes in place.
    const QString second = box.sandbox.path(QStringLiteral("outside/big.txt"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(second).path()));
    ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(second).constData()), 0);
    ASSERT_TRUE(killMidWrite(path));
    ASSERT_EQ(keptRecords(), 1);

    QStringList titles;
    const ModalAnswerer::Step later = [&](QWidget *modal) {
        titles << modal->windowTitle();
        QTest::keyClick(modal, Qt::Key_Escape);
    };
    {
        ModalAnswerer answerer({later});
        WorkWindow *window = box.start();
        ASSERT_TRUE(QTest::qWaitFor([&] { return answerer.answered() == 1; }, 10000));
        EXPECT_EQ(titles, QStringList{QStringLiteral("Interrupted saves")});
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
        EXPECT_TRUE(readWholeFile(path).startsWith(QByteArray("mine ") + kFound));
        EXPECT_EQ(answerer.unexpected(), 0);
        window->hide();
        box.close();
    }
    EXPECT_EQ(savingFolder(), QStringList());
    // The start shows its box before the first scan ends, so it has had its time.
    ModalAnswerer answerer({later});
    box.start();
    QTest::qWait(100);
    EXPECT_EQ(answerer.answered() + answerer.unexpected(), 0) << titles.join(',').toStdString();
}
