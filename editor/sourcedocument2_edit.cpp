/*
 * Builds the source view's context menu and shortcuts from tables, and carries out editing:
 * saving, auto-indent, autocompletion, end-of-line detection and find and replace. kMenuItems and
 * the MenuItem enum share positions with separators counted, so buildContextMenu can enable items
 * by position and applyKeyBindings can refresh their shortcuts. A save goes through writeToDisk,
 * which refuses when there is a decode problem, when not in edit mode, when no loaded bytes were
 * recorded, or when the user declines to overwrite a changed file. On success the written bytes
 * become the new comparison point. Replacing works on Scintilla's target, with one undo step for a
 * full replace.
 */
#include "editor/sourcedocument2.h"

#include "editor/scintillacmdsset.h"
#include "editor/textfileload.h"
#include "settings/actions.h"
#include "settings/messageboxes.h"
#include "settings/userfilewrite.h"
#include "settings/settings_registry.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QShortcut>

namespace {

using SB = QsciScintillaBase;

// One context menu entry. A null text makes a separator. windowBinding, when set, wins over
// editorBinding for the shown key.
struct menuItem_t {
    const char *text; // null: separator
    const char *slot;
    int editorBinding; // key from the command record; 0 none
    int windowBinding; // key from the active binding; 0 none
};

// Positions must match MenuItem, with separators at 2, 9 and 16. The last two entries carry
// signals rather than slots.
const menuItem_t kMenuItems[SourceDocument2::MENU_COUNT] = {
    {QT_TRANSLATE_NOOP("QWidget", "Undo"), SLOT(onUndo()), KB_UNDO, 0},
    {QT_TRANSLATE_NOOP("QWidget", "Redo"), SLOT(onRedo()), KB_REDO, 0},
    {nullptr, nullptr, 0, 0},
    {QT_TRANSLATE_NOOP("QWidget", "Cut"), SLOT(onCut()), KB_SELECTION_CUT, 0},
    {QT_TRANSLATE_NOOP("QWidget", "Copy"), SLOT(onCopy()), KB_SELECTION_COPY, 0},
    {QT_TRANSLATE_NOOP("QWidget", "Paste"), SLOT(onPaste()), KB_PASTE, 0},
    {QT_TRANSLATE_NOOP("QWidget", "Delete"), SLOT(onDeleteSelection()), 0, 0},
    {QT_TRANSLATE_NOOP("QWidget", "Save"), SLOT(onSave()), 0, KB_SAVE_FILE},
    {QT_TRANSLATE_NOOP("QWidget", "Select All"), SLOT(onSelectAll()), KB_SELECT_ALL, 0},
    {nullptr, nullptr, 0, 0},
    {QT_TRANSLATE_NOOP("QWidget", "Search For"), SLOT(onActionFindInCurrentTab()), 0, KB_SEARCH_FOR_CURRENT_TAB},
    {QT_TRANSLATE_NOOP("QWidget", "Search For in New Tab"), SLOT(onActionFindInNewTab()), 0, KB_SEARCH_FOR_NEW_TAB},
    {QT_TRANSLATE_NOOP("QWidget", "Open With Default Program"), SLOT(onActionOpenWithExplorer()), 0, KB_OPEN_DEFAULT},
    {QT_TRANSLATE_NOOP("QWidget", "Open Containing Folder..."), SLOT(onActionshowFileInExplorer()), 0, KB_OPEN_LOCATION},
    {QT_TRANSLATE_NOOP("QWidget", "Add Bookmark"), SLOT(onActionAddBookmark()), 0, KB_ADD_BOOKMARK},
    {QT_TRANSLATE_NOOP("QWidget", "Edit File"), SLOT(onEditWanted()), 0, KB_START_EDIT},
    {nullptr, nullptr, 0, 0},
    {QT_TRANSLATE_NOOP("QWidget", "Find Next"), SIGNAL(findNext()), 0, KB_FIND_NEXT},
    {QT_TRANSLATE_NOOP("QWidget", "Find Previous"), SIGNAL(findPrev()), 0, KB_FIND_PREV},
};

// window chooses a window-wide shortcut; otherwise it fires only while this widget has focus. A
// null member is handled by its binding in applyKeyBindings.
struct shortcut_t {
    int binding;
    const char *member;
    bool window;
};

const shortcut_t kShortcuts[] = {
    {KB_FIND_NEXT_START, SIGNAL(findNextForce()), true},
    {KB_FIND_PREV, SIGNAL(findPrev()), true},
    {KB_FIND_NEXT, SIGNAL(findNext()), true},
    {KB_SHOW_FIND_REPLACE, nullptr, true},
    {KB_SAVE_FILE, SLOT(onSave()), true},
    {KB_START_EDIT, SLOT(onEditWanted()), true},
    {KB_RELOAD_SINGLE_FILE, SIGNAL(reloadWanted()), true},
    {KB_MATCH_BRACE, SLOT(findMatchingBrace()), true},
    {KB_MATCH_BRACE_SELECT, SLOT(findMatchingBraceSelect()), true},
    {KB_SEARCH_FOR_CURRENT_TAB, SLOT(onActionFindInCurrentTab()), false},
    {KB_SEARCH_FOR_NEW_TAB, SLOT(onActionFindInNewTab()), false},
    {KB_OPEN_DEFAULT, SLOT(onActionOpenWithExplorer()), false},
    {KB_OPEN_LOCATION, SLOT(onActionshowFileInExplorer()), false},
    {KB_GOTO_LINE, nullptr, true},
    {KB_ADD_BOOKMARK, SLOT(onActionAddBookmark()), false},
};

// Items whose shown key follows a window binding, refreshed when the bindings change.
constexpr int kRefreshedItems[][2] = {
    {SourceDocument2::MENU_SAVE, KB_SAVE_FILE},           {SourceDocument2::MENU_FIND_CURRENT, KB_SEARCH_FOR_CURRENT_TAB},
    {SourceDocument2::MENU_FIND_NEW, KB_SEARCH_FOR_NEW_TAB}, {SourceDocument2::MENU_OPEN_DEFAULT, KB_OPEN_DEFAULT},
    {SourceDocument2::MENU_OPEN_FOLDER, KB_OPEN_LOCATION}, {SourceDocument2::MENU_BOOKMARK, KB_ADD_BOOKMARK},
    {SourceDocument2::MENU_FIND_NEXT, KB_FIND_NEXT},      {SourceDocument2::MENU_FIND_PREV, KB_FIND_PREV},
    {SourceDocument2::MENU_EDIT, KB_START_EDIT},
};

} // namespace

void SourceDocument2::applyKeyBindings()
{
    ScintillaContainer::applyKeyBindings();
    // Old shortcuts are deleted first, so a repeated call after the bindings change leaves no
    // stale keys active.
    qDeleteAll(shortcuts);
    shortcuts.clear();
    for (const shortcut_t &s : kShortcuts) {
        auto *shortcut = new QShortcut(g_settings.keySequence(s.binding), this);
        shortcut->setContext(s.window ? Qt::WindowShortcut : Qt::WidgetShortcut);
        if (s.member)
            connect(shortcut, SIGNAL(activated()), this, s.member);
        else if (s.binding == KB_SHOW_FIND_REPLACE)
            connect(shortcut, &QShortcut::activated, this, [this] { emit showFindReplace(1); });
        else
            connect(shortcut, &QShortcut::activated, this, [this] { emit showGotoLine(1); });
        shortcuts.append(shortcut);
    }
    // Before the menu is first built there is nothing to refresh; buildContextMenu reads the
    // current keys itself.
    if (!contextMenu)
        return;
    const QList<QAction *> items = contextMenu->actions();
    // QMenu::actions lists separators as actions too, which is why the positions count them. Items
    // shown with editor bindings are not refreshed here.
    for (const auto &item : kRefreshedItems)
        items.at(item[0])->setShortcut(g_settings.keySequence(item[1]));
}

QMenu *SourceDocument2::buildContextMenu()
{
    // Built once. Later calls only update which items are enabled.
    if (!contextMenu) {
        contextMenu = new QMenu(this);
        for (const menuItem_t &item : kMenuItems) {
            if (!item.text) {
                contextMenu->addSeparator();
                continue;
            }
            QKeySequence key;
            if (item.windowBinding) {
                key = g_settings.keySequence(item.windowBinding);
            } else if (item.editorBinding) {
                const ScintillaCmdsSet::command_t *c = cmdsSet->findByBindingIndex(item.editorBinding);
                // An editor command without a Qt key leaves the item with no shown shortcut.
                if (c && c->qtKey != 0)
                    key = QKeySequence(c->qtKey);
            }
            createAction(this, item.text, item.slot, key, contextMenu);
        }
    }
    const bool edit = (state & STATE_EDIT) != 0;
    const bool selection = hasSelection();
    // One flag per position, separators included. For example, a view out of edit mode with no
    // selection enables only Select All, the search and open items, and Edit File when the text is
    // not flagged as non-text.
    const bool enabled[MENU_COUNT] = {
        edit && canUndo(), edit && canRedo(), true, edit && selection, selection,
        edit && send(SB::SCI_CANPASTE) != 0, edit && selection, edit, true, true, true, true, true, true,
        selection, (state & STATE_NOT_TEXT) == 0, true, selection, selection,
    };
    const QList<QAction *> items = contextMenu->actions();
    for (int i = 0; i < MENU_COUNT && i < items.size(); ++i)
        items.at(i)->setEnabled(enabled[i]);
    return contextMenu;
}

void SourceDocument2::showContextMenu(const QPoint &point)
{
    buildContextMenu()->popup(mapToGlobal(point));
}

void SourceDocument2::setDecodeProblem(const QString &problem)
{
    m_decodeProblem = problem;
    // An empty problem only clears the stored reason. A non-empty one ends edit mode at once, but
    // only if the view is editing.
    if (problem.isEmpty() || !(state & STATE_EDIT))
        return;
    refuseEditing(problem);
}

void SourceDocument2::refuseEditing(const QString &problem)
{
    if (state & STATE_EDIT) {
        // setStateFlags also makes the view read-only and forgets the loaded bytes. The message is
        // shown even when edit mode was already off.
        setStateFlags(STATE_EDIT, false);
        emitStatus(true);
    }
    showInformation(tr("Editing refused"), tr("This file cannot be edited without damaging it."), problem);
}

void SourceDocument2::onSavePointChanged(bool dirty)
{
    if (filePath.isEmpty())
        return;
    // Returning to the save point, for example by undoing every edit, clears the modified mark. A
    // move away counts only in edit mode and while notifyChanges is set.
    if (!dirty) {
        state &= ~STATE_MODIFIED;
        emitStatus(true);
        reportCaretIfMoved();
    } else if (notifyChanges && (state & STATE_EDIT)) {
        state |= STATE_MODIFIED;
        updateCaretState(true, false, false);
    }
}

void SourceDocument2::onCharAdded(int ch)
{
    if (filePath.isEmpty() || isReadOnly() || !(state & STATE_EDIT))
        return;
    state |= STATE_MODIFIED;
    updateCaretState(true, true, false);
    // A new line takes the indentation of the line above, and the caret moves past it. A previous
    // line indented by 4 gives 4 here, while an unindented one leaves the line alone.
    if (ch == '\r' || ch == '\n') {
        const int line = caretLine();
        const sptr_t indent = line > 0 ? send(SB::SCI_GETLINEINDENTATION, static_cast<uptr_t>(line - 1)) : 0;
        if (indent > 0) {
            send(SB::SCI_SETLINEINDENTATION, static_cast<uptr_t>(line), indent);
            send(SB::SCI_GOTOPOS, static_cast<uptr_t>(send(SB::SCI_GETLINEINDENTPOSITION, static_cast<uptr_t>(line))));
        }
    }
    if (g_settings.appBool(APP_EDITOR_AUTOCOMPLETE_ENABLED)) {
        const int a = anchorPosition();
        const int w = static_cast<int>(send(SB::SCI_WORDSTARTPOSITION, static_cast<uptr_t>(a), 0));
        // Asks for completions only after at least three word characters. Typing "foo" sends
        // "foo", but "fo" sends nothing.
        if (a - w >= 3) {
            typedWord = QString::fromUtf8(textRange(w, a));
            emit autoComplete(typedWord);
        }
    }
}

void SourceDocument2::showAutoCompletion(const QByteArray &list)
{
    send(SB::SCI_AUTOCSETORDER, 1);
    // The length of typedWord tells Scintilla how much of the word is already typed.
    sends(SB::SCI_AUTOCSHOW, static_cast<uptr_t>(typedWord.size()), list.constData());
}

void SourceDocument2::recordLoadedBytes(const QByteArray &bytes)
{
    // Out of edit mode the bytes are ignored, so only a view that was editing at load time can
    // later be saved.
    if (state & STATE_EDIT)
        m_loaded.take(filePath, bytes);
}

bool SourceDocument2::writeToDisk()
{
    if (!m_decodeProblem.isEmpty()) {
        showInformation(tr("Save refused"), tr("This file cannot be saved without damaging it."), m_decodeProblem);
        return false;
    }
    // Only a document read from the file in edit mode stands for the file.
    if (!(state & STATE_EDIT) || m_loaded.isEmpty())
        return false;
    // The write-permission check runs before the disk is compared or any question is asked.
    if (!checkWritePermission(this, QFile(filePath)))
        return false;
    // The disk itself is asked: the changed-on-disk mark waits for a focus change and trusts the
    // time stamp.
    if (((state & STATE_CHANGED_ON_DISK) || !m_loaded.matchesDisk(filePath))
        && !askFileQuestion(FILEQUESTION_OVERWRITE, filePath))
        return false;
    const int length = static_cast<int>(send(SB::SCI_GETLENGTH));
    // The whole text is encoded together with bomRow.
    const QByteArray bytes = encodeTextWithBom(textRange(0, length), bomRow);
    const QString failure = writeUserFile(filePath, bytes);
    if (!failure.isEmpty()) {
        showInformation(tr("Save failed"), tr("The file could not be written and your edits are kept."),
                        filePath + QStringLiteral("\n\n") + failure);
        return false;
    }
    // The written bytes replace the loaded ones, so the next save compares the disk with this
    // write.
    m_loaded.take(filePath, bytes);
    return true;
}

void SourceDocument2::onSave()
{
    // Saves only writable, edited text in edit mode; any other case is a silent no-op.
    if (isReadOnly() || !(state & STATE_EDIT) || !(state & STATE_MODIFIED))
        return;
    // On failure the modified mark stays and the save point is not moved, so the edits still count
    // as unsaved.
    if (!writeToDisk())
        return;
    state &= ~STATE_MODIFIED;
    emitStatus(true);
    // Moving the save point makes later undo steps count as changes against the saved text.
    send(SB::SCI_SETSAVEPOINT);
    emit singleFileUpdate(anchorPosition(), 7);
}

void SourceDocument2::detectEolMode()
{
    // Only the first line decides, because its length includes its line ending. "abc\n" gives 4
    // and then LF.
    const int length = static_cast<int>(send(SB::SCI_LINELENGTH, 0));
    if (length <= 0)
        return;
    const QByteArray line = textRange(0, length);
    int mode = SB::SC_EOL_CRLF;
    // CRLF is tested first, because a CRLF line also ends with '\n'. A first line without an
    // ending keeps the CRLF default.
    if (line.endsWith("\r\n"))
        mode = SB::SC_EOL_CRLF;
    else if (line.endsWith('\r'))
        mode = SB::SC_EOL_CR;
    else if (line.endsWith('\n'))
        mode = SB::SC_EOL_LF;
    send(SB::SCI_SETEOLMODE, static_cast<uptr_t>(mode));
}

void SourceDocument2::gotoLineColumn(int line, int first, int column, bool scroll, bool focus)
{
    if (scroll) {
        const int onScreen = static_cast<int>(send(SB::SCI_LINESONSCREEN));
        const sptr_t target = send(SB::SCI_FINDCOLUMN, static_cast<uptr_t>(line), column);
        // A target outside the shown lines is reached by first visiting ten lines further down,
        // then going back, so the target is not left at the bottom edge. A target already shown
        // keeps the given first visible line.
        if (line < first || line > first + onScreen) {
            if (markerLine != -1)
                send(SB::SCI_GOTOLINE, static_cast<uptr_t>(markerLine + 10));
            send(SB::SCI_GOTOLINE, static_cast<uptr_t>(line + 10));
            // This also unfolds any fold hiding the line.
            send(SB::SCI_ENSUREVISIBLEENFORCEPOLICY, static_cast<uptr_t>(line));
            send(SB::SCI_GOTOLINE, static_cast<uptr_t>(line));
            send(SB::SCI_GOTOPOS, static_cast<uptr_t>(target));
        } else {
            send(SB::SCI_SETFIRSTVISIBLELINE, static_cast<uptr_t>(first));
            send(SB::SCI_SETEMPTYSELECTION, static_cast<uptr_t>(target));
        }
    }
    if (focus || g_settings.appBool(APP_FILEHIT_CLICK_FOCUS_SOURCE)) {
        setFocus();
        emit statusUpdateEdit(line, column, false);
    }
}

void SourceDocument2::selectFound(int start, int end)
{
    // The found range gets the view's indicator, and the caret goes to its start before the
    // selection is stretched to its end.
    send(SB::SCI_SETINDICATORCURRENT, kIndicator);
    send(SB::SCI_INDICATORFILLRANGE, static_cast<uptr_t>(start), end - start);
    markLine(static_cast<int>(send(SB::SCI_LINEFROMPOSITION, static_cast<uptr_t>(start))));
    send(SB::SCI_GOTOPOS, static_cast<uptr_t>(start));
    if (g_settings.appBool(APP_FILEHIT_CLICK_FOCUS_SOURCE)) {
        setFocus();
        emit statusUpdateEdit(-1, columnOfPosition(start), false);
    }
    send(SB::SCI_SETSELECTIONEND, static_cast<uptr_t>(end));
    const int s = static_cast<int>(send(SB::SCI_GETSELECTIONSTART));
    const int e = static_cast<int>(send(SB::SCI_GETSELECTIONEND));
    // Keeps the selection cache as onSelectionChanged would, but without a status report.
    if (s != lastSelectionStart || e != lastSelectionEnd) {
        highlightSelectedWord(s, e);
        lastSelectionStart = s;
        lastSelectionEnd = e;
    }
}

void SourceDocument2::replaceAndFindNext(const QString &find, const QString &replacement, bool replaceSelection,
                                         bool forward)
{
    const QByteArray f = find.toUtf8();
    const int s = static_cast<int>(send(SB::SCI_GETSELECTIONNSTART, 0));
    const int e = static_cast<int>(send(SB::SCI_GETSELECTIONNEND, 0));
    const int length = static_cast<int>(send(SB::SCI_GETTEXTLENGTH));
    // Replaces only a non-empty selection, so a first call with a bare caret just finds.
    if (replaceSelection && e > s)
        sends(SB::SCI_REPLACESEL, 0, replacement.toUtf8().constData());
    int end = 0;
    // The search starts one past the selection start, so the current match is not found again.
    // When nothing is found, a forward search wraps to 0..s+1 and a backward one searches from the
    // text's end.
    int at = f.isEmpty() ? -1 : findText(0, f, s + 1, forward ? length : 0, &end);
    if (at < 0 && !f.isEmpty()) {
        const int textLength = static_cast<int>(send(SB::SCI_GETTEXTLENGTH));
        at = forward ? findText(0, f, 0, s + 1, &end) : findText(0, f, textLength, 0, &end);
    }
    if (at >= 0) {
        selectFound(at, end);
        return;
    }
    // With no match, the caret returns to the old selection start.
    markLine(static_cast<int>(send(SB::SCI_LINEFROMPOSITION, static_cast<uptr_t>(s))));
    send(SB::SCI_GOTOPOS, static_cast<uptr_t>(s));
    setFocus();
    emit statusUpdateEdit(-1, columnOfPosition(s), false);
}

void SourceDocument2::onActionReplace(const QString &find, const QString &replacement, bool all)
{
    if (find.isEmpty())
        return;
    if (!all) {
        replaceAndFindNext(find, replacement, true, true);
        return;
    }
    // A read-only text would keep every match in place, and an empty replacement would then be
    // searched for at the same spot for ever.
    if (isReadOnly())
        return;
    const QByteArray f = find.toUtf8();
    const QByteArray r = replacement.toUtf8();
    int p = static_cast<int>(send(SB::SCI_GETSELECTIONNSTART, 0));
    // A full replace is one undo step. With no search flags set, the search matches the literal
    // text.
    send(SB::SCI_BEGINUNDOACTION);
    send(SB::SCI_SETSEARCHFLAGS, 0);
    send(SB::SCI_SETTARGETSTART, 0);
    send(SB::SCI_SETTARGETEND, static_cast<uptr_t>(send(SB::SCI_GETTEXTLENGTH)));
    while (send(SB::SCI_SEARCHINTARGET, static_cast<uptr_t>(f.size()), reinterpret_cast<sptr_t>(f.constData())) >= 0) {
        const int m = static_cast<int>(send(SB::SCI_GETTARGETSTART));
        send(SB::SCI_REPLACETARGET, static_cast<uptr_t>(-1), reinterpret_cast<sptr_t>(r.constData()));
        // The search resumes after the inserted text, so a replacement that contains the search
        // text is not matched again. Replacing "a" with "aa" in "a" ends at 2 with one change.
        p = m + r.size();
        send(SB::SCI_SETTARGETSTART, static_cast<uptr_t>(p));
        send(SB::SCI_SETTARGETEND, static_cast<uptr_t>(send(SB::SCI_GETTEXTLENGTH)));
    }
    send(SB::SCI_ENDUNDOACTION);
    // The caret ends after the last replacement, or at the old selection start when nothing
    // matched.
    markLine(static_cast<int>(send(SB::SCI_LINEFROMPOSITION, static_cast<uptr_t>(p))));
    send(SB::SCI_GOTOPOS, static_cast<uptr_t>(p));
    setFocus();
    emit statusUpdateEdit(-1, columnOfPosition(p), false);
}

void SourceDocument2::onActionFindInCurrentTab()
{
    emit findInCurrentTab(QString::fromUtf8(selectedTextUtf8()));
}

void SourceDocument2::onActionFindInNewTab()
{
    emit findInNewTab(QString::fromUtf8(selectedTextUtf8()));
}

void SourceDocument2::onActionAddBookmark()
{
    const QByteArray text = selectedTextUtf8();
    // A selection spanning lines is not offered as a bookmark.
    if (!text.contains('\n'))
        emit addSelectedToBookmarks(QString::fromUtf8(text));
}

// Each of these runs the matching Scintilla command on the selection or the clipboard.
void SourceDocument2::onPaste() { send(SB::SCI_PASTE); }
void SourceDocument2::onCut() { send(SB::SCI_CUT); }
void SourceDocument2::onCopy() { send(SB::SCI_COPY); }
void SourceDocument2::onDeleteSelection() { send(SB::SCI_CLEAR); }
void SourceDocument2::onRedo() { send(SB::SCI_REDO); }
void SourceDocument2::onUndo() { send(SB::SCI_UNDO); }
void SourceDocument2::onSelectAll() { send(SB::SCI_SELECTALL); }
