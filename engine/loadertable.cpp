/*
 * Picks the loaders to try in order, derives a path's extension and compares extensions ignoring
 * ASCII case; of the three loaders, only the last, which accepts any file, can read a file that is
 * already open.
 */
#include "engine/loadertable.h"

#include "engine/docxloader.h"
#include "engine/textloader.h"
#include "engine/xlsxloader.h"

#include <cstring>

std::vector<TextIndexLoader> standardLoaders()
{
    return {
        {isXlsxFile, loadXlsxFile},
        {isDocxFile, loadDocxFile},
        {acceptsAnyFile, loadTextFile, readTextFile},
    };
}

void fileExtension(const char* path, char out[16])
{
    const char* dot = std::strrchr(path, '.');
    if (!dot) {
        out[0] = 0;
        return;
    }
    // The extension keeps its leading dot, and strnlen caps it at 15 bytes so the NUL still fits:
    // ".backup-old-version" becomes ".backup-old-ver".
    const size_t n = strnlen(dot, 15);
    std::memcpy(out, dot, n);
    out[n] = 0;
}

bool extensionIs(const char* extension, const char* wanted)
{
    auto lower = [](unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + 0x20 : c; };
    for (;; ++extension, ++wanted) {
        const unsigned char a = static_cast<unsigned char>(*extension);
        const unsigned char b = static_cast<unsigned char>(*wanted);
        if (lower(a) != lower(b))
            return false;
        // Both characters are equal here, so a NUL means both strings ended together; a shorter
        // string fails one step earlier, at its NUL against a letter.
        if (a == 0)
            return true;
    }
}
