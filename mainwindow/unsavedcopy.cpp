#include "mainwindow/unsavedcopy.h"

#include "settings/apppaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kMaxNumbered = 100;

// Who may read the copy: the file's own permission bits and group. Without the file, only the
// user.
struct Access {
    mode_t mode = 0600;
    gid_t group = gid_t(-1);
};

Access accessOf(const QString &filePath)
{
    Access access;
    struct stat st {};
    if (::stat(QFile::encodeName(filePath).constData(), &st) == 0) {
        access.mode = st.st_mode & 0777;
        access.group = st.st_gid;
    }
    return access;
}

// Made readable by the user alone, then given the file's group and mode once written; where the
// group cannot be the file's, the group's bits would reach another group and are dropped.
bool giveAccess(int fd, const Access &access)
{
    mode_t mode = access.mode;
    struct stat made {};
    if (::fstat(fd, &made) != 0)
        return false;
    if (access.group != gid_t(-1) && made.st_gid != access.group && ::fchown(fd, uid_t(-1), access.group) != 0)
        mode &= ~mode_t(0070);
    return ::fchmod(fd, mode) == 0;
}

bool writeNewFile(const QString &path, const QByteArray &bytes, const Access &access)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    QFile file;
    if (!file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        ::unlink(QFile::encodeName(path).constData());
        return false;
    }
    bool written = file.write(bytes) == bytes.size() && file.flush() && giveAccess(fd, access);
    file.close();
    written = written && file.error() == QFileDevice::NoError;
    if (!written)
        ::unlink(QFile::encodeName(path).constData());
    return written;
}

// The first free name of base, base-2, base-3...; empty when none could be written.
QString writeNumbered(const QString &base, const QByteArray &bytes, const Access &access)
{
    for (int n = 1; n <= kMaxNumbered; ++n) {
        const QString candidate = n == 1 ? base : base + QLatin1Char('-') + QString::number(n);
        if (writeNewFile(candidate, bytes, access))
            return candidate;
        const QFileInfo taken(candidate);
        if (!taken.exists() && !taken.isSymLink())
            return QString();
    }
    return QString();
}

} // namespace

QString keepUnsavedCopy(const QString &filePath, const QByteArray &bytes)
{
    const Access access = accessOf(filePath);
    const QString suffix = QStringLiteral(".unsaved");
    const QString beside = writeNumbered(filePath + suffix, bytes, access);
    if (!beside.isEmpty())
        return beside;
    const QString folder = appPath(APPPATH_DATA) + QStringLiteral("/unsaved");
    if (appPath(APPPATH_DATA).isEmpty() || !QDir().mkpath(folder))
        return QString();
    return writeNumbered(folder + QLatin1Char('/') + QFileInfo(filePath).fileName() + suffix, bytes, access);
}
