#pragma once

#include <cstdint>

class ByteBuffer;
class FileHandle;
struct TextIndexFile;

// The default loader's predicate: it takes every file.
bool acceptsAnyFile(const char* extension);

// Reads the file of the record (up to its size limit and at most 2 GiB), sniffs it for binary
// content and decodes it into engine text in out (see decodeTextInPlace). Sets the record's
// binary and text flags. Returns 0 (done: out holds the text followed by a NUL, or stays
// empty for a names-only record and for a binary file of a location that skips them),
// 1 (the file could not be opened or read whole) or 2 (out of memory).
int32_t loadTextFile(TextIndexFile* file, ByteBuffer* out);
// The same from a file opened with FileHandle::openRead; reads at its position.
int32_t readTextFile(TextIndexFile* file, FileHandle& opened, ByteBuffer* out);

// The number of bytes loadTextFile reads of a file of fileSize bytes with the size limit
// maxFileSize (0: none).
uint64_t textReadSize(uint64_t fileSize, uint32_t maxFileSize);
