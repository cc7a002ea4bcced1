#pragma once

#include "mainwindow/highlighthelper.h"

#include <QStringList>
#include <QTextCharFormat>

// Marks every occurrence of the listed words, ignoring case unless told otherwise; a later word's
// marks overwrite an earlier word's.
class KeywordHighlighter : public HighlightHelper
{
public:
    void highlight(SyntaxHighlighter &owner, const QString &text) override;

    // Open to the owner, which replaces, clears and appends words.
    QStringList &words() { return m_words; }
    const QStringList &words() const { return m_words; }
    QTextCharFormat &format() { return m_format; }
    void setCaseSensitivity(Qt::CaseSensitivity cs) { m_case = cs; }

private:
    Qt::CaseSensitivity m_case = Qt::CaseInsensitive;
    QStringList m_words;
    QTextCharFormat m_format;
};
