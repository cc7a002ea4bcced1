#pragma once

#include <cstdint>

// What one text line of a results view stands for: {f, 0} a file header (or a line of the
// file-names-only list), {f, n} a hit on line n, {f, -1} a hit on the file's path, {-1, -1} the
// blank line between two files.
struct resultLine_t {
    int32_t fileIndex = -1;
    int32_t line = -1;
};
