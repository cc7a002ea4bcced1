/*
 * Turns an .xlsx archive into plain text: extractXlsxText reads the worksheet parts and the
 * shared-strings part, readSharedStrings collects the shared strings, and xlsxSheetToText runs
 * each sheet through SheetWriter, which feeds every byte to an XmlTokenizer and reacts to its
 * events. SheetWriter tracks for each cell whether its value is a shared-string index, a date
 * serial or a number, gathers the text of the cell's <v>, and at the element's end writes the
 * value and a tab; each <row> after the first text starts a new line. Pages record the line span
 * of each sheet, and any failure clears both output and pages.
 */
#include "engine/xlsxloader.h"

#include "engine/loadertable.h"
#include "engine/xmltokenizer.h"
#include "engine/zipentry.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTime>

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Buffer of each tokenizer's name stack: the open element names and the current attribute name,
// each with a NUL separator, must fit in it or the tokenizer reports an error.
constexpr size_t kNameStackSize = 2000;
// Only sheet1.xml to sheet15.xml are looked for.
constexpr int kMaxSheets = 15;
// A cell value this long is no number, date or string index; the cell is skipped.
constexpr size_t kMaxValueLength = 100;
// The smallest entry of the shared strings ("<si/>"): a declared count cannot reserve more.
constexpr uint64_t kSmallestSharedString = 5;
// Date cells farther than this many days from 1900 are no dates; they read as day 0.
constexpr double kMaxDateSerial = 1e7;

// Exact comparison of NUL-terminated names.
bool is(const char* name, const char* wanted)
{
    return std::strcmp(name, wanted) == 0;
}

// The decimal digits of text as a number; false when text holds anything else or overflows.
bool parseDecimal(const char* text, size_t length, uint64_t* value)
{
    // Empty text is refused, and value is written only on success: "123" gives 123, "12a" and ""
    // give false.
    if (length == 0)
        return false;
    uint64_t v = 0;
    for (size_t i = 0; i < length; ++i) {
        const char c = text[i];
        // The guard keeps v * 10 + 9 within 64 bits before the multiply.
        if (c < '0' || c > '9' || v > (UINT64_MAX - 9) / 10)
            return false;
        v = v * 10 + uint64_t(c - '0');
    }
    *value = v;
    return true;
}

} // namespace

bool isXlsxFile(const char* extension)
{
    return extensionIs(extension, ".xlsx");
}

int32_t loadXlsxFile(TextIndexFile* record, ByteBuffer* out)
{
    record->setFlag(TextIndexFile::text, false);
    return extractXlsxText(record, out);
}

int32_t extractXlsxText(TextIndexFile* record, ByteBuffer* out)
{
    const char* path = record->pathText();
    std::vector<ByteBuffer> sheets;
    // Each read may use only what the sheets before it left: after a 300-byte sheet1, sheet2 gets
    // kMaxZipEntrySize - 300.
    uint64_t budget = kMaxZipEntrySize;
    for (int n = 1; n <= kMaxSheets; ++n) {
        char name[40];
        std::snprintf(name, sizeof(name), "xl/worksheets/sheet%d.xml", n);
        ByteBuffer sheet;
        // The first sheet readZipEntry does not deliver ends the scan, so sheets after a gap are
        // not read.
        if (!readZipEntry(path, name, &sheet, budget))
            break;
        budget -= sheet.length;
        sheets.push_back(std::move(sheet));
    }
    if (sheets.empty()) {
        // No readable sheet: the record keeps no pages and the locked notice becomes its text.
        record->pages.clear();
        return writeLockedNotice(record, out);
    }
    record->setFlag(TextIndexFile::locked, false);
    ByteBuffer part;
    // Even a sheet of numbers only gives no content when the shared strings are missing or hold no
    // entry.
    if (!readZipEntry(path, "xl/sharedStrings.xml", &part))
        return kLoaderNoContent;
    const std::vector<std::string> strings = readSharedStrings(part.data, part.length);
    // The strings are copies, so the raw part is freed before the sheets are converted.
    part.release();
    if (strings.empty())
        return kLoaderNoContent;
    std::vector<TextIndexPage> pages;
    const int32_t result = xlsxSheetToText(sheets, strings, out, &pages);
    // The record's pages change only on success; on failure xlsxSheetToText has already emptied
    // out.
    if (result == kLoaderDone)
        record->pages = std::move(pages);
    return result;
}

std::vector<std::string> readSharedStrings(const char* xml, uint64_t length)
{
    std::vector<std::string> strings;
    char stack[kNameStackSize];
    XmlTokenizer t;
    t.init(stack, sizeof(stack));
    // Depths of the open si, t and rPh, 0 when none is open. Ends are matched by depth because at
    // ElementEnd the tokenizer's element already names the parent.
    int depth = 0;
    int entryDepth = 0;
    int textDepth = 0;
    int phoneticDepth = 0;
    bool countRead = false;
    std::string count;
    std::string entry;
    // The count comes from the first attribute of <sst> whose name starts with uniq, read at most
    // once; its text stops growing once it holds 20 bytes.
    auto isCount = [&] { return !countRead && is(t.element, "sst") && std::strncmp(t.attribute, "uniq", 4) == 0; };
    for (uint64_t i = 0; i < length; ++i) {
        const int event = t.parse(static_cast<uint8_t>(xml[i]));
        if (event < 0)
            break;
        switch (event) {
        case XmlTokenizer::ElementStart:
            ++depth;
            // An <si> inside an open entry is not a new entry; only the outermost one counts.
            if (is(t.element, "si") && entryDepth == 0) {
                entryDepth = depth;
                entry.clear();
            } else if (is(t.element, "rPh") && phoneticDepth == 0) {
                phoneticDepth = depth;
            } else if (is(t.element, "t") && textDepth == 0) {
                textDepth = depth;
            }
            break;
        case XmlTokenizer::Content:
            // Text counts only inside a t outside any rPh: <si><t>ab</t><rPh><t>x</t></rPh></si>
            // gives "ab".
            if (entryDepth != 0 && textDepth != 0 && phoneticDepth == 0)
                entry += t.data;
            break;
        case XmlTokenizer::ElementEnd:
            if (depth == textDepth) {
                textDepth = 0;
            } else if (depth == phoneticDepth) {
                phoneticDepth = 0;
            } else if (depth == entryDepth) {
                entryDepth = 0;
                // Every <si> gives one string, an empty one included, so a cell's index n finds
                // the n-th entry.
                strings.push_back(std::move(entry));
                entry.clear();
            }
            --depth;
            break;
        case XmlTokenizer::AttributeValue:
            if (isCount() && count.size() < 20)
                count += t.data;
            break;
        case XmlTokenizer::AttributeEnd:
            if (isCount()) {
                uint64_t n = 0;
                if (parseDecimal(count.data(), count.size(), &n))
                    strings.reserve(size_t(std::min(n, length / kSmallestSharedString)));
                countRead = true;
            }
            break;
        default:
            break;
        }
    }
    return strings;
}

namespace {

class SheetWriter {
public:
    SheetWriter(const std::vector<std::string>& strings, ByteBuffer* out, uint64_t limit)
        : strings(strings), writer(out, limit)
    {
        value.reserve(kMaxValueLength);
    }

    int32_t run(const std::vector<ByteBuffer>& sheets, std::vector<TextIndexPage>* pages);

private:
    bool onEvent(int event, const XmlTokenizer& t);
    bool writeValue();

    const std::vector<std::string>& strings;
    DocumentWriter writer;
    int32_t line = 0;
    std::string value;
    bool overlong = false;
    bool sharedString = false;
    bool date = false;
    bool number = false;
    bool formatted = false;
};

int32_t SheetWriter::run(const std::vector<ByteBuffer>& sheets, std::vector<TextIndexPage>* pages)
{
    // Room for all sheets plus a quarter: sheets of 400 and 800 bytes reserve 1500.
    uint64_t capacity = 0;
    for (const ByteBuffer& sheet : sheets)
        capacity += sheet.length + sheet.length / 4;
    if (!writer.reserve(capacity))
        return writer.failure();
    pages->clear();
    int32_t pageStart = 0;
    for (size_t s = 0; s < sheets.size(); ++s) {
        if (s > 0) {
            pages->push_back({pageStart, line});
            pageStart = line + 1;
        }
        // Every sheet gets a fresh tokenizer and name stack, as each is a document of its own.
        char stack[kNameStackSize];
        XmlTokenizer t;
        t.init(stack, sizeof(stack));
        const ByteBuffer& sheet = sheets[s];
        for (uint64_t i = 0; i < sheet.length; ++i) {
            const int event = t.parse(static_cast<uint8_t>(sheet.data[i]));
            // A malformed sheet fails the whole text with no content; a false onEvent means a
            // write failed, and the writer's failure code is returned.
            if (event < 0)
                return kLoaderNoContent;
            if (event != XmlTokenizer::None && !onEvent(event, t))
                return writer.failure();
        }
        // A sheet whose root element never closed is incomplete and also gives no content.
        if (t.finish() != 0)
            return kLoaderNoContent;
    }
    pages->push_back({pageStart, line});
    writer.finishAsWindows1252();
    return kLoaderDone;
}

bool SheetWriter::onEvent(int event, const XmlTokenizer& t)
{
    switch (event) {
    case XmlTokenizer::ElementStart:
        // A newline goes before each row once there is text, so line stays the index of the
        // current line. ElementStart arrives before the element's attributes, so the reset for "c"
        // precedes reading its t and s.
        if (is(t.element, "row") && writer.size() > 0) {
            ++line;
            return writer.write('\n');
        }
        // A cell's kind comes from its own attributes only, never from an empty cell before it.
        if (is(t.element, "c"))
            sharedString = date = number = formatted = false;
        return true;
    case XmlTokenizer::AttributeEnd:
        // data holds the last byte of the value: a style index counts by its last digit.
        if (is(t.attribute, "t") && is(t.data, "s")) {
            sharedString = true;
        } else if (is(t.element, "c") && is(t.attribute, "s")) {
            const char c = t.data[0];
            // Styles 7 and 8 make a date; any other, also an empty or non-digit one read as 0,
            // makes a number, formatted for 1, 4 and 5. s="3" gives a plain number, s="1" a
            // formatted one.
            const int style = c >= '0' && c <= '9' && t.data[1] == 0 ? c - '0' : 0;
            if (style == 7 || style == 8) {
                date = true;
            } else {
                number = true;
                formatted = formatted || style == 1 || style == 4 || style == 5;
            }
        }
        return true;
    case XmlTokenizer::Content:
        // Only the text of <v> is gathered. Once it would reach kMaxValueLength bytes it is
        // dropped and the rest of the cell ignored, so at most 99 bytes are kept.
        if ((sharedString || date || number) && is(t.element, "v") && !overlong) {
            const size_t n = std::strlen(t.data);
            if (value.size() + n >= kMaxValueLength) {
                overlong = true;
                value.clear();
            } else {
                value.append(t.data, n);
            }
        }
        return true;
    case XmlTokenizer::ElementEnd:
        // Any element end writes a gathered value, in practice the end of <v>. An overlong value
        // writes nothing, not even its tab, and succeeds.
        if ((sharedString || date || number) && (!value.empty() || overlong)) {
            const bool ok = overlong || (writeValue() && writer.write('\t'));
            sharedString = date = number = false;
            value.clear();
            overlong = false;
            return ok;
        }
        return true;
    default:
        return true;
    }
}

bool SheetWriter::writeValue()
{
    if (sharedString) {
        uint64_t n = 0;
        // A non-decimal or out-of-range index writes nothing but succeeds, so the cell still gets
        // its tab.
        if (parseDecimal(value.data(), value.size(), &n) && n < strings.size())
            return writer.write(strings[n].data(), strings[n].size());
        return true;
    }
    const QByteArray bytes = QByteArray::fromRawData(value.data(), int(value.size()));
    if (date) {
        bool ok = false;
        double serial = bytes.toDouble(&ok);
        // NaN fails the comparison too, so it reads as day 0 like text or a far-off serial.
        if (!ok || !(std::fabs(serial) <= kMaxDateSerial))
            serial = 0;
        // A time of day is the fraction; the day is the whole number below it.
        const QDate day = QDate(1900, 1, 1).addDays(qint64(std::floor(serial)) - 2);
        // The time part is always midnight. Serial 2.75 gives floor 2 and addDays(0), so 1 January
        // 1900 at 00:00 in the default locale's short format; serial 3 gives 2 January.
        const QByteArray text = QLocale().toString(QDateTime(day, QTime(0, 0)), QLocale::ShortFormat).toUtf8();
        return writer.write(text.constData(), size_t(text.size()));
    }
    if (formatted) {
        formatted = false;
        bool ok = false;
        // Formatted values pass through single precision and keep 6 significant digits:
        // "1234567.89" becomes 1.23457e+06 and "0.333333333" becomes 0.333333.
        float v = bytes.toFloat(&ok);
        if (!ok)
            v = 0;
        const QByteArray text = QString::number(double(v), 'g', 6).toUtf8();
        return writer.write(text.constData(), size_t(text.size()));
    }
    // Plain numbers keep the bytes of the sheet unchanged.
    return writer.write(value.data(), value.size());
}

} // namespace

int32_t xlsxSheetToText(const std::vector<ByteBuffer>& sheets, const std::vector<std::string>& sharedStrings,
                        ByteBuffer* out, std::vector<TextIndexPage>* pages, uint64_t limit)
{
    SheetWriter writer(sharedStrings, out, limit);
    const int32_t result = writer.run(sheets, pages);
    // Any failure leaves no partial text and no pages behind.
    if (result != kLoaderDone) {
        out->release();
        pages->clear();
    }
    return result;
}
