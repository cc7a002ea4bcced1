// The built program as a user or a script meets it: started offscreen in folders of its own,
// reached through its socket, stopped by signals.
#include "app/localsocketname.h"
#include "app/support/appsandbox.h"
#include "settings/apppaths.h"
#include "settings/settings_registry.h"
#include "settings/styleinstall.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace {

QString programPath()
{
    // The loop stops before it checks the root folder itself, so a program placed directly in "/"
    // is not found; an empty result makes the first case fail at once.
    for (QDir dir(QCoreApplication::applicationDirPath()); !dir.isRoot(); dir.cdUp()) {
        const QFileInfo candidate(dir.filePath(QStringLiteral("tarnelo")));
        if (candidate.isFile() && candidate.isExecutable())
            return candidate.filePath();
    }
    return QString();
}

// The program is started from a copy of the system environment with only the platform forced to
// offscreen, so it can make its window on a machine without a display.
QProcessEnvironment offscreenEnvironment()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return env;
}

// A sandbox with a tree of one group, settings stored as the program will read them.
struct ProgramSandbox
{
    // The steps run in order: the files are written, the styles installed, the settings loaded and
    // then emptied of groups and bookmarks. The one group and bookmark are added, and saveAll
    // writes them out so the started program reads exactly this state.
    ProgramSandbox()
    {
        QDir().mkpath(tree());
        writeWholeFile(tree() + QStringLiteral("/a.txt"), "first needle\nsecond line\n");
        writeWholeFile(tree() + QStringLiteral("/b.txt"), "no hit here\n");
        installStyleFiles();
        g_settings.loadAll(true);
        g_settings.groups().clear();
        g_settings.user.bookmarks.clear();
        // Because every group was cleared first, this is the only group, which is why the search
        // below can use group index 0.
        const int group = g_settings.addGroup(QStringLiteral("tree"), -1, true, nullptr);
        g_settings.addLocationFields(group, tree(), QString(), QString(), true, true, false, false, 0);
        g_settings.setAppBool(APP_STATECACHE_ENABLE, false);
        g_settings.setAppBool(APP_FIRSTTIME_TUTORIAL, false);
        // The last checks of the first case read this bookmark back from disk to prove the
        // settings survived a save at the end.
        g_settings.addBookmark(QStringLiteral("kept bookmark"));
        g_settings.saveAll();
    }
    QString tree() const { return sandbox.path(QStringLiteral("tree")); }
    QString config(const QString &name) const { return appPath(APPPATH_CONFIG) + QLatin1Char('/') + name; }

    // Members are built before the constructor body runs, so tree() already points into this
    // sandbox when the files are written.
    AppSandbox sandbox;
};

struct Run
{
    // This stays -1 in a Run that never held a finished client.
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// The client inherits this process's environment unchanged and blocks for up to 60 s.
Run runProgram(const QStringList &args)
{
    QProcess client;
    client.start(programPath(), args);
    client.waitForFinished(60000);
    return {client.exitCode(), client.readAllStandardOutput(), client.readAllStandardError()};
}

// Searches until the window answers with the hit (its first scan may still run).
::testing::AssertionResult searchFindsNeedle()
{
    Run run;
    // qWaitFor calls the lambda again until it returns true or 60 s pass, starting a fresh client
    // each time; run keeps the last attempt so the failure message shows its output.
    const bool found = QTest::qWaitFor([&run] {
        run = runProgram({QStringLiteral("--searchraw"), QStringLiteral("needle"), QStringLiteral("--groups"),
                          QStringLiteral("[%1]").arg(g_settings.groupMaskIndex(0))});
        return run.exitCode == 0 && run.out.contains("a.txt") && run.out.contains("first needle");
    }, 60000);
    if (found)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "exit " << run.exitCode << ": " << run.out.constData() << run.err.constData();
}

// Whether the process has a handler of its own for the signal (its SigCgt mask in /proc).
bool catchesSignal(const QProcess &process, int signalNumber)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(process.processId()));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    // SigCgt holds a hex mask where signal n is bit n-1, and mid(7) skips the seven characters of
    // "SigCgt:". For SIGTERM (15), the bit tested is 14, which is the value 0x4000.
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("SigCgt:"))
            return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (signalNumber - 1)) & 1;
    }
    return false;
}

// Returns false if the process is still running after 30 s. A process ended by a signal, rather
// than by exiting, reports -1 through exitCode.
bool endsBySignal(QProcess &process, int signalNumber, int *exitCode)
{
    ::kill(pid_t(process.processId()), signalNumber);
    if (!process.waitForFinished(30000))
        return false;
    *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return true;
}

} // namespace

TEST(ProgramWindow, AnswersScriptsKeepsItsSocketAgainstASecondWindowAndSavesOnTerm)
{
    ASSERT_FALSE(programPath().isEmpty());
    ProgramSandbox box;
    QProcess first;
    first.setProcessEnvironment(offscreenEnvironment());
    first.start(programPath(), QStringList());
    ASSERT_TRUE(first.waitForStarted());
    // The first window must already answer searches before the second starts, so the second surely
    // finds it.
    ASSERT_TRUE(searchFindsNeedle());

    QProcess second;
    second.setProcessEnvironment(offscreenEnvironment());
    second.start(programPath(), QStringList());
    ASSERT_TRUE(second.waitForStarted());
    // The second start sees the first through its socket and says so on stderr. Ending it must
    // leave the first's socket file in place and still answering.
    ASSERT_TRUE(QTest::qWaitFor([&] { return second.readAllStandardError().contains("another instance"); }, 30000));
    int secondExit = -1;
    ASSERT_TRUE(endsBySignal(second, SIGTERM, &secondExit));
    EXPECT_EQ(secondExit, 0);
    EXPECT_TRUE(QFileInfo::exists(localServerName()));
    EXPECT_TRUE(searchFindsNeedle());

    EXPECT_EQ(runProgram({QStringLiteral("--guisearchraw"), QStringLiteral("opened by script")}).exitCode, 0);
    // The running window gets half a second to open the scripted tab before SIGTERM asks it to
    // save and exit.
    QTest::qWait(500);
    int firstExit = -1;
    ASSERT_TRUE(endsBySignal(first, SIGTERM, &firstExit));
    EXPECT_EQ(firstExit, 0) << first.readAllStandardError().constData();
    EXPECT_FALSE(QFileInfo::exists(localServerName()));

    // The in-memory lists are emptied before reloading, so the checks see only what the ended
    // program wrote to disk.
    g_settings.user.tabs.clear();
    g_settings.user.bookmarks.clear();
    g_settings.loadAll(true);
    QStringList tabs;
    for (const Settings_User::tab_t &tab : g_settings.user.tabs)
        tabs << tab.query;
    EXPECT_TRUE(tabs.contains(QStringLiteral("opened by script"))) << tabs.join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(g_settings.user.bookmarks.contains(QStringLiteral("kept bookmark")));
}

TEST(ProgramWindow, WithoutADisplayOneLineAndStatusOne)
{
    ProgramSandbox box;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // With no display variable and no forced platform, the program must give up with status 1. It
    // should write exactly one stderr line that mentions the display, and leave no crashinfo file.
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QLatin1String(name));
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(programPath(), QStringList());
    ASSERT_TRUE(program.waitForFinished(30000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 1);
    const QByteArray err = program.readAllStandardError();
    EXPECT_EQ(err.count('\n'), 1) << err.constData();
    EXPECT_TRUE(err.contains("display"));
    EXPECT_FALSE(QFileInfo::exists(box.config(QStringLiteral("crashinfo"))));
}

TEST(ProgramWindow, MalformedSettingsStartWithWhatWasReadAndKeepACopy)
{
    ProgramSandbox box;
    const QString userFile = box.config(QStringLiteral("user.settings"));
    QByteArray text = readWholeFile(userFile);
    // Cutting the text before "</groups>" leaves a file that ends mid-document. The group read
    // before the cut must still work, and the cut text must be kept unchanged in a ".bad" copy.
    text.truncate(text.indexOf("</groups>"));
    ASSERT_TRUE(writeWholeFile(userFile, text));
    QProcess program;
    program.setProcessEnvironment(offscreenEnvironment());
    program.start(programPath(), QStringList());
    ASSERT_TRUE(program.waitForStarted());
    ASSERT_TRUE(searchFindsNeedle());
    EXPECT_EQ(readWholeFile(userFile + QStringLiteral(".bad")), text);
    int exitCode = -1;
    ASSERT_TRUE(endsBySignal(program, SIGINT, &exitCode));
    EXPECT_EQ(exitCode, 0);
    // The complaint about the unreadable file has to appear once, not once per read or save.
    EXPECT_EQ(program.readAllStandardError().count("could not be read whole"), 1);
}

TEST(ProgramWindow, SettingsThatCannotBeSavedAtTheEndGiveALineAndStatusOne)
{
    // The program inherits a file size limit no settings file fits in. A write past it raises
    // SIGXFSZ, which ends a process that keeps the default action: the program ignores it
    // itself, whatever it inherits (root ignores file modes, so the limit stands in for a full disk).
    const struct {
        const char *name;
        // The disposition of SIGXFSZ that the child receives at start.
        void (*inherited)(int);
    } cases[] = {
        {"the signal ignored by the parent", SIG_IGN},
        {"the signal at its default action", SIG_DFL},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ProgramSandbox box;
        QProcess program;
        program.setProcessEnvironment(offscreenEnvironment());
        // The 16-byte limit and the signal disposition are set only around the start, which the
        // child inherits, and restored at once so this process's own writes are not limited.
        rlimit previous{};
        getrlimit(RLIMIT_FSIZE, &previous);
        rlimit tiny = previous;
        tiny.rlim_cur = 16;
        void (*previousHandler)(int) = std::signal(SIGXFSZ, c.inherited);
        setrlimit(RLIMIT_FSIZE, &tiny);
        program.start(programPath(), QStringList());
        const bool started = program.waitForStarted();
        setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, previousHandler);
        ASSERT_TRUE(started);
        // Reading and searching still work under the limit; only the final save on SIGTERM must
        // fail.
        ASSERT_TRUE(searchFindsNeedle());
        int exitCode = -1;
        ASSERT_TRUE(endsBySignal(program, SIGTERM, &exitCode));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        // A normal exit with status 1 shows the program survived SIGXFSZ and reported the failed
        // save instead of dying from the signal.
        EXPECT_EQ(exitCode, 1);
        EXPECT_TRUE(program.readAllStandardError().contains("settings could not be saved"));
    }
}

// A box of the start waits for OK before the window exists; SIGTERM ends it and the program.
TEST(ProgramWindow, TermEndsTheProgramBehindABoxOfItsStart)
{
    ProgramSandbox box;
    // An emptied styles folder: the start says so in a box.
    QDir styles(appPath(APPPATH_STYLES) + QStringLiteral("/styles"));
    // Every file in the styles folder is removed, leaving the folder itself in place.
    ASSERT_TRUE(styles.exists());
    for (const QString &name : styles.entryList(QDir::Files))
        ASSERT_TRUE(styles.remove(name));
    QProcess program;
    program.setProcessEnvironment(offscreenEnvironment());
    program.start(programPath(), QStringList());
    ASSERT_TRUE(program.waitForStarted());
    // Signalling before the handler exists would end the program by the default action, which
    // exitCode would report as -1. So the wait lasts until /proc shows SIGTERM caught.
    ASSERT_TRUE(QTest::qWaitFor([&] { return catchesSignal(program, SIGTERM); }, 30000));
    QTest::qWait(1000);
    // Still running after a second means the program is waiting at the box rather than having
    // exited.
    ASSERT_EQ(program.state(), QProcess::Running) << program.readAllStandardError().constData();
    int exitCode = -1;
    const bool ended = endsBySignal(program, SIGTERM, &exitCode);
    // A program that ignored SIGTERM is killed here so it does not outlive the case.
    if (!ended) {
        program.kill();
        program.waitForFinished(5000);
    }
    EXPECT_TRUE(ended) << "still running 30 s after SIGTERM";
    EXPECT_EQ(exitCode, 0) << program.readAllStandardError().constData();
    // Ending from the box must still remove the socket file.
    EXPECT_FALSE(QFileInfo::exists(localServerName()));
}
