/*
 * Passes each match of every listed word to the owner's markRange, one word after another.
 */
#include "mainwindow/keywordhighlighter.h"

#include "mainwindow/syntaxhighlighter.h"

void KeywordHighlighter::highlight(SyntaxHighlighter &owner, const QString &text)
{
    for (const QString &word : qAsConst(m_words)) {
        // An empty word would match everywhere without moving the search on.
        if (word.isEmpty())
            continue;
        for (int at = text.indexOf(word, 0, m_case); at >= 0; at = text.indexOf(word, at + word.size(), m_case))
            owner.markRange(at, word.size(), m_format);
    }
}
