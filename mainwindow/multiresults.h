#pragma once

#include "editor/textfileload.h"

#include <QPlainTextEdit>
#include <QStringList>

class SearchResultHighlighter;
struct replaceHit_t;
struct replaceModel_t;

// A read-only pane of the focused replace: the hit list, its preview, or a loaded file before
// and after the change. Line i of a list pane stands for hit i of the model.
class MultiResults : public QPlainTextEdit, public BomTextPane
{
    Q_OBJECT
public:
    explicit MultiResults(QWidget *parent = nullptr);
    ~MultiResults() override;

    replaceModel_t *model = nullptr;
    bool invalidCharacters = false;
    int bomRow = 0;

    void setBomText(const QString &text, int bomRow, bool invalidCharacters) override;
    // A file's lines, with the separators the index does not split at shown as stand-ins so
    // that pane lines stay the file's lines.
    void setLines(const QStringList &lines);
    static QString displayLine(const QString &line);

    void setColors(const QColor &background, const QColor &foreground);
    void showModelWords();
    // Bars the list lines of the given hits.
    void markHitLines(const QVector<int> &hits, const QColor &background, const QColor &foreground);
    void showLine(int line, const QColor &background, const QColor &foreground);
    void showWordInLine(int line, const QString &word, const QColor &background, const QColor &foreground);
    void showWordsInLine(int line, const QStringList &words, const QColor &background, const QColor &foreground);
    // Mode 1 removes the line; mode 0 replaces the model's terms in it (unless the hit is
    // confirmed) and, with newState, records the result in the hit.
    void applyHitToLine(replaceHit_t &hit, int line, int newState, bool force);

    QString lineText(int line) const;
    void setLineText(int line, const QString &text);
    void insertLine(int line, const QString &text);
    void removeLine(int line);

signals:
    void lineDblClicked(int line);

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void scrollToLine(int line);
    void rehighlightLine(int line);

    SearchResultHighlighter *m_highlighter;
};
