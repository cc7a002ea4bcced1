#pragma once

#include <cstdint>

// Byte-order-mark kinds, in the order detectBom tests them.
enum BomKind : int32_t {
    BomNone = 0,
    BomUtf8 = 1,
    BomUtf16BE = 2,
    BomUtf16LE = 3,
};

// A decoder reads one character at p, never more than `available` bytes, and returns the
// number of bytes it used with the code point; 0 means no valid sequence starts at p
// (including a sequence cut short by the end of the buffer).
using CharDecoder = int32_t (*)(const uint8_t* p, uint64_t available, int32_t* codePoint);

// The kind of the mark at the start of bytes; its length (3 or 2, or 0 for none) goes to
// bomLength when that is not null.
int32_t detectBom(const uint8_t* bytes, uint64_t length, int32_t* bomLength);
CharDecoder decoderForBom(int32_t kind);

int32_t decodeUtf8(const uint8_t* p, uint64_t available, int32_t* codePoint);
int32_t decodeUtf16BE(const uint8_t* p, uint64_t available, int32_t* codePoint);
int32_t decodeUtf16LE(const uint8_t* p, uint64_t available, int32_t* codePoint);

// The Windows-1252 byte for a code point; "?" for anything the code page cannot hold.
uint8_t toWindows1252(int32_t codePoint);

// Turns the n bytes at data into engine text in place: decoded by their mark (UTF-8 when
// there is none), mapped to Windows-1252, and CR and CR LF made LF. For binary content without
// a mark, only runs of at least five characters are kept around control bytes, each ending a
// line. Text keeps its control bytes as they are: a form feed that became a line break would
// put every later hit on the wrong line. data must hold n + 1 bytes; a NUL is written after
// the result. Returns the length of the result (at most n). Needs initCharTables to have run.
uint64_t decodeTextInPlace(uint8_t* data, uint64_t n, bool binary);
