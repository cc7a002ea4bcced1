/*
 * A read-only, non-wrapping text pane in which each document block stands for one entry: a hit of
 * the list or a line of a file, so block numbers are used as hit indices or line numbers
 * throughout. Words are coloured by the search result highlighter, and whole lines are marked with
 * full-width extra selections. Lines can be set, replaced, inserted or removed one at a time, so
 * the panes follow replacements without being refilled. model is used without a null check in
 * showModelWords, applyHitToLine and for the highlight texts, so it must be set before these are
 * called.
 */
#include "mainwindow/multiresults.h"

#include "mainwindow/replacemodel.h"
#include "mainwindow/searchresulthighlighter.h"

#include <QFontDatabase>
#include <QMouseEvent>
#include <QTextBlock>
#include <QTextCursor>

namespace {

constexpr int kContextLines = 5;

QTextEdit::ExtraSelection fullWidth(const QTextBlock &block, const QColor &background, const QColor &foreground)
{
    QTextEdit::ExtraSelection selection;
    selection.cursor = QTextCursor(block);
    // Full-width selection colours the whole row, not only its text.
    selection.format.setProperty(QTextFormat::FullWidthSelection, true);
    selection.format.setBackground(QBrush(background, Qt::SolidPattern));
    selection.format.setForeground(QBrush(foreground, Qt::SolidPattern));
    return selection;
}

} // namespace

MultiResults::MultiResults(QWidget *parent)
    : QPlainTextEdit(parent)
    , m_highlighter(new SearchResultHighlighter(this))
{
    setReadOnly(true);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setUndoRedoEnabled(false);
    // Tab stops every 30 pixels.
    setTabStopDistance(30);
    QFont font(QStringLiteral("Consolas"), 8);
    // Falls back to the system's fixed-width font, at the same size, when Consolas is not
    // available as a fixed-pitch font.
    if (!QFontInfo(font).fixedPitch()) {
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        font.setPointSize(8);
    }
    setFont(font);
    m_highlighter->setDocument(document());
}

MultiResults::~MultiResults() = default;

QString MultiResults::displayLine(const QString &line)
{
    QString out = line;
    // The document splits blocks at U+2029 and U+2028; showing them as visible signs keeps one
    // text line in one block, so block numbers keep matching line numbers.
    out.replace(QChar(0x2029), QChar(0x00B6));
    out.replace(QChar(0x2028), QChar(0x21B5));
    return out;
}

void MultiResults::setLines(const QStringList &lines)
{
    QStringList shown;
    shown.reserve(lines.size());
    for (const QString &line : lines)
        shown.append(displayLine(line));
    // One block per line: n lines give n blocks.
    setPlainText(shown.join(QLatin1Char('\n')));
}

void MultiResults::setBomText(const QString &text, int row, bool invalid)
{
    bomRow = row;
    invalidCharacters = invalid;
    setPlainText(displayLine(text));
}

void MultiResults::setColors(const QColor &background, const QColor &foreground)
{
    m_highlighter->setColors(background, foreground);
}

void MultiResults::showModelWords()
{
    // The highlight list is copied, and any line marks are cleared before everything is coloured
    // again.
    m_highlighter->keywords().words() = QStringList(model->highlightTexts);
    m_highlighter->keywords().setCaseSensitivity(model->termCase);
    setExtraSelections({});
    m_highlighter->rehighlight();
}

void MultiResults::markHitLines(const QVector<int> &hits, const QColor &background, const QColor &foreground)
{
    QList<QTextEdit::ExtraSelection> selections;
    for (int i : hits) {
        const QTextBlock block = document()->findBlockByNumber(i);
        // Numbers past the last block are passed over.
        if (block.isValid())
            selections.append(fullWidth(block, background, foreground));
    }
    setExtraSelections(selections);
    m_highlighter->rehighlight();
}

void MultiResults::scrollToLine(int line)
{
    moveCursor(QTextCursor::End);
    const QTextBlock block = document()->findBlockByNumber(qMax(0, line - kContextLines));
    if (block.isValid())
        setTextCursor(QTextCursor(block));
}

void MultiResults::rehighlightLine(int line)
{
    const QTextBlock block = document()->findBlockByNumber(line);
    if (block.isValid())
        m_highlighter->rehighlightBlock(block);
}

void MultiResults::showLine(int line, const QColor &background, const QColor &foreground)
{
    const QTextBlock block = document()->findBlockByNumber(line);
    // The pane scrolls even when the line does not exist, but nothing is marked then.
    scrollToLine(line);
    if (!block.isValid())
        return;
    setExtraSelections({fullWidth(block, background, foreground)});
    rehighlightLine(line);
}

void MultiResults::showWordInLine(int line, const QString &word, const QColor &background, const QColor &foreground)
{
    showWordsInLine(line, QStringList(word), background, foreground);
}

void MultiResults::showWordsInLine(int line, const QStringList &words, const QColor &background,
                                   const QColor &foreground)
{
    scrollToLine(line);
    m_highlighter->setColors(background, foreground);
    // The words are set only while this one line is coloured and are cleared after, so a later
    // full rehighlight does not colour them again; the colours stay set.
    m_highlighter->keywords().words() = words;
    if (model)
        m_highlighter->keywords().setCaseSensitivity(model->termCase);
    setExtraSelections({});
    rehighlightLine(line);
    m_highlighter->keywords().words().clear();
}

QString MultiResults::lineText(int line) const
{
    return document()->findBlockByNumber(line).text();
}

void MultiResults::setLineText(int line, const QString &text)
{
    const QTextBlock block = document()->findBlockByNumber(line);
    if (!block.isValid())
        return;
    QTextCursor cursor(block);
    // Only the block's text is replaced; its line end stays.
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    cursor.insertText(text);
}

void MultiResults::insertLine(int line, const QString &text)
{
    // Past the end the text becomes a new last line, with the line end placed before it.
    if (line >= document()->blockCount()) {
        QTextCursor cursor(document());
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(QStringLiteral("\n") + text);
        return;
    }
    QTextCursor cursor(document()->findBlockByNumber(line));
    cursor.insertText(text + QStringLiteral("\n"));
}

void MultiResults::removeLine(int line)
{
    const QTextBlock block = document()->findBlockByNumber(line);
    if (!block.isValid())
        return;
    QTextCursor cursor(block);
    if (block.next().isValid()) {
        // The selection runs to the next block's start, so the line's own line end goes with it.
        cursor.setPosition(block.next().position(), QTextCursor::KeepAnchor);
    } else if (block.previous().isValid()) {
        // The last line has no line end of its own: take the one before it.
        cursor.setPosition(block.previous().position() + block.previous().length() - 1);
        cursor.setPosition(block.position() + block.length() - 1, QTextCursor::KeepAnchor);
    } else {
        // The only line is emptied; the block itself remains.
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    }
    cursor.removeSelectedText();
}

void MultiResults::applyHitToLine(replaceHit_t &hit, int line, int newState, bool force)
{
    // A hit replaced in clear-line mode removes its line, whatever its state.
    if (hit.modeAtReplace == 1) {
        removeLine(line);
        return;
    }
    if (hit.decided())
        return;
    QString text = lineText(line);
    // The pane's own text is replaced only for an untouched hit, or when forced; newState 0 leaves
    // the hit's state and pending text alone.
    if (hit.state == 0 || force) {
        text = model->replaceIn(text);
        setLineText(line, text);
    }
    if (newState != 0) {
        hit.pendingText = text;
        hit.state = newState;
    }
}

void MultiResults::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The block number is the hit index; separators, whose file index is -1, and lines past the
    // hits send nothing, and the default double-click handling is not run.
    const int line = cursorForPosition(event->pos()).blockNumber();
    if (model && line < model->hits.size() && model->hits[line].fileIndex != -1)
        emit lineDblClicked(line);
}
