#pragma once

#include "settings/settings_base.h"

#include <QKeySequence>
#include <QString>

#include <cstdint>

// Positions in the key-binding table. 0, 29 and 30 hold no command; 1-28 are window commands,
// 31-101 editor commands carrying a Scintilla message.
enum KeyBindIndex : int {
    KB_NONE = 0,
    KB_NEXT_RESULT = 1,
    KB_PREV_RESULT,
    KB_GOTO_SEARCH,
    KB_NEW_TAB,
    KB_CLOSE_TAB,
    KB_CLOSE_ALL_TABS,
    KB_REOPEN_TAB,
    KB_RESCAN_ALL_FILES,
    KB_OPEN_SETTINGS,
    KB_EXIT,
    KB_SEARCH_FOR_CURRENT_TAB,
    KB_SEARCH_FOR_NEW_TAB,
    KB_OPEN_DEFAULT,
    KB_OPEN_LOCATION,
    KB_ADD_BOOKMARK,
    KB_START_EDIT,
    KB_RELOAD_SINGLE_FILE,
    KB_FIND_NEXT_START,
    KB_FIND_NEXT,
    KB_FIND_PREV,
    KB_SHOW_FIND_REPLACE,
    KB_SHOW_FOCUSED_REPLACE,
    KB_SAVE_FILE,
    KB_MATCH_BRACE,
    KB_MATCH_BRACE_SELECT,
    KB_GOTO_LINE,
    KB_SHOW_HELP,
    KB_EXPORT_FILENAME_CURRENT_SEARCH = 28,
    KB_FIRST_EDITOR = 31,
    KB_SELECTION_CUT = 31,
    KB_SELECTION_COPY,
    KB_SELECTION_COPY_INSERT,
    KB_PASTE,
    KB_PASTE_ALT,
    KB_UNDO,
    KB_REDO,
    KB_SELECT_ALL,
    KB_MOVE_DOWN_ONE_LINE,
    KB_EXTEND_DOWN_ONE_LINE,
    KB_EXTEND_RECT_SEL_DOWN_ONE_LINE,
    KB_SCROLL_VIEW_DOWN_ONE_LINE,
    KB_MOVE_UP_ONE_LINE,
    KB_EXTEND_UP_ONE_LINE,
    KB_EXTEND_RECT_SEL_UP_ONE_LINE,
    KB_SCROLL_VIEW_UP_ONE_LINE,
    KB_MOVE_DOWN_ONE_PARA,
    KB_EXTEND_SEL_DOWN_ONE_PARA,
    KB_MOVE_UP_ONE_PARA,
    KB_EXTEND_SEL_UP_ONE_PARA,
    KB_CHAR_LEFT,
    KB_CHAR_LEFT_EXTEND,
    KB_CHAR_LEFT_RECT_EXTEND,
    KB_CHAR_RIGHT,
    KB_CHAR_RIGHT_EXTEND,
    KB_CHAR_RIGHT_RECT_EXTEND,
    KB_WORD_LEFT,
    KB_WORD_LEFT_EXTEND,
    KB_WORD_RIGHT,
    KB_WORD_RIGHT_EXTEND,
    KB_WORDPART_LEFT,
    KB_WORDPART_LEFT_EXTEND,
    KB_WORDPART_RIGHT,
    KB_WORDPART_RIGHT_EXTEND,
    KB_HOME_DISPLAY,
    KB_HOME,
    KB_HOME_EXTEND,
    KB_HOME_RECT_EXTEND,
    KB_LINE_END,
    KB_LINE_END_EXTEND,
    KB_LINE_END_RECT_EXTEND,
    KB_LINE_END_DISPLAY,
    KB_DOCUMENT_START,
    KB_DOCUMENT_START_EXTEND,
    KB_DOCUMENT_END,
    KB_DOCUMENT_END_EXTEND,
    KB_PAGEUP,
    KB_PAGEUP_EXTEND,
    KB_PAGEUP_RECT_EXTEND,
    KB_PAGEDOWN,
    KB_PAGEDOWN_EXTEND,
    KB_PAGEDOWN_RECT_EXTEND,
    KB_DELETE,
    KB_DELETE_BACK,
    KB_DELETE_WORD_LEFT,
    KB_DELETE_WORD_RIGHT,
    KB_DELETE_LINE_LEFT,
    KB_DELETE_LINE_RIGHT,
    KB_LINE_DELETE,
    KB_LINE_CUT,
    KB_LINE_COPY,
    KB_LINE_TRANSPOSE,
    KB_SELECTION_DUPLICATE,
    KB_SELECTION_TOLOWER,
    KB_SELECTION_TOUPPER,
    KB_NEWLINE,
    KB_TAB,
    KB_BACK_TAB,
    KB_CANCEL,
    KB_ZOOM_IN,
    KB_ZOOM_OUT = 101,
    KB_COUNT = 102
};

// The keyboard shortcuts: built-in defaults, overridable by default_keybind.settings, with the
// user's changes from user_keybind.settings over them.
class Settings_KeyBinds : public Settings_Base
{
public:
    struct bind_t {
        const char *id = nullptr;           // key in both files; static text
        const char *description = nullptr;  // English; translatable in context "page_shortcuts"
        int32_t sciCommand = 0;             // Scintilla message; 0 for a window command
        QKeySequence defaultSeq;
        QKeySequence userSeq;
        QKeySequence activeSeq;             // what every consumer reads
    };

    Settings_KeyBinds() = default;

    // Sets the file name, builds the defaults and reads default_keybind.settings, writing it
    // when it is missing (an existing file that does not parse is left alone).
    void init();
    void buildDefaults();

    // User mode reads/writes user_keybind.settings; inside init, default_keybind.settings.
    bool read() override;
    // False when the file could not be written whole; the previous file then stays.
    bool write() override;
    // The document write saves.
    QByteArray document() const;
    // The user file read over the defaults, in user mode: the table as that file has it.
    bool readUserChoices();
    // Every key this table holds as it was in base takes its sequence from theirs, a later
    // state of the same file: another instance's changes join this table's own.
    void takeOthersChanges(const Settings_KeyBinds &base, const Settings_KeyBinds &theirs);

    // While not empty, read and write work on this file in defaults mode (inside init).
    const char *overrideFileName = "";
    bind_t binds[KB_COUNT];
};
