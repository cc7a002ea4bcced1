#pragma once

#include "engine/textindexfile.h"
#include "settings/settings_base.h"

#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>

#include <vector>

class QIODevice;
class QXmlStreamReader;
class QXmlStreamWriter;

// What the user builds up while working: groups of folders with their locations, path
// identifiers, external editors, filter presets, bookmarks and the tabs saved at exit.
class Settings_User : public Settings_Base
{
public:
    struct location_t {
        QString uipath; // as shown; may start with a path identifier's id; empty: same as path
        QString path;
        QString include;
        QString exclude;
        bool recursive = true;
        bool active = true;
        bool incbin = false;
        bool onlyfilenames = false;
        bool editorOwned = false; // made by the group editor itself; never stored
        bool dotdir = false;
        int sizelimit = 0; // bytes; 0 for no limit
    };

    struct group_t {
        QString name;
        std::vector<location_t> locations;
        bool active = true;
        QString idname;
        QString idpath;
        int maskIndex = -1; // the group's bit in a group mask, 0..62; -1 until given one
    };

    enum EditorFlag : int {
        EDITOR_CHECKOUT = 1,
        EDITOR_EXPLORER = 4
    };

    struct editor_t {
        QString path;
        QString customIcon;
        QStringList parms;
        int pindex = 0;
        int flags = 0;
    };

    struct pathIdentifier_t {
        QString id;
        QString path;
    };

    struct filterBox_t {
        QString title;
        QString data;
    };

    struct tab_t {
        QString query;
        groupMask_t mask = 0;
    };

    // Section bits of load.
    enum Section : int {
        SECTION_GROUPS = 1, // groups and path identifiers
        SECTION_EDITORS = 2,
        SECTION_FILTERS = 4,
        SECTION_BOOKMARKS = 8,
        SECTION_TABS = 16,
        SECTION_ALL = 31
    };

    // Highest group mask index; a mask has 63 usable bits.
    static constexpr int MaxMaskIndex = 62;

    void init();
    bool read() override;
    bool write() override;

    // Path-level halves of read and write.
    bool readFrom(const QString &path);
    bool writeTo(const QString &path) const;
    // The document write saves.
    QByteArray document() const;
    // Joins another instance's changes, found between base and theirs (a later state of the
    // same file), with this store's own changes since base; see mergeChanges.
    void takeOthersChanges(const Settings_User &base, const Settings_User &theirs);

    bool load(const QString &fileName, int sections);
    bool save(QIODevice *device) const;
    // Adds the groups, path identifiers and editors of a settings file and takes its filter
    // presets. False, changing nothing, for a file that cannot be read or is no whole settings
    // document.
    bool importSettings(const QString &fileName);
    void setFilterBoxes(const QList<filterBox_t> &boxes);
    void createDefaultFilters();

    // Lowest mask index 0..62 that no group has; -1 when all are taken.
    int freeMaskIndex() const;
    // Gives every group without a valid index, or with one an earlier group holds, the
    // lowest free one. Once all 63 are taken a group is left with -1, no bit of its own, rather
    // than sharing one with another group's files; a later repair gives it one that came free.
    void repairMaskIndices();

    std::vector<group_t> groups;
    std::vector<editor_t> editors;
    QStringList bookmarks;
    std::vector<tab_t> tabs;
    QList<filterBox_t> filterBoxes;
    std::vector<pathIdentifier_t> pathIdentifiers;

    // Reads the filterbox elements of the locationdialog children of a uisettings element.
    static void readFilterBoxes(QXmlStreamReader &xml, QList<filterBox_t> &boxes);

private:
    // wellFormed, when given, tells whether the document parsed to its end without error;
    // settingsRoot whether its root is a settings element.
    bool loadDocument(const QString &fileName, int sections, bool *wellFormed, bool *settingsRoot = nullptr);
    void writeBody(QXmlStreamWriter &xml) const;
    // A group read is dropped when one of the same name and location count is already held.
    using groupKeys_t = QSet<QPair<QString, size_t>>;
    void readSettings(QXmlStreamReader &xml, int sections);
    void readGroups(QXmlStreamReader &xml, groupKeys_t &keys);
    static location_t readLocation(QXmlStreamReader &xml);
    void readPathIdentifiers(QXmlStreamReader &xml);
    void readEditors(QXmlStreamReader &xml);
    // False when a nested tabs element ended the section before its own end.
    bool readBookmarks(QXmlStreamReader &xml, int sections);
    void readTabs(QXmlStreamReader &xml);
};

bool operator==(const Settings_User::location_t &a, const Settings_User::location_t &b);
bool operator==(const Settings_User::group_t &a, const Settings_User::group_t &b);
bool operator==(const Settings_User::editor_t &a, const Settings_User::editor_t &b);
bool operator==(const Settings_User::pathIdentifier_t &a, const Settings_User::pathIdentifier_t &b);
bool operator==(const Settings_User::filterBox_t &a, const Settings_User::filterBox_t &b);
bool operator==(const Settings_User::tab_t &a, const Settings_User::tab_t &b);
