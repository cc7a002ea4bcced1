/*
 * Keeps a fixed table of key bindings, each with a default, a user and an active sequence. The
 * table is built from the embedded defaults, then overlaid from two files in the configuration
 * folder: a defaults file that also replaces default sequences, and a user file listing only the
 * bindings that differ from their defaults. overrideFileName decides which of the two files read,
 * write and document work on. init points it at the defaults file for one read, writing that file
 * when it is absent, and then clears it, so later calls use the user file. takeOthersChanges
 * merges another instance's user choices into this store.
 */
#include "settings/settings_keybinds.h"

#include "settings/apppaths.h"
#include "settings/savefile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <QtGlobal>

namespace {

// One embedded binding. index is its slot in binds, id is the name used in the files, key is the
// default key text, and sciCommand is copied onto the bind as it stands. It is 0 throughout the
// first group of entries.
struct DefaultBind {
    int index;
    const char *id;
    const char *key;
    int32_t sciCommand;
    const char *description;
};

// Group titles of the shortcuts page, registered for translation beside the descriptions.
[[maybe_unused]] const char *const kGroupTitles[] = {
    QT_TRANSLATE_NOOP("page_shortcuts", "General"),
    QT_TRANSLATE_NOOP("page_shortcuts", "Editing"),
};

// The slots are not contiguous: 0, 29 and 30 have no entry, so those binds keep a null id and
// empty sequences.
const DefaultBind kDefaults[] = {
    {1, "next_result", "F4", 0, QT_TRANSLATE_NOOP("page_shortcuts", "Next result")},
    {2, "prev_result", "Shift+F4", 0, QT_TRANSLATE_NOOP("page_shortcuts", "Prev result")},
    {3, "goto_search", "esc", 0, QT_TRANSLATE_NOOP("page_shortcuts", "Go to search")},
    {4, "new_tab", "ctrl+t", 0, QT_TRANSLATE_NOOP("page_shortcuts", "New tab")},
    {5, "close_tab", "ctrl+w", 0, QT_TRANSLATE_NOOP("page_shortcuts", "Close tab")},
    {6, "close_all_tabs", "ctrl+alt+w", 0, QT_TRANSLATE_NOOP("page_shortcuts", "Close all tabs")},
    {7, "reopen_tab", "ctrl+shift+t", 0, QT_TRANSLATE_NOOP("page_shortcuts", "Reopen last tab")},
    {8, "rescan_all_files", "ctrl+alt+r", 0, QT_TRANSLATE_NOOP("page_shortcuts", "Rescan all files")},
    {9, "open_settings", "ctrl+,", 0, QT_TRANSLATE_NOOP("page_shortcuts", "Open settings")},
    {10, "exit", "alt+f4", 0, QT_TRANSLATE_NOOP("page_shortcuts", "Exit")},
    {11, "search_for_current_tab", "alt+1", 0, QT_TRANSLATE_NOOP("page_shortcuts", "Search in current tab")},
    {12, "search_for_new_tab", "alt+2", 0, QT_TRANSLATE_NOOP("page_shortcuts", "Search in new tab")},
    {13, "open_default", "alt+3", 0, QT_TRANSLATE_NOOP("page_shortcuts", "Open default")},
    {14, "open_location", "alt+4", 0, QT_TRANSLATE_NOOP("page_shortcuts", "Open file location")},
    {15, "add_bookmark", "alt+b", 0, QT_TRANSLATE_NOOP("page_shortcuts", "Add bookmark")},
    {16, "start_edit", "ctrl+e", 0, QT_TRANSLATE_NOOP("page_shortcuts", "Start edit")},
    {17, "reload_single_file", "alt+r", 0, QT_TRANSLATE_NOOP("page_shortcuts", "Reload single file")},
    {18, "find_next_start", "ctrl+f3", 0, QT_TRANSLATE_NOOP("page_shortcuts", "Find next start")},
    {19, "find_next", "f3", 0, QT_TRANSLATE_NOOP("page_shortcuts", "Find next")},
    {20, "find_prev", "shift+f3", 0, QT_TRANSLATE_NOOP("page_shortcuts", "Find previous")},
    {21, "show_find_replace", "ctrl+f", 0, QT_TRANSLATE_NOOP("page_shortcuts", "Show find replace")},
    {22, "show_focused_replace", "alt+m", 0, QT_TRANSLATE_NOOP("page_shortcuts", "Show focused replace")},
    {23, "save_file", "ctrl+s", 0, QT_TRANSLATE_NOOP("page_shortcuts", "Save file")},
    {24, "match_brace", "ctrl+b", 0, QT_TRANSLATE_NOOP("page_shortcuts", "Match brace")},
    {25, "match_brace_select", "ctrl+shift+b", 0, QT_TRANSLATE_NOOP("page_shortcuts", "Match brace and select")},
    {26, "goto_line", "ctrl+g", 0, QT_TRANSLATE_NOOP("page_shortcuts", "Go to line")},
    {27, "show_help", "f1", 0, QT_TRANSLATE_NOOP("page_shortcuts", "Show help")},
    {28, "export_filename_current_search", "ctrl+shift+v", 0, QT_TRANSLATE_NOOP("page_shortcuts", "Export filenames for current search")},
    {31, "selection_cut", "Ctrl+X", 2177, QT_TRANSLATE_NOOP("page_shortcuts", "Cut selection")},
    {32, "selection_copy", "Ctrl+C", 2178, QT_TRANSLATE_NOOP("page_shortcuts", "Copy selection")},
    {33, "selection_copy_insert", "Ctrl+Insert", 2178, QT_TRANSLATE_NOOP("page_shortcuts", "Copy selection")},
    {34, "paste", "Ctrl+V", 2179, QT_TRANSLATE_NOOP("page_shortcuts", "Paste")},
    {35, "paste_alt", "Shift+Insert", 2179, QT_TRANSLATE_NOOP("page_shortcuts", "Paste Alt")},
    {36, "undo", "Ctrl+Z", 2176, QT_TRANSLATE_NOOP("page_shortcuts", "Undo last command")},
    {37, "redo", "Ctrl+Y", 2011, QT_TRANSLATE_NOOP("page_shortcuts", "Redo last command")},
    {38, "select_all", "Ctrl+A", 2013, QT_TRANSLATE_NOOP("page_shortcuts", "Select all")},
    {39, "move_down_one_line", "down", 2300, QT_TRANSLATE_NOOP("page_shortcuts", "Move down one line")},
    {40, "extend_down_one_line", "shift+down", 2301, QT_TRANSLATE_NOOP("page_shortcuts", "Extend down one line")},
    {41, "extend_rect_sel_down_one_line", "alt+shift+down", 2426, QT_TRANSLATE_NOOP("page_shortcuts", "Extend rectangular selection down one line")},
    {42, "scroll_view_down_one_line", "ctrl+down", 2342, QT_TRANSLATE_NOOP("page_shortcuts", "Scroll view down one line")},
    {43, "move_up_one_line", "up", 2302, QT_TRANSLATE_NOOP("page_shortcuts", "Move up one line")},
    {44, "extend_up_one_line", "shift+up", 2303, QT_TRANSLATE_NOOP("page_shortcuts", "Extend view up one line")},
    {45, "extend_rect_sel_up_one_line", "alt+shift+up", 2427, QT_TRANSLATE_NOOP("page_shortcuts", "Extend rectangular selection up one line")},
    {46, "scroll_view_up_one_line", "ctrl+up", 2343, QT_TRANSLATE_NOOP("page_shortcuts", "Scroll view up one line")},
    {47, "move_down_one_para", "ctrl+]", 2413, QT_TRANSLATE_NOOP("page_shortcuts", "Move down one paragraph")},
    {48, "extend_sel_down_one_para", "ctrl+shift+]", 2414, QT_TRANSLATE_NOOP("page_shortcuts", "Extend selection down one paragraph")},
    {49, "move_up_one_para", "ctrl+[", 2415, QT_TRANSLATE_NOOP("page_shortcuts", "Move up one paragraph")},
    {50, "extend_sel_up_one_para", "ctrl+shift+[", 2416, QT_TRANSLATE_NOOP("page_shortcuts", "Extend selection up one paragraph")},
    {51, "char_left", "left", 2304, QT_TRANSLATE_NOOP("page_shortcuts", "Move left one character")},
    {52, "char_left_extend", "shift+left", 2305, QT_TRANSLATE_NOOP("page_shortcuts", "Extend selection left one character")},
    {53, "char_left_rect_extend", "Alt+Shift+Left", 2428, QT_TRANSLATE_NOOP("page_shortcuts", "Extend rectangular selection left one character")},
    {54, "char_right", "right", 2306, QT_TRANSLATE_NOOP("page_shortcuts", "Move right one character")},
    {55, "char_right_extend", "shift+right", 2307, QT_TRANSLATE_NOOP("page_shortcuts", "Extend selection right one character")},
    {56, "char_right_rect_extend", "Alt+Shift+right", 2429, QT_TRANSLATE_NOOP("page_shortcuts", "Extend rectangular selection right one character")},
    {57, "word_left", "ctrl+left", 2308, QT_TRANSLATE_NOOP("page_shortcuts", "Move left one word")},
    {58, "word_left_extend", "ctrl+shift+left", 2309, QT_TRANSLATE_NOOP("page_shortcuts", "Extend selection left one word")},
    {59, "word_right", "ctrl+right", 2310, QT_TRANSLATE_NOOP("page_shortcuts", "Move right one word")},
    {60, "word_right_extend", "ctrl+shift+right", 2311, QT_TRANSLATE_NOOP("page_shortcuts", "Extend selection right one word")},
    {61, "wordpart_left", "Ctrl+/", 2390, QT_TRANSLATE_NOOP("page_shortcuts", "Move left one word part")},
    {62, "wordpart_left_extend", "Ctrl+Shift+/", 2391, QT_TRANSLATE_NOOP("page_shortcuts", "Extend selection left one word part")},
    {63, "wordpart_right", "Ctrl+\\", 2392, QT_TRANSLATE_NOOP("page_shortcuts", "Move right one word part")},
    {64, "wordpart_right_extend", "Ctrl+Shift+\\", 2393, QT_TRANSLATE_NOOP("page_shortcuts", "Extend selection right one word part")},
    {65, "home_display", "Alt+Home", 2345, QT_TRANSLATE_NOOP("page_shortcuts", "Move to start of display line")},
    {66, "home", "Home", 2331, QT_TRANSLATE_NOOP("page_shortcuts", "Move to first visible character in document")},
    {67, "home_extend", "Shift+Home", 2332, QT_TRANSLATE_NOOP("page_shortcuts", "Extend selection to first visible character in document")},
    {68, "home_rect_extend", "Alt+Shift+Home", 2431, QT_TRANSLATE_NOOP("page_shortcuts", "Extend rectangular selection to first visible character in document line")},
    {69, "line_end", "End", 2314, QT_TRANSLATE_NOOP("page_shortcuts", "Move to end of document line")},
    {70, "line_end_extend", "Shift+End", 2315, QT_TRANSLATE_NOOP("page_shortcuts", "Extend selection to end of document line")},
    {71, "line_end_rect_extend", "Alt+Shift+End", 2432, QT_TRANSLATE_NOOP("page_shortcuts", "Extend rectangular selection to end of document line")},
    {72, "line_end_display", "Alt+End", 2347, QT_TRANSLATE_NOOP("page_shortcuts", "Move to end of display line")},
    {73, "document_start", "Ctrl+Home", 2316, QT_TRANSLATE_NOOP("page_shortcuts", "Move to start of document")},
    {74, "document_start_extend", "Ctrl+Shift+Home", 2317, QT_TRANSLATE_NOOP("page_shortcuts", "Extend selection to start of document")},
    {75, "document_end", "Ctrl+End", 2318, QT_TRANSLATE_NOOP("page_shortcuts", "Move to end of document")},
    {76, "document_end_extend", "Ctrl+Shift+End", 2319, QT_TRANSLATE_NOOP("page_shortcuts", "Extend selection to end of document")},
    {77, "pageup", "PgUp", 2320, QT_TRANSLATE_NOOP("page_shortcuts", "Move up one page")},
    {78, "pageup_extend", "Shift+PgUp", 2321, QT_TRANSLATE_NOOP("page_shortcuts", "Extend selection up one page")},
    {79, "pageup_rect_extend", "Alt+Shift+PgUp", 2433, QT_TRANSLATE_NOOP("page_shortcuts", "Extend rectangular selection up one page")},
    {80, "pagedown", "PgDown", 2322, QT_TRANSLATE_NOOP("page_shortcuts", "Move down one page")},
    {81, "pagedown_extend", "Shift+PgDown", 2323, QT_TRANSLATE_NOOP("page_shortcuts", "Extend selection down one page")},
    {82, "pagedown_rect_extend", "Alt+Shift+PgDown", 2434, QT_TRANSLATE_NOOP("page_shortcuts", "Extend rectangular selection down one page")},
    {83, "delete", "Del", 2180, QT_TRANSLATE_NOOP("page_shortcuts", "Delete current character")},
    {84, "delete_back", "Backspace", 2326, QT_TRANSLATE_NOOP("page_shortcuts", "Delete previous character")},
    {85, "delete_word_left", "Ctrl+Backspace", 2335, QT_TRANSLATE_NOOP("page_shortcuts", "Delete word to left")},
    {86, "delete_word_right", "Ctrl+Del", 2336, QT_TRANSLATE_NOOP("page_shortcuts", "Delete word to right")},
    {87, "delete_line_left", "Ctrl+Shift+Backspace", 2395, QT_TRANSLATE_NOOP("page_shortcuts", "Delete line to left")},
    {88, "delete_line_right", "Ctrl+Shift+Del", 2396, QT_TRANSLATE_NOOP("page_shortcuts", "Delete line to right")},
    {89, "line_delete", "Ctrl+Shift+L", 2338, QT_TRANSLATE_NOOP("page_shortcuts", "Delete current line")},
    {90, "line_cut", "Ctrl+L", 2337, QT_TRANSLATE_NOOP("page_shortcuts", "Cut current line")},
    {91, "line_copy", "Ctrl+Shift+T", 2455, QT_TRANSLATE_NOOP("page_shortcuts", "Copy current line")},
    {92, "line_transpose", "Ctrl+T", 2339, QT_TRANSLATE_NOOP("page_shortcuts", "Transpose current and previous lines")},
    {93, "selection_duplicate", "Ctrl+D", 2469, QT_TRANSLATE_NOOP("page_shortcuts", "Duplicate selection")},
    {94, "selection_tolower", "Ctrl+U", 2340, QT_TRANSLATE_NOOP("page_shortcuts", "Convert selection to lower case")},
    {95, "selection_toupper", "Ctrl+Shift+U", 2341, QT_TRANSLATE_NOOP("page_shortcuts", "Convert selection to upper case")},
    {96, "newline", "Return", 2329, QT_TRANSLATE_NOOP("page_shortcuts", "Insert newline")},
    {97, "tab", "Tab", 2327, QT_TRANSLATE_NOOP("page_shortcuts", "Indent one level")},
    {98, "back_tab", "Shift+Tab", 2328, QT_TRANSLATE_NOOP("page_shortcuts", "De-indent one level")},
    {99, "cancel", "Esc", 2325, QT_TRANSLATE_NOOP("page_shortcuts", "Cancel")},
    {100, "zoom_in", "Ctrl++", 2333, QT_TRANSLATE_NOOP("page_shortcuts", "Zoom in")},
    {101, "zoom_out", "Ctrl+-", 2334, QT_TRANSLATE_NOOP("page_shortcuts", "Zoom out")},
};

// The defaults file is used only while init runs. The user file is the store's own file.
const char kDefaultFileName[] = "default_keybind.settings";
const char kUserFileName[] = "user_keybind.settings";

// Longer texts are no key sequence the toolkit could produce; they count as unreadable.
constexpr int kMaxKeyTextLength = 256;

// Text over the length limit becomes an empty sequence, the same as no key.
QKeySequence parseKeyText(const QString &text)
{
    if (text.size() > kMaxKeyTextLength)
        return QKeySequence();
    return QKeySequence::fromString(text, QKeySequence::NativeText);
}

// An empty id never matches, so an empty key element in a file cannot land on a slot without an
// id. Slots with a null id are skipped, and the first match wins.
int findById(const Settings_KeyBinds &store, const QString &id)
{
    if (id.isEmpty())
        return -1;
    for (int i = 0; i < KB_COUNT; ++i) {
        const char *entryId = store.binds[i].id;
        if (entryId && id == QLatin1String(entryId))
            return i;
    }
    return -1;
}

} // namespace

void Settings_KeyBinds::buildDefaults()
{
    // Every slot is reset first, so a slot missing from the table ends with a null id and empty
    // sequences.
    for (bind_t &bind : binds)
        bind = bind_t();
    for (const DefaultBind &d : kDefaults) {
        // binds[d.index] is not range-checked, so every index in the table must be below KB_COUNT.
        bind_t &bind = binds[d.index];
        bind.id = d.id;
        bind.description = d.description;
        bind.sciCommand = d.sciCommand;
        bind.defaultSeq = parseKeyText(QLatin1String(d.key));
    }
    // User and active sequences start equal to the defaults, so document() in user mode writes
    // nothing until a choice differs.
    for (bind_t &bind : binds) {
        bind.userSeq = bind.defaultSeq;
        bind.activeSeq = bind.defaultSeq;
    }
}

void Settings_KeyBinds::init()
{
    m_fileName = kUserFileName;
    // The defaults are built before the defaults file is read, so the file overlays them. Entries
    // the file lacks keep their embedded keys.
    buildDefaults();
    overrideFileName = kDefaultFileName;
    // A defaults file that exists but cannot be read is the user's: it is not replaced.
    if (!read() && !QFileInfo::exists(settingsFilePath(false, QLatin1String(kDefaultFileName), APPPATH_CONFIG)))
        write();
    // Clearing the override makes every later read and write use the user file. The user file
    // itself is not read here.
    overrideFileName = "";
}

bool Settings_KeyBinds::read()
{
    // Defaults mode is on only while overrideFileName is non-empty.
    const bool defaultsMode = overrideFileName && *overrideFileName;
    const char *name = defaultsMode ? overrideFileName : m_fileName;
    if (!name || !*name)
        return false;
    QFile file(settingsFilePath(false, QString::fromUtf8(name), APPPATH_CONFIG));
    // A missing or unreadable file returns false and leaves the binds as they were.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;

    QXmlStreamReader xml(&file);
    if (xml.readNextStartElement() && xml.name() == QLatin1String("keybinds")) {
        // Elements other than "shortcuts" are descended into, not skipped.
        while (!xml.atEnd() && !xml.hasError()) {
            xml.readNext();
            if (!xml.isStartElement() || xml.name() != QLatin1String("shortcuts"))
                continue;
            // Each child of "shortcuts" is read in turn, and children other than "bind" are
            // skipped whole.
            while (xml.readNextStartElement()) {
                if (xml.name() != QLatin1String("bind")) {
                    xml.skipCurrentElement();
                    continue;
                }
                // entry comes from the last key element. An id that matches no slot leaves it at
                // -1, and the bind is dropped.
                int entry = -1;
                QString keyText;
                while (xml.readNextStartElement()) {
                    if (xml.name() == QLatin1String("key"))
                        entry = findById(*this, xml.readElementText(QXmlStreamReader::IncludeChildElements));
                    else if (xml.name() == QLatin1String("value"))
                        keyText = xml.readElementText(QXmlStreamReader::IncludeChildElements);
                    else
                        xml.skipCurrentElement();
                }
                // A bind cut off by an error is not applied: it would wipe a key.
                if (entry < 0 || xml.hasError())
                    continue;
                bind_t &bind = binds[entry];
                // An empty value, or one over the length limit, gives an empty sequence, which
                // leaves the action with no key.
                const QKeySequence seq = parseKeyText(keyText);
                // Only the defaults file changes defaultSeq. document() in user mode then compares
                // user choices against these defaults.
                if (defaultsMode)
                    bind.defaultSeq = seq;
                bind.userSeq = seq;
                bind.activeSeq = seq;
            }
        }
    }
    // Binds applied before the error stay applied, but the read still reports false. The warning
    // names the file and the parser's message.
    if (xml.hasError()) {
        qWarning("Key bindings: %s: %s", qPrintable(file.fileName()), qPrintable(xml.errorString()));
        return false;
    }
    return true;
}

bool Settings_KeyBinds::write()
{
    // The file is chosen the same way read chooses it. Defaults mode writes the defaults file, and
    // otherwise the user file is written.
    const bool defaultsMode = overrideFileName && *overrideFileName;
    const char *name = defaultsMode ? overrideFileName : m_fileName;
    if (!name || !*name)
        return false;
    // Passing true to settingsFilePath creates the folder first. document() is built whole before
    // anything is saved.
    return saveFileBytes(settingsFilePath(true, QString::fromUtf8(name), APPPATH_CONFIG), document());
}

QByteArray Settings_KeyBinds::document() const
{
    // document() follows the same mode as write, so the bytes always match the chosen file.
    const bool defaultsMode = overrideFileName && *overrideFileName;
    return xmlDocument([&](QXmlStreamWriter &xml) {
        xml.writeStartElement(QStringLiteral("keybinds"));
        xml.writeStartElement(QStringLiteral("shortcuts"));
        for (const bind_t &bind : binds) {
            // A bind set back to its default drops out of the user file. readUserChoices then
            // restores it from the default, because a key missing from the file means its default.
            if (!defaultsMode && bind.userSeq == bind.defaultSeq)
                continue;
            const QKeySequence &seq = defaultsMode ? bind.defaultSeq : bind.userSeq;
            xml.writeStartElement(QStringLiteral("bind"));
            // In defaults mode, slots without an id are written with an empty key, which findById
            // ignores when the file is read back.
            xml.writeTextElement(QStringLiteral("key"), bind.id ? QString::fromLatin1(bind.id) : QString());
            // PortableText writes the key names in the toolkit's portable form rather than in the
            // platform's display form.
            xml.writeTextElement(QStringLiteral("value"), seq.toString(QKeySequence::PortableText));
            xml.writeEndElement();
        }
        xml.writeEndElement();
        xml.writeEndElement();
        return true;
    });
}

bool Settings_KeyBinds::readUserChoices()
{
    // A key missing from the file is a key at its default.
    for (bind_t &bind : binds) {
        // Without this reset, a bind reverted by another instance would keep its old key, because
        // the file no longer lists it. The reset happens even when the read then fails, which
        // leaves every bind at its default.
        bind.userSeq = bind.defaultSeq;
        bind.activeSeq = bind.defaultSeq;
    }
    return read();
}

// The merge runs bind by bind: a bind unchanged since base takes theirs' user and active
// sequences, and a local change wins. With base Ctrl+S, this store Ctrl+S and theirs Ctrl+Shift+S,
// the bind becomes Ctrl+Shift+S. Default sequences are not merged.
void Settings_KeyBinds::takeOthersChanges(const Settings_KeyBinds &base, const Settings_KeyBinds &theirs)
{
    for (int i = 0; i < KB_COUNT; ++i) {
        if (binds[i].userSeq == base.binds[i].userSeq) {
            binds[i].userSeq = theirs.binds[i].userSeq;
            binds[i].activeSeq = theirs.binds[i].activeSeq;
        }
    }
}
