/*
 * Out-of-line helpers over the byte tables: an upper-case scan of a string and the OR of class
 * bits across a span.
 */
#include "engine/chartables.h"

bool hasUpperCase(const char* s)
{
    if (s == nullptr)
        return false;
    for (; *s != '\0'; ++s) {
        // The unsigned cast keeps bytes from 0x80 up in range, so 0xC0 to 0xDD count as upper
        // case.
        if (isUpperCaseChar(static_cast<uint8_t>(*s)))
            return true;
    }
    return false;
}

uint32_t charClassMask(const char* bytes, uint64_t n)
{
    uint32_t mask = 0;
    const auto* p = reinterpret_cast<const uint8_t*>(bytes);
    for (uint64_t i = 0; i < n; ++i)
        mask |= charClassBit(p[i]);
    return mask;
}
