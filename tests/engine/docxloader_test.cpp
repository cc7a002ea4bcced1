/*
 * Tests docxXmlToText and the .docx loader. Paragraphs become lines ending in a line feed, table
 * cells end in a tab and rows in a line feed, and text is converted to Windows-1252 with '?' for
 * anything it cannot hold. Malformed XML gives result 1 and a null buffer. Long paragraphs wrap by
 * width, following any w:sz, and an output limit refuses longer text. Loading through the archive
 * also needs a font table and a theme part.
 */
#include "engine/defaultfont.h"
#include "engine/docxloader.h"
#include "engine/support/documentfixture.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <string>

// Without a QGuiApplication (as here) widths come from the estimate; the font test measures.

namespace {

// Runs the conversion and checks the buffer rules: a null block on failure, and on success a NUL
// after the last counted byte.
std::string run(const std::string& documentXml, int32_t expectedResult = 0)
{
    ByteBuffer out;
    const int32_t result = docxXmlToText(documentXml.data(), documentXml.size(), &out);
    EXPECT_EQ(result, expectedResult);
    if (result != 0) {
        EXPECT_EQ(out.data, nullptr);
        return "";
    }
    EXPECT_NE(out.data, nullptr);
    EXPECT_EQ(out.data[out.length], 0);
    return std::string(out.data, out.length);
}

std::string paragraph(const std::string& runs)
{
    return "<w:p>" + runs + "</w:p>";
}

// This overload takes a literal and builds a run. A const char* argument picks it over the string
// overload, so run("x") builds a run while run(docxDocument(...)) converts a document.
std::string run(const char* text)
{
    return std::string("<w:r><w:t xml:space=\"preserve\">") + text + "</w:t></w:r>";
}

struct Case {
    const char* name;
    std::string body;
    std::string expected;
};

void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

class DocxText : public ::testing::TestWithParam<Case> {};

TEST_P(DocxText, GivesTheExpectedText)
{
    EXPECT_EQ(run(docxDocument(GetParam().body)), GetParam().expected);
}

// Runs join without a separator, so "Hel", "lo" and " there" give "Hello there". Only w:t text
// counts, and references and CDATA are decoded. A numbered paragraph inside a table row starts
// with a line feed, while numbering outside a row adds nothing.
const Case kCases[] = {
    {"Paragraph", paragraph(run("Hello world")), "Hello world\n"},
    {"TwoParagraphs", paragraph(run("one")) + paragraph(run("two")), "one\ntwo\n"},
    {"RunsJoinIntoOneWord", paragraph(run("Hel") + run("lo") + run(" there")), "Hello there\n"},
    {"EmptyParagraph", "<w:p/>" + paragraph(""), "\n\n"},
    {"SpacesKept", paragraph(run("a  b ")), "a  b \n"},
    {"ParagraphProperties", "<w:p><w:pPr><w:jc w:val=\"center\"/></w:pPr>" + run("x") + "</w:p>", "x\n"},
    {"OnlyTextElementsCount",
     paragraph("<w:r><w:instrText>PAGE</w:instrText><w:t>x</w:t><w:delText>gone</w:delText></w:r>"), "x\n"},
    {"TableRow",
     "<w:tbl><w:tr><w:tc>" + paragraph(run("a")) + "</w:tc><w:tc>" + paragraph(run("b")) + "</w:tc></w:tr></w:tbl>",
     "a\tb\t\n"},
    {"TwoTableRows",
     "<w:tbl><w:tr><w:tc>" + paragraph(run("a")) + "</w:tc></w:tr><w:tr><w:tc>" + paragraph(run("b"))
         + "</w:tc></w:tr></w:tbl>" + paragraph(run("after")),
     "a\t\nb\t\nafter\n"},
    {"NumberingInsideARow",
     "<w:tbl><w:tr><w:tc><w:p><w:pPr><w:numPr><w:ilvl w:val=\"0\"/></w:numPr></w:pPr>" + run("1")
         + "</w:p></w:tc></w:tr></w:tbl>",
     "\n1\t\n"},
    {"NumberingOutsideARow", "<w:p><w:pPr><w:numPr/></w:pPr>" + run("item") + "</w:p>", "item\n"},
    {"TextBoxParagraphReplacesOuter",
     paragraph(run("out ") + "<w:r><w:pict><w:txbx>" + paragraph(run("in")) + "</w:txbx></w:pict></w:r>"),
     "out in\t\n"},
    {"Drawing", paragraph("<w:r><w:drawing>" + run("cap") + "</w:drawing></w:r>"), "cap\n\n"},
    {"References", paragraph(run("a&amp;b &lt;c&gt; &#x41;")), "a&b <c> A\n"},
    {"CdataText", paragraph("<w:r><w:t><![CDATA[x<y]]></w:t></w:r>"), "x<y\n"},
    {"Latin1Character", paragraph(run("caf\xC3\xA9")), "caf\xE9\n"},
    {"Windows1252OnlyCharacter", paragraph(run("\xE2\x82\xAC 5 \xE2\x80\x94")), "\x80 5 \x97\n"},
    {"CharacterWithoutAByte", paragraph(run("\xE4\xB8\x80")), "?\n"},
    {"InvalidUtf8Byte", paragraph(run("a\xE9z")), "a?z\n"},
    {"ReferenceToACharacterWithoutAByte", paragraph(run("&#x4E00;")), "?\n"},
    {"NothingInTheBody", "", ""},
};

INSTANTIATE_TEST_SUITE_P(Documents, DocxText, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

struct BadCase {
    const char* name;
    std::string xml;
};

void PrintTo(const BadCase& c, std::ostream* os)
{
    *os << c.name;
}

class DocxBadXml : public ::testing::TestWithParam<BadCase> {};

TEST_P(DocxBadXml, GivesNoContent)
{
    run(GetParam().xml, 1);
}

// Builds depth opening w:r tags followed by as many closing ones.
std::string nested(int depth)
{
    std::string open, close;
    for (int i = 0; i < depth; ++i) {
        open += "<w:r>";
        close += "</w:r>";
    }
    return open + close;
}

// Each of these gives result 1: unclosed or mismatched tags, a reference XML does not define
// (&nbsp;), or a NUL byte. So do 600 levels of nesting, a 5000-character element or attribute
// name, two root elements, or bytes that are not XML at all.
const BadCase kBadCases[] = {
    {"Empty", ""},
    {"Unclosed", "<w:document><w:body><w:p><w:r><w:t>text</w:t></w:r></w:p>"},
    {"MismatchedEnd", docxDocument("<w:p></w:r>")},
    {"BadReference", docxDocument(paragraph(run("&nbsp;")))},
    {"NulByte", docxDocument(paragraph(run(""))).insert(80, 1, '\0')},
    {"DeepNesting", docxDocument(paragraph(nested(600)))},
    {"HugeName", docxDocument("<w:" + std::string(5000, 'x') + "/>")},
    {"HugeAttributeName", docxDocument("<w:p " + std::string(5000, 'a') + "='1'/>")},
    {"TwoRoots", docxDocument("") + "<w:document/>"},
    {"NotXml", "PK\3\4 binary stuff"},
};

INSTANTIATE_TEST_SUITE_P(Documents, DocxBadXml, ::testing::ValuesIn(kBadCases),
                         [](const ::testing::TestParamInfo<BadCase>& info) { return std::string(info.param.name); });

// Only the UTF-8 é is converted to its single byte; all other text is left unchanged.
std::string toWindows1252(std::string text)
{
    for (size_t at = text.find("\xC3\xA9"); at != std::string::npos; at = text.find("\xC3\xA9", at))
        text.replace(at, 2, "\xE9");
    return text;
}

std::string joined(const std::vector<std::string>& words)
{
    std::string text;
    for (const std::string& w : words)
        text += (text.empty() ? "" : " ") + w;
    return text;
}

TEST(DocxWrap, LongParagraphWrapsByTheEstimateWithoutAnApplication)
{
    defaultFont font;
    // Without an application the font reports that it does not measure, so the loader and the
    // expectation both use the estimate.
    ASSERT_FALSE(font.measures());
    const auto words = sampleWords(200);
    const std::string text = run(docxDocument(paragraph(run(joined(words).c_str()))));
    const std::string expected =
        wrapParagraph(words, [&](const std::string& w) { return font.width(w.data(), int(w.size())); });
    EXPECT_EQ(text, toWindows1252(expected));
    EXPECT_GT(std::count(text.begin(), text.end(), '\n'), 10);
}

TEST(DocxWrap, RunSizeChangesTheWrap)
{
    // A w:sz in run properties applies while no paragraph size was given; the next run is 11 again.
    const auto words = sampleWords(60);
    // 48 half points is 24 points, matched by setSize(24) below.
    const std::string sized = "<w:p><w:pPr/><w:r><w:rPr><w:sz w:val=\"48\"/></w:rPr><w:t>" + joined(words)
                              + "</w:t></w:r></w:p>";
    defaultFont font;
    font.setSize(24);
    const std::string expected =
        wrapParagraph(words, [&](const std::string& w) { return font.width(w.data(), int(w.size())); });
    const std::string text = run(docxDocument(sized));
    EXPECT_EQ(text, toWindows1252(expected));
    font.setSize(11);
    // The same words at 11 points must wrap differently, which shows the run size took effect.
    EXPECT_NE(text, toWindows1252(wrapParagraph(words, [&](const std::string& w) {
                  return font.width(w.data(), int(w.size()));
              })));
}

TEST(DocxWrap, WordWiderThanALineIsNotPrecededByAnEmptyLine)
{
    // 400 M's are wider than a line, so each wide word goes on its own line, keeping its trailing
    // space before the line feed.
    const std::string wide(400, 'M');
    const std::string text = run(docxDocument(paragraph(run((wide + " " + wide + " x").c_str()))));
    EXPECT_EQ(text, wide + " \n" + wide + " \nx\n");
}

TEST(DocxWrap, EndlessWordIsMeasuredInPiecesAndKeptWhole)
{
    std::string endless;
    // 3000 repeats of "ab" plus é make a 9000-character word with no space in it.
    for (int i = 0; i < 3000; ++i)
        endless += "ab\xC3\xA9";
    const std::string text = run(docxDocument(paragraph(run(endless.c_str()))));
    std::string unwrapped = text;
    unwrapped.erase(std::remove(unwrapped.begin(), unwrapped.end(), '\n'), unwrapped.end());
    EXPECT_EQ(unwrapped, toWindows1252(endless));
    // A '?' would mean a two-byte é was split between pieces.
    EXPECT_EQ(text.find('?'), std::string::npos) << "a piece was cut inside a character";
}

TEST(DocxText, TextLongerThanTheLimitGivesNoContent)
{
    const std::string xml = docxDocument(paragraph(run("0123456789 0123456789")));
    ByteBuffer out;
    // The text is 22 bytes with its line feed, so a limit of 21 refuses it and leaves data null,
    // while 22 accepts it.
    EXPECT_EQ(docxXmlToText(xml.data(), xml.size(), &out, 21), 1);
    EXPECT_EQ(out.data, nullptr);
    EXPECT_EQ(docxXmlToText(xml.data(), xml.size(), &out, 22), 0);
    EXPECT_EQ(std::string(out.data, out.length), "0123456789 0123456789\n");
}

TEST(DocxText, OutputGrowsPastTheDocumentSize)
{
    // At the largest size every one-letter word is wider than a line: each "a " of the XML
    // becomes "a ", a line feed, so the text outgrows the part it came from.
    std::string words = "a";
    for (int i = 1; i < 3000; ++i)
        words += " a";
    const std::string xml =
        docxDocument("<w:p><w:pPr/><w:r><w:rPr><w:sz w:val=\"3276\"/></w:rPr><w:t>" + words + "</w:t></w:r></w:p>");
    std::string expected = "a";
    for (int i = 1; i < 3000; ++i)
        expected += " \na";
    expected += "\n";
    // The expected text is 1 + 2999 × 3 + 1 = 8999 bytes. The assertion confirms it exceeds the
    // whole XML, so the output must grow past the input size.
    ASSERT_GT(expected.size(), xml.size());
    ByteBuffer out;
    ASSERT_EQ(docxXmlToText(xml.data(), xml.size(), &out), 0);
    EXPECT_EQ(std::string(out.data, out.length), expected);
}

struct ArchiveCase {
    const char* name;
    bool fontTable;
    bool theme;
    int32_t result;
    std::string content;
};

void PrintTo(const ArchiveCase& c, std::ostream* os)
{
    *os << c.name;
}

class DocxArchive : public ::testing::TestWithParam<ArchiveCase> {};

TEST_P(DocxArchive, NeedsTheFontTableAndTheTheme)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = dir.filePath(QStringLiteral("report.DOCX")).toStdString();
    // The two flags decide whether the archive gets a font table and a theme part.
    ASSERT_TRUE(writeDocx(path, docxDocument(paragraph(run("Hello world"))), GetParam().fontTable, GetParam().theme));
    TextIndexFile record;
    // The record starts flagged as text, and the load must clear that flag.
    ASSERT_TRUE(record.hasFlag(TextIndexFile::text));
    const LoadOutcome outcome = runLoader(loadDocxFile, record, path);
    EXPECT_EQ(outcome.result, GetParam().result);
    EXPECT_EQ(outcome.content, GetParam().content);
    EXPECT_FALSE(outcome.text);
    EXPECT_FALSE(outcome.locked);
}

// Missing either the theme or the font table gives result 1 even though the document part is
// valid.
const ArchiveCase kArchiveCases[] = {
    {"Complete", true, true, 0, "Hello world\n"},
    {"NoTheme", true, false, 1, ""},
    {"NoFontTable", false, true, 1, ""},
};

INSTANTIATE_TEST_SUITE_P(Archives, DocxArchive, ::testing::ValuesIn(kArchiveCases),
                         [](const ::testing::TestParamInfo<ArchiveCase>& info) { return std::string(info.param.name); });

TEST(DocxLoader, TakesTheDocxExtensionInAnyCase)
{
    EXPECT_TRUE(isDocxFile(".docx"));
    EXPECT_TRUE(isDocxFile(".DOCX"));
    EXPECT_TRUE(isDocxFile(".DocX"));
    EXPECT_FALSE(isDocxFile(".docm"));
    EXPECT_FALSE(isDocxFile(".doc"));
    // ".docxx" is refused, so the whole extension must match, not just its start.
    EXPECT_FALSE(isDocxFile(".docxx"));
    EXPECT_FALSE(isDocxFile(""));
}

} // namespace
