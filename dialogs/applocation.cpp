/*
 * Reads an XML list of known programs into application_t records with a stream reader. The root
 * element must be applocation, each application child becomes one record, and that record's child
 * elements fill its fields by element name. Unknown elements at either level are read past without
 * being kept.
 */
#include "dialogs/applocation.h"

#include <QFile>
#include <QXmlStreamReader>

namespace {

void readApplication(QXmlStreamReader &xml, application_t &app)
{
    while (xml.readNextStartElement()) {
        const QStringRef field = xml.name();
        // readElementText consumes everything up to the field's end tag, so the next
        // readNextStartElement lands on the following sibling. Unknown field names are consumed
        // the same way and then dropped.
        const QString text = xml.readElementText().trimmed();
        // On an error the record keeps only the fields read so far; the caller's loop then sees
        // hasError and stops.
        if (xml.hasError())
            return;
        if (field == QLatin1String("name"))
            app.name = text;
        else if (field == QLatin1String("exe"))
            app.exe = text;
        else if (field == QLatin1String("link"))
            app.link = text;
        else if (field == QLatin1String("regpath"))
            app.regpath = text;
    }
}

} // namespace

std::vector<application_t> loadAppLocations(const QString &path)
{
    std::vector<application_t> apps;
    QFile file(path);
    // An unreadable file or a root with another name yields an empty list.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return apps;
    QXmlStreamReader xml(&file);
    if (!xml.readNextStartElement() || xml.name() != QLatin1String("applocation"))
        return apps;
    while (!xml.hasError() && xml.readNextStartElement()) {
        if (xml.name() != QLatin1String("application")) {
            // Skipping the whole element keeps its nested content from being taken for records.
            xml.skipCurrentElement();
            continue;
        }
        // The record is appended before it is read, so a record cut short by an error still stays
        // in the list.
        apps.emplace_back();
        readApplication(xml, apps.back());
    }
    return apps;
}
