#include "settings/savefile.h"

#include "settings/userfilewrite.h"

#include <QBuffer>
#include <QFileInfo>
#include <QSaveFile>
#include <QXmlStreamWriter>

#include <cerrno>
#include <cstring>

bool saveFileBytes(const QString &path, const QByteArray &bytes)
{
    return saveFileBytes(path, bytes, nullptr);
}

bool saveFileBytes(const QString &path, const QByteArray &bytes, QString *error)
{
    if (path.isEmpty())
        return false;
    if (QFileInfo::exists(path)) {
        QString failure = writeUserFile(path, bytes);
        // Told as the system words it, in a list of "file: reason" lines: no full stop.
        if (failure.endsWith(QLatin1Char('.')))
            failure.chop(1);
        if (error)
            *error = failure;
        return failure.isEmpty();
    }
    QSaveFile file(path);
    // A failed write into the file's buffer leaves Qt's message at "Unknown error": the
    // system's own reason says more.
    errno = 0;
    const auto fail = [&] {
        const int reason = errno;
        if (error)
            *error = reason ? QString::fromLocal8Bit(std::strerror(reason)) : file.errorString();
        file.cancelWriting();
        return false;
    };
    if (!file.open(QIODevice::WriteOnly))
        return fail();
    if (file.write(bytes) != bytes.size() || !file.flush())
        return fail();
    return file.commit() || fail();
}

bool saveXmlDocument(const QString &path, const std::function<bool(QXmlStreamWriter &)> &writeBody)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QXmlStreamWriter xml(&buffer);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(-1); // one tab per level
    xml.writeStartDocument(QStringLiteral("1.0"));
    if (!writeBody(xml))
        return false;
    xml.writeEndDocument();
    if (xml.hasError())
        return false;
    return saveFileBytes(path, bytes);
}
