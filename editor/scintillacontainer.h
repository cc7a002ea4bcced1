#pragma once
#include "editor/searchterm.h"
#include "settings/settings_style.h"

#include <Qsci/qsciscintillabase.h>

#include <QByteArray>
#include <QList>
#include <cstdint>

class ScintillaCmdsSet;

// The editor base of the source view: QScintilla's low-level widget driven by raw Scintilla
// messages, set up once with the margins, markers, indicator and key map the source editor uses.
class ScintillaContainer : public QsciScintillaBase
{
    Q_OBJECT
public:
    using sptr_t = long;
    using uptr_t = unsigned long;

    enum : int {
        kMarginNumbers = 1,
        kMarginFold = 2,
        kMarkerArrow = 1,
        kMarkerLine = 2,
        kIndicator = 6,
        kStyleDefault = 32,
        kStyleLineNumber = 33,
        kStyleBraceLight = 34,
        kStyleBraceBad = 35,
    };

    explicit ScintillaContainer(QWidget *parent = nullptr);
    ~ScintillaContainer() override;

    sptr_t send(unsigned int message, uptr_t wParam = 0, sptr_t lParam = 0) const
    {
        return SendScintilla(message, wParam, lParam);
    }
    sptr_t sends(unsigned int message, uptr_t wParam, const char *text) const
    {
        return SendScintilla(message, static_cast<uintptr_t>(wParam), text);
    }

    virtual void applyKeyBindings();

    // The whole text, NULs included; read-only state kept, undo history and save point new.
    void setText(const QByteArray &utf8);
    void clearText();
    QByteArray selectedTextUtf8() const;
    bool hasSelection() const;
    bool isReadOnly() const;
    void setReadOnly(bool readOnly);
    bool canUndo() const;
    bool canRedo() const;

    int anchorPosition() const;
    int caretLine() const;
    int lineCount() const;
    void markLine(int line);

    void markTerms(const QList<searchTerm_t> &terms, int indicator);
    void clearIndicator(int indicator);
    void highlightBraceAt(int position);

    void setStyleFont(int style, const QString &fontName, int size, bool bold, bool italic);
    void setStyleForeground(int style, int colour);
    void setStyleBackground(int style, int colour);
    void clearStyles();
    void setLineNumberFont(int size);
    void updateLineNumberWidth();
    void applyMarkerColors(const Settings_Style::Lexer_t *themeLexer);
    void setLexerLanguage(const QByteArray &name);
    void setKeywords(int set, const QByteArray &words);
    bool setupFolding();
    void applyIndentationGuides();
    void applyViewEol();
    int queryStyleColors() const;

    // The text between two positions, in UTF-8.
    QByteArray textRange(int start, int end) const;
    // First match of utf8 in [start, end) (end < start searches backwards); -1 when none.
    int findText(int flags, const QByteArray &utf8, int start, int end, int *matchEnd) const;

    ScintillaCmdsSet *cmdsSet = nullptr;
    int32_t braceMatchPos = -1;
    int32_t braceOrigin = -1;
    bool notifyChanges = true;
    int32_t markerLine = -1;

signals:
    void scintillaCreated();
    void savePointChanged(bool dirty);
    void updateUi(int updated);
    void key(int key);
    void marginClicked(int position, int modifiers, int margin);
    void charAdded(int ch);
    void focusChanged(bool focused);

protected:
    bool event(QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
};
