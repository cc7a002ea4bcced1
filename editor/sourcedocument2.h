#pragma once
#include "editor/loadedfilerecord.h"
#include "editor/scintillacontainer.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <vector>

class QMenu;
class QShortcut;

// The source view of a search tab: shows one file with its lexer, the search terms and the hit
// line; a file loaded from disk may be edited and saved in the encoding it was read with.
class SourceDocument2 : public ScintillaContainer
{
    Q_OBJECT
public:
    enum StateBit : uint32_t {
        STATE_EDIT = 1,
        STATE_MODIFIED = 2,
        STATE_CHANGED_ON_DISK = 4,
        STATE_READ_ONLY = 8,
        STATE_NOT_TEXT = 16,
    };
    struct color_t {
        int back = 0;
        int fore = 0;
    };
    enum ColorEntry : int {
        COLOR_EDITABLE,
        COLOR_NON_EDITABLE,
        COLOR_DRAG_HIGHLIGHT,
        COLOR_BRACELIGHT,
        COLOR_BRACEBAD,
        COLOR_CURRENT,
        COLOR_OVERRIDESTYLE,
        COLOR_MARGIN,
        COLOR_COUNT
    };
    // Positions of the context menu's items (separators included).
    enum MenuItem : int {
        MENU_UNDO = 0, MENU_REDO = 1, MENU_CUT = 3, MENU_COPY = 4, MENU_PASTE = 5, MENU_DELETE = 6,
        MENU_SAVE = 7, MENU_SELECT_ALL = 8, MENU_FIND_CURRENT = 10, MENU_FIND_NEW = 11, MENU_OPEN_DEFAULT = 12,
        MENU_OPEN_FOLDER = 13, MENU_BOOKMARK = 14, MENU_EDIT = 15, MENU_FIND_NEXT = 17, MENU_FIND_PREV = 18,
        MENU_COUNT = 19
    };

    explicit SourceDocument2(QWidget *parent = nullptr);
    ~SourceDocument2() override;

    void applyKeyBindings() override;

    void clearDocument(bool clearFile, bool resetLexer);
    uint32_t setStateFlags(uint32_t bits, bool on);
    void setFileName(const QString &path, uint64_t recordedTime);
    void gotoHitLine(int line, bool caretToHit);
    void gotoPosition(int position, bool markLine, bool focus);
    int columnOfPosition(int position) const;
    int firstVisibleLine() const;
    int currentLine() const { return caretLine(); }
    void emitStatus(bool emitIt);
    int packedState() const;

    void applyTheme(const Settings_Style::Lexer_t *themeLexer);
    void loadThemeColors(bool force);
    void applyColors(bool editable);
    void applyBraceColors(bool editable);
    bool applyLexerStyles(const QString &lexerName, bool force);

    void updateCaretState(bool report, bool braces, bool selection);
    bool onSelectionChanged(bool report);
    void highlightSelectedWord(int start, int end);

    void showAutoCompletion(const QByteArray &list);
    void detectEolMode();
    void gotoLineColumn(int line, int first, int column, bool scroll, bool focus);
    void replaceAndFindNext(const QString &find, const QString &replacement, bool replaceSelection, bool forward);
    QMenu *buildContextMenu();

    // Why the shown text may not be edited or written back (it was not decoded whole); empty when
    // it may. A view in edit mode that receives such a text leaves edit mode and says why.
    void setDecodeProblem(const QString &problem);
    // Says why the file cannot be edited and leaves edit mode.
    void refuseEditing(const QString &problem);
    const QString &decodeProblem() const { return m_decodeProblem; }
    // The bytes just read from filePath into the view in edit mode: what a save compares the
    // disk with. Only a view holding them is ever written back.
    void recordLoadedBytes(const QByteArray &bytes);

    QString typedWord;
    QString filePath;
    QString appliedLexerName;
    int32_t appliedLexerIndex = -1;
    bool themeColorsStale = true;
    std::vector<color_t> colors = std::vector<color_t>(COLOR_COUNT);
    int32_t lastCaretPos = -1;
    uint32_t state = STATE_EDIT;
    int32_t pendingGotoPos = -1;
    int32_t bomRow = 1;
    int32_t lastSelectionStart = -1;
    int32_t lastSelectionEnd = -1;
    QMenu *contextMenu = nullptr;
    uint64_t recordedFileTime = 0;
    QList<QShortcut *> shortcuts;

signals:
    void shortcutTriggered(int);
    void stepResultTriggered(int);
    void findInCurrentTab(QString);
    void findInNewTab(QString);
    void findPrev();
    void findNext();
    void findNextForce();
    void addSelectedToBookmarks(QString);
    void openDefaultInExplorer();
    void showFileInExplorer();
    void singleFileUpdate(int, int);
    void autoComplete(QString);
    void updateLineEditStatus(int);
    void tabEvent(int);
    void escapePressed();
    void showFindReplace(int);
    void showGotoLine(int);
    void ctrlReleased();
    void editWanted();
    void reloadWanted();
    void notifyFocusChanged(bool);
    void statusUpdateEdit(int, int, bool);

public slots:
    void onSave();
    void findMatchingBrace();
    void findMatchingBraceSelect();
    void onEditWanted();
    void onHelpPressed();
    void onEscapePressed();
    void showContextMenu(const QPoint &point);
    void onScintillaCreated();
    void onActionFindInCurrentTab();
    void onActionFindInNewTab();
    void onActionOpenWithExplorer();
    void onActionshowFileInExplorer();
    void onActionReplace(const QString &find, const QString &replacement, bool all);
    void onActionAddBookmark();
    void onSavePointChanged(bool dirty);
    void onUpdateUi(int updated);
    void onKey(int key);
    void onMarginClicked(int position, int modifiers, int margin);
    void onCharAdded(int ch);
    void onFocusChanged(bool focused);
    void onPaste();
    void onCut();
    void onCopy();
    void onDeleteSelection();
    void onRedo();
    void onUndo();
    void onSelectAll();

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    void applySourceFont();
    void takeFocusAndReport(int line, int column);
    void reportCaretIfMoved();
    void selectFound(int start, int end);
    bool writeToDisk();

    // Leaves the editor writable only in edit mode of a file that may be written.
    void applyReadOnly();

    QString m_decodeProblem;
    LoadedFileRecord m_loaded;
};
