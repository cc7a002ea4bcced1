// Tutorial and how-to pages, held by the application store.
#include "settings/settings_application.h"

#include <QFile>
#include <QXmlStreamReader>

static void initHelpDataResources()
{
    // Resources of a static library are registered only when asked for.
    static const bool registered = [] {
        Q_INIT_RESOURCE(helpdata);
        return true;
    }();
    (void)registered;
}

void Settings_Application::loadHelpPages(const QString &language)
{
    // The static flag inside makes every call after the first register nothing.
    initHelpDataResources();
    // Both lists are emptied first, so a missing or unreadable file for this language leaves no
    // pages at all rather than the previous language's pages.
    tutorials.clear();
    howtos.clear();
    // An empty language falls back to English: "" reads :/resources/helpdata_en.xml, "de" reads
    // helpdata_de.xml.
    const QString code = language.isEmpty() ? QStringLiteral("en") : language;
    readHelpPages(QStringLiteral(":/resources/helpdata_%1.xml").arg(code));
}

void Settings_Application::readHelpPages(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QXmlStreamReader xml(&file);
    // This consumes the root element itself; a file without one yields no pages.
    if (!xml.readNextStartElement())
        return;
    // Every element of the root's content is entered until a section is met.
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("tutorials"))
            readHelpSection(xml, QStringLiteral("tutorial"), tutorials);
        else if (xml.name() == QLatin1String("howtos"))
            readHelpSection(xml, QStringLiteral("howto"), howtos);
    }
}

void Settings_Application::readHelpSection(QXmlStreamReader &xml, const QString &pageName, std::vector<helpPage_t> &pages)
{
    // At the section's end element this returns false and leaves the reader there for the caller's
    // loop; elements other than pageName are skipped whole.
    while (xml.readNextStartElement()) {
        if (xml.name() != pageName) {
            xml.skipCurrentElement();
            continue;
        }
        helpPage_t page;
        while (xml.readNextStartElement()) {
            const QString name = xml.name().toString();
            // SkipChildElements keeps only the element's own text and leaves the reader at its end
            // element, so the inner loop moves on to the next sibling.
            const QString text = xml.readElementText(QXmlStreamReader::SkipChildElements).trimmed();
            if (name == QLatin1String("title"))
                page.title = text;
            else if (name == QLatin1String("description"))
                page.description = text;
            else if (name == QLatin1String("image"))
                page.image = text;
            else if (name == QLatin1String("width"))
                page.width = text.toInt();
            else if (name == QLatin1String("height"))
                page.height = text.toInt();
        }
        // After an error atEnd is true, so the caller's loop also stops; pages pushed before the
        // error stay in the list.
        if (xml.hasError())
            return; // a page cut short by an error is not taken
        pages.push_back(page);
    }
}
