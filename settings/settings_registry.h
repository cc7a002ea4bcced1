#pragma once

#include "settings/settings_application.h"
#include "settings/settings_base.h"
#include "settings/settings_keybinds.h"
#include "settings/settings_style.h"
#include "settings/settings_user.h"

#include <QDate>
#include <QKeySequence>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <vector>

// A store without a file whose data nothing reads; it takes part in loading and saving.
class Settings_Encoded : public Settings_Base
{
public:
    void init();
    bool read() override;  // nothing to read: false
    bool write() override; // nothing to write: true

    QDate first;
    QDate second;
    QStringList texts;
};

// The one holder of every settings store, and the door through which the program reads and
// changes them. All of it runs on the GUI thread.
class Settings_Registry
{
public:
    // Optionally initialises every store, then reads each from its file. Always true: a store
    // whose file is missing or unreadable keeps its defaults.
    bool loadAll(bool init);
    // Saves the application, user, key-binding and encoded stores; a failing store does not
    // keep the others from being saved. A store is written only when it differs from its file
    // as last read or written (or that file is gone). Another instance may have saved the same
    // file meanwhile: its changes are joined with this one's first (see mergeChanges), so
    // neither loses what the other changed. True only when all succeeded; failures gets one
    // "file: reason" entry per store that could not be saved.
    bool saveAll(QStringList *failures = nullptr);
    // The settings files the last loadAll could not read whole, each with the copy kept of it.
    QList<QPair<QString, QString>> malformedCopies() const;

    // General settings; index is an AppSettingIndex.
    bool appBool(int index) const;
    QString appString(int index) const;
    void setAppString(int index, const QString &value);
    void setAppBool(int index, bool value);

    // Key bindings; index is a KeyBindIndex.
    const QKeySequence &keySequence(int index) const;
    void setKeySequence(int index, const QKeySequence &sequence);

    // Groups.
    std::vector<Settings_User::group_t> &groups() { return user.groups; }
    QString groupName(int index) const;
    int groupMaskIndex(int index) const;
    bool hasGroupNamed(const QString &name) const;
    int addGroup(const QString &name, int maskIndex, bool active, const Settings_User::pathIdentifier_t *identifier);
    void removeGroup(int index);
    int freeMaskIndex() const { return user.freeMaskIndex(); }

    // Locations of a group.
    Settings_User::location_t *location(int group, int location);
    Settings_User::location_t *locationAt(int group, int location) { return this->location(group, location); }
    int addLocation(int group, const Settings_User::location_t &location);
    int addLocationFields(int group, const QString &path, const QString &include, const QString &exclude, bool active,
                          bool recursive, bool incbin, bool onlyfilenames, int sizelimit);
    void removeLocation(int group, int location);
    void reserveLocations(int group, int extra);

    // External editors. For an index outside the list, editor hands out an empty record that
    // is emptied again at every hand-out, so writes through it reach no store and no caller.
    Settings_User::editor_t &editor(int index);
    void addEditor(const QString &path, const QStringList &parms, const QString &customIcon, int flags, int pindex);
    void addEditorParameter(int index, const QString &text);
    int editorParameterIndex(int index) const;
    // The argument template a launch of editor `index` uses: its selected one. A selection that
    // names no template (-1 too) appends an empty template, uses the first and becomes 0, so
    // that launches do not append one more each time. Empty for an index outside the list.
    QString editorCurrentParameters(int index);
    void setEditorParameterIndex(int index, int pindex);
    int checkoutEditorIndex() const;
    bool hasEditor(const QString &path) const;
    void moveEditor(int from, int to);

    // Bookmarks, saved tabs, filter presets and path identifiers.
    void addBookmark(const QString &text);
    void addTab(const QString &query, groupMask_t mask);
    void addFilterPreset(const QString &title, const QString &data);
    void addPathIdentifier(const QString &id, const QString &path);
    Settings_User::pathIdentifier_t *findPathIdentifier(const QString &id);

    // Style sets, by file name in UTF-8.
    const Settings_Style::StyleSet_t *findStyle(const char *fileName) const;
    Settings_Style::StyleSet_t *styleByName(const char *fileName);
    QStringList styleFiles() const;
    bool selectStyle(const char *fileName);
    bool saveStyleAs(const char *name, const char *baseName);
    bool saveCurrentStyleAs(const char *name);

    // Argument templates, looked up by executable path, and help pages.
    QString exeParmParameters(const QString &exePath) const;
    QString exeParmIconPath(const QString &exePath) const;
    bool exeParmCheckout(const QString &exePath) const;
    int tutorialCount() const;
    const Settings_Application::helpPage_t *tutorial(int index) const;
    int howtoCount() const;
    const Settings_Application::helpPage_t *howto(int index) const;

    // Sets a location's shown path from its path and an optional identifier, with this
    // registry's separator setting (see applyIdentifierToLocation).
    void applyIdentifier(Settings_User::location_t *location, const Settings_User::pathIdentifier_t *identifier) const;

    Settings_KeyBinds keyBinds;
    Settings_Application application;
    Settings_User user;
    Settings_Style style;
    Settings_Encoded encoded;

private:
    // The stores as their files held them when last read or written, and those files' bytes:
    // what tells this instance's changes from another's.
    struct SavedState {
        Settings_Application application;
        Settings_User user;
        Settings_KeyBinds keyBinds;
        QByteArray applicationFile;
        QByteArray userFile;
        QByteArray keyBindsFile;
        bool known = false; // false until loadAll ran
    };
    SavedState m_saved;

    bool validGroup(int index) const { return index >= 0 && static_cast<size_t>(index) < user.groups.size(); }
    bool validEditor(int index) const { return index >= 0 && static_cast<size_t>(index) < user.editors.size(); }

    Settings_User::editor_t m_noEditor;
};

extern Settings_Registry g_settings;

// With Windows separators chosen (setting path_separators), a copy with every "/" turned
// into "\"; otherwise the path unchanged.
QString toConfiguredSeparators(const QString &path);

// Sets location->uipath: with an identifier whose path is not empty, the location's path
// with the identifier's folder replaced by its id, when that folder is the path's whole
// leading component (C:/src matches C:/src/lib, not C:/srcfoo); otherwise uipath stays as
// it was. Without such an identifier, uipath becomes the path. Separators as configured.
void applyIdentifierToLocation(Settings_User::location_t *location, const Settings_User::pathIdentifier_t *identifier);
