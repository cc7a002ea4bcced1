#pragma once

#include "engine/documenttext.h"

#include <cstdint>

class ByteBuffer;
struct TextIndexFile;

// True for the extension ".docx" in any letter case.
bool isDocxFile(const char* extension);

// The .docx loader of the loader table: clears the record's text flag and extracts the text.
int32_t loadDocxFile(TextIndexFile* record, ByteBuffer* out);

// Reads word/document.xml of the record's archive into out as text wrapped by measured width.
// An archive whose document part cannot be read gives the locked notice; a missing font table
// or theme part gives no content.
int32_t extractDocxText(TextIndexFile* record, ByteBuffer* out);

// The text of a document part's XML: paragraphs end in a line feed, the paragraphs of a table
// row are separated by tabs, and lines wrap where their doubled measured width passes 1280.
// Returns 0 with the text in out, 1 for a malformed or incomplete part or a text longer than
// limit, 2 when memory ran out.
int32_t docxXmlToText(const char* xml, uint64_t length, ByteBuffer* out, uint64_t limit = kMaxDocumentText);
