/*
 * Builds minimal .docx and .xlsx zip archives from XML strings and runs a loader on a record. It
 * also models the expected line wrapping of a paragraph and supplies a fixed word list. writeDocx
 * and writeXlsx only assemble entries for writeZipFixture, and runLoader copies out the buffer and
 * the record state.
 */
#include "engine/support/documentfixture.h"

#include "engine/support/zipfixture.h"

std::string docxDocument(const std::string& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
           "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>"
           + body + "</w:body></w:document>";
}

bool writeDocx(const std::string& path, const std::string& documentXml, bool withFontTable, bool withTheme)
{
    // Only the content types entry and the main part are always present. Their bodies are
    // placeholders.
    ZipEntries entries{{"[Content_Types].xml", "<Types/>"}, {"word/document.xml", documentXml}};
    if (withFontTable)
        entries.push_back({"word/fontTable.xml", "<w:fonts/>"});
    if (withTheme)
        entries.push_back({"word/theme/theme1.xml", "<a:theme/>"});
    return writeZipFixture(path, entries);
}

std::string xlsxSheet(const std::string& rows)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
           "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>"
           + rows + "</sheetData></worksheet>";
}

std::string xlsxSharedStrings(const std::string& entries, const std::string& countAttributes)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
           "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
           + countAttributes + ">" + entries + "</sst>";
}

bool writeXlsx(const std::string& path, const std::vector<std::string>& sheets, const std::string& sharedStrings)
{
    ZipEntries entries{{"[Content_Types].xml", "<Types/>"}, {"xl/workbook.xml", "<workbook/>"}};
    for (size_t i = 0; i < sheets.size(); ++i) {
        // The index still advances past an empty entry, so the sheets after it keep their numbers.
        // For example, {"a", "", "c"} yields sheet1 and sheet3.
        if (!sheets[i].empty())
            entries.push_back({"xl/worksheets/sheet" + std::to_string(i + 1) + ".xml", sheets[i]});
    }
    if (!sharedStrings.empty())
        entries.push_back({"xl/sharedStrings.xml", sharedStrings});
    return writeZipFixture(path, entries);
}

LoadOutcome runLoader(Loader loader, TextIndexFile& record, const std::string& path)
{
    record.setPath(path.data(), path.size());
    ByteBuffer out;
    LoadOutcome outcome;
    outcome.result = loader(&record, &out);
    if (out.data != nullptr) {
        outcome.content.assign(out.data, out.length);
        // Reads the byte at index length, one past the content, to see whether the loader
        // terminated the buffer.
        outcome.hasNul = out.data[out.length] == 0;
    }
    // Flags and pages are read after the loader ran, so they show what it set.
    outcome.locked = record.hasFlag(TextIndexFile::locked);
    outcome.text = record.hasFlag(TextIndexFile::text);
    outcome.pages = record.pages;
    return outcome;
}

std::string wrapParagraph(const std::vector<std::string>& words, const std::function<int(const std::string&)>& width)
{
    std::string text;
    long lineWidth = 0;
    for (size_t i = 0; i < words.size(); ++i) {
        const long w = 2L * width(words[i]);
        // Without the lineWidth > 0 guard, a word wider than 1280 would be preceded by an empty
        // line. For example, with words of width 300 and a space of width 10, line widths run 620
        // and then 1240, and the third word breaks because 1240 + 600 = 1840.
        if (lineWidth > 0 && lineWidth + w > 1280) {
            text += '\n';
            lineWidth = 0;
        }
        text += words[i];
        if (i + 1 < words.size()) {
            // The space is added before any later break, so a wrapped line ends with a space
            // before its line feed. The last word adds no space width.
            text += ' ';
            lineWidth += w + 2L * width(" ");
        }
    }
    return text + '\n';
}

std::vector<std::string> sampleWords(int count)
{
    static const char* const kWords[] = {"search",     "a",   "index",  "of", "WIDE", "millimetre",
                                         "text,",      "iii", "Mmmmmm", "to", "lllll", "documentation",
                                         "caf\xC3\xA9", "W",  "the"};
    std::vector<std::string> words;
    for (int i = 0; i < count; ++i)
        words.push_back(kWords[(i * 7 + i / 3) % (sizeof(kWords) / sizeof(kWords[0]))]);
    return words;
}
