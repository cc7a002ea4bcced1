#pragma once

// The byte tables that define case-insensitive comparison and the path separator for the whole
// engine, the compare routines built on them, the upper-case tests and the character-class mask.
// Nothing here depends on the process locale.

#include <array>
#include <cstdint>
#include <cstring>

using CharTable = std::array<uint8_t, 256>;

namespace chartables_detail {

constexpr uint8_t fold(unsigned b)
{
    return static_cast<uint8_t>((b >= 0x41 && b <= 0x5A) || (b >= 0xC0 && b <= 0xDD) ? b + 0x20 : b);
}

constexpr uint8_t slash(unsigned b)
{
    return static_cast<uint8_t>(b == 0x5C ? 0x2F : b);
}

constexpr bool binary(unsigned b)
{
    return b <= 0x08 || b == 0x0B || b == 0x0C || (b >= 0x0E && b <= 0x1F) || b == 0x7F || b == 0x81 ||
           b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D || b == 0xAD;
}

template <typename F>
constexpr CharTable makeTable(F entry)
{
    CharTable table{};
    for (unsigned b = 0; b < 256; ++b)
        table[b] = entry(b);
    return table;
}

} // namespace chartables_detail

// The tables are complete at compile time, so no code can see them unfilled.
// SlashTable: the byte, except backslash gives slash.
inline constexpr CharTable SlashTable = chartables_detail::makeTable(chartables_detail::slash);
// PathFoldTable: the folded byte (A-Z and 0xC0-0xDD plus 0x20), except backslash gives slash.
inline constexpr CharTable PathFoldTable =
    chartables_detail::makeTable([](unsigned b) { return chartables_detail::fold(chartables_detail::slash(b)); });
// FoldTable: the fold of SlashTable, the same values as PathFoldTable.
inline constexpr CharTable FoldTable =
    chartables_detail::makeTable([](unsigned b) { return chartables_detail::fold(SlashTable[b]); });
// BinaryCharTable: 1 for control bytes that do not occur in text (TAB, LF and CR are text).
inline constexpr CharTable BinaryCharTable =
    chartables_detail::makeTable([](unsigned b) { return static_cast<uint8_t>(chartables_detail::binary(b)); });

// Paths are UTF-8, so a term's UTF-8 form is matched against them with two more tables.
// Utf8PathFoldTable: PathFoldTable for ASCII; every byte from 0x80 is part of a character and stays.
inline constexpr CharTable Utf8PathFoldTable =
    chartables_detail::makeTable([](unsigned b) { return b < 0x80 ? PathFoldTable[b] : static_cast<uint8_t>(b); });
// Utf8TrailFoldTable: the byte after 0xC3, which with it encodes 0xC0 + (byte - 0x80): it folds as
// that character folds, so the second bytes of the capitals 0xC0-0xDD gain 0x20.
inline constexpr CharTable Utf8TrailFoldTable = chartables_detail::makeTable([](unsigned b) {
    return b >= 0x80 && b <= 0xBF ? static_cast<uint8_t>(chartables_detail::fold(b + 0x40) - 0x40)
                                  : static_cast<uint8_t>(b);
});

// Kept for the engine's start-up order: the tables are already complete, so this does nothing.
inline void initCharTables() {}

// Each routine compares exactly n bytes of both spans (no NUL test).
inline bool equalBytes(const char* a, const char* b, uint64_t n)
{
    return n == 0 || std::memcmp(a, b, n) == 0;
}

template <const CharTable& table>
inline bool equalMappedBoth(const char* a, const char* b, uint64_t n)
{
    const auto* x = reinterpret_cast<const uint8_t*>(a);
    const auto* y = reinterpret_cast<const uint8_t*>(b);
    for (uint64_t i = 0; i < n; ++i) {
        if (table[x[i]] != table[y[i]])
            return false;
    }
    return true;
}

// Only the indexed text is mapped; term must already be mapped the same way.
template <const CharTable& table>
inline bool equalMappedText(const char* text, const char* term, uint64_t n)
{
    const auto* x = reinterpret_cast<const uint8_t*>(text);
    const auto* y = reinterpret_cast<const uint8_t*>(term);
    for (uint64_t i = 0; i < n; ++i) {
        if (table[x[i]] != y[i])
            return false;
    }
    return true;
}

inline bool equalPathFolded(const char* a, const char* b, uint64_t n)
{
    return equalMappedBoth<PathFoldTable>(a, b, n);
}
inline bool equalFolded(const char* a, const char* b, uint64_t n)
{
    return equalMappedBoth<FoldTable>(a, b, n);
}
inline bool equalSlashMapped(const char* text, const char* term, uint64_t n)
{
    return equalMappedText<SlashTable>(text, term, n);
}
inline bool equalFoldedOneSide(const char* text, const char* term, uint64_t n)
{
    return equalMappedText<FoldTable>(text, term, n);
}

// A folded term's UTF-8 form against path bytes: a path byte that stands where the term has a
// byte after 0xC3 folds through Utf8TrailFoldTable, every other one through Utf8PathFoldTable.
// Outside a match the path's bytes are never decoded, so a path that is not valid UTF-8 is
// compared byte by byte.
inline bool equalUtf8Folded(const char* text, const char* term, uint64_t n)
{
    const auto* x = reinterpret_cast<const uint8_t*>(text);
    const auto* y = reinterpret_cast<const uint8_t*>(term);
    for (uint64_t i = 0; i < n; ++i) {
        const uint8_t mapped = i > 0 && y[i - 1] == 0xC3 ? Utf8TrailFoldTable[x[i]] : Utf8PathFoldTable[x[i]];
        if (mapped != y[i])
            return false;
    }
    return true;
}

// A-Z and 0xC0-0xDD.
inline bool isUpperCaseChar(uint8_t c)
{
    return (c >= 0x41 && c <= 0x5A) || (c >= 0xC0 && c <= 0xDD);
}

// True when some byte of the NUL-terminated string is upper case; false for null.
bool hasUpperCase(const char* s);

// The class bit of one byte: 0-25 letters (case ignored), 26 digits, 27 0x21-0x2F, 28 0x5B-0x60,
// 29 0x7B-0x7F, 30 0xC0-0xFF, 31 everything else. The load and the search both use this, so their
// masks agree bit for bit.
inline uint32_t charClassBit(uint8_t b)
{
    unsigned cls;
    if (b >= 'A' && b <= 'Z')
        cls = b - 'A';
    else if (b >= 'a' && b <= 'z')
        cls = b - 'a';
    else if (b >= '0' && b <= '9')
        cls = 26;
    else if (b >= 0x21 && b <= 0x2F)
        cls = 27;
    else if (b >= 0x5B && b <= 0x60)
        cls = 28;
    else if (b >= 0x7B && b <= 0x7F)
        cls = 29;
    else if (b >= 0xC0)
        cls = 30;
    else
        cls = 31;
    return uint32_t(1) << cls;
}

// OR of charClassBit over n bytes; 0 for n = 0.
uint32_t charClassMask(const char* bytes, uint64_t n);
