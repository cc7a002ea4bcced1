/*
 * Tests the document-text layer shared by the .docx and .xlsx loaders. It covers the fixed notice
 * written for a file that cannot be opened, and the DocumentWriter that collects UTF-8 up to a
 * byte limit and converts it to Windows-1252. It also covers how both loaders answer broken,
 * forged and unreadable archives. Inputs are written into a temporary directory by fixture helpers
 * and passed through runLoader. Each LoadOutcome is judged as result 0 with text or the notice, or
 * result 1 with no content. The locked flag must be set exactly when the notice is the content,
 * and cleared again once the same record is read successfully.
 */
#include "engine/docxloader.h"
#include "engine/documenttext.h"
#include "engine/support/documentfixture.h"
#include "engine/support/zipfixture.h"
#include "engine/xlsxloader.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <cstring>
#include <functional>
#include <string>

namespace {

// The notice is 77 bytes; the first test pins that length so any edit to the text is caught.
const std::string kNotice = "File opened and locked by another program.\n\nPlease close it and press reload.";

TEST(DocumentText, NoticeIsTheFixedText)
{
    ASSERT_EQ(kNotice.size(), 77u);
    EXPECT_EQ(std::string(kLockedNotice), kNotice);
    TextIndexFile record;
    ByteBuffer out;
    // Besides writing the notice, writeLockedNotice marks the record locked and places a NUL after
    // the last counted byte.
    ASSERT_EQ(writeLockedNotice(&record, &out), 0);
    EXPECT_EQ(std::string(out.data, out.length), kNotice);
    EXPECT_EQ(out.data[out.length], 0);
    EXPECT_TRUE(record.hasFlag(TextIndexFile::locked));
}

// One writer run: the pieces are written in order after reserving reserve bytes, and their total
// must not exceed limit bytes.
struct WriterCase {
    const char* name;
    std::vector<std::string> writes; // UTF-8 pieces, written in turn
    uint64_t reserve;
    uint64_t limit;
    bool ok;
    std::string expected; // Windows-1252 after finishing
};

// Prints only the case name, so failure messages do not dump every byte of the case.
void PrintTo(const WriterCase& c, std::ostream* os)
{
    *os << c.name;
}

class DocumentWriterCases : public ::testing::TestWithParam<WriterCase> {};

TEST_P(DocumentWriterCases, GrowsToTheLimitAndConverts)
{
    ByteBuffer out;
    DocumentWriter writer(&out, GetParam().limit);
    ASSERT_TRUE(writer.reserve(GetParam().reserve));
    bool ok = true;
    for (const std::string& piece : GetParam().writes)
        ok = ok && writer.write(piece.data(), piece.size());
    ASSERT_EQ(ok, GetParam().ok);
    if (!ok) {
        EXPECT_EQ(writer.failure(), 1);
        return;
    }
    // Only after finishing is the buffer expected to hold Windows-1252 text followed by a NUL.
    writer.finishAsWindows1252();
    ASSERT_NE(out.data, nullptr);
    EXPECT_EQ(std::string(out.data, out.length), GetParam().expected);
    EXPECT_EQ(out.data[out.length], 0);
}

// ExactlyTheLimit writes 3 + 2 = 5 bytes against a limit of 5 and passes, while PastTheLimit
// writes 3 + 3 = 6 and fails. Invalid bytes, each byte of a cut-off sequence and characters
// Windows-1252 lacks all become '?'. A sequence split across two writes still converts as one
// character.
const WriterCase kWriterCases[] = {
    {"Nothing", {}, 0, 100, true, ""},
    {"GrowsFromNothing", {std::string(10000, 'a'), "b"}, 0, 100000, true, std::string(10000, 'a') + "b"},
    {"ExactlyTheLimit", {"abc", "de"}, 2, 5, true, "abcde"},
    {"PastTheLimit", {"abc", "def"}, 2, 5, false, ""},
    {"Latin1AndWindows1252", {"\xC3\xA9\xE2\x82\xAC\xE2\x84\xA2"}, 4, 100, true, "\xE9\x80\x99"},
    {"NoByteForTheCharacter", {"\xF0\x9F\x98\x80|\xE4\xB8\x80"}, 4, 100, true, "?|?"},
    {"InvalidBytes", {"a\xE9z\x80"}, 4, 100, true, "a?z?"},
    {"SequenceCutAtTheEnd", {"ab\xE2\x82"}, 4, 100, true, "ab??"},
    {"SequenceSplitAcrossWrites", {"x\xC3", "\xA9y"}, 1, 100, true, "x\xE9y"},
};

// The case name becomes the test-name suffix, so names must be unique identifiers.
INSTANTIATE_TEST_SUITE_P(Writes, DocumentWriterCases, ::testing::ValuesIn(kWriterCases),
                         [](const ::testing::TestParamInfo<WriterCase>& info) { return std::string(info.param.name); });

// Hostile and broken documents: each gives a defined result and nothing else.

std::string docxWith(const std::string& body)
{
    return docxDocument("<w:p><w:r><w:t>" + body + "</w:t></w:r></w:p>");
}

// Nests depth copies of one element, all opening tags before all closing ones; deep("si", 2) gives
// <si><si></si></si>.
std::string deep(const char* name, int depth)
{
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += std::string("<") + name + ">";
    for (int i = 0; i < depth; ++i)
        text += std::string("</") + name + ">";
    return text;
}

bool validDocx(const std::string& p)
{
    return writeDocx(p, docxWith("Hello"));
}

bool validXlsx(const std::string& p)
{
    return writeXlsx(p, {xlsxSheet("<row><c t=\"s\"><v>0</v></c></row>")}, xlsxSharedStrings("<si><t>x</t></si>"));
}

// One hostile input: the loader to run, a function that writes (or withholds) the file at the
// path, and the expected result and content.
struct BadInput {
    const char* name;
    Loader loader;
    std::function<bool(const std::string&)> make;
    int32_t result;
    std::string content; // the notice means a locked record
};

void PrintTo(const BadInput& c, std::ostream* os)
{
    *os << c.name;
}

class DocumentBadInput : public ::testing::TestWithParam<BadInput> {};

TEST_P(DocumentBadInput, GivesADefinedResult)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = dir.filePath(QStringLiteral("input.doc")).toStdString();
    // make returns false when the fixture could not be written, which stops the case instead of
    // testing a half-made file.
    ASSERT_TRUE(GetParam().make(path));
    TextIndexFile record;
    // A single page is set beforehand so the checks below can tell whether a load kept or replaced
    // the record's pages.
    record.pages = {{0, 4}};
    const LoadOutcome outcome = runLoader(GetParam().loader, record, path);
    EXPECT_EQ(outcome.result, GetParam().result);
    EXPECT_EQ(outcome.content, GetParam().content);
    EXPECT_EQ(outcome.locked, GetParam().content == kNotice);
    EXPECT_FALSE(outcome.text);
    if (outcome.result == 0) {
        EXPECT_TRUE(outcome.hasNul);
    }
    if (outcome.result == 1) {
        EXPECT_EQ(record.pages.size(), 1u) << "a document without content keeps its pages";
    } else if (GetParam().loader == loadXlsxFile && outcome.locked) {
        EXPECT_TRUE(record.pages.empty()) << "the notice has no sheets";
    }
}

const auto kNotZip = [](const std::string& p) { return writeWholeFile(p, "<w:document>plain text</w:document>"); };
const auto kEmpty = [](const std::string& p) { return writeWholeFile(p, ""); };
// Writes nothing, so the path does not exist when the loader runs.
const auto kMissing = [](const std::string&) { return true; };
// A directory takes the place of the file at the path.
const auto kFolder = [](const std::string& p) { return QDir().mkdir(QString::fromStdString(p)); };

// Failures at the archive level give the notice: not a zip, empty, missing, a folder, truncated,
// no document part, or a document entry whose size is forged to 0xFFF00000. Problems inside a
// readable part, including a forged theme size, give result 1 and no content.
const BadInput kBadInputs[] = {
    {"DocxNotAZip", loadDocxFile, kNotZip, 0, kNotice},
    {"DocxEmptyFile", loadDocxFile, kEmpty, 0, kNotice},
    {"DocxMissingFile", loadDocxFile, kMissing, 0, kNotice},
    {"DocxFolder", loadDocxFile, kFolder, 0, kNotice},
    {"DocxTruncated", loadDocxFile,
     [](const std::string& p) { return validDocx(p) && writeWholeFile(p, readWholeFile(p).substr(0, 150)); }, 0, kNotice},
    {"DocxWithoutDocumentPart", loadDocxFile,
     [](const std::string& p) {
         // Builds an archive holding only the font table and the theme, with no word/document.xml.
         return writeZipFixture(p, {{"word/fontTable.xml", "<f/>"}, {"word/theme/theme1.xml", "<t/>"}});
     },
     0, kNotice},
    {"DocxDocumentClaimsGigabytes", loadDocxFile,
     [](const std::string& p) { return validDocx(p) && forgeZipEntrySize(p, "word/document.xml", 0xFFF00000u); }, 0,
     kNotice},
    {"DocxThemeClaimsGigabytes", loadDocxFile,
     [](const std::string& p) { return validDocx(p) && forgeZipEntrySize(p, "word/theme/theme1.xml", 0xFFF00000u); },
     1, ""},
    {"DocxUnclosed", loadDocxFile, [](const std::string& p) { return writeDocx(p, "<w:document><w:body><w:p>"); }, 1, ""},
    {"DocxMismatchedTags", loadDocxFile, [](const std::string& p) { return writeDocx(p, docxWith("</w:p>")); }, 1, ""},
    {"DocxDeepNesting", loadDocxFile, [](const std::string& p) { return writeDocx(p, docxWith(deep("w:r", 100000))); }, 1, ""},
    {"DocxHugeName", loadDocxFile,
     [](const std::string& p) { return writeDocx(p, docxWith("<" + std::string(1 << 20, 'n') + "/>")); }, 1, ""},
    {"DocxHugeAttributeValue", loadDocxFile,
     [](const std::string& p) {
         // A w:sz value of 1,048,576 digits is ignored, and the run's text still comes out.
         return writeDocx(p, docxDocument("<w:p><w:pPr><w:sz w:val=\"" + std::string(1 << 20, '9')
                                           + "\"/></w:pPr><w:r><w:t>x</w:t></w:r></w:p>"));
     },
     0, "x\n"},
    {"DocxBadReference", loadDocxFile, [](const std::string& p) { return writeDocx(p, docxWith("&#xFFFFFFFF;")); }, 1, ""},
    {"DocxNulInText", loadDocxFile, [](const std::string& p) { return writeDocx(p, docxWith(std::string("a\0b", 3))); }, 1, ""},
    {"DocxBinaryPart", loadDocxFile,
     [](const std::string& p) {
         // Fills 4096 bytes from a fixed formula of the index, so the part is the same on every
         // run and is not XML.
         std::string noise(4096, 0);
         for (size_t i = 0; i < noise.size(); ++i)
             noise[i] = char((i * 2654435761u) >> 13);
         return writeDocx(p, noise);
     },
     1, ""},

    {"XlsxNotAZip", loadXlsxFile, kNotZip, 0, kNotice},
    {"XlsxMissingFile", loadXlsxFile, kMissing, 0, kNotice},
    {"XlsxTruncated", loadXlsxFile,
     [](const std::string& p) { return validXlsx(p) && writeWholeFile(p, readWholeFile(p).substr(0, 200)); }, 0, kNotice},
    {"XlsxNoFirstSheet", loadXlsxFile,
     [](const std::string& p) {
         // The first sheet's text is empty while a second sheet exists; the workbook gives the
         // notice.
         return writeXlsx(p, {"", xlsxSheet("")}, xlsxSharedStrings("<si><t>x</t></si>"));
     },
     0, kNotice},
    {"XlsxSheetClaimsGigabytes", loadXlsxFile,
     [](const std::string& p) { return validXlsx(p) && forgeZipEntrySize(p, "xl/worksheets/sheet1.xml", 0xFFF00000u); },
     0, kNotice},
    {"XlsxNoSharedStrings", loadXlsxFile,
     [](const std::string& p) { return writeXlsx(p, {xlsxSheet("<row><c s=\"3\"><v>1</v></c></row>")}, ""); }, 1,
     ""},
    {"XlsxEmptySharedStrings", loadXlsxFile,
     [](const std::string& p) { return writeXlsx(p, {xlsxSheet("")}, xlsxSharedStrings("")); }, 1, ""},
    {"XlsxSharedStringsClaimGigabytes", loadXlsxFile,
     [](const std::string& p) { return validXlsx(p) && forgeZipEntrySize(p, "xl/sharedStrings.xml", 0xFFF00000u); }, 1,
     ""},
    {"XlsxSharedStringsDeepNesting", loadXlsxFile,
     [](const std::string& p) {
         // 100000 nested si elements inside sst give result 1.
         return writeXlsx(p, {xlsxSheet("")}, "<sst>" + deep("si", 100000) + "</sst>");
     },
     1, ""},
    {"XlsxMalformedSheet", loadXlsxFile,
     [](const std::string& p) {
         // The v element is closed by </c>, so the sheet XML is malformed.
         return writeXlsx(p, {xlsxSheet("<row><c s=\"3\"><v>1</c></row>")}, xlsxSharedStrings("<si><t>x</t></si>"));
     },
     1, ""},
    {"XlsxIncompleteSecondSheet", loadXlsxFile,
     [](const std::string& p) {
         // The second sheet is cut off after <row>; one bad sheet gives result 1 even though the
         // first is fine.
         return writeXlsx(p, {xlsxSheet(""), "<worksheet><sheetData><row>"}, xlsxSharedStrings("<si><t>x</t></si>"));
     },
     1, ""},
    {"XlsxHugeValue", loadXlsxFile,
     [](const std::string& p) {
         // A first cell with a value of 1,048,576 digits yields nothing. The next cell's 2 is
         // kept, followed by a tab.
         return writeXlsx(p, {xlsxSheet("<row><c s=\"7\"><v>" + std::string(1 << 20, '9') + "</v></c>"
                                            + "<c s=\"3\"><v>2</v></c></row>")},
                          xlsxSharedStrings("<si><t>x</t></si>"));
     },
     0, "2\t"},
    {"XlsxHugeCountAttribute", loadXlsxFile,
     [](const std::string& p) {
         // A uniqueCount of 65536 nines is ignored, and shared string 0 still resolves to x.
         return writeXlsx(p, {xlsxSheet("<row><c t=\"s\"><v>0</v></c></row>")},
                          xlsxSharedStrings("<si><t>x</t></si>", "uniqueCount=\"" + std::string(1 << 16, '9') + "\""));
     },
     0, "x\t"},
};

INSTANTIATE_TEST_SUITE_P(Documents, DocumentBadInput, ::testing::ValuesIn(kBadInputs),
                         [](const ::testing::TestParamInfo<BadInput>& info) { return std::string(info.param.name); });

struct LockCase {
    const char* name;
    Loader loader;
    std::function<bool(const std::string&)> make;
    std::string content;
};

void PrintTo(const LockCase& c, std::ostream* os)
{
    *os << c.name;
}

class DocumentLock : public ::testing::TestWithParam<LockCase> {};

TEST_P(DocumentLock, SetWhileUnreadableAndClearedOnceRead)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = dir.filePath(QStringLiteral("shared.document")).toStdString();
    TextIndexFile record;
    // Plain text is not an archive, so the first load gives the notice and sets locked.
    ASSERT_TRUE(writeWholeFile(path, "held by someone else"));
    LoadOutcome outcome = runLoader(GetParam().loader, record, path);
    EXPECT_EQ(outcome.result, 0);
    EXPECT_EQ(outcome.content, kNotice);
    EXPECT_TRUE(outcome.locked);

    // The real document is written over the same path and the same record is reloaded, which must
    // clear locked.
    ASSERT_TRUE(GetParam().make(path));
    outcome = runLoader(GetParam().loader, record, path);
    EXPECT_EQ(outcome.result, 0);
    EXPECT_EQ(outcome.content, GetParam().content);
    EXPECT_FALSE(outcome.locked);
}

const LockCase kLockCases[] = {
    {"Docx", loadDocxFile, validDocx, "Hello\n"},
    {"Xlsx", loadXlsxFile, validXlsx, "x\t"},
};

INSTANTIATE_TEST_SUITE_P(Documents, DocumentLock, ::testing::ValuesIn(kLockCases),
                         [](const ::testing::TestParamInfo<LockCase>& info) { return std::string(info.param.name); });

TEST(DocumentText, WorkbookThatCannotBeReadKeepsItsPages)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = dir.filePath(QStringLiteral("book.xlsx")).toStdString();
    const std::string strings = xlsxSharedStrings("<si><t>x</t></si>");
    ASSERT_TRUE(writeXlsx(path, {xlsxSheet("<row><c t=\"s\"><v>0</v></c></row>"), xlsxSheet("")}, strings));
    TextIndexFile record;
    // The first load records one page per sheet, two here.
    ASSERT_EQ(runLoader(loadXlsxFile, record, path).result, 0);
    ASSERT_EQ(record.pages.size(), 2u);
    // The second sheet becomes an unclosed tag; the failed load must leave the two recorded pages
    // as they were.
    ASSERT_TRUE(writeXlsx(path, {xlsxSheet("<row><c t=\"s\"><v>0</v></c></row>"), "<broken"}, strings));
    EXPECT_EQ(runLoader(loadXlsxFile, record, path).result, 1);
    EXPECT_EQ(record.pages.size(), 2u);
}

} // namespace
