/*
 * Records a file's size, nanosecond modification time and SHA-256 digest, and later compares the
 * file on disk against that record: the cheap stat checks run first, and the digest only when they
 * agree.
 */
#include "editor/loadedfilerecord.h"

#include <QCryptographicHash>
#include <QFile>

#include <sys/stat.h>

namespace {

bool readStat(const QString &path, int64_t &size, int64_t &timeNs)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    size = st.st_size;
    // Seconds and nanoseconds are joined into one count; e.g. 5 s and 20 ns give 5000000020.
    timeNs = int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return true;
}

constexpr QCryptographicHash::Algorithm kDigest = QCryptographicHash::Sha256;

} // namespace

void LoadedFileRecord::take(const QString &path, const QByteArray &bytes)
{
    m_digest = QCryptographicHash::hash(bytes, kDigest);
    // Stat after the read: a change in between leaves time and bytes apart, which reads as changed.
    if (!readStat(path, m_size, m_timeNs))
        m_size = m_timeNs = -1;
}

void LoadedFileRecord::clear()
{
    m_size = m_timeNs = -1;
    m_digest.clear();
}

bool LoadedFileRecord::matchesDisk(const QString &path) const
{
    int64_t size = -1, timeNs = -1;
    if (isEmpty() || !readStat(path, size, timeNs) || size != m_size || timeNs != m_timeNs)
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QCryptographicHash digest(kDigest);
    // atEnd makes a read that stopped early count as a mismatch.
    return digest.addData(&file) && file.atEnd() && digest.result() == m_digest;
}
