#include "settings/settings_base.h"

#include "settings/apppaths.h"

#include <QFile>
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

void Settings_Base::keepMalformedCopy(const QString &path)
{
    const QString copy = path + QStringLiteral(".bad");
    QFile::remove(copy);
    QFile::copy(path, copy);
}

QString Settings_Base::configFilePath(bool mkpath, const QString &name)
{
    if (appPath(APPPATH_CONFIG).isEmpty())
        return QString();
    return settingsFilePath(mkpath, name, APPPATH_CONFIG);
}
