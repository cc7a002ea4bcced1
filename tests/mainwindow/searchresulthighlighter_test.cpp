/*
 * Checks SearchResultHighlighter against the engine's query parser. Each case parses a query, sets
 * keywords and optionally colours, and turns the format ranges into a one-character-per-unit mask.
 * The mask is taken once from formatsFor on a bare string and again from the block layout after
 * rehighlight on a document, and both must match. A second test checks the list of positive terms
 * that setTerms takes from a parsed query.
 */
#include "app/enginecodec.h"
#include "engine/searchquery.h"
#include "mainwindow/searchresulthighlighter.h"

#include <QTextBlock>
#include <QTextCodec>
#include <QTextDocument>
#include <QTextLayout>

#include <gtest/gtest.h>

namespace {

// Two distinct backgrounds let markMask tell which pass produced a range.
const QColor kTermBackground(Qt::yellow);
const QColor kKeywordBackground(Qt::cyan);

void parseQuery(SearchQuery &query, const QString &text, int caseMode)
{
    // SearchQuery::parse takes bytes in the engine codec, so the text is encoded first.
    query.parse(engineCodec()->fromUnicode(text).constData(), caseMode);
}

// One character per UTF-16 unit of a line: 't' marked by the term pass, 'k' by the keyword
// pass, '.' unmarked or marked with a format that shows nothing.
std::string markMask(int length, const QVector<QTextLayout::FormatRange> &formats)
{
    // Where ranges overlap, a later range in the list overwrites an earlier one's marks.
    std::string mask(static_cast<size_t>(length), '.');
    for (const QTextLayout::FormatRange &range : formats) {
        char mark = '.';
        if (range.format.background().color() == kTermBackground)
            mark = 't';
        else if (range.format.background().color() == kKeywordBackground)
            mark = 'k';
        // Ranges are clipped to the mask, so a range past the line's end cannot write out of
        // bounds.
        for (int i = range.start; i < range.start + range.length && i < static_cast<int>(mask.size()); ++i)
            mask[static_cast<size_t>(i)] = mark;
    }
    return mask;
}

struct HighlightCase {
    const char *name;
    QString query;
    int caseMode;
    QStringList keywords;
    QString line;
    // When false no colours are set, so every range shows as '.' and the expected mask is all
    // dots.
    bool colours;
    std::string expected;
};

QString repeated(const QString &part, int times)
{
    QString out;
    for (int i = 0; i < times; ++i)
        out += part;
    return out;
}

// Builds "-t0 -t1 ...", a query made only of negated terms.
QString allNegated(int count)
{
    QStringList terms;
    for (int i = 0; i < count; ++i)
        terms << QStringLiteral("-t%1").arg(i);
    return terms.join(QLatin1Char(' '));
}

} // namespace

TEST(SearchResultHighlighter, MarksWhereTheEngineMatches)
{
    // This character takes two UTF-16 units, so in the "non-BMP" case the mark starts at position
    // 2.
    const QString nonBmp = QString::fromUcs4(U"\U0001F600");
    const QString longLine = repeated(QStringLiteral("x"), 100000) + QStringLiteral("needle");
    // The "ab abc" case marks three characters at position 1, so the longer term is taken where
    // both start. In the 1252 case the mask marks only position 2, the euro sign.
    const std::vector<HighlightCase> cases = {
        {"all terms negated", QStringLiteral("-foo -bar"), 1, {}, QStringLiteral("foo bar"), true, "......."},
        {"32 terms all negated", allNegated(32), 1, {}, QStringLiteral("t1 t2"), true, "....."},
        {"longest term at a position", QStringLiteral("ab abc"), 1, {}, QStringLiteral("xabcx"), true, ".ttt."},
        {"insensitive path term, other separator", QStringLiteral("src/main"), 2, {}, QStringLiteral("SRC\\Main.c"),
         true, "tttttttt.."},
        {"sensitive term keeps its case", QStringLiteral("Foo"), 0, {}, QStringLiteral("foo Foo"), true, "....ttt"},
        {"keyword ignores case", QString(), 1, {QStringLiteral("a")}, QStringLiteral("AAA"), true, "kkk"},
        {"empty keyword marks nothing", QString(), 1, {QString()}, QStringLiteral("abc"), true, "..."},
        {"no colours: nothing visible", QStringLiteral("abc"), 1, {QStringLiteral("b")}, QStringLiteral("abc"), false,
         "..."},
        {"Windows-1252 only character", QString::fromUtf8("\xe2\x82\xac"), 1, {},
         QString::fromUtf8("5 \xe2\x82\xac and \xe2\x84\xa2"), true, "..t......"},
        {"mark after a non-BMP character", QStringLiteral("foo"), 1, {}, nonBmp + QStringLiteral("foo"), true,
         "..ttt"},
        {"NUL inside the line", QStringLiteral("b"), 1, {}, QStringLiteral("a") + QChar(0) + QStringLiteral("b"), true,
         "..t"},
        {"term pass wins over keyword pass", QStringLiteral("foo"), 1, {QStringLiteral("oba")},
         QStringLiteral("foobar"), true, "tttkk."},
        {"term at the end of a 100000-character line", QStringLiteral("needle"), 1, {}, longLine, true,
         std::string(100000, '.') + "tttttt"},
    };
    for (const HighlightCase &c : cases) {
        SCOPED_TRACE(c.name);
        QTextDocument doc;
        doc.setPlainText(c.line);
        SearchResultHighlighter highlighter(nullptr);
        SearchQuery query;
        parseQuery(query, c.query, c.caseMode);
        highlighter.searchTerms().setTerms(&query);
        highlighter.keywords().words() = c.keywords;
        if (c.colours) {
            highlighter.setColors(kTermBackground, Qt::black);
            highlighter.keywords().format().setBackground(kKeywordBackground);
        }
        // Unattached, as the results view uses it, and attached to a document.
        EXPECT_EQ(markMask(c.line.size(), highlighter.formatsFor(c.line)), c.expected);
        // Attaching and rehighlighting stores the ranges in the first block's layout, which is
        // where the second mask is read.
        highlighter.setDocument(&doc);
        highlighter.rehighlight();
        EXPECT_EQ(markMask(c.line.size(), doc.firstBlock().layout()->formats()), c.expected);
    }
}

TEST(SearchResultHighlighter, TermListHoldsThePositiveTermsInQueryOrder)
{
    SearchQuery query;
    // The query mixes a negated term, a quoted phrase, a Windows path and a non-ASCII character;
    // only the four positive terms come back, in query order.
    parseQuery(query, QString::fromUtf8("abc -skip \"Two Words\" C:\\Src \xe2\x82\xac"), 1);
    SearchTermHighlighter terms;
    terms.setTerms(&query);
    const QList<searchTerm_t> &list = terms.terms();
    ASSERT_EQ(list.size(), 4);
    EXPECT_EQ(list[0].text, QStringLiteral("abc"));
    EXPECT_FALSE(list[0].caseSensitive);
    EXPECT_EQ(list[1].text, QStringLiteral("Two Words"));
    // The phrase with capitals comes out case-sensitive while "abc" does not, under the same case
    // mode.
    EXPECT_TRUE(list[1].caseSensitive);
    // Backslashes in the path term come back as slashes.
    EXPECT_EQ(list[2].text, QStringLiteral("C:/Src"));
    EXPECT_EQ(list[3].text, QString::fromUtf8("\xe2\x82\xac"));

    // A null query empties the list.
    terms.setTerms(nullptr);
    EXPECT_TRUE(terms.terms().isEmpty());
}
