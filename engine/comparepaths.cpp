#include "engine/comparepaths.h"

#include "engine/chartables.h"
#include "engine/textindexfile.h"

#include <cstring>

int comparePaths(const TextIndexFile* a, const TextIndexFile* b)
{
    // Both blocks are zero-padded to whole words, and a word holding the shorter path's NUL
    // differs from the other path there, so no word past either block is read.
    const char* pa = a->path.data;
    const char* pb = b->path.data;
    const uint64_t words = (a->path.length + 7) / 8;
    for (uint64_t i = 0; i < words; ++i) {
        uint64_t wa;
        uint64_t wb;
        std::memcpy(&wa, pa + i * 8, 8);
        std::memcpy(&wb, pb + i * 8, 8);
        if (wa == wb)
            continue;
        for (int k = 0; k < 8; ++k) {
            const unsigned char ca = static_cast<unsigned char>(pa[i * 8 + k]);
            const unsigned char cb = static_cast<unsigned char>(pb[i * 8 + k]);
            if (ca == cb)
                continue;
            const signed char fa = static_cast<signed char>(FoldTable[ca]);
            const signed char fb = static_cast<signed char>(FoldTable[cb]);
            if (fa != fb)
                return fa < fb ? -1 : 1;
        }
    }
    const int raw = std::strcmp(pa, pb);
    return raw < 0 ? -1 : (raw > 0 ? 1 : 0);
}
