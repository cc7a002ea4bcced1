#pragma once

#include <cstdint>

// A view of bytes held by the index; valid until the record it points into is reloaded,
// compacted away or cleared.
struct TextSpan
{
    const char* data = nullptr;
    int32_t length = 0;
};
