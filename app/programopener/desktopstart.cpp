#include "desktopstart.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QFile>
#include <QStandardPaths>
#include <QUrl>

#include <cstdio>
#include <cstring>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

// Activating a file manager may take a while; the opener runs on its own, so it may wait.
constexpr int kFileManagerTimeoutMs = 10000;
// A program that fails (no display, no handler for the file) usually ends this soon; one
// still running then is taken as started.
constexpr int kEarlyEndMs = 2000;
constexpr int kWatchStepMs = 20;

void complain(const QString &text)
{
    std::fprintf(stderr, "programopener: %s\n", text.toLocal8Bit().constData());
}

// Where the started program's messages go: the opener's stderr, or the descriptor a caller that
// reads that stderr itself names in TARNELO_MESSAGES_FD (the window's own stderr). The program
// and what it starts get neither the name nor the descriptor.
int messagesFd()
{
    static const int fd = [] {
        const QByteArray named = qgetenv("TARNELO_MESSAGES_FD");
        qunsetenv("TARNELO_MESSAGES_FD");
        bool ok = false;
        const int given = named.toInt(&ok);
        if (!ok || given <= STDERR_FILENO || ::fcntl(given, F_SETFD, FD_CLOEXEC) != 0)
            return int(STDERR_FILENO);
        return given;
    }();
    return fd;
}

bool askFileManager(const QString &file)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << QStringList{QString::fromLatin1(QUrl::fromLocalFile(file).toEncoded())} << QString();
    return bus.call(call, QDBus::Block, kFileManagerTimeoutMs).type() == QDBusMessage::ReplyMessage;
}

// The started program's stderr: read while the opener watches the start, then handed to a
// relay that copies it to the opener's own stderr for as long as the program writes.
class EarlyOutput
{
public:
    explicit EarlyOutput(int fd) : m_fd(fd), m_out(messagesFd()) {}
    ~EarlyOutput()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    EarlyOutput(const EarlyOutput &) = delete;
    EarlyOutput &operator=(const EarlyOutput &) = delete;

    // Reads what comes within waitMs (less when the writers close it).
    void readFor(int waitMs)
    {
        if (m_fd < 0 || m_closed) {
            const timespec pause{0, long(waitMs) * 1000 * 1000};
            ::nanosleep(&pause, nullptr);
            return;
        }
        pollfd readable{m_fd, POLLIN, 0};
        if (::poll(&readable, 1, waitMs) > 0)
            readAvailable();
    }

    QByteArray lastLine()
    {
        readAvailable();
        const QList<QByteArray> lines = m_text.trimmed().split('\n');
        return lines.last().trimmed();
    }

    void forward()
    {
        readAvailable();
        writeAll(m_out, m_text.constData(), size_t(m_text.size()));
        m_text.clear();
    }

    // The program (or what it started) may still hold the pipe: a process of its own copies
    // the rest, so that the program never writes into a pipe nobody reads.
    void relayTheRest()
    {
        readAvailable();
        if (m_fd < 0 || m_closed)
            return;
        const pid_t relay = ::fork();
        if (relay == 0)
            runRelay(m_fd, m_out);
        if (relay < 0)
            complain(QStringLiteral("the messages of the started program are dropped: %1")
                         .arg(QString::fromLocal8Bit(std::strerror(errno))));
    }

private:
    void readAvailable()
    {
        if (m_fd < 0 || m_closed)
            return;
        char buffer[4096];
        for (;;) {
            pollfd readable{m_fd, POLLIN, 0};
            if (::poll(&readable, 1, 0) <= 0)
                return;
            const ssize_t got = ::read(m_fd, buffer, sizeof buffer);
            if (got <= 0) {
                m_closed = got == 0 || errno != EINTR;
                if (m_closed)
                    return;
                continue;
            }
            m_text.append(buffer, int(got));
            // Only the last line is ever a reason: older text goes on at once.
            if (m_text.size() > kKeptBytes) {
                const int cut = m_text.size() - kKeptBytes / 2;
                writeAll(m_out, m_text.constData(), size_t(cut));
                m_text.remove(0, cut);
            }
        }
    }

    // False once the other end takes nothing more.
    static bool writeAll(int fd, const char *bytes, size_t size)
    {
        while (size > 0) {
            const ssize_t put = ::write(fd, bytes, size);
            if (put < 0 && errno == EINTR)
                continue;
            if (put <= 0)
                return false;
            bytes += put;
            size -= size_t(put);
        }
        return true;
    }

    // In the forked child: only calls that are safe after a fork of a threaded process.
    [[noreturn]] static void runRelay(int fd, int out)
    {
        ::setsid();
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        ::sigaction(SIGPIPE, &ignore, nullptr);
        ::sigaction(SIGHUP, &ignore, nullptr);
        // Nothing else of the opener's is held for the program's life.
        constexpr int kRelayFd = 3;
        if (out != STDERR_FILENO && ::dup2(out, STDERR_FILENO) < 0)
            ::_exit(1);
        if (fd != kRelayFd && ::dup2(fd, kRelayFd) < 0)
            ::_exit(1);
        ::syscall(SYS_close_range, unsigned(kRelayFd + 1), ~0U, 0U);
        char buffer[4096];
        bool writable = true;
        for (;;) {
            const ssize_t got = ::read(kRelayFd, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                ::_exit(0);
            // A closed stderr drops the text; reading goes on so that the program never blocks.
            if (writable)
                writable = writeAll(STDERR_FILENO, buffer, size_t(got));
        }
    }

    static constexpr int kKeptBytes = 64 * 1024;
    int m_fd;
    int m_out;
    bool m_closed = false;
    QByteArray m_text;
};

} // namespace

bool startProgram(const QString &program, const QStringList &arguments)
{
    const QString failure = startWatched(program, arguments, kEarlyEndMs);
    if (failure.isEmpty())
        return true;
    complain(failure);
    return false;
}

bool openWithDefaultProgram(const QString &path)
{
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) {
        complain(QStringLiteral("xdg-open is not installed; cannot open %1").arg(path));
        return false;
    }
    return startProgram(opener, {path});
}

bool showInFolder(const QString &file)
{
    return askFileManager(file) || openWithDefaultProgram(QFileInfo(file).absolutePath());
}

QString startWatched(const QString &program, const QStringList &arguments, int waitMs)
{
    const QByteArray path = QFile::encodeName(program);
    std::vector<QByteArray> words{path};
    for (const QString &argument : arguments)
        words.push_back(QFile::encodeName(argument));
    std::vector<char *> argv;
    for (QByteArray &word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    // Before the start: the program must not inherit the caller's descriptor or its name.
    messagesFd();
    // Its stderr is read for the first moments only, for the reason of a failed start; without
    // a pipe it writes where the opener's own goes from the start.
    int errorPipe[2] = {-1, -1};
    if (::pipe2(errorPipe, O_CLOEXEC) != 0)
        errorPipe[0] = errorPipe[1] = -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    if (errorPipe[1] >= 0)
        posix_spawn_file_actions_adddup2(&actions, errorPipe[1], STDERR_FILENO);
    else if (messagesFd() != STDERR_FILENO)
        posix_spawn_file_actions_adddup2(&actions, messagesFd(), STDERR_FILENO);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // Its own session: it outlives the opener and the window's process group.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    pid_t child = -1;
    const int spawned = ::posix_spawnp(&child, path.constData(), &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (errorPipe[1] >= 0)
        ::close(errorPipe[1]);
    if (spawned != 0) {
        if (errorPipe[0] >= 0)
            ::close(errorPipe[0]);
        return QStringLiteral("cannot start %1: %2").arg(program, QString::fromLocal8Bit(std::strerror(spawned)));
    }

    int status = 0;
    pid_t ended = 0;
    EarlyOutput early(errorPipe[0]);
    const QDeadlineTimer watch(waitMs);
    while (ended == 0 && !watch.hasExpired()) {
        early.readFor(int(qMin<qint64>(watch.remainingTime(), kWatchStepMs)));
        ended = ::waitpid(child, &status, WNOHANG);
    }
    const bool failed = ended == child && !(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    if (!failed) {
        // Started: what it said so far and everything after goes where the opener's own goes.
        early.forward();
        early.relayTheRest();
        return QString();
    }
    // Whatever it left running may still write; only its last line is the reason.
    const QByteArray lastLine = early.lastLine();
    early.relayTheRest();
    QString failure = WIFEXITED(status)
                          ? QStringLiteral("%1 ended at once with status %2").arg(program).arg(WEXITSTATUS(status))
                          : QStringLiteral("%1 ended at once by signal %2").arg(program).arg(WTERMSIG(status));
    if (!lastLine.isEmpty())
        failure += QStringLiteral(": ") + QString::fromLocal8Bit(lastLine);
    return failure;
}
