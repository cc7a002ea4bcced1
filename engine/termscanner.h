#pragma once

#include <cstdint>

// Finds one query term in indexed text, with the term's compare: a case-sensitive term matches
// where every text byte read through SlashTable equals the term byte, a folded term where every
// text byte read through FoldTable equals it. The term bytes must already be mapped that way.
// Candidates are found by testing the first and last byte of the term against the (at most two)
// text bytes that map to them, sixteen or thirty-two positions at a time.
class TermScanner
{
public:
    void init(const char* text, int32_t length, bool caseSensitive);
    // For a term's UTF-8 form in paths: a folded term's bytes compare as equalUtf8Folded says.
    void initUtf8(const char* text, int32_t length, bool caseSensitive);

    // Start of the first occurrence that lies wholly inside [from, end), or null.
    const char* find(const char* from, const char* end) const;
    bool occursIn(const char* from, const char* end) const { return find(from, end) != nullptr; }

    int32_t length() const { return m_length; }
    // False when some term byte is the image of no text byte: the term can never occur.
    bool possible() const { return m_possible; }

private:
    void setUp(const char* text, int32_t length, const uint8_t* table);
    const char* findScalar(const uint8_t* from, const uint8_t* lastStart) const;
    const char* findVector(const uint8_t* from, const uint8_t* end) const;
#if defined(__x86_64__)
    const char* findWide(const uint8_t* from, const uint8_t* end) const;
#endif
    bool matchesRest(const uint8_t* at) const;

    const uint8_t* m_text = nullptr;
    const uint8_t* m_table = nullptr;
    int32_t m_length = 0;
    bool m_possible = false;
    bool m_vector = false;  // first and last bytes each have at most two images
    bool m_wide = false;    // the processor has 32-byte compares
    bool m_trailFold = false;  // a folded UTF-8 term with a letter of 0xC3: no one table fits
    uint8_t m_first[2] = {};
    uint8_t m_last[2] = {};
};
