#include "desktopstart.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QFileInfo>
#include <QFile>
#include <QStandardPaths>
#include <QUrl>

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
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

void complain(const QString &text)
{
    std::fprintf(stderr, "programopener: %s\n", text.toLocal8Bit().constData());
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

    // Its stderr goes to a file nobody else sees, so that it can write after the opener ended.
    char errorName[] = "/tmp/programopener-XXXXXX";
    const int errorFile = ::mkstemp(errorName);
    if (errorFile >= 0)
        ::unlink(errorName);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    if (errorFile >= 0)
        posix_spawn_file_actions_adddup2(&actions, errorFile, STDERR_FILENO);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // Its own session: it outlives the opener and the window's process group.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    pid_t child = -1;
    const int spawned = ::posix_spawnp(&child, path.constData(), &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (spawned != 0) {
        if (errorFile >= 0)
            ::close(errorFile);
        return QStringLiteral("cannot start %1: %2").arg(program, QString::fromLocal8Bit(std::strerror(spawned)));
    }

    int status = 0;
    pid_t ended = 0;
    for (int waited = 0; waited < waitMs; waited += 20) {
        ended = ::waitpid(child, &status, WNOHANG);
        if (ended != 0)
            break;
        const timespec pause{0, 20 * 1000 * 1000};
        ::nanosleep(&pause, nullptr);
    }
    QByteArray written;
    if (errorFile >= 0) {
        char buffer[4096];
        ssize_t n;
        ::lseek(errorFile, 0, SEEK_SET);
        while ((n = ::read(errorFile, buffer, sizeof buffer)) > 0)
            written.append(buffer, static_cast<int>(n));
        ::close(errorFile);
    }
    if (ended != child || (WIFEXITED(status) && WEXITSTATUS(status) == 0))
        return QString();
    QString failure = WIFEXITED(status)
                          ? QStringLiteral("%1 ended at once with status %2").arg(program).arg(WEXITSTATUS(status))
                          : QStringLiteral("%1 ended at once by signal %2").arg(program).arg(WTERMSIG(status));
    const QList<QByteArray> lines = written.trimmed().split('\n');
    if (!lines.last().trimmed().isEmpty())
        failure += QStringLiteral(": ") + QString::fromLocal8Bit(lines.last().trimmed());
    return failure;
}
