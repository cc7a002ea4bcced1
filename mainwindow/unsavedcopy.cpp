/*
 * Keeps a copy of unsaved text so that it is not lost. keepUnsavedCopy writes the bytes to a new
 * file named after the original plus ".unsaved", numbered when that name is taken. It tries beside
 * the original first, then the "unsaved" folder in the data folder. Each file is created
 * exclusively, so no existing file or link is overwritten; it is written, then given the original
 * file's access, and a failed write leaves no file.
 */
#include "mainwindow/unsavedcopy.h"

#include "settings/apppaths.h"
#include "settings/copyaccess.h"
#include "settings/fittingname.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kMaxNumbered = 100;

// Made readable by the user alone, then given the file's access once written.
bool writeNewFile(const QString &path, const QByteArray &bytes, const CopyAccess &access)
{
    // O_EXCL with O_NOFOLLOW fails on any existing entry of this name, a symbolic link included;
    // mode 0600 holds until giveCopyAccess.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    QFile file;
    // If QFile cannot take the descriptor, it is closed here and the new, empty file is removed.
    if (!file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        ::unlink(QFile::encodeName(path).constData());
        return false;
    }
    // The chain stops at the first failure, so access is given only after a full write and flush;
    // errors from the close are checked after it.
    bool written = file.write(bytes) == bytes.size() && file.flush() && giveCopyAccess(fd, access);
    file.close();
    written = written && file.error() == QFileDevice::NoError;
    if (!written)
        ::unlink(QFile::encodeName(path).constData());
    return written;
}

// The first free name of name + suffix, then with "-2", "-3"... after it, in folder; empty when
// none could be written. Where a name would be too long for the folder, its end is cut.
QString writeNumbered(const QString &folder, const QString &name, const QString &suffix, const QByteArray &bytes,
                      const CopyAccess &access)
{
    const QByteArray folderName = QFile::encodeName(folder);
    const QByteArray fileName = QFile::encodeName(name);
    // For "a.txt" the names tried are "a.txt.unsaved", then "a.txt.unsaved-2", and so on up to
    // "-100".
    for (int n = 1; n <= kMaxNumbered; ++n) {
        const QString tail = n == 1 ? suffix : suffix + QLatin1Char('-') + QString::number(n);
        // The tail's length is measured in encoded bytes, and only the name part is cut to fit.
        const QByteArray fitting = nameCutToFit(fileName, folderName, int(QFile::encodeName(tail).size()));
        const QString candidate = QDir(folder).filePath(QFile::decodeName(fitting) + tail);
        if (writeNewFile(candidate, bytes, access))
            return candidate;
        const QFileInfo taken(candidate);
        // A failed write where no entry of that name exists means the folder itself cannot take
        // the file, so further numbers are not tried.
        if (!taken.exists() && !taken.isSymLink())
            return QString();
    }
    return QString();
}

} // namespace

QString keepUnsavedCopy(const QString &filePath, const QByteArray &bytes)
{
    const CopyAccess access = accessOfFile(QFile::encodeName(filePath));
    const QFileInfo file(filePath);
    const QString suffix = QStringLiteral(".unsaved");
    const QString beside = writeNumbered(file.path(), file.fileName(), suffix, bytes, access);
    if (!beside.isEmpty())
        return beside;
    const QString folder = appPath(APPPATH_DATA) + QStringLiteral("/unsaved");
    // With no data path, or a folder that cannot be made, no copy is kept and the result is empty.
    if (appPath(APPPATH_DATA).isEmpty() || !QDir().mkpath(folder))
        return QString();
    return writeNumbered(folder, file.fileName(), suffix, bytes, access);
}
