// Argument templates of external programs, held by the application store.
#include "settings/settings_application.h"

#include <QFile>
#include <QXmlStreamReader>

#include <algorithm>

// The static local runs the lambda only once, so the resource is registered a single time however
// often templates are loaded.
static void initExeParmResources()
{
    // Resources of a static library are registered only when asked for.
    static const bool registered = [] {
        Q_INIT_RESOURCE(exeparms);
        return true;
    }();
    (void)registered;
}

void Settings_Application::loadExeParms()
{
    initExeParmResources();
    // Clearing first keeps a reload from adding duplicates. The three sources are read in order,
    // and a later template replaces an earlier one of the same name, so the configuration-folder
    // file overrides both built-in files.
    exeparms.clear();
    readExeParms(QStringLiteral(":/resources/win32_exeparms.xml"));
    // The programs of this platform, named as their executables are named here.
    readExeParms(QStringLiteral(":/resources/linux_exeparms.xml"));
    readExeParms(configFilePath(false, QStringLiteral("win32_exeparms.xml")));
}

void Settings_Application::readExeParms(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened, such as an absent configuration file, leaves the list
    // unchanged.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QXmlStreamReader xml(&file);
    // A document whose root element is not exeparms is ignored as a whole.
    if (!xml.readNextStartElement() || xml.name() != QLatin1String("exeparms"))
        return;
    while (xml.readNextStartElement()) {
        if (xml.name() != QLatin1String("exeparm")) {
            xml.skipCurrentElement();
            continue;
        }
        exeparm_t parm;
        while (xml.readNextStartElement()) {
            const QString name = xml.name().toString();
            // Any child elements are dropped; only the element's text is kept.
            const QString text = xml.readElementText(QXmlStreamReader::SkipChildElements).trimmed();
            if (name == QLatin1String("name"))
                parm.name = text;
            else if (name == QLatin1String("parms"))
                parm.parms = text;
            else if (name == QLatin1String("icon"))
                parm.icon = text;
            else if (name == QLatin1String("checkout"))
                parm.checkout = text.toInt() == 1;
        }
        // Templates read before the error stay in the list; the rest of the file is skipped.
        if (xml.hasError())
            return; // a template cut short by an error is not taken
        // A template whose name is already listed replaces that entry in place and keeps its
        // position.
        auto same = std::find_if(exeparms.begin(), exeparms.end(), [&](const exeparm_t &e) { return e.name == parm.name; });
        if (same != exeparms.end())
            *same = parm;
        else
            exeparms.push_back(parm);
    }
}

const Settings_Application::exeparm_t *Settings_Application::findExeParm(const QString &exePath) const
{
    // The name is taken after the last backslash, or after the last slash if there is none, or is
    // the whole path. For example, "/usr/bin/my tool" gives "mytool" once spaces are removed.
    int slash = exePath.lastIndexOf(QLatin1Char('\\'));
    if (slash < 0)
        slash = exePath.lastIndexOf(QLatin1Char('/'));
    QString name = exePath.mid(slash + 1);
    name.remove(QLatin1Char(' '));
    for (const exeparm_t &parm : exeparms)
        if (parm.name.compare(name, Qt::CaseInsensitive) == 0)
            return &parm;
    // The pointer refers into exeparms and becomes invalid once the list is cleared or grows.
    return nullptr;
}
