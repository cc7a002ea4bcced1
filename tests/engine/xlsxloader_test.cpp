/*
 * Tests the XLSX loader end to end and in pieces. Each case builds sheet XML from small cell
 * helpers and writes a workbook with the fixture's writeXlsx. It then runs loadXlsxFile through
 * runLoader and compares the text with the per-sheet page ranges. In the text, cells end with a
 * tab, rows are joined by a line feed and each sheet becomes one page. Further tests call
 * readSharedStrings and xlsxSheetToText directly, checking the reserve taken from a declared count
 * and the output size limit, and isXlsxFile checks extensions.
 */
#include "engine/support/documentfixture.h"
#include "engine/xlsxloader.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTemporaryDir>
#include <QTime>

#include <string>
#include <vector>

namespace {

// A date cell is written in the default locale's short date-time format, at midnight.
std::string dateText(int year, int month, int day)
{
    // Expected dates are built at run time from the default QLocale's short format rather than
    // written as fixed text, so they match the running locale.
    return QLocale().toString(QDateTime(QDate(year, month, day), QTime(0, 0)), QLocale::ShortFormat).toStdString();
}

std::string row(const std::string& cells)
{
    return "<row>" + cells + "</row>";
}

std::string shared(int index)
{
    // A cell of type "s", whose value is an index into the shared strings of kStrings; indexes 5
    // and 99999999 lie past its five entries.
    return "<c t=\"s\"><v>" + std::to_string(index) + "</v></c>";
}

std::string styled(int style, const std::string& value)
{
    // A cell with a style number and no type. In the cases, styles 7, 8 and 17 turn the value into
    // a date, 1, 4, 5 and 21 format it as a number, and 0, 3 and 12 copy it as written.
    return "<c s=\"" + std::to_string(style) + "\"><v>" + value + "</v></c>";
}

// Five entries, indexes 0 to 4: plain text, two formatted runs, text followed by a phonetic part,
// an empty text and text with an entity reference.
const std::string kStrings = "<si><t>first</t></si>"
                             "<si><r><rPr><b/></rPr><t xml:space=\"preserve\">bold </t></r><r><t>part</t></r></si>"
                             "<si><t>caf\xC3\xA9</t><rPh sb=\"0\" eb=\"1\"><t>KAFE</t></rPh><phoneticPr fontId=\"1\"/></si>"
                             "<si><t/></si>"
                             "<si><t>a&amp;b \xE2\x82\xAC</t></si>";

struct Case {
    const char* name;
    std::vector<std::string> sheets; // an empty entry leaves that sheet number out
    std::string expected;
    // First and last line of each sheet, counted from 0 across the whole text; a sheet without
    // rows appears as {1, 0}, its last line before its first.
    std::vector<TextIndexPage> pages;
};

void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

class XlsxText : public ::testing::TestWithParam<Case> {};

TEST_P(XlsxText, GivesTheExpectedTextAndPages)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = dir.filePath(QStringLiteral("book.xlsx")).toStdString();
    std::vector<std::string> sheets;
    for (const std::string& rows : GetParam().sheets)
        sheets.push_back(rows.empty() ? "" : xlsxSheet(rows == "-" ? "" : rows));
    // The declared counts differ from the five entries present; the expected text shows the
    // entries themselves are what get read.
    ASSERT_TRUE(writeXlsx(path, sheets, xlsxSharedStrings(kStrings, "count=\"9\" uniqueCount=\"5\"")));
    TextIndexFile record;
    const LoadOutcome outcome = runLoader(loadXlsxFile, record, path);
    ASSERT_EQ(outcome.result, 0);
    EXPECT_EQ(outcome.content, GetParam().expected);
    EXPECT_TRUE(outcome.hasNul);
    EXPECT_FALSE(outcome.text);
    EXPECT_FALSE(outcome.locked);
    ASSERT_EQ(outcome.pages.size(), GetParam().pages.size());
    for (size_t i = 0; i < outcome.pages.size(); ++i) {
        EXPECT_EQ(outcome.pages[i].firstLine, GetParam().pages[i].firstLine) << "page " << i;
        EXPECT_EQ(outcome.pages[i].lastLine, GetParam().pages[i].lastLine) << "page " << i;
    }
}

// "-" stands for a sheet without rows.
const Case kCases[] = {
    {"CellKinds",
     {row(shared(0) + "<c r=\"B1\" s=\"7\"><v>61</v></c>" + styled(4, "3.14159265") + "<c r=\"D1\"><v>5</v></c>")},
     "first\t" + dateText(1900, 3, 1) + "\t3.14159\t",
     {{0, 0}}},
    {"SharedStringWithFormattedRuns", {row(shared(1))}, "bold part\t", {{0, 0}}},
    {"PhoneticRunLeftOutAndCharacterAsItsByte", {row(shared(2))}, "caf\xE9\t", {{0, 0}}},
    {"EmptySharedString", {row(shared(3) + shared(0))}, "\tfirst\t", {{0, 0}}},
    {"SharedStringWithReferenceAndEuro", {row(shared(4))}, "a&b \x80\t", {{0, 0}}},
    {"SharedStringOutOfRange", {row(shared(5) + shared(99999999) + shared(0))}, "\t\tfirst\t", {{0, 0}}},
    {"DateStyles", {row(styled(8, "1") + styled(17, "2958465"))},
     dateText(1899, 12, 31) + "\t" + dateText(9999, 12, 31) + "\t", {{0, 0}}},
    {"DateWithTimeIsFloored", {row(styled(7, "61.75") + styled(7, "45000.999") + styled(7, "-0.5"))},
     dateText(1900, 3, 1) + "\t" + dateText(2023, 3, 15) + "\t" + dateText(1899, 12, 29) + "\t", {{0, 0}}},
    {"DateThatIsNoNumber", {row(styled(7, "soon"))}, dateText(1899, 12, 30) + "\t", {{0, 0}}},
    {"FormattedNumbers", {row(styled(1, "2.50000001") + styled(21, "1234567.8") + styled(5, "x"))},
     "2.5\t1.23457e+06\t0\t", {{0, 0}}},
    {"PlainNumbersAsWritten", {row(styled(0, "1.50") + styled(3, "-7") + styled(12, "1E3"))}, "1.50\t-7\t1E3\t",
     {{0, 0}}},
    {"CellWithoutTypeOrStyleSkipped", {row("<c r=\"A1\"><v>5</v></c>" + shared(0))}, "first\t", {{0, 0}}},
    {"EmptyStyledCellDoesNotTypeTheNext", {row("<c r=\"A1\" s=\"7\"/><c r=\"B1\"><v>9</v></c>" + styled(3, "4"))},
     "4\t", {{0, 0}}},
    {"FormattedStyleDoesNotCarryOver", {row("<c s=\"4\" t=\"s\"><v>0</v></c>" + styled(3, "1.50"))},
     "first\t1.50\t", {{0, 0}}},
    {"OverlongCellSkipped", {row(styled(3, std::string(150, '9')) + styled(3, "8"))}, "8\t", {{0, 0}}},
    {"InlineStringNotWritten", {row("<c t=\"inlineStr\"><is><t>x</t></is></c>" + shared(0))}, "first\t", {{0, 0}}},
    {"Rows", {row(shared(0)) + row(styled(3, "1")) + row("") + row(shared(0))}, "first\t\n1\t\n\nfirst\t",
     {{0, 3}}},
    {"LeadingEmptyRowsWriteNothing", {row("") + row("") + row(shared(0))}, "first\t", {{0, 0}}},
    {"Sheets", {row(shared(0)) + row(shared(0)), row(styled(3, "2"))}, "first\t\nfirst\t\n2\t", {{0, 1}, {2, 2}}},
    {"SheetGapEndsTheWorkbook", {row(shared(0)), row(styled(3, "2")), "", row(styled(3, "4"))}, "first\t\n2\t",
     {{0, 0}, {1, 1}}},
    {"SheetWithoutRows", {row(shared(0)), "-", row(styled(3, "3"))}, "first\t\n3\t", {{0, 0}, {1, 0}, {1, 1}}},
};

// Each instantiation is named after its case's name field, so a failure names the workbook shape.
INSTANTIATE_TEST_SUITE_P(Workbooks, XlsxText, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// Sixteen one-row sheets, each holding its own number, are written.
TEST(XlsxText, FifteenSheetsAtMost)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = dir.filePath(QStringLiteral("book.xlsx")).toStdString();
    std::vector<std::string> sheets;
    for (int i = 1; i <= 16; ++i)
        sheets.push_back(xlsxSheet(row(styled(3, std::to_string(i)))));
    ASSERT_TRUE(writeXlsx(path, sheets, xlsxSharedStrings(kStrings)));
    TextIndexFile record;
    const LoadOutcome outcome = runLoader(loadXlsxFile, record, path);
    ASSERT_EQ(outcome.result, 0);
    EXPECT_EQ(outcome.pages.size(), 15u);
    // The text ends with sheet 15's row, so the sixteenth sheet gives neither text nor a page.
    EXPECT_EQ(outcome.content.substr(outcome.content.size() - 4), "\n15\t");
}

struct StringsCase {
    const char* name;
    std::string xml;
    std::vector<std::string> expected;
};

void PrintTo(const StringsCase& c, std::ostream* os)
{
    *os << c.name;
}

class XlsxSharedStrings : public ::testing::TestWithParam<StringsCase> {};

TEST_P(XlsxSharedStrings, OnePerEntry)
{
    // The reader works on a pointer and length, so the malformed, truncated and non-XML inputs are
    // fed in as they are.
    const auto strings = readSharedStrings(GetParam().xml.data(), GetParam().xml.size());
    EXPECT_EQ(strings, GetParam().expected);
}

const StringsCase kStringsCases[] = {
    {"Entries", xlsxSharedStrings(kStrings), {"first", "bold part", "caf\xC3\xA9", "", "a&b \xE2\x82\xAC"}},
    {"EmptyEntryElement", xlsxSharedStrings("<si/><si><t>x</t></si>"), {"", "x"}},
    {"TextOutsideEntriesIgnored", xlsxSharedStrings("<t>stray</t><si><t>x</t></si><extLst><ext>y</ext></extLst>"),
     {"x"}},
    {"RunPropertiesLeaveNoString", xlsxSharedStrings("<si><r><rPr><sz val=\"11\"/><rFont val=\"Calibri\"/></rPr>"
                                                     "<t>a</t></r><r><rPr/><t>b</t></r></si>"),
     {"ab"}},
    {"MalformedKeepsWhatCameBefore", "<sst><si><t>one</t></si><si><t>two</t></si><si><t>x</b></si></sst>",
     {"one", "two"}},
    {"IncompleteKeepsWhatCameBefore", "<sst><si><t>one</t></si><si><t>tw", {"one"}},
    {"NoEntries", xlsxSharedStrings(""), {}},
    {"NotXml", "plain words", {}},
};

INSTANTIATE_TEST_SUITE_P(Parts, XlsxSharedStrings, ::testing::ValuesIn(kStringsCases),
                         [](const ::testing::TestParamInfo<StringsCase>& info) { return std::string(info.param.name); });

// None of the huge, negative or non-numeric uniqueCount values may reserve more entries than the
// XML has bytes, yet each input still yields its one string.
TEST(XlsxSharedStrings, DeclaredCountReservesNoMoreThanTheDataHolds)
{
    for (const char* count : {"4000000000", "99999999999999999999999999", "-1", "12abc"}) {
        const std::string xml = xlsxSharedStrings("<si><t>x</t></si>", std::string("uniqueCount=\"") + count + "\"");
        const auto strings = readSharedStrings(xml.data(), xml.size());
        EXPECT_EQ(strings, std::vector<std::string>{"x"}) << count;
        EXPECT_LE(strings.capacity(), xml.size()) << count;
    }
    const std::string xml = xlsxSharedStrings("<si><t>x</t></si><si><t>y</t></si>", "uniqueCount=\"2\"");
    // A sensible declared count is reserved exactly: two entries give a capacity of 2.
    EXPECT_EQ(readSharedStrings(xml.data(), xml.size()).capacity(), 2u);
}

// Fifty cells of one 1000-byte string make 50 × 1001 bytes of text, each cell followed by its tab.
TEST(XlsxText, SharedStringsRepeatedPastTheLimitGiveNoContent)
{
    const std::string big(1000, 'x');
    const std::vector<std::string> strings{big};
    std::string cells;
    for (int i = 0; i < 50; ++i)
        cells += shared(0);
    // The sheet bytes go straight into a ByteBuffer, bypassing the workbook file, so
    // xlsxSheetToText can be given an explicit size limit.
    std::vector<ByteBuffer> sheets(1);
    const std::string sheet = xlsxSheet(row(cells));
    ASSERT_TRUE(sheets[0].allocate(sheet.size()));
    std::copy(sheet.begin(), sheet.end(), sheets[0].data);
    ByteBuffer out;
    // Pages start non-empty so the test can show that a failed conversion clears them.
    std::vector<TextIndexPage> pages{{7, 9}};
    // One byte under the needed size makes the call return 1, leave the output unallocated and
    // empty the pages.
    EXPECT_EQ(xlsxSheetToText(sheets, strings, &out, &pages, 50 * 1001 - 1), 1);
    EXPECT_EQ(out.data, nullptr);
    EXPECT_TRUE(pages.empty());
    // At exactly 50 × 1001 the limit is met: the text is written whole with its single page.
    ASSERT_EQ(xlsxSheetToText(sheets, strings, &out, &pages, 50 * 1001), 0);
    EXPECT_EQ(out.length, 50u * 1001u);
    ASSERT_EQ(pages.size(), 1u);
}

// The extension is compared without regard to case; other spreadsheet extensions and an empty
// string are refused.
TEST(XlsxLoader, TakesTheXlsxExtensionInAnyCase)
{
    EXPECT_TRUE(isXlsxFile(".xlsx"));
    EXPECT_TRUE(isXlsxFile(".XLSX"));
    EXPECT_FALSE(isXlsxFile(".xlsm"));
    EXPECT_FALSE(isXlsxFile(".xls"));
    EXPECT_FALSE(isXlsxFile(""));
}

} // namespace
