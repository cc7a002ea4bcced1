#pragma once

#include "engine/bytebuffer.h"
#include "engine/documenttext.h"
#include "engine/textindexfile.h"

#include <cstdint>
#include <string>
#include <vector>

// True for the extension ".xlsx" in any letter case.
bool isXlsxFile(const char* extension);

// The .xlsx loader of the loader table: clears the record's text flag and extracts the text.
int32_t loadXlsxFile(TextIndexFile* record, ByteBuffer* out);

// Reads worksheets 1, 2, ... (up to 15, until one is missing, and together at most
// kMaxZipEntrySize bytes) and the shared strings of the record's archive and writes one line per row, a tab after each cell, one page per sheet. No
// sheet gives the locked notice; missing or empty shared strings give no content.
int32_t extractXlsxText(TextIndexFile* record, ByteBuffer* out);

// The shared strings of the workbook, as UTF-8: one per <si>, its text runs joined and its
// phonetic runs left out. A malformed part keeps the strings read before the fault.
std::vector<std::string> readSharedStrings(const char* xml, uint64_t length);

// The text of the worksheets in order, with the pages of the sheets in pages. Returns 0 with
// the text in out, 1 for a malformed or incomplete sheet or a text longer than limit, 2 when
// memory ran out.
int32_t xlsxSheetToText(const std::vector<ByteBuffer>& sheets, const std::vector<std::string>& sharedStrings,
                        ByteBuffer* out, std::vector<TextIndexPage>* pages, uint64_t limit = kMaxDocumentText);
