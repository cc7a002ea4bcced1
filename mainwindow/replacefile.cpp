#include "mainwindow/replacefile.h"

#include "editor/textfileload.h"
#include "settings/savefile.h"

#include <QCryptographicHash>
#include <QFile>

#include <sys/stat.h>

namespace {

QByteArray checksumOf(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1);
}

QByteArray readAllOf(const QString &path, bool &ok)
{
    QFile file(path);
    ok = file.open(QIODevice::ReadOnly);
    return ok ? file.readAll() : QByteArray();
}

} // namespace

bool ReplaceFile::readStamp(const QString &path, stamp_t &stamp)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    stamp.size = st.st_size;
    stamp.mtimeNs = int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return true;
}

ReplaceFile::LoadStatus ReplaceFile::load(const QString &filePath, int64_t cap)
{
    path = filePath;
    lines.clear();
    lineEnd = QStringLiteral("\n");
    original.clear();
    problem.clear();
    stamp_t stamp;
    if (!readStamp(filePath, stamp))
        return LOAD_FAILED;
    if (stamp.size > cap)
        return TOO_LARGE;
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return LOAD_FAILED;
    // One byte more than expected tells a file that grew since; the buffer is sized by the read.
    const QByteArray bytes = file.read(stamp.size + 1);
    if (bytes.size() > cap)
        return TOO_LARGE;
    if (bytes.size() != stamp.size)
        return LOAD_FAILED;
    const decodedText_t decoded = decodeTextWithBom(bytes);
    if (!decoded.whole) {
        problem = decoded.problem;
        return NOT_DECODABLE;
    }
    stamp.checksum = checksumOf(bytes);
    m_stamp = stamp;
    bomRow = decoded.bomRow;
    lines = splitLines(decoded.text);
    lineEnd = firstLineEnd(decoded.text);
    original = lines;
    return LOADED;
}

ReplaceFile::DiskStatus ReplaceFile::diskStatus() const
{
    stamp_t now;
    if (!readStamp(path, now))
        return MISSING;
    if (now.size != m_stamp.size || now.mtimeNs != m_stamp.mtimeNs)
        return CHANGED;
    bool ok = false;
    const QByteArray bytes = readAllOf(path, ok);
    if (!ok)
        return MISSING;
    return checksumOf(bytes) == m_stamp.checksum ? UNCHANGED : CHANGED;
}

QByteArray ReplaceFile::encoded() const
{
    return encodeTextWithBom(lines.join(lineEnd).toUtf8(), bomRow);
}

bool ReplaceFile::save()
{
    const QByteArray bytes = encoded();
    if (!saveFileBytes(path, bytes))
        return false;
    stamp_t written;
    if (readStamp(path, written)) {
        written.checksum = checksumOf(bytes);
        m_stamp = written;
    }
    original = lines;
    return true;
}

QStringList ReplaceFile::splitLines(const QString &text)
{
    QStringList out;
    const int n = text.size();
    int start = 0;
    for (int i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            continue;
        out.append(text.mid(start, i - start));
        if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    out.append(text.mid(start));
    return out;
}

QString ReplaceFile::firstLineEnd(const QString &text)
{
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('\n'))
            break;
        if (text.at(i) == QLatin1Char('\r'))
            return text.midRef(i + 1, 1) == QLatin1String("\n") ? QStringLiteral("\r\n") : QStringLiteral("\r");
    }
    return QStringLiteral("\n");
}
