/*
 * Extracts the text of a .docx main document part by feeding its XML byte by byte to XmlTokenizer
 * and reacting to its events in DocxExtractor. Element starts record the depth of open text,
 * picture, drawing, paragraph, table row and numbering elements, and the ends at those depths emit
 * line feeds or tabs. Content inside w:t is split into words at spaces, and placeWord measures
 * each word with defaultFont to decide where lines break. The writer collects UTF-8, which is
 * converted to Windows-1252 only after the whole part has parsed without error.
 */
#include "engine/docxloader.h"

#include "engine/defaultfont.h"
#include "engine/loadertable.h"
#include "engine/textindexfile.h"
#include "engine/xmltokenizer.h"
#include "engine/zipentry.h"

#include <cstring>
#include <string>

namespace {

// Lines wrap once twice their width in pixels passes this.
constexpr int64_t kWrapWidth = 1280;
// Size in bytes of the local array that run hands the tokenizer for its element names.
constexpr size_t kNameStackSize = 2000;
// A run of text without spaces is measured in pieces of about this many bytes, so one huge
// "word" cannot make a single measurement as large as the document.
constexpr size_t kMaxWordBytes = 4096;
// Longer w:val texts are no font size; their bytes are not kept.
constexpr size_t kMaxSizeText = 15;

bool is(const char* name, const char* wanted)
{
    return std::strcmp(name, wanted) == 0;
}

class DocxExtractor {
public:
    DocxExtractor(ByteBuffer* out, uint64_t limit) : writer(out, limit) {}

    int32_t run(const char* xml, uint64_t length);

private:
    // What follows a placed word: Space writes a space and adds its width, Piece continues the
    // same word with no separator, and End resets the line.
    enum class After { Space, Piece, End };

    bool onEvent(int event, const XmlTokenizer& t);
    bool onElementEnd();
    bool onContent(const char* bytes);
    bool placeWord(After after);

    DocumentWriter writer;
    defaultFont font;
    int depth = 0;
    // Each depth field holds the depth at which its element opened, or 0 while none is open.
    int textDepth = 0;
    int pictDepth = 0;
    int drawingDepth = 0;
    int paragraphDepth = 0;
    int rowDepth = 0;
    int numberingDepth = 0;
    bool inParagraphProperties = false;
    bool inSizeValue = false;
    std::string word;
    std::string sizeText;
    // Doubled pixel width of what the current line holds so far, compared against kWrapWidth.
    int64_t lineWidth = 0;
};

int32_t DocxExtractor::run(const char* xml, uint64_t length)
{
    // The block starts as large as the XML itself, capped at the limit.
    if (!writer.reserve(length))
        return writer.failure();
    char stack[kNameStackSize];
    XmlTokenizer tokenizer;
    tokenizer.init(stack, sizeof(stack));
    for (uint64_t i = 0; i < length; ++i) {
        const int event = tokenizer.parse(static_cast<uint8_t>(xml[i]));
        // A negative event is a tokenizer error, so the part gives no content.
        if (event < 0)
            return kLoaderNoContent;
        if (event != XmlTokenizer::None && !onEvent(event, tokenizer))
            return writer.failure();
    }
    // A nonzero finish means the part ended incomplete, which is treated like malformed XML.
    if (tokenizer.finish() != 0)
        return kLoaderNoContent;
    writer.finishAsWindows1252();
    return kLoaderDone;
}

bool DocxExtractor::onEvent(int event, const XmlTokenizer& t)
{
    switch (event) {
    case XmlTokenizer::ElementStart:
        ++depth;
        if (is(t.element, "w:t"))
            textDepth = depth;
        else if (is(t.element, "w:pict"))
            pictDepth = depth;
        else if (is(t.element, "w:drawing"))
            drawingDepth = depth;
        else if (is(t.element, "w:p"))
            paragraphDepth = depth;
        else if (is(t.element, "w:tr"))
            rowDepth = depth;
        else if (is(t.element, "w:pPr"))
            inParagraphProperties = true;
        else if (is(t.element, "w:r"))
            font.setSize(defaultFont::kDefaultSize);
        else if (is(t.element, "w:numPr") && rowDepth != 0)
            numberingDepth = depth;
        return true;
    case XmlTokenizer::AttributeStart:
        // The value of this attribute is appended from each AttributeValue event until
        // AttributeEnd parses it.
        if (inParagraphProperties && is(t.element, "w:sz") && is(t.attribute, "w:val"))
            inSizeValue = true;
        return true;
    case XmlTokenizer::AttributeValue:
        if (inSizeValue && sizeText.size() < kMaxSizeText)
            sizeText += t.data;
        return true;
    case XmlTokenizer::AttributeEnd:
        if (inParagraphProperties && is(t.element, "w:sz") && is(t.attribute, "w:val")) {
            // w:val counts half points.
            int64_t halfPoints = 0;
            for (char c : sizeText)
                halfPoints = c >= '0' && c <= '9' && halfPoints < 100000 ? halfPoints * 10 + (c - '0') : -1;
            if (halfPoints > 0)
                font.setSize(int(halfPoints / 2));
            sizeText.clear();
            inSizeValue = false;
            // Only the first w:sz value after a w:pPr start is read, because the flag is cleared
            // here.
            inParagraphProperties = false;
        }
        return true;
    case XmlTokenizer::Content:
        // Content outside a w:t element is dropped.
        return textDepth == 0 || onContent(t.data);
    case XmlTokenizer::ElementEnd:
        return onElementEnd();
    default:
        return true;
    }
}

bool DocxExtractor::onContent(const char* bytes)
{
    // Only the space byte separates words; tabs and other bytes stay inside the word.
    for (const char* p = bytes; *p; ++p) {
        if (*p == ' ') {
            if (!placeWord(After::Space))
                return false;
            continue;
        }
        // Cut an overlong word only where a character starts.
        if (word.size() >= kMaxWordBytes && (static_cast<unsigned char>(*p) & 0xC0) != 0x80 && !placeWord(After::Piece))
            return false;
        word += *p;
    }
    return true;
}

bool DocxExtractor::onElementEnd()
{
    bool ok = true;
    // Element ends are matched by depth before it is decremented, so the ending element's depth
    // equals the depth its start recorded.
    if (depth == textDepth) {
        textDepth = 0;
    } else if (depth == rowDepth || depth == drawingDepth || depth == pictDepth) {
        (depth == rowDepth ? rowDepth : depth == drawingDepth ? drawingDepth : pictDepth) = 0;
        ok = placeWord(After::End) && writer.write('\n');
    } else if (depth == paragraphDepth) {
        paragraphDepth = 0;
        // Paragraphs inside a row, picture or drawing end with a tab, so a row whose cells hold
        // "A" and "B" writes "A\tB\t", and the row end then adds the line feed.
        const bool inFrame = rowDepth != 0 || pictDepth != 0 || drawingDepth != 0;
        ok = placeWord(After::End) && writer.write(inFrame ? '\t' : '\n');
    } else if (depth == numberingDepth) {
        numberingDepth = 0;
        ok = writer.write('\n');
    }
    --depth;
    return ok;
}

// Writes the word, first breaking the line when the word would carry it past the wrap width.
// A line holding nothing yet is never broken, so a word wider than a line stands alone on it.
bool DocxExtractor::placeWord(After after)
{
    // Both this width and kWrapWidth are doubled pixels, and an empty word measures 0.
    const int64_t width = 2 * int64_t(font.width(word.data(), int(word.size())));
    // With lineWidth 1200 and a word 50 pixels wide (100 doubled), 1300 passes 1280, so the word
    // starts a new line.
    if (!word.empty() && lineWidth > 0 && lineWidth + width > kWrapWidth) {
        if (!writer.write('\n'))
            return false;
        lineWidth = 0;
    }
    if (!writer.write(word.data(), word.size()))
        return false;
    word.clear();
    switch (after) {
    case After::Space:
        // The space's own doubled width is added, so the next word's test counts it.
        lineWidth += width + 2 * int64_t(font.width(" ", 1));
        return writer.write(' ');
    case After::Piece:
        lineWidth += width;
        return true;
    case After::End:
        // The caller writes a line feed or tab right after End, so the width starts again from 0.
        lineWidth = 0;
        return true;
    }
    return true;
}

} // namespace

bool isDocxFile(const char* extension)
{
    return extensionIs(extension, ".docx");
}

int32_t loadDocxFile(TextIndexFile* record, ByteBuffer* out)
{
    record->setFlag(TextIndexFile::text, false);
    return extractDocxText(record, out);
}

int32_t extractDocxText(TextIndexFile* record, ByteBuffer* out)
{
    const char* path = record->pathText();
    ByteBuffer document;
    // Any failure to read the main part, whatever its cause, gives the locked notice.
    if (!readZipEntry(path, "word/document.xml", &document))
        return writeLockedNotice(record, out);
    record->setFlag(TextIndexFile::locked, false);
    ByteBuffer part;
    // The font table and theme are only checked for readability; both go into one buffer, which is
    // released unused.
    if (!readZipEntry(path, "word/fontTable.xml", &part) || !readZipEntry(path, "word/theme/theme1.xml", &part))
        return kLoaderNoContent;
    part.release();
    return docxXmlToText(document.data, document.length, out);
}

int32_t docxXmlToText(const char* xml, uint64_t length, ByteBuffer* out, uint64_t limit)
{
    DocxExtractor extractor(out, limit);
    const int32_t result = extractor.run(xml, length);
    // On failure out is released, so a partial text never reaches the caller.
    if (result != kLoaderDone)
        out->release();
    return result;
}
