#pragma once

#include <cstdint>
#include <vector>

class ByteBuffer;
class FileHandle;
struct TextIndexFile;

// Results of a loader besides the JobStatus codes (kJobOutOfMemory and others).
constexpr int32_t kLoaderDone = 0;
constexpr int32_t kLoaderNoContent = 1;

// One way of turning a file into engine text. accepts gets the file's extension (from the
// last "." of its path, at most 15 bytes, "" when there is none). load fills out, which is
// empty on entry, and returns 0 (content produced; out may stay empty), 1 (no content, the
// record keeps what it had) or a JobStatus (2: out of memory). readOpened, where a loader has
// it, does the same from the file the load has already opened to take its attributes, which
// spares a second path lookup, open and stat per file.
struct TextIndexLoader {
    bool (*accepts)(const char* extension);
    int32_t (*load)(TextIndexFile* file, ByteBuffer* out);
    int32_t (*readOpened)(TextIndexFile* file, FileHandle& opened, ByteBuffer* out) = nullptr;
};

// The loaders of the index in the order they are tried; the last one takes any file.
std::vector<TextIndexLoader> standardLoaders();

// The extension of path as a loader sees it, into out (16 bytes: at most 15 and a NUL).
void fileExtension(const char* path, char out[16]);

// True when extension equals wanted ignoring the case of ASCII letters.
bool extensionIs(const char* extension, const char* wanted);
