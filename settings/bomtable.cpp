/*
 * Byte-order marks indexed by BomRow; row 0 has no mark, and each length matches the size of its
 * array.
 */
#include "settings/bomtable.h"

namespace {
const unsigned char kUtf8Bom[] = {0xEF, 0xBB, 0xBF};
const unsigned char kUtf16BeBom[] = {0xFE, 0xFF};
const unsigned char kUtf16LeBom[] = {0xFF, 0xFE};
} // namespace

const bomEntry_t g_bomTable[BOM_ROWS] = {
    {"", nullptr, 0},
    {"UTF-8", kUtf8Bom, 3},
    {"UTF-16BE", kUtf16BeBom, 2},
    {"UTF-16LE", kUtf16LeBom, 2},
};
