#include "settings/settings_base.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QXmlStreamWriter>

bool Settings_Base::saveXmlFile(const QString &path, const std::function<bool(QXmlStreamWriter &)> &writeBody)
{
    if (path.isEmpty())
        return false;
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        return false;

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;

    QXmlStreamWriter xml(&file);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(-1); // one tab per level
    xml.writeStartDocument(QStringLiteral("1.0"));
    const bool bodyOk = writeBody(xml);
    xml.writeEndDocument();

    // The stream writer sets its error flag when the device refused bytes.
    if (!bodyOk || xml.hasError()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}
