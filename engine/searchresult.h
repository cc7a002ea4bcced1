#pragma once

#include <cstdint>

// One hit of a search: the file and its own line (0-based; -1: the hit is on the file's path).
struct TextIndexSearchResult
{
    int32_t fileIndex;
    int32_t line;
};

// One word-completion candidate; word points into the file's content in the index and is valid
// while that record's content is unchanged.
struct TextIndexFindResult
{
    const char* word;
    int32_t fileIndex;
    int32_t length;
};
