/*
 * Keeps the source view's looks and status in step with its file: the font, the theme colours, the
 * lexer picked from the file's extension, the state bits packed for the information bar, and the
 * caret, selection and brace positions reported through statusUpdateEdit. Colours are read from
 * the current style set's global lexer into the colors table. applyColors and applyBraceColors
 * push the editable or non-editable pair into Scintilla, and applyLexerStyles paints every lexer
 * style on that background. lastCaretPos and lastSelectionStart/End remember what was last
 * reported, so an update emits only on a change. Every connected Scintilla handler ignores
 * notifications while filePath is empty.
 */
#include "editor/sourcedocument2.h"

#include "engine/chartables.h"
#include "settings/casemode.h"
#include "settings/manual.h"
#include "settings/settings_registry.h"

#include <QFileInfo>
#include <QMenu>
#include <QShortcut>

namespace {

using SB = QsciScintillaBase;
using Style = Settings_Style::Lexer_t::Style_t;

// Indexed by ColorEntry, so the order must match the enum. Each name is looked up as a words style
// of the global lexer by loadThemeColors.
const char *const kThemeColorNames[SourceDocument2::COLOR_COUNT] = {
    "SOURCE_EDITABLE", "SOURCE_NON_EDITABLE", "SOURCE_DRAG_HIGHLIGHT", "SOURCE_BRACELIGHT",
    "SOURCE_BRACEBAD", "SOURCE_CURRENT",      "SOURCE_OVERRIDESTYLE",  "SOURCE_MARGIN",
};

// The global lexer of the current style set. Callers check it for null before reading colours or
// the font from it.
const Settings_Style::Lexer_t *currentGlobalLexer()
{
    return Settings_Style::globalLexer(static_cast<const Settings_Style::StyleSet_t *>(g_settings.style.currentSet));
}

const Style *sourceStyle(const Settings_Style::Lexer_t *lexer)
{
    // The "SOURCE" words style carries the face, size, bold and italic that are used as the view's
    // default font.
    return lexer ? Settings_Style::findWordsStyle(lexer, QStringLiteral("SOURCE")) : nullptr;
}

} // namespace

SourceDocument2::SourceDocument2(QWidget *parent)
    : ScintillaContainer(parent)
{
    // Font and colours are set before any signal is connected, so the first notifications already
    // see a styled view. onScintillaCreated applies them again.
    applySourceFont();
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &SourceDocument2::showContextMenu);
    connect(this, &ScintillaContainer::savePointChanged, this, &SourceDocument2::onSavePointChanged);
    connect(this, &ScintillaContainer::updateUi, this, &SourceDocument2::onUpdateUi);
    connect(this, &ScintillaContainer::key, this, &SourceDocument2::onKey);
    connect(this, &ScintillaContainer::marginClicked, this, &SourceDocument2::onMarginClicked);
    connect(this, &ScintillaContainer::charAdded, this, &SourceDocument2::onCharAdded);
    connect(this, &ScintillaContainer::focusChanged, this, &SourceDocument2::onFocusChanged);
    // Called with its class name because virtual dispatch does not reach further overrides during
    // construction. It creates this view's shortcuts.
    SourceDocument2::applyKeyBindings();
    appliedLexerIndex = -1;
    // A new view starts in edit mode with no lexer applied. The -1 index makes the first
    // applyLexerStyles call do its work.
    state = STATE_EDIT;
}

SourceDocument2::~SourceDocument2()
{
    delete contextMenu;
    qDeleteAll(shortcuts);
}

void SourceDocument2::resizeEvent(QResizeEvent *e)
{
    QsciScintillaBase::resizeEvent(e);
}

void SourceDocument2::applySourceFont()
{
    if (const Style *s = sourceStyle(currentGlobalLexer())) {
        // Font style bit 1 is passed as bold and bit 2 as italic, the same pairing that
        // applyLexerStyles uses.
        setStyleFont(kStyleDefault, s->fontName, s->fontSize, Settings_Style::hasFontStyle(s, 1),
                     Settings_Style::hasFontStyle(s, 2));
        setLineNumberFont(s->fontSize);
    }
    // Only the first call reads theme colours, because loadThemeColors(false) returns once
    // themeColorsStale is cleared. The view then starts with the non-editable pair.
    clearStyles();
    loadThemeColors(false);
    applyColors(false);
}

void SourceDocument2::onScintillaCreated()
{
    applySourceFont();
}

// Maps state bits to the bar's own bit values. For example, EDIT|MODIFIED (3) gives 8|16 = 24 and
// READ_ONLY|NOT_TEXT gives 4|32 = 36. STATE_CHANGED_ON_DISK is not carried.
int SourceDocument2::packedState() const
{
    int packed = 0;
    if (state & STATE_READ_ONLY)
        packed |= 4;
    if (state & STATE_EDIT)
        packed |= 8;
    if (state & STATE_MODIFIED)
        packed |= 16;
    if (state & STATE_NOT_TEXT)
        packed |= 32;
    return packed;
}

void SourceDocument2::emitStatus(bool emitIt)
{
    if (emitIt)
        emit updateLineEditStatus(packedState());
}

// clearFile=false keeps the path, the recorded time and the pending goto for a reload of the same
// file. Every other state, including edit mode, is dropped, and the view is left read-only.
void SourceDocument2::clearDocument(bool clearFile, bool resetLexer)
{
    clearText();
    if (clearFile) {
        filePath.clear();
        recordedFileTime = 0;
        pendingGotoPos = -1;
    }
    if (resetLexer)
        appliedLexerIndex = -1;
    lastSelectionStart = -1;
    lastSelectionEnd = -1;
    state = 0;
    m_decodeProblem.clear();
    m_loaded.clear();
    setReadOnly(true);
    // Line and column -1 tell listeners that there is no caret to show.
    emit statusUpdateEdit(-1, -1, false);
}

// Returns the new state when setting bits and the old state when clearing them. Clearing EDIT from
// EDIT|MODIFIED (3) returns 3, while setting READ_ONLY on 1 returns 9.
uint32_t SourceDocument2::setStateFlags(uint32_t bits, bool on)
{
    const uint32_t previous = state;
    if (on)
        state |= bits;
    else
        state &= ~bits;
    if (bits & (STATE_READ_ONLY | STATE_EDIT))
        applyReadOnly();
    // Leaving edit mode forgets the loaded bytes, so a later save needs a fresh read in edit mode.
    if (!(state & STATE_EDIT))
        m_loaded.clear();
    return on ? state : previous;
}

void SourceDocument2::applyReadOnly()
{
    // A view filled from the index holds its Windows-1252 text, perhaps cut at a size limit or
    // extracted from a document: typing there could only lead to writing that over the file.
    setReadOnly(!(state & STATE_EDIT) || (state & STATE_READ_ONLY));
}

// The suffix after the last dot picks the lexer. "main.cpp" gives "cpp" and "a.tar.gz" gives "gz",
// while "README" gives an empty suffix. extensionMap may rename the suffix; otherwise the suffix
// itself is tried as a lexer name, then cppLexer is asked.
void SourceDocument2::setFileName(const QString &path, uint64_t recordedTime)
{
    filePath = path;
    recordedFileTime = recordedTime;
    Settings_Style::StyleSet_t *set = g_settings.style.currentSet;
    // Without a style set only the path and time are stored, and the lexer stays as it was.
    if (!set)
        return;
    const QString fileName = QFileInfo(path).fileName();
    const int dot = fileName.lastIndexOf(QLatin1Char('.'));
    const QString suffix = dot < 0 ? QString() : fileName.mid(dot + 1);
    const auto mapped = set->extensionMap.find(suffix);
    const QString lexerName = mapped != set->extensionMap.end() ? mapped->second : suffix;
    Settings_Style::Lexer_t *lexer = nullptr;
    const auto found = set->lexers.find(lexerName);
    if (found != set->lexers.end())
        lexer = &found->second;
    else
        lexer = g_settings.style.cppLexer(lexerName);
    if (!lexer || lexer->index == -1)
        return;
    const bool applied = applyLexerStyles(lexer->lexer, false);
    // Language and keyword lists are sent again when the styles changed or the lexer name differs
    // from the last one. Keyword set numbers follow the order of language.keywords, starting at 0.
    if (applied || appliedLexerName != lexer->name) {
        setLexerLanguage(lexer->lexer.toLocal8Bit());
        int set = 0;
        for (const auto &pair : lexer->language.keywords)
            setKeywords(set++, pair.first.toUtf8());
    }
    appliedLexerName = lexer->name;
}

bool SourceDocument2::applyLexerStyles(const QString &lexerName, bool force)
{
    static const Settings_Style::Lexer_t kEmptyLexer;
    const Settings_Style::Lexer_t *lexer = &kEmptyLexer;
    if (Settings_Style::StyleSet_t *set = g_settings.style.currentSet) {
        const auto found = set->lexers.find(lexerName);
        if (found != set->lexers.end())
            lexer = &found->second;
    }
    // Skipped when this lexer's index is already applied, unless forced. The return value tells
    // setFileName whether anything was restyled.
    if (lexer->index == appliedLexerIndex && !force)
        return false;
    const bool editable = (state & STATE_EDIT) != 0;
    // applyColors must run before the loop, because it sets COLOR_CURRENT.back, the background
    // given to every lexer style.
    applyColors(editable);
    clearStyles();
    applyBraceColors(editable);
    appliedLexerIndex = lexer->index;
    const auto applyOne = [this](int id, const Style &s) {
        setStyleBackground(id, colors[COLOR_CURRENT].back);
        setStyleForeground(id, s.fgColor);
        if (s.fontSize > 0) {
            setStyleFont(id, s.fontName, s.fontSize, Settings_Style::hasFontStyle(&s, 1),
                         Settings_Style::hasFontStyle(&s, 2));
        } else if (s.fontStyle >= 0) {
            // Face and size stay the source font's; bold and italic are the style's own.
            send(SB::SCI_STYLESETBOLD, static_cast<uptr_t>(id), Settings_Style::hasFontStyle(&s, 1) ? 1 : 0);
            send(SB::SCI_STYLESETITALIC, static_cast<uptr_t>(id), Settings_Style::hasFontStyle(&s, 2) ? 1 : 0);
        }
    };
    for (const Style &s : lexer->styles) {
        applyOne(s.styleID, s);
        // For a lexer with a preprocessor, each style is repeated at its id plus 64, so that
        // second range of ids looks the same.
        if (lexer->preprocessor)
            applyOne(s.styleID + 64, s);
    }
    return true;
}

void SourceDocument2::loadThemeColors(bool force)
{
    // themeColorsStale is cleared before the global lexer is checked. If there is no global lexer,
    // later unforced calls do not retry.
    if (!themeColorsStale && !force)
        return;
    themeColorsStale = false;
    const Settings_Style::Lexer_t *global = currentGlobalLexer();
    if (!global)
        return;
    // A colour that the theme does not name keeps its previous value, which is 0/0 in a fresh
    // view.
    for (int i = 0; i < COLOR_COUNT; ++i)
        if (const Style *s = Settings_Style::findWordsStyle(global, QLatin1String(kThemeColorNames[i])))
            colors[static_cast<size_t>(i)] = {s->bgColor, s->fgColor};
}

void SourceDocument2::applyColors(bool editable)
{
    // Picks the editable or non-editable pair for the default style and white space. Margin and
    // fold margin take COLOR_MARGIN, and the selection takes COLOR_DRAG_HIGHLIGHT.
    const color_t c = colors[editable ? COLOR_EDITABLE : COLOR_NON_EDITABLE];
    colors[COLOR_CURRENT].back = c.back;
    send(SB::SCI_SETSELFORE, 0, colors[COLOR_DRAG_HIGHLIGHT].fore);
    send(SB::SCI_SETSELBACK, 1, colors[COLOR_DRAG_HIGHLIGHT].back);
    setStyleForeground(kStyleDefault, c.fore);
    setStyleBackground(kStyleDefault, c.back);
    setStyleBackground(kStyleLineNumber, colors[COLOR_MARGIN].back);
    setStyleForeground(kStyleLineNumber, colors[COLOR_MARGIN].fore);
    send(SB::SCI_SETFOLDMARGINCOLOUR, 1, colors[COLOR_MARGIN].back);
    send(SB::SCI_SETFOLDMARGINHICOLOUR, 1, colors[COLOR_MARGIN].back);
    send(SB::SCI_SETWHITESPACEBACK, 1, c.back);
}

void SourceDocument2::applyBraceColors(bool editable)
{
    // Re-applies default and margin colours and puts both brace styles on the current background.
    // The caret takes the margin's foreground.
    const color_t c = colors[editable ? COLOR_EDITABLE : COLOR_NON_EDITABLE];
    colors[COLOR_CURRENT].back = c.back;
    setStyleForeground(kStyleDefault, c.fore);
    setStyleBackground(kStyleDefault, c.back);
    setStyleForeground(kStyleBraceLight, colors[COLOR_BRACELIGHT].fore);
    setStyleBackground(kStyleBraceLight, colors[COLOR_CURRENT].back);
    setStyleForeground(kStyleBraceBad, colors[COLOR_BRACEBAD].fore);
    setStyleBackground(kStyleBraceBad, colors[COLOR_CURRENT].back);
    setStyleForeground(kStyleLineNumber, colors[COLOR_MARGIN].fore);
    setStyleBackground(kStyleLineNumber, colors[COLOR_MARGIN].back);
    send(SB::SCI_SETCARETFORE, static_cast<uptr_t>(colors[COLOR_MARGIN].fore));
}

void SourceDocument2::applyTheme(const Settings_Style::Lexer_t *themeLexer)
{
    if (!themeLexer)
        return;
    // Forced, so a theme switch always reloads the colour table even after the first load.
    loadThemeColors(true);
    const bool editable = (state & STATE_EDIT) != 0;
    if (const Style *s = sourceStyle(themeLexer)) {
        setStyleFont(kStyleDefault, s->fontName, s->fontSize, Settings_Style::hasFontStyle(s, 1),
                     Settings_Style::hasFontStyle(s, 2));
        applyColors(editable);
        clearStyles();
        applyMarkerColors(nullptr);
        applyBraceColors(editable);
    }
    // Forced only when a lexer name is known, so the new background reaches the styles of the
    // lexer already in use.
    applyLexerStyles(appliedLexerName, !appliedLexerName.isEmpty());
}

int SourceDocument2::columnOfPosition(int position) const
{
    return static_cast<int>(send(SB::SCI_GETCOLUMN, static_cast<uptr_t>(position)));
}

int SourceDocument2::firstVisibleLine() const
{
    return static_cast<int>(send(SB::SCI_GETFIRSTVISIBLELINE));
}

void SourceDocument2::takeFocusAndReport(int line, int column)
{
    setFocus();
    emit statusUpdateEdit(line, column, false);
}

void SourceDocument2::gotoHitLine(int line, bool caretToHit)
{
    // Marks the hit line and puts the caret at its start. The trailing report always gives the hit
    // line with column 0, after any focus report.
    Q_UNUSED(caretToHit);
    markLine(line);
    send(SB::SCI_GOTOPOS, static_cast<uptr_t>(send(SB::SCI_POSITIONFROMLINE, static_cast<uptr_t>(line))));
    if (g_settings.appBool(APP_FILEHIT_CLICK_FOCUS_SOURCE))
        takeFocusAndReport(-1, columnOfPosition(static_cast<int>(send(SB::SCI_GETCURRENTPOS))));
    emit statusUpdateEdit(line, 0, false);
}

// markIt marks the line holding the position. The focus report uses line -1 and the real column,
// because the column is computed from the position.
void SourceDocument2::gotoPosition(int position, bool markIt, bool focus)
{
    if (markIt)
        markLine(static_cast<int>(send(SB::SCI_LINEFROMPOSITION, static_cast<uptr_t>(position))));
    send(SB::SCI_GOTOPOS, static_cast<uptr_t>(position));
    if (focus || g_settings.appBool(APP_FILEHIT_CLICK_FOCUS_SOURCE))
        takeFocusAndReport(-1, columnOfPosition(position));
}

// Reports only when the anchor differs from the last reported one, so repeated key events with a
// still caret emit nothing.
void SourceDocument2::reportCaretIfMoved()
{
    const int a = anchorPosition();
    if (a == lastCaretPos)
        return;
    lastCaretPos = a;
    emit statusUpdateEdit(caretLine(), columnOfPosition(a), false);
}

// report sends the packed state first. braces looks for a brace beside a moved caret, and
// selection lets a selection report stand in for the caret report.
void SourceDocument2::updateCaretState(bool report, bool braces, bool selection)
{
    const int a = anchorPosition();
    emitStatus(report);
    if (braces && a != lastCaretPos) {
        // Cleared first, so a brace pair from the previous caret position is never reused by
        // findMatchingBrace.
        braceMatchPos = -1;
        braceOrigin = -1;
        static const char kBraces[] = "{}[]()";
        const auto isBrace = [this](int pos) {
            if (pos < 0)
                return false;
            const char c = static_cast<char>(send(SB::SCI_GETCHARAT, static_cast<uptr_t>(pos)));
            // The zero check is needed because strchr also finds the string's terminating zero
            // byte.
            return c != 0 && std::strchr(kBraces, c) != nullptr;
        };
        // The brace just left of the caret wins. In "f(x)" with the caret at 2, position 1 '(' is
        // taken even though 'x' sits at 2.
        if (isBrace(a - 1)) {
            braceOrigin = a - 1;
            highlightBraceAt(a - 1);
        } else if (isBrace(a)) {
            highlightBraceAt(a);
            braceOrigin = a;
        }
    }
    const bool reported = selection && onSelectionChanged(true);
    // When a selection was reported, the caret report is skipped and lastCaretPos stays unchanged,
    // so the caret is reported once the selection collapses.
    if (a == lastCaretPos || reported)
        return;
    lastCaretPos = a;
    emit statusUpdateEdit(caretLine(), columnOfPosition(a), false);
}

bool SourceDocument2::onSelectionChanged(bool report)
{
    const int s = static_cast<int>(send(SB::SCI_GETSELECTIONSTART));
    const int e = static_cast<int>(send(SB::SCI_GETSELECTIONEND));
    // Returns false with no work while the range matches the last one seen. It returns true only
    // when it emitted.
    if (s == lastSelectionStart && e == lastSelectionEnd)
        return false;
    highlightSelectedWord(s, e);
    bool reported = false;
    if (report && hasSelection()) {
        const int lines = static_cast<int>(send(SB::SCI_LINEFROMPOSITION, static_cast<uptr_t>(e)) -
                                           send(SB::SCI_LINEFROMPOSITION, static_cast<uptr_t>(s)));
        emit statusUpdateEdit(lines, static_cast<int>(send(SB::SCI_COUNTCHARACTERS, static_cast<uptr_t>(s), e)), true);
        reported = true;
    }
    lastSelectionStart = s;
    lastSelectionEnd = e;
    return reported;
}

void SourceDocument2::highlightSelectedWord(int start, int end)
{
    // A caret on white space is no word: the query's marks stay.
    if (start == end)
        return;
    // Marks only a selection that is exactly one word. In "foo bar", selecting 0..3 marks "foo",
    // but 1..3 fails because the word start at 1 is 0.
    if (start != send(SB::SCI_WORDSTARTPOSITION, static_cast<uptr_t>(start), 1) ||
        end != send(SB::SCI_WORDENDPOSITION, static_cast<uptr_t>(start), 1))
        return;
    clearIndicator(kIndicator);
    const QByteArray word = selectedTextUtf8();
    const int mode = caseMode();
    // CASE_AUTO matches case only when the word has an upper-case letter: "Foo" is matched
    // exactly, "foo" in any case.
    const bool caseSensitive = mode == CASE_ON || (mode == CASE_AUTO && hasUpperCase(word.constData()));
    markTerms({searchTerm_t{QString::fromUtf8(word), caseSensitive}}, kIndicator);
}

void SourceDocument2::findMatchingBrace()
{
    // Does nothing unless a matching brace was recorded for the current caret.
    if (braceMatchPos != -1)
        send(SB::SCI_GOTOPOS, static_cast<uptr_t>(braceMatchPos));
}

void SourceDocument2::findMatchingBraceSelect()
{
    if (braceMatchPos == -1)
        return;
    // Selects what lies between the braces, not the braces themselves. With the origin at 4 and
    // the match at 10, positions 5..9 are filled and 5..10 is selected.
    const int low = std::min(braceMatchPos, braceOrigin);
    const int high = std::max(braceMatchPos, braceOrigin);
    const int start = low + 1;
    send(SB::SCI_INDICATORFILLRANGE, static_cast<uptr_t>(start), high - low - 1);
    markLine(static_cast<int>(send(SB::SCI_LINEFROMPOSITION, static_cast<uptr_t>(start))));
    send(SB::SCI_GOTOPOS, static_cast<uptr_t>(start));
    if (g_settings.appBool(APP_FILEHIT_CLICK_FOCUS_SOURCE))
        takeFocusAndReport(-1, columnOfPosition(start));
    send(SB::SCI_SETSELECTIONEND, static_cast<uptr_t>(high));
}

void SourceDocument2::onEditWanted()
{
    emit editWanted();
}

void SourceDocument2::onHelpPressed()
{
    openManual(this);
}

void SourceDocument2::onEscapePressed()
{
    // While an autocompletion list is open, Escape only closes it and is not passed on.
    if (send(SB::SCI_AUTOCACTIVE) == 0)
        emit escapePressed();
}

void SourceDocument2::onActionOpenWithExplorer()
{
    emit openDefaultInExplorer();
}

void SourceDocument2::onActionshowFileInExplorer()
{
    emit showFileInExplorer();
}

void SourceDocument2::onUpdateUi(int)
{
    if (!filePath.isEmpty())
        updateCaretState(true, true, true);
}

void SourceDocument2::onKey(int)
{
    if (filePath.isEmpty())
        return;
    emitStatus(true);
    reportCaretIfMoved();
}

// A click in the margin toggles the fold of the line holding the clicked position.
void SourceDocument2::onMarginClicked(int position, int, int)
{
    if (!filePath.isEmpty())
        send(SB::SCI_TOGGLEFOLD, static_cast<uptr_t>(send(SB::SCI_LINEFROMPOSITION, static_cast<uptr_t>(position))));
}

void SourceDocument2::onFocusChanged(bool focused)
{
    // Focus changes matter only to a view that shows a file.
    if (!filePath.isEmpty())
        emit notifyFocusChanged(focused);
}
