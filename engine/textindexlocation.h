#pragma once

#include <cstdint>

// One folder to scan with its rules. The strings belong to the caller and must live until the
// scan of this location has returned.
struct TextIndexLocation {
    const char* root = "";    // the folder, "/" separated, no trailing "/"
    const char* include = ""; // patterns a file must match (name or folder); empty: every file
    const char* exclude = ""; // patterns of folders and files to leave out; empty: none
    uint8_t recurse = 0;         // 1: walk sub-folders
    uint8_t includeDotNames = 0; // 1: names beginning with "." are walked and registered
    uint8_t namesOnly = 0;       // 1: files are indexed by name only
    uint8_t skipBinary = 1;      // 1: binary files get no content
    uint8_t watch = 1;           // 1: watch the folder for changes after the walk
    int32_t groupIndex = 0;      // its files get bit (groupIndex & 63) of their group mask
    uint32_t maxFileSize = 0;    // at most this many bytes of a file are read; 0: no limit
};
