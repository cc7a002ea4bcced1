#pragma once

#include <QSyntaxHighlighter>
#include <QTextLayout>
#include <QVector>

// The base of the program's highlighters. It opens the current block's formats to the passes
// (HighlightHelper) that the concrete highlighters run, and can give the marks of one text
// without a document, for views that mark only the lines they show.
class SyntaxHighlighter : public QSyntaxHighlighter
{
    Q_OBJECT
public:
    explicit SyntaxHighlighter(QObject *parent);

    void markRange(int start, int count, const QTextCharFormat &format);

    // What highlightBlock sets on text, as non-overlapping ranges; a later mark replaces an
    // earlier one character by character, as on an attached document.
    QVector<QTextLayout::FormatRange> formatsFor(const QString &text);

private:
    // While formatsFor runs: the format index of every character (-1 none) and the formats.
    QVector<int> *m_collectedIndex = nullptr;
    QVector<QTextCharFormat> m_collectedFormats;
};
