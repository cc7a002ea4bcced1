#include "settings/savefile.h"

#include <QBuffer>
#include <QSaveFile>
#include <QXmlStreamWriter>

bool saveFileBytes(const QString &path, const QByteArray &bytes)
{
    if (path.isEmpty())
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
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
