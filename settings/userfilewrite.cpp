#include "settings/userfilewrite.h"

#include "settings/apppaths.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

const char kUserFileTempMark[] = ".tarnelo-save-";

namespace {

QString errorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QString writeFailure(int error)
{
    return errorText(error) + QLatin1Char('.');
}

// Closes on every way out.
class Descriptor
{
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int fd() const { return m_fd; }

private:
    int m_fd;
};

// 0 or the errno of the failure.
int writeAt(int fd, const QByteArray &bytes, off_t at)
{
    const char *data = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::pwrite(fd, data, static_cast<size_t>(left), at);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        data += n;
        left -= n;
        at += n;
    }
    return 0;
}

int readAll(int fd, qint64 size, QByteArray &out)
{
    out.resize(static_cast<int>(size));
    qint64 got = 0;
    while (got < size) {
        const ssize_t n = ::pread(fd, out.data() + got, static_cast<size_t>(size - got), got);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            break;
        got += n;
    }
    out.truncate(static_cast<int>(got));
    return 0;
}

// Content written whole and truncated to it, then synced; 0 or the errno.
int replaceContent(int fd, const QByteArray &bytes)
{
    int error = writeAt(fd, bytes, 0);
    if (!error && ::fsync(fd) != 0)
        error = errno;
    if (!error && ::ftruncate(fd, bytes.size()) != 0)
        error = errno;
    if (!error && ::fsync(fd) != 0)
        error = errno;
    return error;
}

void removeStaleTemps(const QString &folder)
{
    const QDir dir(folder);
    const QString filter = QStringLiteral(".*") + QLatin1String(kUserFileTempMark) + QStringLiteral("??????");
    const QStringList names = dir.entryList({filter}, QDir::Files | QDir::Hidden | QDir::System);
    const time_t now = ::time(nullptr);
    for (const QString &name : names) {
        const QByteArray path = QFile::encodeName(dir.filePath(name));
        struct stat st {};
        if (::lstat(path.constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid()
            && now - st.st_mtime >= kUserFileTempStaleSeconds)
            ::unlink(path.constData());
    }
}

// The old content where the user can find it should the program end during the write.
bool keepCopy(const QString &name, const QByteArray &old, QString &copyPath)
{
    QString folder = g_appPaths[APPPATH_CACHE];
    if (folder.isEmpty())
        folder = QDir::tempPath();
    folder += QStringLiteral("/saving");
    if (!QDir().mkpath(folder))
        return false;
    QTemporaryFile copy(folder + QLatin1Char('/') + name + QStringLiteral(".old-XXXXXX"));
    copy.setAutoRemove(false);
    if (!copy.open())
        return false;
    copyPath = copy.fileName();
    if (copy.write(old) != old.size() || !copy.flush() || ::fsync(copy.handle()) != 0) {
        copy.remove();
        return false;
    }
    return true;
}

QString writeInPlace(const QByteArray &target, const QByteArray &bytes)
{
    const Descriptor file(::open(target.constData(), O_RDWR | O_CLOEXEC));
    if (file.fd() < 0)
        return writeFailure(errno);
    struct stat st {};
    if (::fstat(file.fd(), &st) != 0)
        return writeFailure(errno);
    QByteArray old;
    if (const int error = readAll(file.fd(), st.st_size, old))
        return writeFailure(error);
    QString copyPath;
    if (!keepCopy(QFileInfo(QFile::decodeName(target)).fileName(), old, copyPath))
        return QCoreApplication::translate("UserFileWrite", "No copy of its old content could be kept, so it was left as it was.");
    // Room for a longer content first: most failures then come before a byte is changed.
    int error = 0;
    if (bytes.size() > old.size()) {
        const int reserved = ::posix_fallocate(file.fd(), 0, bytes.size());
        if (reserved != 0 && reserved != EOPNOTSUPP && reserved != EINVAL)
            error = reserved;
    }
    if (!error)
        error = replaceContent(file.fd(), bytes);
    if (!error) {
        QFile::remove(copyPath);
        return QString();
    }
    if (replaceContent(file.fd(), old) != 0)
        return writeFailure(error) + QLatin1Char(' ')
               + QCoreApplication::translate("UserFileWrite", "Its old content could not be put back; it is kept in %1.").arg(copyPath);
    QFile::remove(copyPath);
    return writeFailure(error);
}

// Empty when written; "in place" when this way cannot keep the file as it was, else the failure.
QString writeBeside(const QByteArray &target, const struct stat &st, const QByteArray &bytes, bool &inPlace)
{
    inPlace = false;
    const QFileInfo info(QFile::decodeName(target));
    QByteArray temp = QFile::encodeName(info.path() + QStringLiteral("/.") + info.fileName())
                      + kUserFileTempMark + "XXXXXX";
    const Descriptor file(::mkostemp(temp.data(), O_CLOEXEC));
    if (file.fd() < 0) {
        inPlace = true;
        return QString();
    }
    struct stat made {};
    const bool kept = ::fstat(file.fd(), &made) == 0
                      && ((made.st_uid == st.st_uid && made.st_gid == st.st_gid)
                          || ::fchown(file.fd(), st.st_uid, st.st_gid) == 0)
                      && ::fchmod(file.fd(), st.st_mode & 07777) == 0;
    if (!kept) {
        ::unlink(temp.constData());
        inPlace = true;
        return QString();
    }
    int error = writeAt(file.fd(), bytes, 0);
    if (!error && ::fsync(file.fd()) != 0)
        error = errno;
    if (!error && ::rename(temp.constData(), target.constData()) != 0)
        error = errno;
    if (error) {
        ::unlink(temp.constData());
        return writeFailure(error);
    }
    const Descriptor folder(::open(QFile::encodeName(info.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.fd() >= 0)
        ::fsync(folder.fd());
    return QString();
}

} // namespace

QString writeUserFile(const QString &path, const QByteArray &bytes)
{
    // The link's target is written; the link itself stays.
    const QString resolved = QFileInfo(path).canonicalFilePath();
    if (resolved.isEmpty())
        return writeFailure(ENOENT);
    const QByteArray target = QFile::encodeName(resolved);
    struct stat st {};
    if (::stat(target.constData(), &st) != 0)
        return writeFailure(errno);
    if (!S_ISREG(st.st_mode))
        return QCoreApplication::translate("UserFileWrite", "It is not a regular file.");
    // A rename would replace a file the user may not write.
    if (::access(target.constData(), W_OK) != 0)
        return writeFailure(errno);
    removeStaleTemps(QFileInfo(resolved).path());
    if (st.st_nlink > 1)
        return writeInPlace(target, bytes);
    bool inPlace = false;
    const QString failure = writeBeside(target, st, bytes, inPlace);
    return inPlace ? writeInPlace(target, bytes) : failure;
}
