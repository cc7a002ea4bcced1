/*
 * Holds the global registry of the application, user, style, key-bind and encoded stores, and
 * gives index-checked access to their tables. loadAll first puts back cut-off writes, runs each
 * store's init on the first load, and reads the files under the folder lock. It then keeps a copy
 * of each store and the bytes of its file as the saved base. saveAll later hands each store to
 * saveStore, which writes it only if it changed since that base, after first joining changes
 * another instance saved to the same file. Without a prior loadAll, m_saved.known is false and
 * stores are written as they are.
 */
#include "settings/settings_registry.h"

#include "settings/apppaths.h"
#include "settings/savefile.h"
#include "settings/savejournal.h"
#include "settings/settingslock.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

Settings_Registry g_settings;

namespace {

// Changes the string only when Windows separators are wanted and it holds a '/'; for example
// "C:/a/b" becomes "C:\a\b". Otherwise the path is returned as it is.
QString withSeparators(const QString &path, bool windows)
{
    if (!windows || !path.contains(QLatin1Char('/')))
        return path;
    return QString(path).replace(QLatin1Char('/'), QLatin1Char('\\'));
}

bool isSeparator(QChar c)
{
    return c == QLatin1Char('/') || c == QLatin1Char('\\');
}

// Takes its argument by value, so only the copy is changed: "a\b" becomes "a/b". Stored paths keep
// this form.
QString withSlashes(QString path)
{
    return path.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

// Sets uipath, the path shown to the user. With no usable identifier it is the path with
// separators converted. When the path lies under the identifier's folder, that folder is replaced
// by the id: id "$SRC" with folder "/src/" turns "/src/lib" into "$SRC/lib". When the path does
// not lie under the folder, uipath keeps its previous value.
void applyIdentifierWith(Settings_User::location_t *location, const Settings_User::pathIdentifier_t *identifier,
                         bool windows)
{
    if (!location)
        return;
    const QString path = withSeparators(location->path, windows);
    if (!identifier || identifier->path.isEmpty()) {
        location->uipath = path;
        return;
    }
    QString folder = withSeparators(identifier->path, windows);
    // Trailing separators are cut so that "/src/" still matches "/src/lib" at the component
    // boundary checked below.
    while (!folder.isEmpty() && isSeparator(folder.back()))
        folder.chop(1);
    // Only a whole leading component: "/src" stands for "/src/lib" but not for "/srcfoo" or
    // for a "/src" further inside the path.
    if (path.startsWith(folder) && (path.size() == folder.size() || isSeparator(path[folder.size()])))
        location->uipath = identifier->id + path.mid(folder.size());
}

// mkpath is passed through unchanged. saveStore passes true only for the write itself. An empty
// result is reported as an unknown configuration folder.
QString storePath(const Settings_Base &store, bool mkpath)
{
    return Settings_Base::configFilePath(mkpath, QString::fromLatin1(store.fileName()));
}

// A file that is missing or cannot be opened gives empty bytes, the same as an empty file.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

template <class Store>
bool readOthers(Store &store, const QString &path)
{
    return store.readFrom(path);
}

// The key-bind store ignores the path, because readUserChoices picks its own file in user mode and
// lays it over the defaults.
bool readOthers(Settings_KeyBinds &store, const QString &)
{
    return store.readUserChoices();
}

// Writes a store that changed since its file was last read or written (saved, savedFile), after
// joining what another instance saved there meanwhile. Without a known saved state it is
// written as it is.
template <class Store>
bool saveStore(Store &live, Store &saved, QByteArray &savedFile, bool known, QStringList *failures)
{
    // This path is computed without mkpath, so merely checking for the file does not create any
    // folder.
    const QString path = storePath(live, false);
    const auto fail = [&](const QString &file, const QString &reason) {
        if (failures)
            failures->append(QStringLiteral("%1: %2").arg(file, reason));
        return false;
    };
    if (path.isEmpty())
        return fail(QString::fromLatin1(live.fileName()),
                    QCoreApplication::translate("Settings_Registry", "the configuration folder is unknown"));
    const bool exists = QFileInfo::exists(path);
    // Another instance's changes are joined only when a saved base exists and the file is still
    // there. A missing file is simply written fresh.
    if (known && exists) {
        // If nothing changed since the last read or write, the file is left untouched, even when
        // another instance has rewritten it in the meantime.
        if (live.document() == savedFile)
            return true;
        // theirs starts as a copy of the base, so a failed read leaves it equal to saved. The
        // result of the read is not checked.
        Store theirs = saved;
        readOthers(theirs, path);
        live.takeOthersChanges(saved, theirs);
    }
    // The document is built again here because the join may have changed live.
    const QByteArray bytes = live.document();
    QString error;
    // If the write fails, saved and savedFile stay as they were, so the next save joins against
    // the same base again.
    if (!saveFileBytes(storePath(live, true), bytes, &error))
        return fail(path, error);
    // The base now matches what was written, so the next save compares against this state.
    saved = live;
    savedFile = bytes;
    return true;
}

} // namespace

// Applies the separator choice from the global application settings.
QString toConfiguredSeparators(const QString &path)
{
    return withSeparators(path, g_settings.application.useWindowsSeparators());
}

// Uses the global setting; the member applyIdentifier uses its own registry's application store
// instead.
void applyIdentifierToLocation(Settings_User::location_t *location, const Settings_User::pathIdentifier_t *identifier)
{
    applyIdentifierWith(location, identifier, g_settings.application.useWindowsSeparators());
}

void Settings_Encoded::init()
{
    first = QDate(2017, 1, 1);
}

// Always returns false; loadAll ignores the result.
bool Settings_Encoded::read()
{
    return false;
}

// Always returns true, so the encoded store never makes saveAll fail.
bool Settings_Encoded::write()
{
    return true;
}

// Always returns true. With init false, the stores are read again over their current contents
// without being reset first.
bool Settings_Registry::loadAll(bool init)
{
    {
        // No settings file is ever read from a write of ours that was cut off, init's reads
        // included.
        const SettingsFolderLock lock(false);
        putBackInterruptedSaves(appPath(APPPATH_CONFIG));
    }
    // The init steps run before any read. keyBinds.init, for example, reads or creates
    // default_keybind.settings.
    if (init) {
        application.init();
        user.init();
        style.init();
        keyBinds.init();
        encoded.init();
    }
    {
        // What is read here is the base later saves join with: no other instance may be
        // halfway through its save meanwhile. Not held over the style read, which may ask the
        // user something.
        const SettingsFolderLock lock(false);
        application.read();
        user.read();
        // These bytes are captured under the same lock as the reads, so the base bytes match what
        // was parsed.
        m_saved.applicationFile = fileBytes(storePath(application, false));
        m_saved.userFile = fileBytes(storePath(user, false));
    }
    m_saved.user = user; // before the older file's presets join it: they are a change to save
    // The style read needs APP_STYLE_SET, so it must come after application.read.
    style.flags = Settings_Style::FLAG_READ_PENDING;
    style.selectedFile = appString(APP_STYLE_SET);
    style.read();
    {
        const SettingsFolderLock lock(false);
        keyBinds.read();
        // These bytes come from user_keybind.settings, the file that saveStore compares against
        // later.
        m_saved.keyBindsFile = fileBytes(storePath(keyBinds, false));
    }
    encoded.read();
    // Help pages load in the selected language only on the first load.
    if (init)
        application.loadHelpPages(appString(APP_SELECTED_LANG));
    // Filter boxes taken from the older application file are moved into the user store. Since
    // m_saved.user was copied earlier, this shows up as a change that the next save writes.
    if (!application.legacyFilterBoxes.isEmpty())
        user.setFilterBoxes(application.legacyFilterBoxes);
    m_saved.application = application;
    m_saved.keyBinds = keyBinds;
    // known enables the join path in saveStore. The saved copies are taken only after every read
    // has finished.
    m_saved.known = true;
    return true;
}

bool Settings_Registry::saveAll(QStringList *failures)
{
    // Read, join and write as one step: another instance saving at the same moment waits, then
    // joins what this one wrote.
    const SettingsFolderLock lock(true);
    // One store failing must not cost the others their changes.
    const bool applicationOk = saveStore(application, m_saved.application, m_saved.applicationFile, m_saved.known, failures);
    const bool userOk = saveStore(user, m_saved.user, m_saved.userFile, m_saved.known, failures);
    const bool keyBindsOk = saveStore(keyBinds, m_saved.keyBinds, m_saved.keyBindsFile, m_saved.known, failures);
    // The results are kept separately and combined at the end, so every store is attempted. The
    // call returns true only when all four succeed.
    const bool encodedOk = encoded.write();
    return applicationOk && userOk && keyBindsOk && encodedOk;
}

QList<QPair<QString, QString>> Settings_Registry::malformedCopies() const
{
    QList<QPair<QString, QString>> copies;
    // Only the application and user stores are checked. Each entry pairs the store's file path
    // with its malformedCopy value.
    for (const Settings_Base *store : {static_cast<const Settings_Base *>(&application), static_cast<const Settings_Base *>(&user)})
        if (!store->malformedCopy().isEmpty())
            copies.append({storePath(*store, false), store->malformedCopy()});
    return copies;
}

// An out-of-range index gives an empty string, which is then passed to isTrue.
bool Settings_Registry::appBool(int index) const
{
    return Settings_Application::isTrue(appString(index));
}

QString Settings_Registry::appString(int index) const
{
    if (index < 0 || index >= APP_SETTING_COUNT)
        return QString();
    return application.settings[static_cast<size_t>(index)].value;
}

// An out-of-range index is ignored without any report.
void Settings_Registry::setAppString(int index, const QString &value)
{
    if (index >= 0 && index < APP_SETTING_COUNT)
        application.settings[static_cast<size_t>(index)].value = value;
}

// Booleans are stored as the text "1" or "0".
void Settings_Registry::setAppBool(int index, bool value)
{
    setAppString(index, value ? QStringLiteral("1") : QStringLiteral("0"));
}

const QKeySequence &Settings_Registry::keySequence(int index) const
{
    // A static empty sequence, so the returned reference stays valid for an out-of-range index.
    static const QKeySequence none;
    if (index < 0 || index >= KB_COUNT)
        return none;
    return keyBinds.binds[index].activeSeq;
}

void Settings_Registry::setKeySequence(int index, const QKeySequence &sequence)
{
    if (index < 0 || index >= KB_COUNT)
        return;
    // defaultSeq is left alone; the user and active sequences are set together.
    keyBinds.binds[index].userSeq = sequence;
    keyBinds.binds[index].activeSeq = sequence;
}

QString Settings_Registry::groupName(int index) const
{
    return validGroup(index) ? user.groups[static_cast<size_t>(index)].name : QString();
}

// Returns -1 for an invalid group.
int Settings_Registry::groupMaskIndex(int index) const
{
    return validGroup(index) ? user.groups[static_cast<size_t>(index)].maskIndex : -1;
}

bool Settings_Registry::hasGroupNamed(const QString &name) const
{
    return std::any_of(user.groups.begin(), user.groups.end(),
                       [&](const Settings_User::group_t &g) { return g.name == name; });
}

// Names are not checked for duplicates here; hasGroupNamed tests for that. An identifier is kept
// only when its path is not empty. A negative maskIndex takes user.freeMaskIndex(). Returns the
// index of the new group.
int Settings_Registry::addGroup(const QString &name, int maskIndex, bool active,
                                const Settings_User::pathIdentifier_t *identifier)
{
    Settings_User::group_t group;
    group.name = name;
    group.active = active;
    if (identifier && !identifier->path.isEmpty()) {
        group.idname = identifier->id;
        group.idpath = identifier->path;
    }
    group.maskIndex = maskIndex >= 0 ? maskIndex : user.freeMaskIndex();
    user.groups.push_back(std::move(group));
    return static_cast<int>(user.groups.size()) - 1;
}

// Groups after the removed one move down by one index.
void Settings_Registry::removeGroup(int index)
{
    if (validGroup(index))
        user.groups.erase(user.groups.begin() + index);
}

// The pointer refers into the group's vector, so adding, removing or reserving locations in that
// group invalidates it.
Settings_User::location_t *Settings_Registry::location(int group, int location)
{
    if (!validGroup(group))
        return nullptr;
    std::vector<Settings_User::location_t> &locations = user.groups[static_cast<size_t>(group)].locations;
    if (location < 0 || static_cast<size_t>(location) >= locations.size())
        return nullptr;
    return &locations[static_cast<size_t>(location)];
}

int Settings_Registry::addLocation(int group, const Settings_User::location_t &location)
{
    if (!validGroup(group))
        return -1;
    // The copy is never editor-owned, and uipath defaults to path. Both are stored with forward
    // slashes, and no identifier is applied here.
    Settings_User::location_t copy = location;
    copy.editorOwned = false;
    copy.uipath = withSlashes(location.uipath.isEmpty() ? location.path : location.uipath);
    copy.path = withSlashes(location.path);
    std::vector<Settings_User::location_t> &locations = user.groups[static_cast<size_t>(group)].locations;
    locations.push_back(std::move(copy));
    return static_cast<int>(locations.size()) - 1;
}

// uipath is set only through the group's identifier, using this registry's separator choice. With
// no identifier, or a path outside its folder, uipath stays empty.
int Settings_Registry::addLocationFields(int group, const QString &path, const QString &include, const QString &exclude,
                                         bool active, bool recursive, bool incbin, bool onlyfilenames, int sizelimit)
{
    if (!validGroup(group))
        return -1;
    Settings_User::group_t &target = user.groups[static_cast<size_t>(group)];
    Settings_User::location_t location;
    location.path = withSlashes(path);
    location.include = include;
    location.exclude = exclude;
    location.active = active;
    location.recursive = recursive;
    location.incbin = incbin;
    location.onlyfilenames = onlyfilenames;
    location.sizelimit = sizelimit;
    if (!target.idpath.isEmpty()) {
        const Settings_User::pathIdentifier_t identifier{target.idname, target.idpath};
        applyIdentifier(&location, &identifier);
    }
    target.locations.push_back(std::move(location));
    return static_cast<int>(target.locations.size()) - 1;
}

void Settings_Registry::removeLocation(int group, int location)
{
    // location() does the bounds check for both indices.
    if (!this->location(group, location))
        return;
    std::vector<Settings_User::location_t> &locations = user.groups[static_cast<size_t>(group)].locations;
    locations.erase(locations.begin() + location);
}

void Settings_Registry::reserveLocations(int group, int extra)
{
    // A negative extra is ignored.
    if (!validGroup(group) || extra < 0)
        return;
    std::vector<Settings_User::location_t> &locations = user.groups[static_cast<size_t>(group)].locations;
    locations.reserve(locations.size() + static_cast<size_t>(extra));
}

// An invalid index returns a freshly reset member object, so anything written to it is lost on the
// next invalid call.
Settings_User::editor_t &Settings_Registry::editor(int index)
{
    if (validEditor(index))
        return user.editors[static_cast<size_t>(index)];
    m_noEditor = Settings_User::editor_t();
    return m_noEditor;
}

// pindex is not checked here; editorCurrentParameters repairs an index that is out of range.
void Settings_Registry::addEditor(const QString &path, const QStringList &parms, const QString &customIcon, int flags,
                                  int pindex)
{
    Settings_User::editor_t editor;
    editor.path = withSlashes(path);
    editor.customIcon = withSlashes(customIcon);
    editor.parms = parms;
    editor.flags = flags;
    editor.pindex = pindex;
    user.editors.push_back(std::move(editor));
}

void Settings_Registry::addEditorParameter(int index, const QString &text)
{
    if (validEditor(index))
        user.editors[static_cast<size_t>(index)].parms.append(text);
}

int Settings_Registry::editorParameterIndex(int index) const
{
    return validEditor(index) ? user.editors[static_cast<size_t>(index)].pindex : -1;
}

// An out-of-range pindex appends an empty entry and points to entry 0. With parms empty and pindex
// -1, the result is [""] and "" is returned. With ["a"] and pindex 5, the result is ["a",""] and
// "a" is returned.
QString Settings_Registry::editorCurrentParameters(int index)
{
    if (!validEditor(index))
        return QString();
    Settings_User::editor_t &editor = user.editors[static_cast<size_t>(index)];
    if (editor.pindex < 0 || editor.pindex >= editor.parms.size()) {
        editor.parms.append(QString());
        editor.pindex = 0;
    }
    return editor.parms.at(editor.pindex);
}

void Settings_Registry::setEditorParameterIndex(int index, int pindex)
{
    if (validEditor(index))
        user.editors[static_cast<size_t>(index)].pindex = pindex;
}

// Scans from the end, so the last editor with EDITOR_CHECKOUT set wins.
int Settings_Registry::checkoutEditorIndex() const
{
    for (int i = static_cast<int>(user.editors.size()) - 1; i >= 0; --i)
        if (user.editors[static_cast<size_t>(i)].flags & Settings_User::EDITOR_CHECKOUT)
            return i;
    return -1;
}

// Exact, case-sensitive comparison with the stored forward-slash path.
bool Settings_Registry::hasEditor(const QString &path) const
{
    return std::any_of(user.editors.begin(), user.editors.end(),
                       [&](const Settings_User::editor_t &e) { return e.path == path; });
}

// to is an insertion point in the original list, and may equal count. With [A,B,C], moving 0 to 3
// gives [B,C,A], moving 2 to 0 gives [C,A,B], and moving 0 to 1 leaves the order as it was.
void Settings_Registry::moveEditor(int from, int to)
{
    const int count = static_cast<int>(user.editors.size());
    if (from < 0 || from >= count || from == to || to < 0 || to > count)
        return;
    std::vector<Settings_User::editor_t> &editors = user.editors;
    Settings_User::editor_t moved = editors[static_cast<size_t>(from)];
    if (to < from) {
        editors.erase(editors.begin() + from);
        editors.insert(editors.begin() + to, std::move(moved));
    } else {
        editors.insert(editors.begin() + to, std::move(moved));
        editors.erase(editors.begin() + from);
    }
}

void Settings_Registry::addBookmark(const QString &text)
{
    user.bookmarks.append(text);
}

void Settings_Registry::addTab(const QString &query, groupMask_t mask)
{
    user.tabs.push_back({query, mask});
}

void Settings_Registry::addFilterPreset(const QString &title, const QString &data)
{
    user.filterBoxes.append({title, data});
}

// Ids are not checked for duplicates; findPathIdentifier returns the first match.
void Settings_Registry::addPathIdentifier(const QString &id, const QString &path)
{
    user.pathIdentifiers.push_back({id, path});
}

Settings_User::pathIdentifier_t *Settings_Registry::findPathIdentifier(const QString &id)
{
    for (Settings_User::pathIdentifier_t &identifier : user.pathIdentifiers)
        if (identifier.id == id)
            return &identifier;
    return nullptr;
}

// Looks up the same set as styleByName, but through a const pointer.
const Settings_Style::StyleSet_t *Settings_Registry::findStyle(const char *fileName) const
{
    return style.findStyleSet(QString::fromUtf8(fileName));
}

Settings_Style::StyleSet_t *Settings_Registry::styleByName(const char *fileName)
{
    return style.findStyleSet(QString::fromUtf8(fileName));
}

QStringList Settings_Registry::styleFiles() const
{
    return Settings_Style::listStyleFiles();
}

bool Settings_Registry::selectStyle(const char *fileName)
{
    return style.selectStyle(QString::fromUtf8(fileName));
}

bool Settings_Registry::saveStyleAs(const char *name, const char *baseName)
{
    return style.saveStyleAs(QString::fromUtf8(name), QString::fromUtf8(baseName));
}

// An empty base name asks saveStyleAs to copy the current style.
bool Settings_Registry::saveCurrentStyleAs(const char *name)
{
    return style.saveStyleAs(QString::fromUtf8(name), QString());
}

QString Settings_Registry::exeParmParameters(const QString &exePath) const
{
    const Settings_Application::exeparm_t *parm = application.findExeParm(exePath);
    return parm ? parm->parms : QString();
}

// With no entry or no icon, the executable itself is returned. Otherwise the icon name is joined
// to the executable's folder: "C:\tools\ed.exe" with icon "ed.ico" gives "C:\tools\ed.ico".
QString Settings_Registry::exeParmIconPath(const QString &exePath) const
{
    const Settings_Application::exeparm_t *parm = application.findExeParm(exePath);
    if (!parm || parm->icon.isEmpty())
        return exePath;
    const int separator = std::max(exePath.lastIndexOf(QLatin1Char('/')), exePath.lastIndexOf(QLatin1Char('\\')));
    if (separator < 0)
        return parm->icon;
    return exePath.left(separator + 1) + parm->icon;
}

bool Settings_Registry::exeParmCheckout(const QString &exePath) const
{
    const Settings_Application::exeparm_t *parm = application.findExeParm(exePath);
    return parm && parm->checkout;
}

int Settings_Registry::tutorialCount() const
{
    return static_cast<int>(application.tutorials.size());
}

// Returns nullptr for an index out of range.
const Settings_Application::helpPage_t *Settings_Registry::tutorial(int index) const
{
    return index >= 0 && index < tutorialCount() ? &application.tutorials[static_cast<size_t>(index)] : nullptr;
}

int Settings_Registry::howtoCount() const
{
    return static_cast<int>(application.howtos.size());
}

const Settings_Application::helpPage_t *Settings_Registry::howto(int index) const
{
    return index >= 0 && index < howtoCount() ? &application.howtos[static_cast<size_t>(index)] : nullptr;
}

void Settings_Registry::applyIdentifier(Settings_User::location_t *location,
                                        const Settings_User::pathIdentifier_t *identifier) const
{
    applyIdentifierWith(location, identifier, application.useWindowsSeparators());
}
