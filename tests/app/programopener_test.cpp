/*
 * Tests the launcher functions and the program opener they start. The launcher tests pass a fake
 * opener, a shell script that records its arguments, and check the positional arguments it
 * receives. The other tests run the real opener at kOpener and check several things: the words it
 * gives a fake editor, its refusals on bad arguments, where a started program's stderr ends up,
 * and how it shows a file in a folder over a private D-Bus session bus. Every fixture shares one
 * temporary folder. recorded() waits for and deletes a program's record, so each launch must be
 * read back before the next launch of the same fake program.
 */
#include "app/programlauncher.h"

#include "settings/support/environment_value.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <functional>
#include <ostream>
#include <unistd.h>
#include <memory>

// Readable failures: gtest finds these beside the Qt types.
void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

// Each element is quoted and followed by a blank, so an empty argument shows as "" instead of
// vanishing, as in {"-a" "" }.
void PrintTo(const QStringList &list, std::ostream *os)
{
    *os << '{';
    for (const QString &text : list) {
        PrintTo(text, os);
        *os << ' ';
    }
    *os << '}';
}

namespace {

// The real opener's path, fixed at build time by the PROGRAMOPENER_PATH macro.
const QString kOpener = QStringLiteral(PROGRAMOPENER_PATH);

// Polls for up to 30 seconds, letting Qt events run in 20 ms slices with 10 ms sleeps in between.
// A timeout is not reported, so each caller checks its own condition afterwards.
void waitFor(const std::function<bool()> &done)
{
    QDeadlineTimer deadline(30000);
    while (!done() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
}

class OpenerTest : public ::testing::Test
{
protected:
    // Every path the tests build lies inside this folder, so nothing can run without it.
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    // A program that writes its arguments, each ended by a NUL, to "<its path>.args".
    QString fakeProgram(const QString &name)
    {
        // The name may hold folders, as "bin/edit" does, so the parent is created first.
        const QString path = m_dir.filePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        const QByteArray record = QFile::encodeName(path + QStringLiteral(".args"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // The script writes to a ".tmp" file and then renames it. The record file therefore exists
        // only once it is complete, and recorded() can treat its existence as the signal to read.
        file.write("#!/bin/sh\nprintf '%s\\0' \"$@\" > '" + record + ".tmp' && mv '" + record + ".tmp' '" + record +
                   "'\n");
        file.close();
        // Owner read, write and execute, so that the launcher or opener can execute the script.
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        return path;
    }

    // The arguments the fake program got once it ran, bytes decoded as UTF-8.
    QStringList recorded(const QString &program)
    {
        const QString record = program + QStringLiteral(".args");
        // Waits for the script to run, up to waitFor's 30 seconds. A missing file then shows up as
        // the failure below.
        waitFor([&] { return QFile::exists(record); });
        QFile file(record);
        if (!file.open(QIODevice::ReadOnly)) {
            ADD_FAILURE() << "the program did not run: " << program.toStdString();
            return {};
        }
        QList<QByteArray> parts = file.readAll().split('\0');
        // printf ends every argument with a NUL, so splitting "a\0b\0" yields "a", "b" and a
        // trailing empty piece, which is dropped.
        parts.removeLast(); // after the last NUL
        // Removing the record lets the next launch's wait see only the new record.
        file.remove();
        QStringList arguments;
        for (const QByteArray &part : parts)
            arguments.append(QString::fromUtf8(part));
        return arguments;
    }

    QTemporaryDir m_dir;
};

// launch takes the opener path, so the same row can be run once against the fake opener and once
// against a missing one.
struct LaunchRow {
    const char *name;
    std::function<bool(const QString &opener)> launch;
    QStringList expected;
};

// What the window hands the opener: the eight places, then the files of a checkout.
TEST_F(OpenerTest, TheLauncherPassesThePlacesAsArguments)
{
    const QString fakeOpener = fakeProgram(QStringLiteral("opener"));
    const QString programs = m_dir.filePath(QStringLiteral("programs"));
    // The first row's program names this variable, and the expected argument shows it expanded to
    // programs + "/edit".
    const EnvironmentValue programsFolder("TARNELO_TEST_PROGRAMS", QFile::encodeName(programs));
    // The name holds a blank, '#', a literal %LINE%, a double quote and a non-ASCII letter. Every
    // row expects it back as one unchanged argument, so the launcher neither splits nor expands
    // it.
    const QString file = QStringLiteral("/src/dir with blank/a#b%LINE%\"é.txt");
    const QStringList files{QStringLiteral("/src/a#b.c"), QStringLiteral("/src/with blank.c"),
                            QStringLiteral("-plain.c")};
    // The expected lists give the opener's argv in order: mode, program, template, file, line,
    // page, then the two flags as "true"/"false". Open is "0", checkout "1" and show in folder
    // "2". A checkout has an empty file and line and page "0", with its files appended after the
    // eight places.
    const LaunchRow rows[] = {
        {"editor at line 12 of page 3, developer mode",
         [&](const QString &opener) {
             return launchProgramOpener(QStringLiteral("%TARNELO_TEST_PROGRAMS%/edit"),
                                        QStringLiteral("+%LINE% \"%FILE%\""), file, 12, 3, false, true, opener);
         },
         {"0", programs + "/edit", "+%LINE% \"%FILE%\"", file, "12", "3", "false", "true"}},
        {"an unknown variable stays",
         [&](const QString &opener) {
             // An unset variable is left as written, percent signs included.
             return launchProgramOpener(QStringLiteral("%TARNELO_NO_SUCH_VARIABLE%/edit"), QString(), file, 1, 1, false,
                                        false, opener);
         },
         {"0", "%TARNELO_NO_SUCH_VARIABLE%/edit", "", file, "1", "1", "false", "false"}},
        {"default program",
         [&](const QString &opener) {
             return launchProgramOpener(QString(), QString(), file, 1, 1, true, false, opener);
         },
         {"0", "", "", file, "1", "1", "true", "false"}},
        {"checkout",
         [&](const QString &opener) {
             // Of the three files, one has '#', one a blank, and one begins with '-'. All are
             // expected back untouched after the eight places.
             return launchProgramOpenerCheckout(QStringLiteral("/usr/bin/co"), QStringLiteral("-l %FILE%"), files, true,
                                                opener);
         },
         {"1", "/usr/bin/co", "-l %FILE%", "", "0", "0", "false", "true", files[0], files[1], files[2]}},
        {"show in folder",
         [&](const QString &opener) { return launchProgramOpenerShowInFolder(file, true, opener); },
         {"2", "", "", file, "1", "1", "false", "true"}},
    };
    for (const LaunchRow &row : rows) {
        SCOPED_TRACE(row.name);
        // A launch must report success with an opener that exists. The recorded arguments are read
        // right away so that this row's record is consumed.
        ASSERT_TRUE(row.launch(fakeOpener));
        EXPECT_EQ(recorded(fakeOpener), row.expected);
        // The same call must return false when the opener path does not exist. This leaves no
        // record behind for the next row.
        EXPECT_FALSE(row.launch(m_dir.filePath(QStringLiteral("missing/programopener"))));
    }
}

// The real opener starting a program that records what it got.
TEST_F(OpenerTest, TheOpenerFillsTheTemplateWordByWord)
{
    // Lives under bin/, so its record file is "bin/edit.args" in the temporary folder.
    const QString editor = fakeProgram(QStringLiteral("bin/edit"));
    const QString folder = m_dir.path();
    const QString quoted = folder + QStringLiteral("/say \"hi\".txt");
    const QString hash = folder + QStringLiteral("/x#y.txt");
    const QString lineName = folder + QStringLiteral("/%LINE%é.txt");
    const QString dash = folder + QStringLiteral("/-dash.txt");
    const QStringList files{folder + QStringLiteral("/a#b.c"), folder + QStringLiteral("/with blank.c"),
                            folder + QStringLiteral("/plain.c")};
    auto open = [&](const QString &argumentTemplate, const QString &file) {
        return [=](const QString &opener) {
            return launchProgramOpener(editor, argumentTemplate, file, 12, 3, false, false, opener);
        };
    };
    // The rows set out the opener's rules. The template is split on blanks and tabs, and double
    // quotes group a word, so "" gives one empty argument. %FILE% and %LINE% are replaced even
    // inside a word, while a %LINE% that arrives inside the file name is not replaced again. With
    // no template the program gets only the file.
    const LaunchRow rows[] = {
        {"line then file", open(QStringLiteral("+%LINE% %FILE%"), quoted), {"+12", quoted}},
        {"file and line in one word", open(QStringLiteral("--goto %FILE%:%LINE%"), hash), {"--goto", hash + ":12"}},
        {"quoted words", open(QStringLiteral("\"%FILE%\" --line \"%LINE%\" \"\""), dash), {dash, "--line", "12", ""}},
        {"a name holding %LINE%", open(QStringLiteral("%FILE% %LINE%"), lineName), {lineName, "12"}},
        {"blanks and tabs", open(QStringLiteral("  -a\t -b   %FILE%  "), hash), {"-a", "-b", hash}},
        {"no template", open(QString(), quoted), {quoted}},
        {"checkout of three files",
         [&](const QString &opener) {
             // In a checkout %LINE% becomes 0, and the word holding %FILE% is repeated once for
             // each file, in order.
             return launchProgramOpenerCheckout(editor, QStringLiteral("co %FILE% --at=%LINE%"), files, false, opener);
         },
         {"co", files[0], files[1], files[2], "--at=0"}},
        {"checkout with the file inside a word",
         [&](const QString &opener) {
             // Here the repeated word keeps its prefix, so each file comes out as its own
             // "--file=" argument.
             return launchProgramOpenerCheckout(editor, QStringLiteral("--file=%FILE%"), files, false, opener);
         },
         {"--file=" + files[0], "--file=" + files[1], "--file=" + files[2]}},
    };
    for (const LaunchRow &row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(row.launch(kOpener));
        EXPECT_EQ(recorded(editor), row.expected);
    }
}

TEST_F(OpenerTest, TheDefaultProgramGetsTheFileAsAnAbsolutePath)
{
    const QString xdgOpen = fakeProgram(QStringLiteral("bin/xdg-open"));
    // Puts the fake xdg-open first on PATH, so the opener finds it before any installed one.
    const EnvironmentValue path("PATH", QFile::encodeName(QFileInfo(xdgOpen).absolutePath()) + ":" + qgetenv("PATH"));
    ASSERT_TRUE(launchProgramOpener(QString(), QString(), QStringLiteral("-dash.txt"), 1, 1, true, false, kOpener));
    // The relative name comes back joined to the current folder. As an absolute path it starts
    // with '/' and no longer begins with '-'.
    EXPECT_EQ(recorded(xdgOpen), QStringList{QDir::current().absoluteFilePath(QStringLiteral("-dash.txt"))});
}

// Arguments the opener refuses or cannot carry out: a line on stderr, a failing status and
// nothing started.
TEST_F(OpenerTest, TheOpenerRefusesWhatItCannotDo)
{
    const QString editor = fakeProgram(QStringLiteral("bin/edit"));
    const QString empty = m_dir.filePath(QStringLiteral("empty"));
    // An empty folder is used as PATH, so no xdg-open can be found for the "no xdg-open" row.
    QDir().mkpath(empty);
    const QString file = m_dir.filePath(QStringLiteral("a.txt"));
    struct Row {
        const char *name;
        QStringList arguments;
    };
    // The opener is called directly with raw argument lists. Each row breaks a single rule: a
    // missing program, an unbalanced quote, an absent or empty file, an unknown or non-numeric
    // mode, seven places instead of eight, or extra files after a plain open.
    const Row rows[] = {
        {"missing program", {"0", m_dir.filePath(QStringLiteral("missing")), "%FILE%", file, "1", "1", "false", "false"}},
        {"unbalanced quote", {"0", editor, "\"%FILE% -n", file, "1", "1", "false", "false"}},
        {"no xdg-open", {"0", "", "", file, "1", "1", "true", "false"}},
        {"no program without the flag", {"0", "", "", file, "1", "1", "false", "false"}},
        {"no file for the default program", {"0", "", "", "", "1", "1", "true", "false"}},
        {"checkout without files", {"1", editor, "%FILE%", "", "0", "0", "false", "false"}},
        {"show nothing in a folder", {"2", "", "", "", "1", "1", "false", "false"}},
        {"unknown mode", {"3", editor, "", file, "1", "1", "false", "false"}},
        {"mode not a number", {"x", editor, "", file, "1", "1", "false", "false"}},
        {"too few places", {"0", editor, "", file, "1", "1", "false"}},
        {"files after an open", {"0", editor, "", file, "1", "1", "false", "false", file}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        QProcess opener;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("PATH"), empty);
        opener.setProcessEnvironment(environment);
        opener.start(kOpener, row.arguments);
        ASSERT_TRUE(opener.waitForFinished(30000));
        EXPECT_EQ(opener.exitStatus(), QProcess::NormalExit);
        EXPECT_NE(opener.exitCode(), 0);
        const QByteArray error = opener.readAllStandardError();
        // The reason must be exactly one line that starts with the opener's name.
        EXPECT_TRUE(error.startsWith("programopener: ") && error.endsWith("\n") && error.count('\n') == 1)
            << error.constData();
        // The fake editor must not have run, so its record must not exist.
        EXPECT_FALSE(QFile::exists(editor + QStringLiteral(".args")));
    }
}

// A program that goes on writing to stderr after the opener has watched its start: what it
// writes then reaches the opener's own stderr, and no file holds it meanwhile.
// Started by the window, the opener's stderr is the window's pipe for the reason of a failure,
// which closes once the opener ended: what the program says then still reaches the window's own
// stderr.
void startFromTheWindow(const QString &program, const QString &file, const QString &said)
{
    // This process's stderr is saved and then pointed at the file said. The opener started through
    // the launcher inherits it, as it would the window's own stderr.
    const int saved = ::dup(STDERR_FILENO);
    // O_CLOEXEC keeps this descriptor from being inherited. The copy that dup2 makes on descriptor
    // 2 does not carry the flag, so only stderr reaches children.
    const int output = ::open(QFile::encodeName(said).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(saved, 0);
    ASSERT_GE(output, 0);
    ::dup2(output, STDERR_FILENO);
    ::close(output);
    QObject window;
    QStringList failures;
    // The last argument pairs a context object with a callback that collects failure reasons. None
    // are expected.
    const bool launched = launchProgramOpener(program, QStringLiteral("%FILE%"), file, 1, 1, false, false, kOpener,
                                              {&window, [&failures](const QString &why) { failures << why; }});
    // ".done" is created only after the late line has been written.
    waitFor([&] { return QFile::exists(program + QStringLiteral(".done")); });
    // The line may still be on its way through the opener's relay.
    waitFor([&] {
        QFile written(said);
        return written.open(QIODevice::ReadOnly) && written.readAll().contains("late_line");
    });
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    // stderr is restored before these checks, so anything this process writes from here on goes to
    // its own stderr again.
    EXPECT_TRUE(launched);
    EXPECT_EQ(failures, QStringList());
}

TEST_F(OpenerTest, TheStartedProgramWritesWhereTheOpenersStderrGoes)
{
    struct Row {
        const char *name;
        // A flag for opener versus launcher; the window row uses startFromTheWindow.
        QByteArray body; // after "#!/bin/sh"; "$0.done" is made once the late line is written
        bool byTheWindow;
    };
    // Past the opener's first moments (two seconds).
    const QByteArray late = "sleep 3; readlink /proc/$$/fd/2 > \"$0.fd\"; echo late_line >&2; touch \"$0.done\"";
    const QByteArray running = "echo early_line >&2\n" + late + "\n";
    const Row rows[] = {
        {"still running", running, false},
        {"ended well, a helper it started writes on", "echo early_line >&2\n(" + late + ") &\nexit 0\n", false},
        {"started by the window, still running after the opener ended", running, true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // The row's index, taken from the pointer difference, keeps each row's script and files
        // apart, as in talker-0, talker-1 and talker-2.
        const QString program = m_dir.filePath(QStringLiteral("talker-%1").arg(&row - rows));
        QFile script(program);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\n" + row.body);
        script.close();
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        const QString said = program + QStringLiteral(".stderr");
        const QString file = m_dir.filePath(QStringLiteral("a.txt"));

        if (row.byTheWindow) {
            startFromTheWindow(program, file, said);
        } else {
            QProcess opener;
            opener.setStandardOutputFile(QProcess::nullDevice());
            // In these rows the opener's own stderr is the file said.
            opener.setStandardErrorFile(said);
            opener.start(kOpener, {"0", program, "%FILE%", file, "1", "1", "false", "false"});
            ASSERT_TRUE(opener.waitForFinished(30000));
            // The opener must succeed while the program, or its helper, is still running.
            EXPECT_EQ(opener.exitCode(), 0);
            waitFor([&] { return QFile::exists(program + QStringLiteral(".done")); });
            // The line may still be on its way through the opener's relay.
            waitFor([&] {
                QFile written(said);
                return written.open(QIODevice::ReadOnly) && written.readAll().contains("late_line");
            });
        }
        ASSERT_TRUE(QFile::exists(program + QStringLiteral(".done")));
        QFile output(said);
        ASSERT_TRUE(output.open(QIODevice::ReadOnly));
        // Both lines appear, in order and with nothing else, so the opener adds nothing of its
        // own.
        EXPECT_EQ(output.readAll(), QByteArray("early_line\nlate_line\n"));
        QFile fd(program + QStringLiteral(".fd"));
        ASSERT_TRUE(fd.open(QIODevice::ReadOnly));
        const QByteArray target = fd.readAll();
        // The stderr the program held must not be a deleted file or anything under /tmp, so that
        // the late line was not kept in a temporary file.
        EXPECT_FALSE(target.contains("(deleted)") || target.startsWith("/tmp/")) << target.constData();
    }
}

// Stands in for the desktop's file manager on a private bus.
class FileManagerService : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

public:
    // The URIs of the last ShowItems call; the test polls until this list is no longer empty.
    QStringList shown;

public slots:
    // With ExportAllSlots this slot is exposed on the bus as the interface's ShowItems method,
    // taking a URI list and a startup id.
    void ShowItems(const QStringList &uris, const QString &startupId)
    {
        Q_UNUSED(startupId)
        shown = uris;
    }
};

// A session bus of our own, so that no file manager of the machine answers.
class PrivateBus
{
public:
    // Writes a session-bus configuration that listens in folder and allows anyone to own any name.
    // It then starts dbus-daemon in the foreground and takes the first line the daemon prints as
    // the address.
    explicit PrivateBus(const QString &folder)
    {
        const QString config = folder + QStringLiteral("/bus.conf");
        QFile file(config);
        // On failure the address stays empty, which the fixture asserts against.
        if (!file.open(QIODevice::WriteOnly))
            return;
        file.write("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                   " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                   "<busconfig><type>session</type><listen>unix:dir=" +
                   QFile::encodeName(folder) +
                   "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
                   "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
                   "<allow own=\"*\"/></policy></busconfig>\n");
        file.close();
        m_daemon.start(QStringLiteral("dbus-daemon"),
                       {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                        QStringLiteral("--print-address")});
        // Waits up to ten seconds each for the daemon to start and then to print its address.
        if (m_daemon.waitForStarted(10000) && m_daemon.waitForReadyRead(10000))
            address = QString::fromUtf8(m_daemon.readLine().trimmed());
    }
    // Kills the daemon and waits for it, so that no bus outlives the test.
    ~PrivateBus()
    {
        m_daemon.kill();
        m_daemon.waitForFinished();
    }
    PrivateBus(const PrivateBus &) = delete;
    PrivateBus &operator=(const PrivateBus &) = delete;

    QString address;

private:
    QProcess m_daemon;
};

// Skips the test when dbus-daemon is not installed. Otherwise it points DBUS_SESSION_BUS_ADDRESS
// at the private bus and puts a fake xdg-open first on PATH.
class ShowInFolderTest : public OpenerTest
{
protected:
    void SetUp() override
    {
        OpenerTest::SetUp();
        if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
            GTEST_SKIP() << "dbus-daemon is not installed";
        m_bus = std::make_unique<PrivateBus>(m_dir.path());
        ASSERT_FALSE(m_bus->address.isEmpty());
        m_busAddress = std::make_unique<EnvironmentValue>("DBUS_SESSION_BUS_ADDRESS", m_bus->address.toUtf8());
        m_xdgOpen = fakeProgram(QStringLiteral("bin/xdg-open"));
        m_path = std::make_unique<EnvironmentValue>(
            "PATH", QFile::encodeName(QFileInfo(m_xdgOpen).absolutePath()) + ":" + qgetenv("PATH"));
        // The name holds a blank, '#' and a letter outside ASCII given as UTF-8 bytes, all of
        // which the URI must escape.
        m_file = m_dir.filePath(QString::fromUtf8("a b#c\xc3\xa9.txt"));
    }

    std::unique_ptr<PrivateBus> m_bus;
    std::unique_ptr<EnvironmentValue> m_busAddress;
    std::unique_ptr<EnvironmentValue> m_path;
    QString m_xdgOpen;
    QString m_file;
};

TEST_F(ShowInFolderTest, TheFileManagerOnTheSessionBusGetsTheFileUri)
{
    const QString connectionName = QStringLiteral("filemanager");
    FileManagerService service;
    {
        // A named connection to the private bus, where the fake file manager registers its object
        // and service name.
        QDBusConnection connection = QDBusConnection::connectToBus(m_bus->address, connectionName);
        ASSERT_TRUE(connection.isConnected());
        ASSERT_TRUE(connection.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), &service,
                                              QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(connection.registerService(QStringLiteral("org.freedesktop.FileManager1")));

        ASSERT_TRUE(launchProgramOpenerShowInFolder(m_file, false, kOpener));
        waitFor([&] { return !service.shown.isEmpty(); });
        EXPECT_EQ(service.shown, QStringList{QStringLiteral("file://") + m_dir.path() +
                                             QStringLiteral("/a%20b%23c%C3%A9.txt")});
        // The answer came: no folder is opened besides.
        QThread::msleep(500);
        // After half a second the fake xdg-open still has no record, so no folder was opened as
        // well.
        EXPECT_FALSE(QFile::exists(m_xdgOpen + QStringLiteral(".args")));
    }
    // Done after the scoped connection object has gone.
    QDBusConnection::disconnectFromBus(connectionName);
}

TEST_F(ShowInFolderTest, WithoutAFileManagerTheFolderIsOpened)
{
    ASSERT_TRUE(launchProgramOpenerShowInFolder(m_file, false, kOpener));
    // Nobody owns the file manager name on the private bus, so xdg-open gets the folder that holds
    // the file, not the file itself.
    EXPECT_EQ(recorded(m_xdgOpen), QStringList{m_dir.path()});
}

} // namespace

#include "programopener_test.moc"
