/*
 * matchSpec walks spec one element at a time, each element ending at ";" or at the end, and hands
 * each to matchOne as a pointer and a length, so spec is never copied or changed. The first
 * element that matches ends the walk.
 */
#include "engine/platform_matchspec.h"

#include <cstddef>
#include <cstring>

namespace {

inline unsigned char asciiLower(unsigned char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + 0x20) : c;
}

// Matches the whole name against pattern[0, patternLength). Iterative: on a mismatch after a "*"
// the star takes one more byte, so no input can exhaust the stack.
bool matchOne(const unsigned char* name, const unsigned char* pattern, size_t patternLength)
{
    size_t p = 0;
    const unsigned char* n = name;
    size_t starPattern = static_cast<size_t>(-1);
    const unsigned char* starName = nullptr;
    while (*n != '\0') {
        if (p < patternLength && pattern[p] == '*') {
            starPattern = p++;
            starName = n;
        } else if (p < patternLength && (pattern[p] == '?' || asciiLower(pattern[p]) == asciiLower(*n))) {
            ++p;
            ++n;
        } else if (starName != nullptr) {
            // Example: name "abc", pattern "*c": the star first takes nothing, then "a" and "b"
            // each fail against "c" and are absorbed by the star, and "c" matches.
            p = starPattern + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    // Stars left at the end match the empty rest; an empty element, such as the one after a
    // trailing ";", matches only an empty name.
    while (p < patternLength && pattern[p] == '*')
        ++p;
    return p == patternLength;
}

} // namespace

bool matchSpec(const char* name, const char* spec)
{
    if (name == nullptr || spec == nullptr)
        return false;
    const unsigned char* n = reinterpret_cast<const unsigned char*>(name);
    const unsigned char* s = reinterpret_cast<const unsigned char*>(spec);
    for (;;) {
        while (*s == ' ' || *s == '\t')
            ++s;
        const unsigned char* end = s;
        // Only leading blanks are skipped, so any trailing blanks stay in the element and must
        // match.
        while (*end != '\0' && *end != ';')
            ++end;
        size_t length = static_cast<size_t>(end - s);
        // "*.*" is handled here because matchOne would require a dot: "README" matches it only
        // through this test.
        if ((length == 3 && std::memcmp(s, "*.*", 3) == 0) || matchOne(n, s, length))
            return true;
        if (*end == '\0')
            return false;
        s = end + 1;
    }
}
