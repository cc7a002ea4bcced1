#pragma once

#include "mainwindow/highlighthelper.h"

#include <QStringList>
#include <QTextCharFormat>

// Marks every occurrence of the listed words, ignoring case; a later word's marks overwrite an
// earlier word's.
class KeywordHighlighter : public HighlightHelper
{
public:
    void highlight(SyntaxHighlighter &owner, const QString &text) override;

    // Open to the owner, which replaces, clears and appends words.
    QStringList &words() { return m_words; }
    const QStringList &words() const { return m_words; }
    QTextCharFormat &format() { return m_format; }

private:
    QStringList m_words;
    QTextCharFormat m_format;
};
