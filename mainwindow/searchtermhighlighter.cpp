/*
 * Highlights the positive terms of a search query in each text block by running the engine's own
 * term matcher over the block. setTerms copies the query's terms into parallel containers of
 * bytes, spans and case flags, which highlight then reads. Each block is first turned into one
 * engine byte per character with a reverse table of the engine codec, so match positions are
 * character positions.
 */
#include "mainwindow/searchtermhighlighter.h"

#include "app/enginecodec.h"
#include "engine/searchquery.h"
#include "mainwindow/syntaxhighlighter.h"

#include <QTextCodec>

#include <array>

namespace {

using UnitTable = std::array<char, 0x10000>;

// The inverse of the engine codec over single code units, built once.
const UnitTable &engineByteOfUnit()
{
    // Built once, on the first call. A byte that decodes to more than one unit, or to the
    // replacement character, leaves its unit at '?'; if two bytes decode to the same unit, the
    // higher byte wins.
    static const UnitTable table = [] {
        UnitTable t;
        t.fill('?');
        QTextCodec *codec = engineCodec();
        for (int b = 0; b < 256; ++b) {
            const char byte = static_cast<char>(b);
            const QString decoded = codec->toUnicode(&byte, 1);
            if (decoded.size() == 1 && decoded.at(0) != QChar::ReplacementCharacter)
                t[decoded.at(0).unicode()] = byte;
        }
        return t;
    }();
    return table;
}

} // namespace

void toEngineBytes(const QString &text, QByteArray &out)
{
    const UnitTable &table = engineByteOfUnit();
    // Exactly one output byte per UTF-16 unit, so the offsets the matcher returns index the
    // QString directly.
    out.resize(text.size());
    const QChar *units = text.constData();
    char *bytes = out.data();
    for (int i = 0; i < text.size(); ++i)
        bytes[i] = table[units[i].unicode()];
}

void SearchTermHighlighter::setTerms(const SearchQuery *query)
{
    // The four containers are cleared together because they must stay parallel, one entry per kept
    // term.
    m_terms.clear();
    m_termBytes.clear();
    m_termSpans.clear();
    m_caseFlags.clear();
    if (!query)
        return;
    QTextCodec *codec = engineCodec();
    // A negative count gives no terms and a count above MaxTerms is cut to MaxTerms.
    const int count = qBound(0, static_cast<int>(query->count), SearchQuery::MaxTerms);
    for (int i = 0; i < count; ++i) {
        const SearchQuery::Term &term = query->terms[i];
        // A term the index's text cannot hold stands in no line (its text is "?" there).
        if (term.negate || !term.text || term.length <= 0 || !term.encodable)
            continue;
        m_termBytes.emplace_back(term.text, term.length);
        m_terms.append(searchTerm_t{codec->toUnicode(m_termBytes.back()), term.caseSensitive != 0});
        m_caseFlags.push_back(term.caseSensitive ? 1 : 0);
    }
    // Spans are taken only after the loop, once m_termBytes no longer grows, so each points at its
    // byte array's final place.
    for (const QByteArray &bytes : m_termBytes)
        m_termSpans.push_back(TextSpan{bytes.constData(), static_cast<int32_t>(bytes.size())});
}

void SearchTermHighlighter::highlight(SyntaxHighlighter &owner, const QString &text)
{
    if (m_termSpans.empty() || text.isEmpty())
        return;
    toEngineBytes(text, m_blockBytes);
    const TextSpan line{m_blockBytes.constData(), static_cast<int32_t>(m_blockBytes.size())};
    const int count = static_cast<int>(m_termSpans.size());
    int start = 0;
    int pos = 0;
    int length = 0;
    // Each search resumes where the last mark ended, so marks never overlap; the length check
    // stops a zero-length match from looping forever. For "abcabc" and the term "bc": a mark at 1
    // of length 2, start becomes 3, a mark at 4, start becomes 6 and the loop ends.
    while (start < line.length
           && findFirstTerm(line, m_termSpans.data(), m_caseFlags.data(), count, start, &pos, &length)
           && length > 0) {
        owner.markRange(pos, length, m_format);
        start = pos + length;
    }
}
