#pragma once

#include <cstdint>

// Finds one query term in indexed text, with the term's compare: a case-sensitive term matches
// where every text byte read through SlashTable equals the term byte, a folded term where every
// text byte read through FoldTable equals it. The term bytes must already be mapped that way.
// Candidates are found by testing two of the term's bytes, the two rarest in source text, against
// the (at most two) text bytes that map to each, sixteen to sixty-four positions at a time; a
// candidate is then compared whole.
class TermScanner
{
public:
    void init(const char* text, int32_t length, bool caseSensitive);
    // For a term's UTF-8 form in paths: a folded term's bytes compare as equalUtf8Folded says.
    void initUtf8(const char* text, int32_t length, bool caseSensitive);

    // From now on the term occurs nowhere: the text it is found in cannot hold it.
    void neverMatch() { m_possible = false; }

    // Start of the first occurrence that lies wholly inside [from, end), or null.
    const char* find(const char* from, const char* end) const;
    bool occursIn(const char* from, const char* end) const { return find(from, end) != nullptr; }

    int32_t length() const { return m_length; }
    // False when some term byte is the image of no text byte: the term can never occur.
    bool possible() const { return m_possible; }

private:
    // One term byte tested for candidates: its offset in the term and the text bytes that map to it.
    struct Probe
    {
        int32_t offset = 0;
        uint8_t images[2] = {};
        bool twoImages = false;
    };
    using WideFind = const char* (TermScanner::*)(const uint8_t*, const uint8_t*) const;

    void setUp(const char* text, int32_t length, const uint8_t* table);
    bool probeAt(int32_t offset, Probe* probe, uint32_t* cost) const;
    void chooseProbes();
    const char* findScalar(const uint8_t* from, const uint8_t* lastStart) const;
    const char* findVector(const uint8_t* from, const uint8_t* end) const;
#if defined(__x86_64__)
    template <bool Pair, bool TwoA, bool TwoB>
    __attribute__((target("avx2"))) const char* findWide(const uint8_t* from, const uint8_t* end) const;
#endif
    bool matchesAt(const uint8_t* at) const;

    const uint8_t* m_text = nullptr;
    const uint8_t* m_table = nullptr;
    int32_t m_length = 0;
    bool m_possible = false;
    bool m_vector = false;  // the probes each have at most two images
    bool m_trailFold = false;  // a folded UTF-8 term with a letter of 0xC3: no one table fits
    Probe m_a;  // the rarer probe
    Probe m_b;  // the other one, at another offset where the term has two bytes or more
    WideFind m_wideFind = nullptr;  // null without 32-byte compares
};
