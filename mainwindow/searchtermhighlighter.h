#pragma once

#include "editor/searchterm.h"
#include "engine/textspan.h"
#include "mainwindow/highlighthelper.h"

#include <QByteArray>
#include <QList>
#include <QTextCharFormat>

#include <cstdint>
#include <vector>

class SearchQuery;

// Marks the positive terms of a query with the engine's own matcher, so a line is marked
// exactly where the search found it. Marks never overlap: at each position the longest term wins.
class SearchTermHighlighter : public HighlightHelper
{
public:
    SearchTermHighlighter() = default;
    // The spans point into this object's own term bytes.
    SearchTermHighlighter(const SearchTermHighlighter &) = delete;
    SearchTermHighlighter &operator=(const SearchTermHighlighter &) = delete;

    void highlight(SyntaxHighlighter &owner, const QString &text) override;

    // Copies the query's positive terms, in its order; null leaves no terms.
    void setTerms(const SearchQuery *query);
    const QList<searchTerm_t> &terms() const { return m_terms; }
    QTextCharFormat &format() { return m_format; }

private:
    QTextCharFormat m_format;
    QList<searchTerm_t> m_terms;
    std::vector<QByteArray> m_termBytes;
    std::vector<TextSpan> m_termSpans;
    std::vector<uint8_t> m_caseFlags;
    QByteArray m_blockBytes; // reused from block to block
};

// One Windows-1252 byte per UTF-16 code unit ('?' where the code page has none, each half of a
// surrogate pair included), so byte positions equal character positions.
void toEngineBytes(const QString &text, QByteArray &out);
