#include "settings/savejournal.h"

#include "settings/apppaths.h"
#include "settings/copyaccess.h"
#include "settings/descriptorio.h"
#include "settings/fittingname.h"
#include "settings/userfilewrite.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <initializer_list>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char kRecordSuffix[] = ".saving";
const char kCopySuffix[] = ".old";
const char kUniqueMark[] = "-XXXXXX";
const char kNextSuffix[] = ".new";
const char kSavedSuffix[] = ".since";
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

QString savedMarkOf(const QString &record)
{
    return besideRecord(record, kSavedSuffix);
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
    ::unlink(QFile::encodeName(savedMarkOf(record)).constData());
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

// The record locked for this process, or -1 when a running save holds it or it is gone (gone
// is set then: another instance ended it).
int lockRecord(const QString &record, bool *gone = nullptr)
{
    if (gone)
        *gone = false;
    const int fd = ::open(QFile::encodeName(record).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        if (gone)
            *gone = errno == ENOENT;
        return -1;
    }
    struct stat st {};
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::fstat(fd, &st) != 0 || st.st_nlink == 0) {
        // Removed by the instance that held it until the lock came.
        if (gone)
            *gone = st.st_nlink == 0 && st.st_ino != 0;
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

enum class FileState { Whole, Cut, Changed, Saved, Unchecked };

// Whether every byte of now is the old content's or the new one's at its place, or a zero past
// the old end: pages of both, in any order, as a crash of the machine may leave them.
bool isMixOf(const QByteArray &now, const QByteArray &old, const QByteArray &next)
{
    for (int i = 0; i < now.size(); ++i) {
        if (!((i < old.size() && now[i] == old[i]) || (i < next.size() && now[i] == next[i]) || (i >= old.size() && now[i] == 0)))
            return false;
    }
    return true;
}

// Whole: the file holds the record's new content or its old one. Cut: the new content's start
// and the old content's rest, as the write leaves it at any point before it cuts the file to
// length. Saved: the program saved it whole since. Unchecked: it may be what the write left,
// but that cannot be checked: the new content's copy is missing, or the pages of both are
// mixed. Changed: anything else, a file gone among it.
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
    if (QFileInfo::exists(savedMarkOf(recordPath)))
        return FileState::Saved;
    if (now.size() < old.size() || now.size() > std::max(old.size(), int(record.size)))
        return FileState::Changed;
    QByteArray next;
    if (readFileContent(QFile::encodeName(nextOf(recordPath)), next) != 0 || next.size() != record.size)
        return FileState::Unchecked;
    const int cut = int(std::mismatch(now.cbegin(), now.cbegin() + std::min(now.size(), next.size()), next.cbegin()).first
                        - now.cbegin());
    const int oldEnd = std::max(cut, old.size());
    const bool restIsOld = cut >= old.size() || std::equal(now.cbegin() + cut, now.cbegin() + oldEnd, old.cbegin() + cut);
    const bool roomIsZero = std::all_of(now.cbegin() + oldEnd, now.cend(), [](char c) { return c == 0; });
    if (restIsOld && roomIsZero)
        return FileState::Cut;
    return isMixOf(now, old, next) ? FileState::Unchecked : FileState::Changed;
}

InterruptedSave::Since sinceOf(FileState state)
{
    switch (state) {
    case FileState::Cut:
        return InterruptedSave::Since::Cut;
    case FileState::Saved:
        return InterruptedSave::Since::Saved;
    case FileState::Unchecked:
        return InterruptedSave::Since::Unchecked;
    case FileState::Whole:
    case FileState::Changed:
        break;
    }
    return InterruptedSave::Since::Changed;
}

// Why a file no longer in the shape the cut write left is left as it is.
QString leftBecause(FileState state)
{
    switch (state) {
    case FileState::Saved:
        return QCoreApplication::translate("SaveJournal", "It was saved since the save was cut off, so it was left as it is.");
    case FileState::Unchecked:
        return QCoreApplication::translate("SaveJournal", "What it holds could not be checked, so it was left as it is.");
    case FileState::Whole:
    case FileState::Cut:
    case FileState::Changed:
        break;
    }
    return QCoreApplication::translate("SaveJournal", "It was changed since the save was cut off, so it was left as it is.");
}

// Whether the file at path is the file of the record, under this name or another.
bool sameFile(const QByteArray &path, const struct stat &file, const QByteArray &recorded)
{
    struct stat st {};
    return recorded == path
           || (::stat(recorded.constData(), &st) == 0 && st.st_dev == file.st_dev && st.st_ino == file.st_ino);
}

// Puts the old content back while the file is in one of the states allowed; empty, or why not.
QString putBack(const InterruptedSave &save, std::initializer_list<FileState> allowed, bool *ended)
{
    if (ended)
        *ended = false;
    bool gone = false;
    const Descriptor lock(lockRecord(save.record, &gone));
    if (lock.fd() < 0) {
        if (ended)
            *ended = gone;
        return gone ? QCoreApplication::translate("SaveJournal", "Its save record was ended elsewhere, so it was left as it is.")
                    : QCoreApplication::translate("SaveJournal", "Another window is writing it.");
    }
    // Looked at again: the file may have been written since it was named.
    struct stat st {};
    Record record;
    if (::fstat(lock.fd(), &st) != 0 || readRecord(lock.fd(), st, record) != RecordRead::Filled)
        return leftBecause(FileState::Changed);
    const FileState state = stateOf(record, save.record);
    if (std::find(allowed.begin(), allowed.end(), state) == allowed.end())
        return leftBecause(state);
    QByteArray old;
    if (const int error = readFileContent(QFile::encodeName(save.copy), old))
        return QString::fromLocal8Bit(std::strerror(error)) + QLatin1Char('.');
    const QString failure = writeBackUserFile(save.file, old);
    if (failure.isEmpty())
        removeFiles(save.record);
    return failure;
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
            found.push_back({QFile::decodeName(record.file), copy, path, sinceOf(state)});
    }
    return found;
}

QString restoreInterruptedSave(const InterruptedSave &save, bool *ended)
{
    return putBack(save, {FileState::Cut}, ended);
}

void dropInterruptedSave(const InterruptedSave &save)
{
    const Descriptor lock(lockRecord(save.record));
    if (lock.fd() >= 0)
        removeFiles(save.record);
}

void noteWholeSave(const QByteArray &file)
{
    struct stat written {};
    if (::stat(file.constData(), &written) != 0)
        return;
    const QDir folder(journalFolder());
    for (const QString &name : recordNames(folder)) {
        const QString path = folder.filePath(name);
        const Descriptor lock(lockRecord(path));
        struct stat st {};
        Record record;
        if (lock.fd() >= 0 && ::fstat(lock.fd(), &st) == 0 && readRecord(lock.fd(), st, record) == RecordRead::Filled
            && sameFile(file, written, record.file)) {
            // Marked once; later saves of the file find it marked already.
            const Descriptor mark(::open(QFile::encodeName(savedMarkOf(path)).constData(),
                                         O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
            if (mark.fd() >= 0) {
                ::fsync(mark.fd());
                syncFolder(folder.path());
            }
        }
    }
}

void putBackInterruptedSaves(const QString &folder)
{
    if (folder.isEmpty())
        return;
    const QString within = QFileInfo(folder).canonicalFilePath();
    if (within.isEmpty())
        return;
    // A settings file may be a link to a file kept elsewhere; the records hold the file linked to.
    QStringList linked;
    QDirIterator links(within, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (links.hasNext()) {
        const QFileInfo entry(links.next());
        if (entry.isSymLink() && !entry.canonicalFilePath().isEmpty())
            linked << entry.canonicalFilePath();
    }
    for (const InterruptedSave &save : findInterruptedSaves()) {
        const bool own = save.file.startsWith(within + QLatin1Char('/')) || linked.contains(save.file);
        if (!own || (save.since != InterruptedSave::Since::Cut && save.since != InterruptedSave::Since::Unchecked))
            continue;
        const QString failure = putBack(save, {FileState::Cut, FileState::Unchecked}, nullptr);
        if (!failure.isEmpty())
            std::fprintf(stderr, "Tarnelo: the old content of %s could not be put back: %s\n", qUtf8Printable(save.file),
                         qUtf8Printable(failure));
    }
}
