/*
 * Shared helpers of the settings stores: writing an XML document onto a device or into bytes,
 * copying aside a file that failed to parse, and finding a store's file path. xmlDocument runs
 * writeXmlDocument into an in-memory buffer.
 */
#include "settings/settings_base.h"

#include "settings/apppaths.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamWriter>

bool Settings_Base::writeXmlDocument(QIODevice *device, const std::function<bool(QXmlStreamWriter &)> &writeBody)
{
    if (!device || !device->isWritable())
        return false;
    QXmlStreamWriter xml(device);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(-1); // one tab per level
    xml.writeStartDocument(QStringLiteral("1.0"));
    const bool bodyOk = writeBody(xml);
    xml.writeEndDocument();
    // The stream writer sets its error flag when the device refused bytes.
    return bodyOk && !xml.hasError();
}

QByteArray Settings_Base::xmlDocument(const std::function<bool(QXmlStreamWriter &)> &writeBody)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!writeXmlDocument(&buffer, writeBody))
        return QByteArray();
    return bytes;
}

QString Settings_Base::keepMalformedCopy(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray text = file.readAll();
    // The loop tries "<path>.bad", then "<path>.2.bad" and so on. It ends at the first free name,
    // which receives a copy, or at an existing copy with the same text, which is reused. If ".bad"
    // holds other text and ".2.bad" holds the same text, ".2.bad" is returned and nothing is
    // copied.
    for (int n = 1;; ++n) {
        const QString copy = n == 1 ? path + QStringLiteral(".bad") : QStringLiteral("%1.%2.bad").arg(path).arg(n);
        // A dangling link does not count as free, because exists() is false for it.
        if (!QFileInfo::exists(copy) && !QFileInfo(copy).isSymLink())
            return QFile::copy(path, copy) ? copy : QString();
        QFile kept(copy);
        // A copy that cannot be read is passed over, and the loop moves on to the next number.
        if (kept.open(QIODevice::ReadOnly) && kept.readAll() == text)
            return copy;
    }
}

QString Settings_Base::configFilePath(bool mkpath, const QString &name)
{
    if (appPath(APPPATH_CONFIG).isEmpty())
        return QString();
    return settingsFilePath(mkpath, name, APPPATH_CONFIG);
}
