#pragma once

#include "engine/bytebuffer.h"

#include <cstddef>
#include <cstdint>

struct TextIndexFile;

// The longest text a document may produce. Shared strings repeated by many cells can make a
// small workbook expand without end; past this the document gives no content.
constexpr uint64_t kMaxDocumentText = uint64_t(512) << 20;

// The content of a document that could not be opened (77 bytes).
extern const char kLockedNotice[];

// Makes the notice the content and sets the record's locked flag; returns the loader result.
int32_t writeLockedNotice(TextIndexFile* record, ByteBuffer* out);

// Builds a document's text in out, growing the block as needed up to a limit.
class DocumentWriter {
public:
    DocumentWriter(ByteBuffer* out, uint64_t limit);

    // Allocates room for capacity bytes (at most the limit); false when memory ran out.
    bool reserve(uint64_t capacity);
    // False when the text would pass the limit or memory ran out; see failure().
    bool write(const char* bytes, size_t n);
    bool write(char c) { return write(&c, 1); }
    uint64_t size() const { return used; }
    // The loader result for the first failed write: no content at the limit, else out of memory.
    int32_t failure() const { return error; }
    // Converts the UTF-8 written so far to Windows-1252 in place ("?" where a character has no
    // byte or a byte starts no valid sequence); out then holds that text with a NUL after it.
    void finishAsWindows1252();

private:
    bool grow(uint64_t needed);

    ByteBuffer* out;
    uint64_t used = 0;
    uint64_t limit;
    int32_t error = 0;
};
