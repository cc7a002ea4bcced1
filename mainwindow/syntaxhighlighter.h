#pragma once

#include <QSyntaxHighlighter>

// The base of the program's highlighters. It opens the current block's formats to the passes
// (HighlightHelper) that the concrete highlighters run.
class SyntaxHighlighter : public QSyntaxHighlighter
{
    Q_OBJECT
public:
    explicit SyntaxHighlighter(QObject *parent)
        : QSyntaxHighlighter(parent)
    {
    }

    void markRange(int start, int count, const QTextCharFormat &format) { setFormat(start, count, format); }
};
