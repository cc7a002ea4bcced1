/*
 * Drives QScintilla's raw widget entirely through Scintilla messages. The constructor fixes the
 * margins, markers, indicator, code page and key map; the other methods wrap single messages or
 * short sequences for loading text, selection, searching, markers and styling. Text is handled as
 * UTF-8 bytes, so every position is a byte offset. Theme colours come from the current style set's
 * global lexer. Folding, indentation guides and EOL display follow the application settings as
 * they stand when applied. Scintilla notifications are re-emitted as this class's own signals.
 */
#include "editor/scintillacontainer.h"

#include "editor/scintillacmdsset.h"
#include "settings/settings_registry.h"

#include <QFontDatabase>
#include <QKeyEvent>
#include <QTextCodec>

#include <algorithm>

namespace {

using SB = QsciScintillaBase;

// Scintilla's range and find records (positions are C long in this build).
struct charRange_t {
    // Start and end byte positions of a range, with the end exclusive.
    long cpMin;
    long cpMax;
};
struct textToFind_t {
    charRange_t chrg;
    const char *lpstrText;
    // Filled in by Scintilla with the range of the match it found.
    charRange_t chrgText;
};
struct textRange_t {
    charRange_t chrg;
    // Buffer that Scintilla writes the range into, followed by a NUL.
    char *lpstrText;
};

const Settings_Style::Lexer_t *currentGlobalLexer()
{
    // May be null; applyMarkerColors then leaves the markers unchanged.
    return Settings_Style::globalLexer(static_cast<const Settings_Style::StyleSet_t *>(g_settings.style.currentSet));
}

// Consolas rarely exists on Linux: a missing family becomes the system's fixed-width font.
QByteArray installedFontName(const QString &name)
{
    const QString family = QFontDatabase().hasFamily(name) ? name
                                                           : QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
    return family.toLocal8Bit();
}

} // namespace

ScintillaContainer::ScintillaContainer(QWidget *parent)
    : QsciScintillaBase(parent)
{
    setLineWidth(1);
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    // Owned by this widget and deleted in the destructor.
    cmdsSet = new ScintillaCmdsSet;

    send(SB::SCI_SETMARGINTYPEN, kMarginNumbers, SB::SC_MARGIN_NUMBER);
    // Turns off Scintilla's own context menu.
    send(SB::SCI_USEPOPUP, 0);
    // Null picks the current global lexer's colours.
    applyMarkerColors(nullptr);
    send(SB::SCI_INDICSETSTYLE, kIndicator, SB::INDIC_ROUNDBOX);
    send(SB::SCI_INDICSETALPHA, kIndicator, 100);
    send(SB::SCI_SETTABWIDTH, 4);
    send(SB::SCI_SETSCROLLWIDTH, 80);
    send(SB::SCI_AUTOCSETSEPARATOR, ',');
    send(SB::SCI_AUTOCSETCANCELATSTART, 0);
    // New lines typed get LF only.
    send(SB::SCI_SETEOLMODE, SB::SC_EOL_LF);
    for (int line = 0; line < 12; ++line)
        send(SB::SCI_SETFOLDLEVEL, static_cast<uptr_t>(line), (line == 0 || line == 6) ? SB::SC_FOLDLEVELHEADERFLAG : 2);
    // Strict visibility policy, which markLine relies on when it scrolls to a line.
    send(SB::SCI_SETVISIBLEPOLICY, SB::VISIBLE_STRICT);
    // UTF-8 code page: positions are byte offsets into the UTF-8 text that setText loads.
    send(SB::SCI_SETCODEPAGE, SB::SC_CP_UTF8);

    // Reaching the save point means the text matches what was loaded or saved, so dirty is false;
    // leaving it makes dirty true.
    connect(this, &SB::SCN_SAVEPOINTREACHED, this, [this] { emit savePointChanged(false); });
    connect(this, &SB::SCN_SAVEPOINTLEFT, this, [this] { emit savePointChanged(true); });
    connect(this, &SB::SCN_UPDATEUI, this, &ScintillaContainer::updateUi);
    connect(this, &SB::SCN_MARGINCLICK, this, &ScintillaContainer::marginClicked);
    connect(this, &SB::SCN_CHARADDED, this, &ScintillaContainer::charAdded);
    connect(this, &SB::SCN_FOCUSIN, this, [this] { emit focusChanged(true); });
    connect(this, &SB::SCN_FOCUSOUT, this, [this] { emit focusChanged(false); });

    // In a constructor a virtual call reaches only this class's version, so the qualification
    // makes that explicit.
    ScintillaContainer::applyKeyBindings();
    emit scintillaCreated();
}

ScintillaContainer::~ScintillaContainer()
{
    delete cmdsSet;
}

void ScintillaContainer::applyKeyBindings()
{
    cmdsSet->assignKeys(this);
}

bool ScintillaContainer::event(QEvent *e)
{
    // Without this, Tab and Backtab move the focus away instead of reaching the key map. A view
    // that cannot be edited has no use for them: there they move the focus on, as anywhere else.
    if (e->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(e);
        // Tab with Ctrl, Alt or Meta is never a focus step and always goes to the key map.
        const bool focusStep = (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
                               && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        if (!(focusStep && isReadOnly())) {
            // Called directly and reported as handled, so QWidget's focus handling never sees the
            // key.
            keyPressEvent(key);
            return true;
        }
    }
    return QsciScintillaBase::event(e);
}

void ScintillaContainer::keyPressEvent(QKeyEvent *e)
{
    // A Ctrl or Alt key that no command takes must not type its character.
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) {
        // Same key with empty text: Scintilla still runs any command bound to the key but has no
        // character to insert.
        QKeyEvent silent(e->type(), e->key(), e->modifiers(), e->nativeScanCode(), e->nativeVirtualKey(),
                         e->nativeModifiers(), QString(), e->isAutoRepeat(), static_cast<ushort>(e->count()));
        QsciScintillaBase::keyPressEvent(&silent);
        // A key nothing handled stays unaccepted, so Qt passes it on to the parent widgets.
        e->setAccepted(silent.isAccepted());
        return;
    }
    QsciScintillaBase::keyPressEvent(e);
}

void ScintillaContainer::setText(const QByteArray &utf8)
{
    // Cleared while the text is replaced, and set again once the new text is in.
    notifyChanges = false;
    const bool readOnly = isReadOnly();
    // Scintilla refuses to change a read-only document, so the flag is lifted here and restored
    // afterwards.
    send(SB::SCI_SETREADONLY, 0);
    // Set by length: a NUL is a character of its line, not the end of the text.
    sends(SB::SCI_SETTEXT, 0, "");
    if (!utf8.isEmpty())
        sends(SB::SCI_APPENDTEXT, static_cast<uptr_t>(utf8.size()), utf8.constData());
    send(SB::SCI_SETREADONLY, readOnly ? 1 : 0);
    // The scroll width restarts at 80 pixels and then grows to fit the widest line shown.
    send(SB::SCI_SETSCROLLWIDTH, 80);
    send(SB::SCI_SETSCROLLWIDTHTRACKING, 1);
    // Loading cannot be undone; the undo history starts with the new text.
    send(SB::SCI_EMPTYUNDOBUFFER);
    notifyChanges = true;
    // Forgets the marked line so the next markLine call is not skipped as a repeat.
    markerLine = -1;
    // Marks the loaded text as clean, so the first edit raises savePointChanged(true).
    send(SB::SCI_SETSAVEPOINT);
}

void ScintillaContainer::clearText()
{
    setText(QByteArray());
    // Position -1 for both braces removes any brace highlight.
    send(SB::SCI_BRACEHIGHLIGHT, static_cast<uptr_t>(-1), -1);
}

QByteArray ScintillaContainer::selectedTextUtf8() const
{
    if (!hasSelection())
        return QByteArray();
    // Reads selection 0, the main selection, only.
    const int start = static_cast<int>(send(SB::SCI_GETSELECTIONNSTART, 0));
    const int end = static_cast<int>(send(SB::SCI_GETSELECTIONNEND, 0));
    return textRange(start, end);
}

bool ScintillaContainer::hasSelection() const
{
    return send(SB::SCI_GETSELECTIONNEND, 0) > send(SB::SCI_GETSELECTIONNSTART, 0);
}

bool ScintillaContainer::isReadOnly() const
{
    return send(SB::SCI_GETREADONLY) != 0;
}

void ScintillaContainer::setReadOnly(bool readOnly)
{
    send(SB::SCI_SETREADONLY, readOnly ? 1 : 0);
}

bool ScintillaContainer::canUndo() const
{
    return send(SB::SCI_CANUNDO) != 0;
}

bool ScintillaContainer::canRedo() const
{
    return send(SB::SCI_CANREDO) != 0;
}

int ScintillaContainer::anchorPosition() const
{
    return static_cast<int>(send(SB::SCI_GETANCHOR));
}

int ScintillaContainer::caretLine() const
{
    // Uses the anchor, the fixed end of the selection, not the caret.
    return static_cast<int>(send(SB::SCI_LINEFROMPOSITION, static_cast<uptr_t>(anchorPosition())));
}

int ScintillaContainer::lineCount() const
{
    return static_cast<int>(send(SB::SCI_GETLINECOUNT));
}

void ScintillaContainer::markLine(int line)
{
    // Marking the same line again neither scrolls nor redraws the markers.
    if (line == markerLine)
        return;
    // Marker number -1 removes every marker from every line.
    send(SB::SCI_MARKERDELETEALL, static_cast<uptr_t>(-1));
    if (markerLine != -1)
        send(SB::SCI_GOTOLINE, static_cast<uptr_t>(markerLine + 10));
    // Going ten lines further first leaves context below the line once the policy scrolls back.
    send(SB::SCI_GOTOLINE, static_cast<uptr_t>(line + 10));
    send(SB::SCI_ENSUREVISIBLEENFORCEPOLICY, static_cast<uptr_t>(line));
    // Draws an arrow in the margin plus a background over the whole line.
    send(SB::SCI_MARKERADD, static_cast<uptr_t>(line), kMarkerArrow);
    send(SB::SCI_MARKERADD, static_cast<uptr_t>(line), kMarkerLine);
    markerLine = line;
}

QByteArray ScintillaContainer::textRange(int start, int end) const
{
    // An empty or reversed range gives an empty array without asking Scintilla.
    if (end <= start)
        return QByteArray();
    // One extra byte for the NUL Scintilla writes; e.g. start 10 and end 14 give a 5-byte buffer
    // and, after the chop, 4 bytes.
    QByteArray out(end - start + 1, '\0');
    textRange_t range{{start, end}, out.data()};
    send(SB::SCI_GETTEXTRANGE, 0, reinterpret_cast<sptr_t>(&range));
    out.chop(1);
    return out;
}

int ScintillaContainer::findText(int flags, const QByteArray &utf8, int start, int end, int *matchEnd) const
{
    textToFind_t find{{start, end}, utf8.constData(), {0, 0}};
    const sptr_t at = send(SB::SCI_FINDTEXT, static_cast<uptr_t>(flags), reinterpret_cast<sptr_t>(&find));
    if (at < 0)
        return -1;
    // matchEnd may be null when only the start of the match is wanted.
    if (matchEnd)
        *matchEnd = static_cast<int>(find.chrgText.cpMax);
    return static_cast<int>(at);
}

void ScintillaContainer::markTerms(const QList<searchTerm_t> &terms, int indicator)
{
    send(SB::SCI_SETINDICATORCURRENT, static_cast<uptr_t>(indicator));
    // Taken once: marking changes no text, so the length holds for every term.
    const int length = static_cast<int>(send(SB::SCI_GETTEXTLENGTH));
    for (const searchTerm_t &term : terms) {
        if (term.text.isEmpty())
            continue;
        const QByteArray utf8 = term.text.toUtf8();
        // Terms match only as whole words; case is matched only when the term asks for it.
        const int flags = term.caseSensitive ? (SB::SCFIND_WHOLEWORD | SB::SCFIND_MATCHCASE) : SB::SCFIND_WHOLEWORD;
        int start = 0;
        int end = 0;
        int at;
        while ((at = findText(flags, utf8, start, length, &end)) >= 0) {
            // An empty match cannot advance the search; it only happens for texts Scintilla
            // cannot match as a word.
            if (end <= at)
                break;
            // The next search starts after this match, so matches never overlap.
            start = end;
            send(SB::SCI_INDICATORFILLRANGE, static_cast<uptr_t>(at), end - at);
        }
    }
}

void ScintillaContainer::clearIndicator(int indicator)
{
    send(SB::SCI_SETINDICATORCURRENT, static_cast<uptr_t>(indicator));
    // Clears the indicator over the whole text.
    send(SB::SCI_INDICATORCLEARRANGE, 0, send(SB::SCI_GETTEXTLENGTH));
}

void ScintillaContainer::highlightBraceAt(int position)
{
    // -1 when the position holds no brace or the brace has no partner; the bad-brace style then
    // marks the brace on its own.
    const int match = static_cast<int>(send(SB::SCI_BRACEMATCH, static_cast<uptr_t>(position), 0));
    if (match == -1)
        send(SB::SCI_BRACEBADLIGHT, static_cast<uptr_t>(position));
    else
        send(SB::SCI_BRACEHIGHLIGHT, static_cast<uptr_t>(position), match);
    // Stored even when it is -1.
    braceMatchPos = match;
}

void ScintillaContainer::setStyleFont(int style, const QString &fontName, int size, bool bold, bool italic)
{
    // An empty name means consolas, which installedFontName replaces with the system's fixed-width
    // font when it is not installed.
    const QByteArray name = installedFontName(fontName.isEmpty() ? QStringLiteral("consolas") : fontName);
    sends(SB::SCI_STYLESETFONT, static_cast<uptr_t>(style), name.constData());
    // Sizes are kept within 6..22 points; e.g. 30 becomes 22 and 4 becomes 6.
    send(SB::SCI_STYLESETSIZE, static_cast<uptr_t>(style), std::clamp(size, 6, 22));
    send(SB::SCI_STYLESETBOLD, static_cast<uptr_t>(style), bold ? 1 : 0);
    send(SB::SCI_STYLESETITALIC, static_cast<uptr_t>(style), italic ? 1 : 0);
}

void ScintillaContainer::setStyleForeground(int style, int colour)
{
    send(SB::SCI_STYLESETFORE, static_cast<uptr_t>(style), colour);
}

void ScintillaContainer::setStyleBackground(int style, int colour)
{
    send(SB::SCI_STYLESETBACK, static_cast<uptr_t>(style), colour);
}

void ScintillaContainer::clearStyles()
{
    send(SB::SCI_STYLECLEARALL);
}

void ScintillaContainer::setLineNumberFont(int size)
{
    send(SB::SCI_STYLESETSIZE, kStyleLineNumber, size);
    send(SB::SCI_STYLESETBOLD, kStyleLineNumber, 0);
    send(SB::SCI_STYLESETITALIC, kStyleLineNumber, 0);
    // The margin width depends on the font size, so it is recomputed.
    updateLineNumberWidth();
}

void ScintillaContainer::updateLineNumberWidth()
{
    static constexpr int kThresholds[] = {0, 10, 100, 1000, 10000, 100000, 1000000, 10000000};
    static const char *const kSamples[] = {"_9",     "_99",     "_999",     "_9999",
                                           "_99999", "_999999", "_9999999", "_99999999"};
    // At least 1, so even a line count of 0 picks the _99 sample.
    const int lines = std::max(1, lineCount());
    // Past the last threshold the widest sample plus one more digit.
    const char *sample = "_999999999";
    for (size_t i = 0; i < std::size(kThresholds); ++i) {
        // The first threshold at or above the line count wins; e.g. 250 lines pass 0, 10 and 100
        // and stop at 1000, giving _9999.
        if (kThresholds[i] >= lines) {
            sample = kSamples[i];
            break;
        }
    }
    // The default style's font size is added as padding to the measured text width.
    const sptr_t width = sends(SB::SCI_TEXTWIDTH, kStyleLineNumber, sample) + send(SB::SCI_STYLEGETSIZE, kStyleDefault);
    send(SB::SCI_SETMARGINWIDTHN, kMarginNumbers, width);
}

void ScintillaContainer::applyMarkerColors(const Settings_Style::Lexer_t *themeLexer)
{
    const Settings_Style::Lexer_t *lexer = themeLexer ? themeLexer : currentGlobalLexer();
    if (!lexer)
        return;
    using Style = Settings_Style::Lexer_t::Style_t;
    // Each style is optional; a missing one leaves that marker's earlier colours in place.
    if (const Style *s = Settings_Style::findWordsStyle(lexer, QStringLiteral("SOURCE_HIGHLIGHT")))
        send(SB::SCI_INDICSETFORE, kIndicator, s->fgColor);
    if (const Style *s = Settings_Style::findWordsStyle(lexer, QStringLiteral("SOURCE_ARROW"))) {
        send(SB::SCI_MARKERDEFINE, kMarkerArrow, SB::SC_MARK_SHORTARROW);
        send(SB::SCI_MARKERSETFORE, kMarkerArrow, s->fgColor);
        send(SB::SCI_MARKERSETBACK, kMarkerArrow, s->bgColor);
    }
    if (const Style *s = Settings_Style::findWordsStyle(lexer, QStringLiteral("SOURCE_HIGHLIGHT_LINE"))) {
        send(SB::SCI_MARKERDEFINE, kMarkerLine, SB::SC_MARK_BACKGROUND);
        send(SB::SCI_MARKERSETFORE, kMarkerLine, s->fgColor);
        send(SB::SCI_MARKERSETBACK, kMarkerLine, s->bgColor);
    }
    if (const Style *s = Settings_Style::findWordsStyle(lexer, QStringLiteral("SOURCE_FOLDER"))) {
        send(SB::SCI_MARKERDEFINE, kMarkerLine, SB::SC_MARK_BACKGROUND);
        for (int marker : {30, 25, 27, 26, 31, 29, 28}) {
            send(SB::SCI_MARKERSETFORE, static_cast<uptr_t>(marker), s->fgColor);
            send(SB::SCI_MARKERSETBACK, static_cast<uptr_t>(marker), s->bgColor);
        }
    }
}

void ScintillaContainer::setLexerLanguage(const QByteArray &name)
{
    // Lexer properties reach only the lexer in place, so folding is set up after the switch.
    sends(SB::SCI_SETLEXERLANGUAGE, 0, name.constData());
    setupFolding();
    applyIndentationGuides();
    // EOL markers are hidden after each switch; applyViewEol is what shows them according to the
    // setting.
    send(SB::SCI_SETVIEWEOL, 0);
}

void ScintillaContainer::setKeywords(int set, const QByteArray &words)
{
    sends(SB::SCI_SETKEYWORDS, static_cast<uptr_t>(set), words.constData());
}

bool ScintillaContainer::setupFolding()
{
    const auto property = [this](const char *key, const char *value) {
        SendScintilla(SB::SCI_SETPROPERTY, key, value);
    };
    property("fold.comments", "0");
    property("fold.preprocessor", "0");
    property("fold.html", "0");
    const bool on = g_settings.appBool(APP_EDITOR_FOLDING_ENABLED);
    property("fold", on ? "1" : "0");
    property("fold.compact", "0");
    // Width 0 hides the fold margin when folding is off.
    send(SB::SCI_SETMARGINWIDTHN, kMarginFold, on ? 20 : 0);
    send(SB::SCI_SETMARGINTYPEN, kMarginFold, SB::SC_MARGIN_SYMBOL);
    send(SB::SCI_SETMARGINMASKN, kMarginFold, static_cast<sptr_t>(SB::SC_MASK_FOLDERS));
    // A sensitive margin raises SCN_MARGINCLICK, which is forwarded as marginClicked.
    send(SB::SCI_SETMARGINSENSITIVEN, kMarginFold, on ? 1 : 0);
    // With folding off, the folder markers are not defined and false is returned.
    if (!on)
        return false;
    static constexpr int kFolderMarkers[][2] = {
        {SB::SC_MARKNUM_FOLDEROPEN, SB::SC_MARK_BOXMINUS}, {SB::SC_MARKNUM_FOLDER, SB::SC_MARK_BOXPLUS},
        {SB::SC_MARKNUM_FOLDERSUB, SB::SC_MARK_VLINE},     {SB::SC_MARKNUM_FOLDERTAIL, SB::SC_MARK_LCORNER},
        {SB::SC_MARKNUM_FOLDEREND, SB::SC_MARK_EMPTY},     {SB::SC_MARKNUM_FOLDERMIDTAIL, SB::SC_MARK_TCORNER},
        {SB::SC_MARKNUM_FOLDEROPENMID, SB::SC_MARK_BOXMINUS},
    };
    for (const auto &m : kFolderMarkers)
        send(SB::SCI_MARKERDEFINE, static_cast<uptr_t>(m[0]), m[1]);
    // Highlights the fold block that contains the caret.
    send(SB::SCI_MARKERENABLEHIGHLIGHT, 1);
    return true;
}

void ScintillaContainer::applyIndentationGuides()
{
    send(SB::SCI_SETINDENTATIONGUIDES, g_settings.appBool(APP_EDITOR_SHOW_INDENTATION) ? 1 : 0);
}

void ScintillaContainer::applyViewEol()
{
    send(SB::SCI_SETVIEWEOL, g_settings.appBool(APP_EDITOR_SHOW_EOLMODE) ? 1 : 0);
}

int ScintillaContainer::queryStyleColors() const
{
    sptr_t last = 0;
    // Reads the background and foreground of styles 0 to 254; only the foreground of style 254 is
    // returned.
    for (int style = 0; style <= 254; ++style) {
        last = send(SB::SCI_STYLEGETBACK, static_cast<uptr_t>(style));
        last = send(SB::SCI_STYLEGETFORE, static_cast<uptr_t>(style));
    }
    return static_cast<int>(last);
}
