#pragma once

#include "engine/bytebuffer.h"
#include "engine/textindexfile.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// .docx and .xlsx documents for the tests, and what a loader made of them.

std::string docxDocument(const std::string& body);
// A .docx holding word/document.xml and, when asked, the font table and the theme.
bool writeDocx(const std::string& path, const std::string& documentXml, bool withFontTable = true,
               bool withTheme = true);

std::string xlsxSheet(const std::string& rows);
std::string xlsxSharedStrings(const std::string& entries, const std::string& countAttributes = "");
// Sheets are numbered from 1 in order; an empty name skips that number. No shared strings part
// when sharedStrings is empty.
bool writeXlsx(const std::string& path, const std::vector<std::string>& sheets, const std::string& sharedStrings);

struct LoadOutcome {
    int32_t result = -1;
    std::string content;
    bool hasNul = false; // a 0 byte follows the content
    bool locked = false;
    bool text = false;
    std::vector<TextIndexPage> pages;
};

using Loader = int32_t (*)(TextIndexFile*, ByteBuffer*);

// Runs the loader on the record (whose path is set to path) and reads back what it produced.
LoadOutcome runLoader(Loader loader, TextIndexFile& record, const std::string& path);

// The text a paragraph of the words, separated by single spaces, becomes: a line feed before a
// word once twice the widths on the line and of the word pass 1280; a line feed at the end.
// width measures UTF-8 text in pixels.
std::string wrapParagraph(const std::vector<std::string>& words, const std::function<int(const std::string&)>& width);

// Words of assorted lengths, the same every time.
std::vector<std::string> sampleWords(int count);
