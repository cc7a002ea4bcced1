#include "settings/savejournal.h"

#include "settings/apppaths.h"
#include "settings/copyaccess.h"
#include "settings/descriptorio.h"
#include "settings/fittingname.h"
#include "settings/userfilewrite.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char kRecordSuffix[] = ".saving";
const char kCopySuffix[] = ".old";
const char kUniqueMark[] = "-XXXXXX";
const char kNextSuffix[] = ".new";
// An unfilled record younger than this may belong to a save that has not locked it yet.
constexpr int kUnfilledStaleSeconds = 60;

QString journalFolder()
{
    QString folder = g_appPaths[APPPATH_CACHE];
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return folder + QStringLiteral("/saving");
}

QString besideRecord(const QString &record, const char *suffix)
{
    return record.left(record.size() - int(std::strlen(kRecordSuffix))) + QLatin1String(suffix);
}

QString copyOf(const QString &record)
{
    return besideRecord(record, kCopySuffix);
}

QString nextOf(const QString &record)
{
    return besideRecord(record, kNextSuffix);
}

QByteArray digest(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

bool syncFolder(const QString &folder)
{
    const Descriptor dir(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return dir.fd() >= 0 && ::fsync(dir.fd()) == 0;
}

void removeFiles(const QString &record)
{
    // The copies first: a record without its copies is only cleared away, a copy without its
    // record would never be named.
    ::unlink(QFile::encodeName(copyOf(record)).constData());
    ::unlink(QFile::encodeName(nextOf(record)).constData());
    ::unlink(QFile::encodeName(record).constData());
}

bool writeCopy(const QString &path, const QByteArray &bytes)
{
    const Descriptor copy(::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    // The user's alone, whatever the folder's default ACL would give it.
    return copy.fd() >= 0 && giveCopyAccess(copy.fd(), CopyAccess()) && writeAllAt(copy.fd(), bytes, 0) == 0
           && ::fsync(copy.fd()) == 0;
}

QStringList recordNames(const QDir &folder)
{
    return folder.entryList({QStringLiteral("*") + QLatin1String(kRecordSuffix)},
                            QDir::Files | QDir::Hidden | QDir::CaseSensitive, QDir::Time | QDir::Reversed);
}

// The record locked for this process, or -1 when a running save holds it or it is gone.
int lockRecord(const QString &record)
{
    const int fd = ::open(QFile::encodeName(record).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

struct Record {
    QByteArray file;
    qint64 size = -1;
    QByteArray digest;
};

enum class RecordRead { Failed, Unfilled, Filled };

RecordRead readRecord(int fd, const struct stat &st, Record &record)
{
    QByteArray text;
    if (readAllFrom(fd, st.st_size, text) != 0)
        return RecordRead::Failed;
    const QJsonObject object = QJsonDocument::fromJson(text).object();
    record.file = QByteArray::fromBase64(object.value(QStringLiteral("file")).toString().toLatin1());
    record.size = qint64(object.value(QStringLiteral("size")).toDouble(-1));
    record.digest = object.value(QStringLiteral("digest")).toString().toLatin1();
    return !record.file.isEmpty() && record.size >= 0 && !record.digest.isEmpty() ? RecordRead::Filled
                                                                                   : RecordRead::Unfilled;
}

enum class FileState { Whole, Cut, Changed };

// Whole: the file holds the record's new content or its old one. Cut: the new content's start
// and the old content's rest, as the write leaves it at any point before it cuts the file to
// length. Changed: anything else, a file gone among it, and any file of a record without the
// new content to compare with.
FileState stateOf(const Record &record, const QString &recordPath)
{
    struct stat st {};
    QByteArray now;
    QByteArray old;
    if (::stat(record.file.constData(), &st) != 0 || !S_ISREG(st.st_mode) || readFileContent(record.file, now) != 0
        || readFileContent(QFile::encodeName(copyOf(recordPath)), old) != 0)
        return FileState::Changed;
    if (now == old || (now.size() == record.size && digest(now) == record.digest))
        return FileState::Whole;
    QByteArray next;
    if (readFileContent(QFile::encodeName(nextOf(recordPath)), next) != 0 || now.size() < old.size()
        || now.size() > std::max(old.size(), next.size()))
        return FileState::Changed;
    const int cut = int(std::mismatch(now.cbegin(), now.cbegin() + std::min(now.size(), next.size()), next.cbegin()).first
                        - now.cbegin());
    const int oldEnd = std::max(cut, old.size());
    const bool restIsOld = cut >= old.size() || std::equal(now.cbegin() + cut, now.cbegin() + oldEnd, old.cbegin() + cut);
    const bool roomIsZero = std::all_of(now.cbegin() + oldEnd, now.cend(), [](char c) { return c == 0; });
    return restIsOld && roomIsZero ? FileState::Cut : FileState::Changed;
}

} // namespace

SaveJournal::~SaveJournal()
{
    if (m_record >= 0)
        ::close(m_record);
}

bool SaveJournal::begin(const QByteArray &target, const QByteArray &old, const QByteArray &next)
{
    const QString folder = journalFolder();
    if (!QDir().mkpath(folder))
        return false;
    const QByteArray folderName = QFile::encodeName(folder);
    const int tail = int(std::strlen(kUniqueMark) + std::max(std::strlen(kRecordSuffix), std::strlen(kCopySuffix)));
    QByteArray recordName = folderName + '/' + nameCutToFit(target.mid(target.lastIndexOf('/') + 1), folderName, tail)
                            + kUniqueMark + kRecordSuffix;
    m_record = ::mkostemps(recordName.data(), int(std::strlen(kRecordSuffix)), O_CLOEXEC);
    if (m_record < 0)
        return false;
    m_recordPath = QFile::decodeName(recordName);
    m_copyPath = copyOf(m_recordPath);
    // Locked before anything is in it: an instance starting now leaves it to this write.
    bool kept = ::flock(m_record, LOCK_EX) == 0 && writeCopy(m_copyPath, old);
    // Only with the new content can a later start tell the file as a cut write left it from a
    // file changed since. Without it (no room for it) the write goes on, and a cut one is
    // named as changed: never written over.
    if (kept && !writeCopy(nextOf(m_recordPath), next))
        ::unlink(QFile::encodeName(nextOf(m_recordPath)).constData());
    if (kept) {
        const QJsonObject record{
            {QStringLiteral("file"), QString::fromLatin1(target.toBase64())},
            {QStringLiteral("size"), double(next.size())},
            {QStringLiteral("digest"), QString::fromLatin1(digest(next))},
        };
        kept = writeAllAt(m_record, QJsonDocument(record).toJson(QJsonDocument::Compact), 0) == 0
               && ::fsync(m_record) == 0 && syncFolder(folder);
    }
    if (!kept) {
        removeFiles(m_recordPath);
        ::close(m_record);
        m_record = -1;
        m_copyPath.clear();
    }
    return kept;
}

void SaveJournal::end()
{
    if (m_record < 0)
        return;
    removeFiles(m_recordPath);
    ::close(m_record);
    m_record = -1;
}

QVector<InterruptedSave> findInterruptedSaves()
{
    const QDir folder(journalFolder());
    QVector<InterruptedSave> found;
    for (const QString &name : recordNames(folder)) {
        const QString path = folder.filePath(name);
        const Descriptor lock(lockRecord(path));
        if (lock.fd() < 0)
            continue;
        struct stat st {};
        Record record;
        const RecordRead read = ::fstat(lock.fd(), &st) == 0 ? readRecord(lock.fd(), st, record) : RecordRead::Failed;
        if (read == RecordRead::Failed
            || (read == RecordRead::Unfilled && ::time(nullptr) - st.st_mtime < kUnfilledStaleSeconds))
            continue;
        const QString copy = copyOf(path);
        // Unfilled: the program ended before it changed a byte of the file.
        if (read == RecordRead::Unfilled || !QFileInfo::exists(copy)) {
            removeFiles(path);
            continue;
        }
        const FileState state = stateOf(record, path);
        if (state == FileState::Whole)
            removeFiles(path);
        else
            found.push_back({QFile::decodeName(record.file), copy, path, state == FileState::Changed});
    }
    return found;
}

QString restoreInterruptedSave(const InterruptedSave &save)
{
    const Descriptor lock(lockRecord(save.record));
    if (lock.fd() < 0)
        return QCoreApplication::translate("SaveJournal", "Another window is writing it.");
    // Looked at again: the file may have been written since it was named.
    struct stat st {};
    Record record;
    if (::fstat(lock.fd(), &st) != 0 || readRecord(lock.fd(), st, record) != RecordRead::Filled
        || stateOf(record, save.record) != FileState::Cut)
        return QCoreApplication::translate("SaveJournal", "It was changed since the save was cut off, so it was left as it is.");
    QByteArray old;
    if (const int error = readFileContent(QFile::encodeName(save.copy), old))
        return QString::fromLocal8Bit(std::strerror(error)) + QLatin1Char('.');
    const QString failure = writeBackUserFile(save.file, old);
    if (failure.isEmpty())
        removeFiles(save.record);
    return failure;
}

void dropInterruptedSave(const InterruptedSave &save)
{
    const Descriptor lock(lockRecord(save.record));
    if (lock.fd() >= 0)
        removeFiles(save.record);
}

void forgetInterruptedSaves(const QByteArray &file)
{
    struct stat written {};
    if (::stat(file.constData(), &written) != 0)
        return;
    // The same file under another of its names, too.
    const auto names = [&](const QByteArray &other) {
        struct stat st {};
        return other == file || (::stat(other.constData(), &st) == 0 && st.st_dev == written.st_dev && st.st_ino == written.st_ino);
    };
    const QDir folder(journalFolder());
    for (const QString &name : recordNames(folder)) {
        const QString path = folder.filePath(name);
        const Descriptor lock(lockRecord(path));
        struct stat st {};
        Record record;
        if (lock.fd() >= 0 && ::fstat(lock.fd(), &st) == 0 && readRecord(lock.fd(), st, record) == RecordRead::Filled
            && names(record.file))
            removeFiles(path);
    }
}
