#pragma once

// One byte-order mark; the row index in g_bomTable is what a loaded document keeps as its
// encoding and is written back with.
struct bomEntry_t {
    const char *codecName;      // the toolkit codec name; "" for text without a mark
    const unsigned char *bom;   // the mark bytes; null for row 0
    int bomLength;
};

enum BomRow : int { BOM_NONE = 0, BOM_UTF8 = 1, BOM_UTF16BE = 2, BOM_UTF16LE = 3, BOM_ROWS = 4 };

extern const bomEntry_t g_bomTable[BOM_ROWS];
