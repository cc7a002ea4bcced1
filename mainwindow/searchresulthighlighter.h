#pragma once

#include "mainwindow/keywordhighlighter.h"
#include "mainwindow/searchtermhighlighter.h"
#include "mainwindow/syntaxhighlighter.h"

#include <QColor>

// The highlighter of the results view and the focused-replace panes: a keyword pass, then a
// search-term pass whose marks win where both mark the same characters.
class SearchResultHighlighter : public SyntaxHighlighter
{
    Q_OBJECT
public:
    explicit SearchResultHighlighter(QObject *parent);
    ~SearchResultHighlighter() override;

    // Both passes mark in these colours; nothing is re-highlighted here.
    void setColors(const QColor &background, const QColor &foreground);

    KeywordHighlighter &keywords() { return m_keywords; }
    SearchTermHighlighter &searchTerms() { return m_searchTerms; }
    const SearchTermHighlighter &searchTerms() const { return m_searchTerms; }

protected:
    void highlightBlock(const QString &text) override;

private:
    KeywordHighlighter m_keywords;
    SearchTermHighlighter m_searchTerms;
};
