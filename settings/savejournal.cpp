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
// An unfilled record younger than this may belong to a save that has not locked it yet.
constexpr int kUnfilledStaleSeconds = 60;

QString journalFolder()
{
    QString folder = g_appPaths[APPPATH_CACHE];
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return folder + QStringLiteral("/saving");
}

QString copyOf(const QString &record)
{
    return record.left(record.size() - int(std::strlen(kRecordSuffix))) + QLatin1String(kCopySuffix);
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

void removeBoth(const QString &record)
{
    // The copy first: a record without its copy is only cleared away, a copy without its
    // record would never be named.
    ::unlink(QFile::encodeName(copyOf(record)).constData());
    ::unlink(QFile::encodeName(record).constData());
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

bool parseRecord(const QByteArray &text, Record &record)
{
    const QJsonObject object = QJsonDocument::fromJson(text).object();
    record.file = QByteArray::fromBase64(object.value(QStringLiteral("file")).toString().toLatin1());
    record.size = qint64(object.value(QStringLiteral("size")).toDouble(-1));
    record.digest = object.value(QStringLiteral("digest")).toString().toLatin1();
    return !record.file.isEmpty() && record.size >= 0 && !record.digest.isEmpty();
}

// Whether the file at path now holds whole content: the new content of the record, or the
// same bytes as the copy (nothing was changed yet).
bool holdsWholeContent(const Record &record, const QString &copy)
{
    struct stat st {};
    struct stat kept {};
    if (::stat(record.file.constData(), &st) != 0 || !S_ISREG(st.st_mode)
        || ::stat(QFile::encodeName(copy).constData(), &kept) != 0)
        return false;
    if (st.st_size != record.size && st.st_size != kept.st_size)
        return false;
    QByteArray now;
    if (readFileContent(record.file, now) != 0)
        return false;
    if (now.size() == record.size && digest(now) == record.digest)
        return true;
    QByteArray old;
    return now.size() == kept.st_size && readFileContent(QFile::encodeName(copy), old) == 0 && old == now;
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
    bool kept = ::flock(m_record, LOCK_EX) == 0;
    if (kept) {
        const Descriptor copy(::open(QFile::encodeName(m_copyPath).constData(),
                                     O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        // The user's alone, whatever the folder's default ACL would give it.
        kept = copy.fd() >= 0 && giveCopyAccess(copy.fd(), CopyAccess()) && writeAllAt(copy.fd(), old, 0) == 0
               && ::fsync(copy.fd()) == 0;
    }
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
        removeBoth(m_recordPath);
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
    removeBoth(m_recordPath);
    ::close(m_record);
    m_record = -1;
}

QVector<InterruptedSave> findInterruptedSaves()
{
    const QDir folder(journalFolder());
    QVector<InterruptedSave> found;
    const QStringList records = folder.entryList({QStringLiteral("*") + QLatin1String(kRecordSuffix)},
                                                 QDir::Files | QDir::Hidden | QDir::CaseSensitive, QDir::Time | QDir::Reversed);
    for (const QString &name : records) {
        const QString path = folder.filePath(name);
        const Descriptor lock(lockRecord(path));
        if (lock.fd() < 0)
            continue;
        QByteArray text;
        struct stat st {};
        if (::fstat(lock.fd(), &st) != 0 || readAllFrom(lock.fd(), st.st_size, text) != 0)
            continue;
        Record record;
        const QString copy = copyOf(path);
        const bool filled = parseRecord(text, record);
        if (!filled && ::time(nullptr) - st.st_mtime < kUnfilledStaleSeconds)
            continue;
        // Unfilled: the program ended before it changed a byte of the file.
        if (!filled || !QFileInfo::exists(copy) || holdsWholeContent(record, copy)) {
            removeBoth(path);
            continue;
        }
        found.push_back({QFile::decodeName(record.file), copy, path});
    }
    return found;
}

QString restoreInterruptedSave(const InterruptedSave &save)
{
    const Descriptor lock(lockRecord(save.record));
    if (lock.fd() < 0)
        return QCoreApplication::translate("SaveJournal", "Another window is writing it.");
    QByteArray old;
    if (const int error = readFileContent(QFile::encodeName(save.copy), old))
        return QString::fromLocal8Bit(std::strerror(error)) + QLatin1Char('.');
    const QString failure = writeUserFile(save.file, old);
    if (failure.isEmpty())
        removeBoth(save.record);
    return failure;
}

void dropInterruptedSave(const InterruptedSave &save)
{
    const Descriptor lock(lockRecord(save.record));
    if (lock.fd() >= 0)
        removeBoth(save.record);
}
