#pragma once

#include "settings/settings_base.h"
#include "settings/settings_user.h"

#include <QList>
#include <QString>

#include <array>
#include <vector>

class QIODevice;
class QXmlStreamReader;

// Index of a general setting: the slot in Settings_Application::settings.
enum AppSettingIndex : int {
    APP_GROUP_RESULTS = 0,
    APP_SHOW_TAB_CLOSE_BUTTONS = 1,
    APP_RESCAN_INTERVAL = 2,
    APP_SHOW_BOOKMARKS = 3,
    APP_SOURCEWIDTH = 4,
    APP_LAST_RESCAN = 5,
    APP_SAVE_TABS_ON_EXIT = 6,
    APP_MIDDLE_BUTTON_CLOSE_TAB = 7,
    APP_UNUSED_8 = 8,
    APP_EDITOR_FOLDING_ENABLED = 9,
    APP_EDITOR_AUTOCOMPLETE_ENABLED = 10,
    APP_EDITOR_SHOW_INDENTATION = 11,
    APP_EDITOR_SHOW_EOLMODE = 12,
    APP_MONITOR_SEARCH_FOLDERS = 13,
    APP_MONITOR_ACTIVE_FILE = 14,
    APP_FILEHIT_CLICK_FOCUS_SOURCE = 15,
    APP_PATH_SEPARATORS = 16,
    APP_CHECK_CASESENS = 17,
    APP_EXCLUDE_FILENAMES = 18,
    APP_FIRSTTIME_TUTORIAL = 19,
    APP_SHOW_HOWTOS = 20,
    APP_HITS_REMOVE_TABS = 21,
    APP_HITS_ONLY_FILENAMES = 22,
    APP_UNUSED_23 = 23,
    APP_MAXHITS_ALLOWED = 24,
    APP_STYLE_FONT_GLOBAL = 25,
    APP_STYLE_FONT_SIZE = 26,
    APP_STYLE_FONT_BOLD = 27,
    APP_STYLE_FONT_ITALIC = 28,
    APP_SELECTED_LANG = 29,
    APP_WINDOW_GEOMETRY = 30,
    APP_STATECACHE_ENABLE = 31,
    APP_STATECACHE_DIR = 32,
    APP_STYLE_SET = 33,
    APP_DEVELOPER_MODE = 34,
    APP_SETTING_COUNT = 35
};

// Format of the date in APP_LAST_RESCAN.
extern const QString g_dateFormat;
// Days between automatic rescans for each value 0..4 of APP_RESCAN_INTERVAL (0: none).
extern const int g_rescanIntervalDays[5];

// Display text of a rescan interval: "Manual rescan" or "Rescan every %1 days".
QString rescanIntervalText(int index);
// g_rescanIntervalDays[index] for 0..4, else 0.
int rescanIntervalDaysAt(int index);

// The general options, the argument templates of external programs and the help pages.
class Settings_Application : public Settings_Base
{
public:
    struct setting_t {
        QString key;
        QString value;
    };

    // The arguments with which a known program opens a file at a line.
    struct exeparm_t {
        QString name;
        QString parms;
        QString icon;
        bool checkout = false;
    };

    // One page of the tutorial or of the how-to window.
    struct helpPage_t {
        QString title;
        QString description;
        QString image;
        int height = 0;
        int width = 0;
    };

    // The boolean reading rule shared by every reader: exactly "true", or an integer above 0.
    static bool isTrue(const QString &value);

    void init();
    bool read() override;
    bool write() override;

    // Path-level halves of read and write, so the format can be exercised on any file.
    bool readFrom(const QString &path);
    bool writeTo(const QString &path) const;
    // The document write saves.
    QByteArray document() const;
    // Every setting this store holds as it was in base takes its value from theirs, a later
    // state of the same file: another instance's changes join this store's own.
    void takeOthersChanges(const Settings_Application &base, const Settings_Application &theirs);

    void updatePathSeparatorFlag();
    bool useWindowsSeparators() const { return windowsSeparators; }

    // Argument templates: merged from a file into exeparms; looked up by executable.
    void readExeParms(const QString &path);
    const exeparm_t *findExeParm(const QString &exePath) const;
    // Empties the templates and loads the embedded ones, then the user's file.
    void loadExeParms();

    // Help pages: appended from a help file; loadHelpPages picks the file of a language.
    void readHelpPages(const QString &path);
    void loadHelpPages(const QString &language);

    QList<Settings_User::filterBox_t> legacyFilterBoxes;
    std::vector<helpPage_t> howtos;
    std::vector<helpPage_t> tutorials;
    std::vector<exeparm_t> exeparms;
    std::array<setting_t, APP_SETTING_COUNT> settings;
    bool windowsSeparators = false;

private:
    bool readDevice(QIODevice &device);
    void readGeneralSettings(QXmlStreamReader &xml);
    int slotOfKey(const QString &key) const;
    void readHelpSection(QXmlStreamReader &xml, const QString &pageName, std::vector<helpPage_t> &pages);
};
