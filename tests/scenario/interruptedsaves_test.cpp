// A save killed while it wrote over a file in place leaves the file part new, part old. The next
// start names it in one box with the copy of the old content; the user puts the old content
// back, lets the copy go, or leaves it for the next start. A save that did end is not named.
#include "mainwindow/support/windowsandbox.h"

#include "mainwindow/workwindow.h"
#include "settings/apppaths.h"
#include "settings/support/modal_answerer.h"
#include "settings/userfilewrite.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QTest>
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
const char kNew = 'n';

QStringList savingFolder()
{
    return QDir(appPath(APPPATH_CACHE) + QStringLiteral("/saving")).entryList(QDir::Files | QDir::Hidden);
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
::testing::AssertionResult killMidWrite(const QString &path)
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
    if (byteAt(path, kSize - 1) != kOld)
        return ::testing::AssertionFailure() << "the writer ended before the kill";
    return ::testing::AssertionSuccess();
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
    EXPECT_EQ(writeUserFile(QFile::decodeName(path), QByteArray(kSize, kNew)), QString());
}

TEST(InterruptedSaves, AreNamedAtTheNextStart)
{
    enum Answer { Restore, Discard, Later, NoBox };
    const struct {
        const char *name;
        Answer answer;
        const char *button;
    } cases[] = {
        {"restored", Restore, "Restore"},
        {"let go", Discard, "Discard Copies"},
        {"left for later with Escape", Later, nullptr},
        {"written whole since: the save's end", NoBox, nullptr},
    };
    const QByteArray old(kSize, kOld);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        WindowSandbox box;
        // Outside the group's tree: the index has no business with it.
        const QString path = box.sandbox.path(QStringLiteral("outside/big.txt"));
        ASSERT_TRUE(writeWholeFile(path, old));
        ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(path + ".second").constData()), 0);
        ASSERT_TRUE(killMidWrite(path));
        ASSERT_EQ(savingFolder().size(), 2) << savingFolder().join(' ').toStdString();
        const QByteArray mixed = readWholeFile(path);
        if (c.answer == NoBox) {
            // As though the program had ended right after the last byte of its save.
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            ASSERT_EQ(file.write(QByteArray(kSize, kNew)), kSize);
        }
        const QByteArray before = readWholeFile(path);

        QString informative;
        std::deque<ModalAnswerer::Step> steps;
        if (c.answer != NoBox) {
            steps.push_back([&](QWidget *modal) {
                auto *notice = qobject_cast<QMessageBox *>(modal);
                ASSERT_TRUE(notice) << modal->metaObject()->className();
                EXPECT_EQ(notice->windowTitle(), QStringLiteral("Interrupted saves"));
                informative = notice->informativeText();
                if (c.button) {
                    QAbstractButton *button = buttonOf(notice, QLatin1String(c.button));
                    ASSERT_TRUE(button);
                    QTest::mouseClick(button, Qt::LeftButton);
                } else {
                    QTest::keyClick(notice, Qt::Key_Escape);
                }
            });
        }
        ModalAnswerer answerer(steps);
        box.start();
        EXPECT_TRUE(QTest::qWaitFor([&] { return answerer.answered() == int(steps.size()); }, 10000));
        // A box that should not come has had its time too.
        QTest::qWait(100);
        EXPECT_EQ(answerer.unexpected(), 0);
        if (c.answer != NoBox) {
            EXPECT_TRUE(informative.contains(path)) << informative.toStdString();
            EXPECT_TRUE(informative.contains(appPath(APPPATH_CACHE) + QStringLiteral("/saving/"))) << informative.toStdString();
        }
        const QByteArray after = readWholeFile(path);
        switch (c.answer) {
        case Restore:
            EXPECT_TRUE(after == old) << "the old content is not back";
            EXPECT_TRUE(readWholeFile(path + ".second") == old);
            EXPECT_EQ(savingFolder(), QStringList());
            break;
        case Discard:
        case NoBox:
            EXPECT_TRUE(after == before) << "the file was changed";
            EXPECT_EQ(savingFolder(), QStringList());
            break;
        case Later:
            EXPECT_TRUE(after == mixed) << "the file was changed";
            EXPECT_EQ(savingFolder().size(), 2);
            break;
        }
    }
}
