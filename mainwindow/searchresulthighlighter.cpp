/*
 * setColors gives the keyword and search-term formats one pair of solid colours. highlightBlock
 * runs both passes over each block in a fixed order, keywords first and search terms second.
 */
#include "mainwindow/searchresulthighlighter.h"

#include <QBrush>

SearchResultHighlighter::SearchResultHighlighter(QObject *parent)
    : SyntaxHighlighter(parent)
{
}

SearchResultHighlighter::~SearchResultHighlighter() = default;

void SearchResultHighlighter::setColors(const QColor &background, const QColor &foreground)
{
    for (QTextCharFormat *format : {&m_keywords.format(), &m_searchTerms.format()}) {
        format->setBackground(QBrush(background, Qt::SolidPattern));
        format->setForeground(QBrush(foreground, Qt::SolidPattern));
    }
}

void SearchResultHighlighter::highlightBlock(const QString &text)
{
    m_keywords.highlight(*this, text);
    m_searchTerms.highlight(*this, text);
}
