/*
 * Reads and writes the user's settings store as an XML document with a settings root, and merges
 * it with another instance's copy of the same file. readFrom and importSettings go through
 * loadDocument, which walks the tokens in readSettings and hands each section element to a reader
 * that appends records and drops duplicates; repairMaskIndices then gives every group a distinct
 * mask bit where one is free. writeBody emits all sections in one fixed order, and the readers do
 * not depend on that order. takeOthersChanges merges each list with mergeChanges, repairs the
 * bits, then remaps the saved tab masks through name-and-rank keys, so a tab keeps searching its
 * groups after their bits or names change. The anonymous-namespace helpers share the rule that a
 * valid mask index lies in 0..MaxMaskIndex.
 */
#include "settings/settings_user.h"

#include "settings/mergechanges.h"
#include "settings/savefile.h"

#include <QDir>
#include <QFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>
#include <array>
#include <map>
#include <utility>

namespace {

// Name of the root element: loadDocument reads sections only under a root of this name, and
// writeBody opens every document with it.
const QString kSettings = QStringLiteral("settings");

// Hands out the lowest mask index no group holds. Indices are only ever taken while it lives,
// so each search resumes where the last one stopped.
class FreeMaskIndices
{
public:
    // Only valid indices are marked, so -1 and out-of-range values reserve nothing. Example:
    // groups at 0, 2 and -1 leave 1 as the first index handed out.
    explicit FreeMaskIndices(const std::vector<Settings_User::group_t> &groups)
    {
        for (const Settings_User::group_t &group : groups)
            if (group.maskIndex >= 0 && group.maskIndex <= Settings_User::MaxMaskIndex)
                m_taken[static_cast<size_t>(group.maskIndex)] = true;
    }
    // The scan starts at m_next because nothing is freed while this object lives. Example: with
    // {0,1,3} taken, the first call returns 2 and the next returns 4. Once 0..62 are all taken,
    // this call and every later one return -1.
    int take()
    {
        while (m_next <= Settings_User::MaxMaskIndex && m_taken[static_cast<size_t>(m_next)])
            ++m_next;
        if (m_next > Settings_User::MaxMaskIndex)
            return -1;
        // Marking the index stops a later take from handing it out a second time.
        m_taken[static_cast<size_t>(m_next)] = true;
        return m_next;
    }

private:
    // One entry per index 0..MaxMaskIndex, all false until the constructor marks the indices that
    // are held.
    std::array<bool, Settings_User::MaxMaskIndex + 1> m_taken{};
    int m_next = 0;
};

// Text directly inside the current element; nested elements are passed over.
QString elementText(QXmlStreamReader &xml)
{
    // readElementText leaves the reader on the element's end tag, so the callers'
    // readNextStartElement loops go on with the next sibling.
    return xml.readElementText(QXmlStreamReader::SkipChildElements);
}

// Only "0" switches a stored flag off.
bool flagText(QXmlStreamReader &xml)
{
    // An empty element also reads as on, since "" differs from "0", and so do "false" and "no".
    return elementText(xml) != QLatin1String("0");
}

// Takes the text by value, so the caller's string keeps its backslashes. writeBody stores paths in
// this form, and resolveIdentifierLedPath compares paths in it.
QString withSlashes(QString text)
{
    return text.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

void writeFlag(QXmlStreamWriter &xml, const QString &name, bool on)
{
    // Counterpart of flagText: always "1" or "0", never empty.
    xml.writeTextElement(name, on ? QStringLiteral("1") : QStringLiteral("0"));
}

// A group as the merge of two instances' lists knows it: its name, and its rank among the groups
// of that name.
using GroupKey = std::pair<QString, int>;

// ranks counts the earlier groups with the same name, so groups sharing a name keep separate keys.
// Example: A at 3, B at 5, A at 7 give (A,0)→3, (A,1)→7 and (B,0)→5.
std::map<GroupKey, int> maskIndicesByGroup(const std::vector<Settings_User::group_t> &groups)
{
    std::map<GroupKey, int> indices;
    std::map<QString, int> ranks;
    for (const Settings_User::group_t &group : groups)
        indices[{group.name, ranks[group.name]++}] = group.maskIndex;
    return indices;
}

// The same range that FreeMaskIndices marks; -1, meaning no bit, fails it.
bool validMaskIndex(int index)
{
    return index >= 0 && index <= Settings_User::MaxMaskIndex;
}

// The groups of base that `after` renamed, each with its new name. A rename keeps the group's
// bit, so a group whose name is gone is the one that holds its bit under a name base did not have.
std::map<GroupKey, GroupKey> renamedGroups(const std::vector<Settings_User::group_t> &base,
                                           const std::vector<Settings_User::group_t> &after)
{
    const std::map<GroupKey, int> before = maskIndicesByGroup(base);
    const std::map<GroupKey, int> now = maskIndicesByGroup(after);
    std::map<GroupKey, GroupKey> renamed;
    // A base group counts as renamed only when it had a valid bit and its key is gone from
    // `after`.
    for (const auto &group : before) {
        if (!validMaskIndex(group.second) || now.count(group.first))
            continue;
        // Takes the first key in map order that holds the same bit and that base lacked. Example:
        // base (Docs,0)→4 and after (Papers,0)→4 give Docs→Papers.
        for (const auto &candidate : now) {
            if (candidate.second == group.second && !before.count(candidate.first)) {
                renamed[group.first] = candidate.first;
                break;
            }
        }
    }
    return renamed;
}

// A saved tab's mask, written against the groups `from`, moved onto the same groups in `to`:
// a group that took another bit in the merge, or that the other instance renamed, takes the tab
// with it, and a bit whose group is gone is dropped rather than left to whichever group holds it now.
groupMask_t carriedMask(groupMask_t mask, const std::map<GroupKey, int> &from, const std::map<GroupKey, int> &to,
                        const std::map<GroupKey, GroupKey> &renamed)
{
    // Bits that no group in `from` held are never copied, so they drop out.
    groupMask_t carried = 0;
    for (const auto &group : from) {
        // Skips groups without a valid bit and groups whose bit the tab does not set.
        if (!validMaskIndex(group.second) || !(mask & (groupMask_t(1) << group.second)))
            continue;
        // The same key in `to` comes first; the rename map is tried only when that key is gone.
        auto now = to.find(group.first);
        if (now == to.end()) {
            const auto rename = renamed.find(group.first);
            if (rename != renamed.end())
                now = to.find(rename->second);
        }
        // A group that now has no valid bit (-1 when all 63 are taken) takes no bit. Example: mask
        // 8 (bit 3), from (Src,0)→3, to (Src,0)→5 gives 32.
        if (now != to.end() && validMaskIndex(now->second))
            carried |= groupMask_t(1) << now->second;
    }
    return carried;
}

// A location's folder written as its group's identifier id and a sub-path (an earlier version
// could store the shown path as the folder) is that sub-path of the identifier's folder: a
// path never leads with an id, only the shown path does.
void resolveIdentifierLedPath(const Settings_User::group_t &group, Settings_User::location_t *location)
{
    const QString &id = group.idname;
    // Needs an id and the id's folder, and leaves absolute paths alone.
    if (id.isEmpty() || group.idpath.isEmpty() || QDir::isAbsolutePath(location->path))
        return;
    const QString path = withSlashes(location->path);
    // The id must be the whole path or be followed by '/', so id "SRC" does not match "SRCX/a".
    if (!path.startsWith(id) || (path.size() > id.size() && path[id.size()] != QLatin1Char('/')))
        return;
    // Example: id "SRC", idpath "D:\code", path "SRC/lib": the joined "D:/code//lib" is cleaned to
    // "D:/code/lib".
    location->path = QDir::cleanPath(withSlashes(group.idpath) + QLatin1Char('/') + path.mid(id.size()));
}

} // namespace

// editorOwned is compared even though writeBody never stores it, so two locations that save alike
// can still compare unequal.
bool operator==(const Settings_User::location_t &a, const Settings_User::location_t &b)
{
    return a.uipath == b.uipath && a.path == b.path && a.include == b.include && a.exclude == b.exclude
        && a.recursive == b.recursive && a.active == b.active && a.incbin == b.incbin
        && a.onlyfilenames == b.onlyfilenames && a.editorOwned == b.editorOwned && a.dotdir == b.dotdir
        && a.sizelimit == b.sizelimit;
}

// Locations are compared in order, and maskIndex counts too, so the same group holding another bit
// is unequal.
bool operator==(const Settings_User::group_t &a, const Settings_User::group_t &b)
{
    return a.name == b.name && a.locations == b.locations && a.active == b.active && a.idname == b.idname
        && a.idpath == b.idpath && a.maskIndex == b.maskIndex;
}

// parms compare as an ordered list.
bool operator==(const Settings_User::editor_t &a, const Settings_User::editor_t &b)
{
    return a.path == b.path && a.customIcon == b.customIcon && a.parms == b.parms && a.pindex == b.pindex
        && a.flags == b.flags;
}

bool operator==(const Settings_User::pathIdentifier_t &a, const Settings_User::pathIdentifier_t &b)
{
    return a.id == b.id && a.path == b.path;
}

bool operator==(const Settings_User::filterBox_t &a, const Settings_User::filterBox_t &b)
{
    return a.title == b.title && a.data == b.data;
}

// takeOthersChanges compares whole tab lists with this.
bool operator==(const Settings_User::tab_t &a, const Settings_User::tab_t &b)
{
    return a.query == b.query && a.mask == b.mask;
}

// Only the file name and the filter presets are reset; the other lists keep their contents.
void Settings_User::init()
{
    m_fileName = "user.settings";
    filterBoxes.clear();
    createDefaultFilters();
}

// read and write differ only in the flag they pass to configFilePath for the file name set by
// init.
bool Settings_User::read()
{
    return readFrom(configFilePath(false, QString::fromLatin1(m_fileName)));
}

bool Settings_User::write()
{
    return writeTo(configFilePath(true, QString::fromLatin1(m_fileName)));
}

bool Settings_User::readFrom(const QString &path)
{
    // Cleared first so that a copy kept by an earlier read does not outlive a later one.
    m_malformedCopy.clear();
    {
        // Opening the file before anything is cleared means a missing or unreadable file returns
        // false and leaves the store as it was.
        QFile probe(path);
        if (!probe.open(QIODevice::ReadOnly | QIODevice::Text))
            return false;
    }
    // The file replaces what the store holds; reading it again must not append a second copy.
    groups.clear();
    editors.clear();
    filterBoxes.clear();
    bookmarks.clear();
    tabs.clear();
    pathIdentifiers.clear();
    bool wellFormed = false;
    const bool opened = loadDocument(path, SECTION_ALL, &wellFormed);
    // A file without presets, or one cut short before them, gets the defaults.
    if (filterBoxes.isEmpty())
        createDefaultFilters();
    // Only a file that opened but failed to parse goes to keepMalformedCopy.
    if (opened && !wellFormed)
        m_malformedCopy = keepMalformedCopy(path);
    // Records read before a parse error stay in the lists even when this returns false.
    return opened && wellFormed;
}

bool Settings_User::writeTo(const QString &path) const
{
    // The bytes are those of document(), so writeTo and document always agree.
    return saveFileBytes(path, document());
}

QByteArray Settings_User::document() const
{
    return xmlDocument([this](QXmlStreamWriter &xml) {
        writeBody(xml);
        return true;
    });
}

void Settings_User::takeOthersChanges(const Settings_User &base, const Settings_User &theirs)
{
    // A copy of our groups from before the merge, because our tab masks and our renames refer to
    // them.
    const std::vector<group_t> ourGroups = groups;
    // Each list is merged by its own key: groups by name, identifiers by id, editors by path,
    // presets by title, bookmarks by text.
    groups = mergeChanges(base.groups, groups, theirs.groups, [](const group_t &g) { return g.name; });
    pathIdentifiers = mergeChanges(base.pathIdentifiers, pathIdentifiers, theirs.pathIdentifiers,
                                   [](const pathIdentifier_t &p) { return p.id; });
    editors = mergeChanges(base.editors, editors, theirs.editors, [](const editor_t &e) { return e.path; });
    filterBoxes = mergeChanges(base.filterBoxes, filterBoxes, theirs.filterBoxes, [](const filterBox_t &f) { return f.title; });
    bookmarks = mergeChanges(base.bookmarks, bookmarks, theirs.bookmarks, [](const QString &b) { return b; });
    // The tabs are one window's own: the whole list is that of whichever changed it.
    const bool theirTabs = tabs == base.tabs;
    if (theirTabs)
        tabs = theirs.tabs;
    // A group the other instance added may hold a bit one of ours holds; ours keep theirs.
    repairMaskIndices();
    // Each saved tab goes on searching the groups it searched, whatever bits and names they have
    // now; only the instance that did not save the tabs can have renamed one under them.
    const std::map<GroupKey, int> from = maskIndicesByGroup(theirTabs ? theirs.groups : ourGroups);
    const std::map<GroupKey, int> to = maskIndicesByGroup(groups);
    // Renames are looked for only on the side whose tabs were not kept.
    const std::map<GroupKey, GroupKey> renamed = renamedGroups(base.groups, theirTabs ? ourGroups : theirs.groups);
    for (tab_t &tab : tabs)
        tab.mask = carriedMask(tab.mask, from, to, renamed);
}

// Returns true whenever the file opens, even when it is malformed or has another root.
bool Settings_User::load(const QString &fileName, int sections)
{
    return loadDocument(fileName, sections, nullptr);
}

bool Settings_User::loadDocument(const QString &fileName, int sections, bool *wellFormed, bool *settingsRoot)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QXmlStreamReader xml(&file);
    // With another root nothing is read, yet the call still returns true; settingsRoot reports the
    // case.
    const bool isSettings = xml.readNextStartElement() && xml.name() == kSettings;
    if (isSettings)
        readSettings(xml, sections);
    if (settingsRoot)
        *settingsRoot = isSettings;
    // With another root only the first start element has been parsed, so wellFormed covers that
    // much alone.
    if (wellFormed)
        *wellFormed = !xml.hasError();
    // Run on every load, so groups read with missing, clashing or out-of-range indices get
    // distinct bits where any are free.
    repairMaskIndices();
    return true;
}

// Elements that are no section are entered, their children read as if they belonged to the
// root. Walked token by token rather than recursively, so deep nesting cannot exhaust the stack.
void Settings_User::readSettings(QXmlStreamReader &xml, int sections)
{
    // Seeded with the groups already held, so a file group with the same name and location count
    // as one of them is dropped.
    groupKeys_t groupKeys;
    for (const group_t &group : groups)
        groupKeys.insert(qMakePair(group.name, group.locations.size()));
    int depth = 0; // open elements that are no section, below the root
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::EndElement) {
            // Depth 0 means the end tag closes the root, so reading stops there.
            if (depth == 0)
                return; // the root ends
            --depth;
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;

        const QStringRef name = xml.name();
        // 0 means the element is no section.
        int bit = 0;
        if (name == QLatin1String("groups") || name == QLatin1String("pathidentifiers"))
            bit = SECTION_GROUPS;
        else if (name == QLatin1String("editors"))
            bit = SECTION_EDITORS;
        else if (name == QLatin1String("uisettings"))
            bit = SECTION_FILTERS;
        else if (name == QLatin1String("bookmarks") || name == QLatin1String("history"))
            bit = SECTION_BOOKMARKS;
        else if (name == QLatin1String("tabs"))
            bit = SECTION_TABS;

        // Unknown elements are entered rather than skipped, so sections nested in them are still
        // read; depth pairs them with their end tags.
        if (bit == 0) {
            ++depth;
            continue;
        }
        // A section that was not asked for is skipped along with all its children.
        if (!(sections & bit)) {
            xml.skipCurrentElement();
            continue;
        }
        // The last branch takes both bookmarks and history elements.
        if (name == QLatin1String("groups"))
            readGroups(xml, groupKeys);
        else if (name == QLatin1String("pathidentifiers"))
            readPathIdentifiers(xml);
        else if (name == QLatin1String("editors"))
            readEditors(xml);
        else if (name == QLatin1String("uisettings"))
            readFilterBoxes(xml, filterBoxes);
        else if (name == QLatin1String("tabs"))
            readTabs(xml);
        else if (!readBookmarks(xml, sections))
            ++depth; // stopped at a nested tabs element: the bookmarks element is still open
    }
}

void Settings_User::readGroups(QXmlStreamReader &xml, groupKeys_t &keys)
{
    // Children other than group are skipped whole.
    while (xml.readNextStartElement()) {
        if (xml.name() != QLatin1String("group")) {
            xml.skipCurrentElement();
            continue;
        }
        group_t group;
        // A current_maskindex that is no number reads as 0; repairMaskIndices later separates
        // groups that clash on it.
        while (xml.readNextStartElement()) {
            const QStringRef name = xml.name();
            if (name == QLatin1String("name"))
                group.name = elementText(xml);
            else if (name == QLatin1String("idname"))
                group.idname = elementText(xml);
            else if (name == QLatin1String("idpath"))
                group.idpath = elementText(xml);
            else if (name == QLatin1String("current_maskindex"))
                group.maskIndex = elementText(xml).toInt();
            else if (name == QLatin1String("active"))
                group.active = flagText(xml);
            else if (name == QLatin1String("location"))
                group.locations.push_back(readLocation(xml));
            else
                xml.skipCurrentElement();
        }
        // Groups completed before the error stay in the list.
        if (xml.hasError())
            return; // records cut short by an error are not taken
        // Runs after all children are read, because idname and idpath may follow the location
        // elements.
        for (location_t &location : group.locations)
            resolveIdentifierLedPath(group, &location);
        // Example: two groups named Src, one with 2 locations and one with 3, are both kept.
        const QPair<QString, size_t> key(group.name, group.locations.size());
        if (!keys.contains(key)) {
            keys.insert(key);
            groups.push_back(std::move(group));
        }
    }
}

Settings_User::location_t Settings_User::readLocation(QXmlStreamReader &xml)
{
    location_t location;
    while (xml.readNextStartElement()) {
        const QStringRef name = xml.name();
        if (name == QLatin1String("path"))
            location.path = elementText(xml);
        else if (name == QLatin1String("uipath"))
            location.uipath = elementText(xml);
        else if (name == QLatin1String("include"))
            location.include = elementText(xml);
        else if (name == QLatin1String("exclude"))
            location.exclude = elementText(xml);
        else if (name == QLatin1String("active"))
            location.active = flagText(xml);
        else if (name == QLatin1String("recursive"))
            location.recursive = flagText(xml);
        else if (name == QLatin1String("incbin"))
            location.incbin = flagText(xml);
        else if (name == QLatin1String("onlyfilenames"))
            location.onlyfilenames = flagText(xml);
        else if (name == QLatin1String("dotdir"))
            location.dotdir = flagText(xml);
        else if (name == QLatin1String("sizelimit"))
            location.sizelimit = std::max(0, elementText(xml).toInt()); // a negative limit means none
        else
            xml.skipCurrentElement();
    }
    // Example: a location with path "D:/code" and no uipath shows "D:/code".
    if (location.uipath.isEmpty())
        location.uipath = location.path;
    return location;
}

void Settings_User::readPathIdentifiers(QXmlStreamReader &xml)
{
    while (xml.readNextStartElement()) {
        if (xml.name() != QLatin1String("identifier")) {
            xml.skipCurrentElement();
            continue;
        }
        pathIdentifier_t identifier;
        while (xml.readNextStartElement()) {
            if (xml.name() == QLatin1String("id"))
                identifier.id = elementText(xml);
            else if (xml.name() == QLatin1String("path"))
                identifier.path = elementText(xml);
            else
                xml.skipCurrentElement();
        }
        if (xml.hasError())
            return;
        // Of two identifiers with the same id, the first one read is kept.
        const bool duplicate = std::any_of(pathIdentifiers.begin(), pathIdentifiers.end(),
                                           [&](const pathIdentifier_t &p) { return p.id == identifier.id; });
        if (!duplicate)
            pathIdentifiers.push_back(std::move(identifier));
    }
}

void Settings_User::readEditors(QXmlStreamReader &xml)
{
    while (xml.readNextStartElement()) {
        if (xml.name() != QLatin1String("editor")) {
            xml.skipCurrentElement();
            continue;
        }
        editor_t editor;
        while (xml.readNextStartElement()) {
            const QStringRef name = xml.name();
            // Both parms and exeparm are appended in document order, and writeBody writes them
            // back as exeparm.
            if (name == QLatin1String("path"))
                editor.path = elementText(xml).trimmed();
            else if (name == QLatin1String("parms") || name == QLatin1String("exeparm"))
                editor.parms.append(elementText(xml).trimmed());
            else if (name == QLatin1String("customicon"))
                editor.customIcon = elementText(xml).trimmed();
            else if (name == QLatin1String("pindex"))
                editor.pindex = elementText(xml).toInt();
            else if (name == QLatin1String("explorer")) {
                // explorer and flags are ORed together. Example: explorer "1" with flags "1" gives
                // 5.
                if (elementText(xml) != QLatin1String("0"))
                    editor.flags |= EDITOR_EXPLORER;
            } else if (name == QLatin1String("flags"))
                editor.flags |= elementText(xml).toInt();
            else
                xml.skipCurrentElement();
        }
        if (xml.hasError())
            return;
        // Paths are trimmed before this check, so "a " and "a" count as duplicates.
        const bool duplicate = std::any_of(editors.begin(), editors.end(),
                                           [&](const editor_t &e) { return e.path == editor.path; });
        if (!duplicate)
            editors.push_back(std::move(editor));
    }
}

// Appends without checking for duplicates, so callers clear the list first.
void Settings_User::readFilterBoxes(QXmlStreamReader &xml, QList<filterBox_t> &boxes)
{
    while (xml.readNextStartElement()) {
        if (xml.name() != QLatin1String("locationdialog")) {
            xml.skipCurrentElement();
            continue;
        }
        while (xml.readNextStartElement()) {
            if (xml.name() != QLatin1String("filterbox")) {
                xml.skipCurrentElement();
                continue;
            }
            filterBox_t box;
            while (xml.readNextStartElement()) {
                if (xml.name() == QLatin1String("title"))
                    box.title = elementText(xml);
                else if (xml.name() == QLatin1String("data"))
                    box.data = elementText(xml);
                else
                    xml.skipCurrentElement();
            }
            if (xml.hasError())
                return;
            // A box is appended even when it has no title or data.
            boxes.append(box);
        }
    }
}

bool Settings_User::readBookmarks(QXmlStreamReader &xml, int sections)
{
    while (xml.readNextStartElement()) {
        // A tabs element nested here is read as tabs; returning false tells readSettings the
        // bookmarks element is still open.
        if (xml.name() == QLatin1String("tabs")) {
            if (sections & SECTION_TABS)
                readTabs(xml);
            else
                xml.skipCurrentElement();
            return false;
        }
        // Every other child becomes a bookmark whatever its name, while writeBody writes each one
        // as data.
        const QString text = elementText(xml);
        // On error it stops and returns true, so readSettings does not count an open element.
        if (xml.hasError())
            return true;
        bookmarks.append(text);
    }
    return true;
}

void Settings_User::readTabs(QXmlStreamReader &xml)
{
    while (xml.readNextStartElement()) {
        if (xml.name() != QLatin1String("tab")) {
            xml.skipCurrentElement();
            continue;
        }
        tab_t tab;
        while (xml.readNextStartElement()) {
            if (xml.name() == QLatin1String("query"))
                tab.query = elementText(xml);
            else if (xml.name() == QLatin1String("mask"))
                tab.mask = elementText(xml).toULongLong(); // 0 when it is no number
            else
                xml.skipCurrentElement();
        }
        if (xml.hasError())
            return;
        tabs.push_back(std::move(tab));
    }
}

// Writes the same body that document builds, but to the device.
bool Settings_User::save(QIODevice *device) const
{
    return writeXmlDocument(device, [this](QXmlStreamWriter &xml) {
        writeBody(xml);
        return true;
    });
}

void Settings_User::writeBody(QXmlStreamWriter &xml) const
{
    xml.writeStartElement(kSettings);

    // Sections go out in a fixed order: groups, editors, bookmarks, tabs, uisettings, then path
    // identifiers.
    xml.writeStartElement(QStringLiteral("groups"));
    for (const group_t &group : groups) {
        xml.writeStartElement(QStringLiteral("group"));
        xml.writeTextElement(QStringLiteral("name"), group.name);
        xml.writeTextElement(QStringLiteral("current_maskindex"), QString::number(group.maskIndex));
        // active is written only when off, because the reader defaults it to on.
        if (!group.active)
            xml.writeTextElement(QStringLiteral("active"), QStringLiteral("0"));
        xml.writeTextElement(QStringLiteral("idname"), group.idname);
        xml.writeTextElement(QStringLiteral("idpath"), group.idpath);
        for (const location_t &location : group.locations) {
            xml.writeStartElement(QStringLiteral("location"));
            xml.writeTextElement(QStringLiteral("path"), withSlashes(location.path));
            xml.writeTextElement(QStringLiteral("uipath"), withSlashes(location.uipath));
            xml.writeTextElement(QStringLiteral("include"), withSlashes(location.include));
            xml.writeTextElement(QStringLiteral("exclude"), withSlashes(location.exclude));
            writeFlag(xml, QStringLiteral("active"), location.active);
            writeFlag(xml, QStringLiteral("recursive"), location.recursive);
            writeFlag(xml, QStringLiteral("dotdir"), location.dotdir);
            writeFlag(xml, QStringLiteral("onlyfilenames"), location.onlyfilenames);
            writeFlag(xml, QStringLiteral("incbin"), location.incbin);
            // Written only above 0, matching the reader's default of 0 for no limit.
            if (location.sizelimit > 0)
                xml.writeTextElement(QStringLiteral("sizelimit"), QString::number(location.sizelimit));
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();

    xml.writeStartElement(QStringLiteral("editors"));
    for (const editor_t &editor : editors) {
        xml.writeStartElement(QStringLiteral("editor"));
        xml.writeTextElement(QStringLiteral("path"), withSlashes(editor.path));
        for (const QString &parm : editor.parms)
            xml.writeTextElement(QStringLiteral("exeparm"), parm);
        xml.writeTextElement(QStringLiteral("customicon"), withSlashes(editor.customIcon));
        xml.writeTextElement(QStringLiteral("pindex"), QString::number(editor.pindex));
        xml.writeTextElement(QStringLiteral("flags"), QString::number(editor.flags));
        xml.writeEndElement();
    }
    xml.writeEndElement();

    xml.writeStartElement(QStringLiteral("bookmarks"));
    for (const QString &bookmark : bookmarks)
        xml.writeTextElement(QStringLiteral("data"), bookmark);
    xml.writeEndElement();

    xml.writeStartElement(QStringLiteral("tabs"));
    for (const tab_t &tab : tabs) {
        xml.writeStartElement(QStringLiteral("tab"));
        // The query's slashes become backslashes, the reverse of the path fields, and the reader
        // keeps them as they are.
        xml.writeTextElement(QStringLiteral("query"), QString(tab.query).replace(QLatin1Char('/'), QLatin1Char('\\')));
        // The mask is written as an unsigned decimal, which readTabs parses with toULongLong.
        xml.writeTextElement(QStringLiteral("mask"), QString::number(static_cast<qulonglong>(tab.mask)));
        xml.writeEndElement();
    }
    xml.writeEndElement();

    xml.writeStartElement(QStringLiteral("uisettings"));
    xml.writeStartElement(QStringLiteral("locationdialog"));
    for (const filterBox_t &box : filterBoxes) {
        xml.writeStartElement(QStringLiteral("filterbox"));
        xml.writeTextElement(QStringLiteral("title"), box.title);
        xml.writeTextElement(QStringLiteral("data"), box.data);
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndElement();

    xml.writeStartElement(QStringLiteral("pathidentifiers"));
    for (const pathIdentifier_t &identifier : pathIdentifiers) {
        xml.writeStartElement(QStringLiteral("identifier"));
        xml.writeTextElement(QStringLiteral("id"), identifier.id);
        xml.writeTextElement(QStringLiteral("path"), identifier.path);
        xml.writeEndElement();
    }
    xml.writeEndElement();

    xml.writeEndElement(); // settings
}

bool Settings_User::importSettings(const QString &fileName)
{
    // Read into a copy: a file that is no whole settings document (empty, not XML, cut short,
    // another root) changes nothing, where reading it in place would already have emptied the
    // presets.
    Settings_User incoming(*this);
    // Cleared so the presets come only from the file, or are the defaults when the file has none.
    incoming.filterBoxes.clear();
    bool wellFormed = false;
    bool settingsRoot = false;
    // incoming starts as a copy of this store, so groups, identifiers and editors already held are
    // dropped and the file's new ones are appended.
    if (!incoming.loadDocument(fileName, SECTION_GROUPS | SECTION_EDITORS | SECTION_FILTERS, &wellFormed, &settingsRoot)
        || !wellFormed || !settingsRoot)
        return false;
    if (incoming.filterBoxes.isEmpty())
        incoming.createDefaultFilters();
    // Bookmarks and tabs are not taken from the file.
    groups = std::move(incoming.groups);
    pathIdentifiers = std::move(incoming.pathIdentifiers);
    editors = std::move(incoming.editors);
    filterBoxes = std::move(incoming.filterBoxes);
    return true;
}

void Settings_User::setFilterBoxes(const QList<filterBox_t> &boxes)
{
    filterBoxes = boxes;
}

// Appends to the list, so a caller that wants only the defaults clears it first, as init does.
void Settings_User::createDefaultFilters()
{
    static const std::array<filterBox_t, 6> defaults{{
        {QStringLiteral("Source code"), QStringLiteral("*.h;*.c;*.cpp;*.cs;*.inl;")},
        {QStringLiteral("Project files"), QStringLiteral("*.sln;*.vcxproj;*.props;*.csproj;")},
        {QStringLiteral("Script files"), QStringLiteral("*.py;*.pl;*.sh;*.bat;*.script;*.uc;*.lua;*.js;")},
        {QStringLiteral("Resource files"), QStringLiteral("*.rc;*.resx;*.qrc;*.qss;")},
        {QStringLiteral("Text files"), QStringLiteral("*.txt;*.md;*.docx;")},
        {QStringLiteral("Web files"), QStringLiteral("*.htm*;*.php;*.aspx;*.js;*.css;*.scss;*.sql;")},
    }};
    for (const filterBox_t &box : defaults)
        filterBoxes.append(box);
}

// Each call builds its own FreeMaskIndices, so two calls with no group change in between return
// the same index.
int Settings_User::freeMaskIndex() const
{
    return FreeMaskIndices(groups).take();
}

void Settings_User::repairMaskIndices()
{
    // Done before the free set is built, so an invalid index neither reserves a slot nor keeps its
    // value.
    for (group_t &group : groups) {
        // An index no mask bit can hold is as good as none.
        if (group.maskIndex < 0 || group.maskIndex > MaxMaskIndex)
            group.maskIndex = -1;
    }
    FreeMaskIndices free(groups);
    std::array<std::vector<group_t *>, MaxMaskIndex + 1> byIndex;
    for (group_t &group : groups) {
        // A group without a bit takes the lowest free one here, and may get -1 when none is left.
        if (group.maskIndex < 0)
            group.maskIndex = free.take();
        if (group.maskIndex >= 0)
            byIndex[static_cast<size_t>(group.maskIndex)].push_back(&group);
    }
    // Of the groups holding an index, the first in list order keeps it and the others get new
    // ones. Example: A at 2, B at 2, C at -1: C gets 0, then B gets 1.
    for (const std::vector<group_t *> &holders : byIndex)
        for (size_t i = 1; i < holders.size(); ++i)
            holders[i]->maskIndex = free.take();
}
