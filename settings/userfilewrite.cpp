#include "settings/userfilewrite.h"

#include "settings/descriptorio.h"
#include "settings/fittingname.h"
#include "settings/inodeattributes.h"
#include "settings/savejournal.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

const char kUserFileTempMark[] = ".tarnelo-save-";

namespace {

// The characters mkostemp puts in place of the six X.
const char kTempNameCharacters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr int kTempNameRandom = 6;

// Inode flags that keep a name: no name in such a folder can be removed or replaced, and such a
// file cannot be replaced by a rename.
constexpr int kNameKeepingFlags = FS_APPEND_FL | FS_IMMUTABLE_FL;

QString writeFailure(int error)
{
    return QString::fromLocal8Bit(std::strerror(error)) + QLatin1Char('.');
}

// The inode flags of a file or folder; 0 where it has none or they cannot be read.
int inodeFlags(const QByteArray &path)
{
    const Descriptor file(::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    int flags = 0;
    if (file.fd() < 0 || ::ioctl(file.fd(), FS_IOC_GETFLAGS, &flags) != 0)
        return 0;
    return flags;
}

// Takes a temporary file away; where its folder will not give the name up, at least the text
// goes, and mode 0 marks it as nothing to keep.
void discardTemp(int fd, const QByteArray &temp)
{
    if (::unlink(temp.constData()) != 0 && ::ftruncate(fd, 0) == 0)
        ::fchmod(fd, 0);
}

// Content written whole and truncated to it, then synced; 0 or the errno.
int replaceContent(int fd, const QByteArray &bytes)
{
    int error = writeAllAt(fd, bytes, 0);
    if (!error && ::fsync(fd) != 0)
        error = errno;
    if (!error && ::ftruncate(fd, bytes.size()) != 0)
        error = errno;
    if (!error && ::fsync(fd) != 0)
        error = errno;
    return error;
}

// What a temporary file's name holds besides the name of the file it is written for.
int tempNameTail()
{
    return 1 + int(std::strlen(kUserFileTempMark)) + kTempNameRandom;
}

// The name of the file a temporary file of ours was written for, or its start where it was cut
// to fit: ".<name><mark>XXXXXX", the mark in its own case, the six characters those mkostemp
// uses. Empty for any other name.
QByteArray tempFileOwner(const QByteArray &name)
{
    const int mark = int(std::strlen(kUserFileTempMark));
    const int owner = name.size() - 1 - mark - kTempNameRandom;
    if (owner <= 0 || !name.startsWith('.') || name.mid(1 + owner, mark) != kUserFileTempMark)
        return QByteArray();
    for (const char c : name.right(kTempNameRandom)) {
        if (!std::strchr(kTempNameCharacters, c))
            return QByteArray();
    }
    return name.mid(1, owner);
}

// Whether owner names a regular file of the folder; where its name was cut to fit a temporary
// file's name (no name four bytes longer would have fit), whether a longer name begins with it.
bool isFileOfFolder(const QByteArray &owner, const QDir &dir)
{
    const QByteArray folder = QFile::encodeName(dir.path());
    struct stat file {};
    if (::lstat((folder + '/' + owner).constData(), &file) == 0)
        return S_ISREG(file.st_mode);
    const QByteArray longer = owner + "####";
    if (nameCutToFit(longer, folder, tempNameTail()) == longer)
        return false;
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    return std::any_of(names.begin(), names.end(), [&](const QString &name) {
        const QByteArray full = QFile::encodeName(name);
        return full.size() > owner.size() && full.startsWith(owner)
               && ::lstat((folder + '/' + full).constData(), &file) == 0 && S_ISREG(file.st_mode);
    });
}

// Removes what a killed write of ours left in the folder, and only that: a name of exactly our
// form for a file of that folder, a single regular file of this user's, old enough not to be
// another instance's running write, and still of mode 0, which a temporary file keeps until
// its content is whole. A whole one is kept: it may be the only copy of a save's text.
void removeStaleTemps(const QString &folder)
{
    const QDir dir(folder);
    const QString filter = QStringLiteral(".*") + QLatin1String(kUserFileTempMark) + QStringLiteral("??????");
    const QStringList names = dir.entryList({filter}, QDir::Files | QDir::Hidden | QDir::System | QDir::CaseSensitive);
    const time_t now = ::time(nullptr);
    for (const QString &name : names) {
        const QByteArray owner = tempFileOwner(QFile::encodeName(name));
        if (owner.isEmpty())
            continue;
        const QByteArray path = QFile::encodeName(dir.filePath(name));
        struct stat st {};
        if (isFileOfFolder(owner, dir) && ::lstat(path.constData(), &st) == 0 && S_ISREG(st.st_mode)
            && st.st_nlink == 1 && st.st_uid == ::geteuid() && (st.st_mode & 07777) == 0
            && now - st.st_mtime >= kUserFileTempStaleSeconds)
            ::unlink(path.constData());
    }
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
    if (const int error = readAllFrom(file.fd(), st.st_size, old))
        return writeFailure(error);
    // What the kernel takes from a written file (set-id bits, capabilities) is given back.
    InodeAttributes attributes;
    const bool attributesRead = readInodeAttributes(file.fd(), attributes);
    SaveJournal journal;
    if (!journal.begin(target, old, bytes))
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
    if (!error || replaceContent(file.fd(), old) == 0) {
        if (attributesRead)
            giveInodeAttributes(file.fd(), attributes);
        journal.end();
        return error ? writeFailure(error) : QString();
    }
    return writeFailure(error) + QLatin1Char(' ')
           + QCoreApplication::translate("UserFileWrite", "Its old content could not be put back; it is kept in %1.")
                 .arg(journal.copyPath());
}

// Empty when written; "in place" when this way cannot keep the file as it was, else the failure.
QString writeBeside(const QByteArray &target, const QByteArray &bytes, bool &inPlace)
{
    inPlace = true;
    InodeAttributes attributes;
    {
        const Descriptor original(::open(target.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
        if (original.fd() < 0 || !readInodeAttributes(original.fd(), attributes))
            return QString();
    }
    // Mode 0 marks a temporary file as not written whole: only such a one is ever cleared away.
    // A file of mode 0 itself is written in place, so that its temporary file never looks cut off.
    // A file no rename may replace, and a folder that would keep the temporary file whatever
    // happens to the save, are written in place too.
    if (attributes.mode == 0 || (attributes.flagsKnown && (attributes.flags & kNameKeepingFlags)))
        return QString();
    const QFileInfo info(QFile::decodeName(target));
    const QByteArray folderName = QFile::encodeName(info.path());
    if (inodeFlags(folderName) & kNameKeepingFlags)
        return QString();
    QByteArray temp = folderName + "/." + nameCutToFit(QFile::encodeName(info.fileName()), folderName, tempNameTail())
                      + kUserFileTempMark + QByteArray(kTempNameRandom, 'X');
    const Descriptor file(::mkostemp(temp.data(), O_CLOEXEC));
    if (file.fd() < 0 || ::fchmod(file.fd(), 0) != 0) {
        if (file.fd() >= 0)
            discardTemp(file.fd(), temp);
        return QString();
    }
    inPlace = false;
    int error = writeAllAt(file.fd(), bytes, 0);
    if (!error && ::fsync(file.fd()) != 0)
        error = errno;
    if (error) {
        discardTemp(file.fd(), temp);
        return writeFailure(error);
    }
    // Whole now, and still the user's alone until it is the file's; the mode comes after the
    // write, which would clear set-id bits, and after the owner, whose change would too.
    // Where it cannot take them, or cannot be renamed over the file (a file mounted on its own,
    // as containers are given them), the file takes the text in place.
    if (::fchmod(file.fd(), 0600) != 0 || !giveInodeAttributes(file.fd(), attributes) || ::fsync(file.fd()) != 0
        || ::rename(temp.constData(), target.constData()) != 0) {
        discardTemp(file.fd(), temp);
        inPlace = true;
        return QString();
    }
    const Descriptor folder(::open(QFile::encodeName(info.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.fd() >= 0)
        ::fsync(folder.fd());
    return QString();
}

QString writeContent(const QString &path, const QByteArray &bytes)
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
    // Such a file can be added to, but neither cut nor written over, in place or by a rename.
    if (inodeFlags(target) & FS_APPEND_FL)
        return QCoreApplication::translate("UserFileWrite", "It is append-only: it can only be added to, so it was left as it was.");
    removeStaleTemps(QFileInfo(resolved).path());
    if (st.st_nlink > 1)
        return writeInPlace(target, bytes);
    bool inPlace = false;
    const QString failure = writeBeside(target, bytes, inPlace);
    return inPlace ? writeInPlace(target, bytes) : failure;
}

} // namespace

QString writeUserFile(const QString &path, const QByteArray &bytes)
{
    const QString failure = writeContent(path, bytes);
    // The file's content is whole again; what earlier cut saves kept of it stays the user's to
    // let go.
    if (failure.isEmpty())
        noteWholeSave(QFile::encodeName(QFileInfo(path).canonicalFilePath()));
    return failure;
}

QString writeBackUserFile(const QString &path, const QByteArray &bytes)
{
    return writeContent(path, bytes);
}
