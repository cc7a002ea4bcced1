/*
 * Holds the program's general options as a fixed array of key/value slots. init fills the array
 * with defaults, read overlays it from an XML file, and write saves it back as one whole document.
 * readFrom parses through readDevice, which walks the root element: it hands "generalsettings" to
 * readGeneralSettings and "uisettings" to the user store's filter-box reader, and it keeps a copy
 * of a file that fails to parse. A setting in the file finds its slot by key, or by a numeric
 * index element. Each reading path here ends with updatePathSeparatorFlag, so windowsSeparators
 * follows the value read into APP_PATH_SEPARATORS.
 */
#include "settings/settings_application.h"

#include "settings/savefile.h"

#include <QFile>
#include <QWidget>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

const QString g_dateFormat = QStringLiteral("yyyy-MM-dd");
const int g_rescanIntervalDays[5] = {0, 1, 3, 5, 10};

// Only indexes 1 to 4 name a day count. For example, 2 gives "Rescan every 3 days", while 0 and
// any out-of-range value give the manual text.
QString rescanIntervalText(int index)
{
    if (index >= 1 && index <= 4)
        return QWidget::tr("Rescan every %1 days").arg(g_rescanIntervalDays[index]);
    return QWidget::tr("Manual rescan");
}

int rescanIntervalDaysAt(int index)
{
    // The bounds check keeps a stored value outside 0..4 from reading past the table. For example,
    // 7 gives 0, the same as manual.
    return index >= 0 && index <= 4 ? g_rescanIntervalDays[index] : 0;
}

bool Settings_Application::isTrue(const QString &value)
{
    // The match is case-sensitive, and toInt gives 0 for text that is not a number. So "TRUE",
    // "yes" and "-1" read as false, while "2" reads as true.
    return value == QLatin1String("true") || value.toInt() > 0;
}

void Settings_Application::init()
{
    // The templates are loaded before the slots are filled, and the file name is set first so that
    // read and write find their file.
    m_fileName = "application.settings";
    loadExeParms();

    struct SlotDefault {
        AppSettingIndex index;
        const char *key;
        const char *value;
    };
    // The index field decides where each entry lands, not its place in the list. The static_assert
    // checks only the count, so a repeated index would leave some other slot with an empty key and
    // value.
    static const SlotDefault defaults[] = {
        {APP_GROUP_RESULTS, "group_results", "true"},
        {APP_SHOW_TAB_CLOSE_BUTTONS, "show_tab_close_buttons", "true"},
        {APP_RESCAN_INTERVAL, "rescan_interval", "0"},
        {APP_SHOW_BOOKMARKS, "show_bookmarks", "true"},
        {APP_SOURCEWIDTH, "sourcewidth", "62"},
        {APP_LAST_RESCAN, "last_rescan", "2015-01-20"},
        {APP_SAVE_TABS_ON_EXIT, "save_tabs_on_exit", "true"},
        {APP_MIDDLE_BUTTON_CLOSE_TAB, "middle_button_close_tab", "false"},
        {APP_UNUSED_8, "", ""},
        {APP_EDITOR_FOLDING_ENABLED, "editor_folding_enabled", "false"},
        {APP_EDITOR_AUTOCOMPLETE_ENABLED, "editor_autocomplete_enabled", "false"},
        {APP_EDITOR_SHOW_INDENTATION, "editor_show_indentation", "false"},
        {APP_EDITOR_SHOW_EOLMODE, "editor_show_eolmode", "false"},
        {APP_MONITOR_SEARCH_FOLDERS, "monitor_search_folders", "false"},
        {APP_MONITOR_ACTIVE_FILE, "monitor_active_file", "true"},
        {APP_FILEHIT_CLICK_FOCUS_SOURCE, "filehit_click_focus_source", "false"},
        {APP_PATH_SEPARATORS, "path_separators", "unix"}, // the platform's own separator
        {APP_CHECK_CASESENS, "check_casesens", "true"},
        {APP_EXCLUDE_FILENAMES, "exclude_filenames", "false"},
        {APP_FIRSTTIME_TUTORIAL, "firsttime_tutorial", "true"},
        {APP_SHOW_HOWTOS, "show_howtos", "false"},
        {APP_HITS_REMOVE_TABS, "hits_remove_tabs", "false"},
        {APP_HITS_ONLY_FILENAMES, "hits_only_filenames", "false"},
        {APP_UNUSED_23, "", ""},
        {APP_MAXHITS_ALLOWED, "maxhits_allowed", "10000"},
        {APP_STYLE_FONT_GLOBAL, "style_font_global", "consolas"},
        {APP_STYLE_FONT_SIZE, "style_font_size", "8"},
        {APP_STYLE_FONT_BOLD, "style_font_bold", "false"},
        {APP_STYLE_FONT_ITALIC, "style_font_italic", "false"},
        {APP_SELECTED_LANG, "selected_lang", ""},
        {APP_WINDOW_GEOMETRY, "window_geometry", ""},
        {APP_STATECACHE_ENABLE, "statecache_enable", "false"},
        {APP_STATECACHE_DIR, "statecache_dir", ""},
        {APP_STYLE_SET, "style_set", "default.xml"},
        {APP_DEVELOPER_MODE, "", ""},
    };
    static_assert(sizeof(defaults) / sizeof(defaults[0]) == APP_SETTING_COUNT, "one default per slot");
    for (const SlotDefault &slot : defaults) {
        setting_t &setting = settings[static_cast<size_t>(slot.index)];
        setting.key = QString::fromLatin1(slot.key);
        setting.value = QString::fromLatin1(slot.value);
    }
    // With the default "unix" value, the flag starts false.
    updatePathSeparatorFlag();
}

bool Settings_Application::read()
{
    // configFilePath gives an empty path while the configuration folder is unknown. QFile cannot
    // open an empty name, so read then returns false.
    return readFrom(configFilePath(false, QString::fromLatin1(m_fileName)));
}

bool Settings_Application::write()
{
    return writeTo(configFilePath(true, QString::fromLatin1(m_fileName)));
}

bool Settings_Application::readFrom(const QString &path)
{
    // The field is cleared first so that malformedCopy reports only on this read.
    m_malformedCopy.clear();
    QFile file(path);
    // A missing or unreadable file keeps no copy, and the slots keep what they held. The flag is
    // still refreshed.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        updatePathSeparatorFlag();
        return false;
    }
    const bool ok = readDevice(file);
    // The next write saves only what was understood, so the user's text is copied aside before it
    // can be lost.
    if (!ok)
        m_malformedCopy = keepMalformedCopy(path);
    return ok;
}

bool Settings_Application::readDevice(QIODevice &device)
{
    QXmlStreamReader xml(&device);
    // A root other than "settings" skips the loop entirely, and the read returns false with
    // nothing taken.
    const bool rootOk = xml.readNextStartElement() && xml.name() == QLatin1String("settings");
    // Unknown elements raise depth, so their end tags are not taken for the root's own. In
    // <settings><extra><generalsettings>…</generalsettings></extra></settings>, "extra" lifts
    // depth to 1 and its section is still read. Its end tag brings depth back to 0, and the root's
    // end tag then stops the loop.
    int depth = 0; // open elements below the root that are neither section
    while (rootOk && !xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::EndElement) {
            if (depth == 0)
                break;
            --depth;
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("generalsettings"))
            readGeneralSettings(xml);
        else if (xml.name() == QLatin1String("uisettings")) {
            // A later "uisettings" section replaces the boxes of an earlier one rather than adding
            // to them.
            legacyFilterBoxes.clear();
            Settings_User::readFilterBoxes(xml, legacyFilterBoxes);
        } else
            ++depth; // read its content as if it belonged to the root
    }
    updatePathSeparatorFlag();
    // A parse error part way through still returns false, but the values read before it stay in
    // the slots.
    return rootOk && !xml.hasError();
}

void Settings_Application::readGeneralSettings(QXmlStreamReader &xml)
{
    // Each pass reads one child of "generalsettings". Children with any other name are skipped
    // whole, and the loop ends at the section's end tag.
    while (xml.readNextStartElement()) {
        if (xml.name() != QLatin1String("gensetting")) {
            xml.skipCurrentElement();
            continue;
        }
        // Whichever index or key element comes last decides the slot. With
        // <index>3</index><key>show_bookmarks</key> the key wins, and an unknown key resets the
        // slot to -1 even after a valid index.
        int slot = -1;
        QString value;
        while (xml.readNextStartElement()) {
            const QString name = xml.name().toString();
            // Text inside nested child elements is dropped.
            const QString text = xml.readElementText(QXmlStreamReader::SkipChildElements);
            if (name == QLatin1String("index")) {
                bool ok = false;
                slot = text.toInt(&ok);
                if (!ok)
                    slot = -1;
            } else if (name == QLatin1String("key")) {
                slot = slotOfKey(text);
            } else if (name == QLatin1String("value")) {
                value = text;
            }
        }
        // Returning here abandons the rest of the section. readDevice then sees the error and
        // reports failure.
        if (xml.hasError())
            return; // a setting cut short by an error is not taken
        // An index from the file outside 0..34 is dropped, for example 35 or -2. A gensetting with
        // a valid slot but no value element stores an empty value.
        if (slot >= 0 && slot < APP_SETTING_COUNT)
            settings[static_cast<size_t>(slot)].value = value;
    }
}

int Settings_Application::slotOfKey(const QString &key) const
{
    // This is a linear search, and the first slot whose key matches wins.
    for (int i = 0; i < APP_SETTING_COUNT; ++i)
        if (settings[static_cast<size_t>(i)].key == key)
            return i;
    return -1;
}

bool Settings_Application::writeTo(const QString &path) const
{
    return saveFileBytes(path, document());
}

void Settings_Application::takeOthersChanges(const Settings_Application &base, const Settings_Application &theirs)
{
    // This is a three-way merge done slot by slot, and local edits win. If base is "8", this store
    // holds "8" and theirs holds "10", the slot becomes "10". If this store holds "9", it keeps
    // "9". Keys are not touched.
    for (size_t i = 0; i < settings.size(); ++i)
        if (settings[i].value == base.settings[i].value)
            settings[i].value = theirs.settings[i].value;
    updatePathSeparatorFlag();
}

QByteArray Settings_Application::document() const
{
    // Every slot is written, by key only and with no index element, so reading the file back
    // matches slots by key.
    return xmlDocument([this](QXmlStreamWriter &xml) {
        xml.writeStartElement(QStringLiteral("settings"));
        xml.writeStartElement(QStringLiteral("generalsettings"));
        for (const setting_t &setting : settings) {
            xml.writeStartElement(QStringLiteral("gensetting"));
            xml.writeTextElement(QStringLiteral("key"), setting.key);
            xml.writeTextElement(QStringLiteral("value"), setting.value);
            xml.writeEndElement();
        }
        xml.writeEndElement();
        xml.writeEndElement();
        return true;
    });
}

void Settings_Application::updatePathSeparatorFlag()
{
    // The comparison ignores case, so "Windows" also sets the flag. Any other value, "unix"
    // included, clears it.
    windowsSeparators = settings[APP_PATH_SEPARATORS].value.compare(QLatin1String("windows"), Qt::CaseInsensitive) == 0;
}
