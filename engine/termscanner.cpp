#include "engine/termscanner.h"

#include "engine/chartables.h"

#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

// How often each byte occurs in source text, in parts of 65536 (measured on a large C tree).
// Only the order matters: the rarer a probe byte, the fewer false candidates it lets through.
constexpr uint16_t kByteWeight[256] = {
    5, 0, 0, 0, 0, 0, 0, 0, 0, 1782, 1793, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    12234, 29, 240, 303, 12, 34, 100, 17, 480, 480, 477, 45, 672, 410, 225, 269,
    1633, 501, 401, 247, 212, 143, 151, 101, 168, 85, 110, 488, 82, 347, 257, 5,
    20, 939, 308, 941, 690, 1094, 561, 361, 265, 851, 9, 182, 665, 617, 655, 557,
    704, 61, 887, 940, 940, 332, 228, 128, 218, 128, 39, 57, 51, 57, 2, 4048,
    8, 1327, 392, 1145, 1267, 2846, 904, 422, 452, 1744, 20, 240, 863, 661, 1511, 1144,
    760, 93, 1577, 1445, 1992, 793, 393, 203, 595, 195, 52, 140, 40, 140, 6, 0,
    3, 1, 2, 1, 2, 1, 1, 1, 1, 1, 1, 1, 2, 1, 1, 1,
    1, 0, 0, 0, 1, 1, 1, 1, 1, 1, 2, 1, 2, 1, 1, 1,
    1, 1, 0, 0, 1, 1, 1, 1, 2, 0, 1, 0, 0, 1, 1, 1,
    1, 0, 0, 0, 1, 0, 1, 0, 2, 1, 1, 1, 2, 1, 1, 1,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 1, 2, 4, 7, 5, 4, 3, 2, 0, 1, 1, 0, 0, 1,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
};

// The text bytes that map to value through table; false when there are more than two.
bool imagesOf(const uint8_t* table, uint8_t value, uint8_t out[2], int* count)
{
    *count = 0;
    for (int b = 0; b < 256; ++b) {
        if (table[b] != value)
            continue;
        if (*count == 2)
            return false;
        out[(*count)++] = static_cast<uint8_t>(b);
    }
    if (*count == 1)
        out[1] = out[0];
    return true;
}

} // namespace

inline bool TermScanner::matchesAt(const uint8_t* at) const
{
    for (int32_t j = 0; j < m_length; ++j)
        if (m_table[at[j]] != m_text[j])
            return false;
    return true;
}

void TermScanner::init(const char* text, int32_t length, bool caseSensitive)
{
    setUp(text, length, caseSensitive ? SlashTable.data() : FoldTable.data());
}

void TermScanner::initUtf8(const char* text, int32_t length, bool caseSensitive)
{
    setUp(text, length, caseSensitive ? SlashTable.data() : Utf8PathFoldTable.data());
    m_trailFold = !caseSensitive && m_possible && std::memchr(text, 0xC3, size_t(length - 1)) != nullptr;
}

void TermScanner::setUp(const char* text, int32_t length, const uint8_t* table)
{
    m_text = reinterpret_cast<const uint8_t*>(text);
    m_length = length;
    m_table = table;
    m_possible = length > 0 && text;
    m_vector = false;
    m_trailFold = false;
    m_wideFind = nullptr;
    m_a = Probe();  // the scalar road reads the first probe's offset
    m_b = Probe();
    if (!m_possible)
        return;

    bool inImage[256] = {};
    for (int b = 0; b < 256; ++b)
        inImage[m_table[b]] = true;
    for (int32_t i = 0; i < length && m_possible; ++i)
        m_possible = inImage[m_text[i]];
    if (m_possible)
        chooseProbes();
}

// The term byte at offset as a probe, with how many false candidates it lets through; false when
// more than two text bytes map to it.
bool TermScanner::probeAt(int32_t offset, Probe* probe, uint32_t* cost) const
{
    int count = 0;
    probe->offset = offset;
    if (!imagesOf(m_table, m_text[offset], probe->images, &count))
        return false;
    probe->twoImages = count == 2;
    *cost = 0;
    for (int k = 0; k < count; ++k)
        *cost += kByteWeight[probe->images[k]] + 1u;
    return true;
}

// The rarest term byte, then the rarest at another offset, a byte of another value first: equal
// bytes of a term tend to occur together in text, so they filter less than their weights say.
void TermScanner::chooseProbes()
{
    constexpr uint32_t kNone = UINT32_MAX;
    uint32_t bestA = kNone;
    uint32_t bestB = kNone;
    bool sameB = true;
    Probe probes[2];
    Probe probe;
    uint32_t cost = 0;
    for (int32_t i = 0; i < m_length; ++i) {
        if (probeAt(i, &probe, &cost) && cost < bestA) {
            bestA = cost;
            probes[0] = probe;
        }
    }
    if (bestA == kNone)
        return;  // no byte with at most two images: compared position by position
    for (int32_t i = 0; i < m_length; ++i) {
        if (i == probes[0].offset || !probeAt(i, &probe, &cost))
            continue;
        const bool same = m_text[i] == m_text[probes[0].offset];
        if ((sameB && !same) || (same == sameB && cost < bestB)) {
            bestB = cost;
            sameB = same;
            probes[1] = probe;
        }
    }
    m_vector = true;
    const bool pair = bestB != kNone;
    m_a = probes[0];
    m_b = pair ? probes[1] : probes[0];
#if defined(__x86_64__)
    if (__builtin_cpu_supports("avx2")) {
        static constexpr WideFind kPair[2][2] = {
            {&TermScanner::findWide<true, false, false>, &TermScanner::findWide<true, false, true>},
            {&TermScanner::findWide<true, true, false>, &TermScanner::findWide<true, true, true>}};
        static constexpr WideFind kSingle[2] = {&TermScanner::findWide<false, false, false>,
                                                &TermScanner::findWide<false, true, false>};
        m_wideFind = pair ? kPair[m_a.twoImages][m_b.twoImages] : kSingle[m_a.twoImages];
    }
#endif
}

const char* TermScanner::findScalar(const uint8_t* from, const uint8_t* lastStart) const
{
    const int32_t offset = m_a.offset;
    const uint8_t value = m_text[offset];
    for (const uint8_t* p = from; p <= lastStart; ++p) {
        if (m_table[p[offset]] == value && matchesAt(p))
            return reinterpret_cast<const char*>(p);
    }
    return nullptr;
}

const char* TermScanner::find(const char* fromText, const char* endText) const
{
    if (!m_possible || !fromText || endText - fromText < m_length)
        return nullptr;
    const uint8_t* from = reinterpret_cast<const uint8_t*>(fromText);
    const uint8_t* end = reinterpret_cast<const uint8_t*>(endText);
    if (m_trailFold) {
        // Only paths take this road, and they are short.
        for (const uint8_t* p = from; p <= end - m_length; ++p)
            if (equalUtf8Folded(reinterpret_cast<const char*>(p), reinterpret_cast<const char*>(m_text), m_length))
                return reinterpret_cast<const char*>(p);
        return nullptr;
    }
    if (m_vector) {
#if defined(__x86_64__)
        if (m_wideFind && end - from >= 64 + m_length)
            return (this->*m_wideFind)(from, end);
#endif
        return findVector(from, end);
    }
    return findScalar(from, end - m_length);
}

#if defined(__x86_64__)

namespace {

template <bool TwoImages>
__attribute__((target("avx2"))) inline __m256i equalTo(const uint8_t* at, __m256i image0, __m256i image1)
{
    const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
    const __m256i equal = _mm256_cmpeq_epi8(bytes, image0);
    return TwoImages ? _mm256_or_si256(equal, _mm256_cmpeq_epi8(bytes, image1)) : equal;
}

} // namespace

// Sixteen start positions per step, both probes tested (a single probe stands in for both).
const char* TermScanner::findVector(const uint8_t* from, const uint8_t* end) const
{
    const int32_t lastOffset = m_length - 1;
    const __m128i a0 = _mm_set1_epi8(static_cast<char>(m_a.images[0]));
    const __m128i a1 = _mm_set1_epi8(static_cast<char>(m_a.images[1]));
    const __m128i b0 = _mm_set1_epi8(static_cast<char>(m_b.images[0]));
    const __m128i b1 = _mm_set1_epi8(static_cast<char>(m_b.images[1]));
    const int32_t offsetA = m_a.offset;
    const int32_t offsetB = m_b.offset;
    const uint8_t* p = from;
    for (; end - p >= 16 + lastOffset; p += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + offsetA));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + offsetB));
        const __m128i hit = _mm_and_si128(_mm_or_si128(_mm_cmpeq_epi8(a, a0), _mm_cmpeq_epi8(a, a1)),
                                          _mm_or_si128(_mm_cmpeq_epi8(b, b0), _mm_cmpeq_epi8(b, b1)));
        unsigned bits = static_cast<unsigned>(_mm_movemask_epi8(hit));
        while (bits) {
            const uint8_t* at = p + __builtin_ctz(bits);
            if (matchesAt(at))
                return reinterpret_cast<const char*>(at);
            bits &= bits - 1;
        }
    }
    return findScalar(p, end - m_length);
}

// Sixty-four start positions per step with one test for all of them, as most steps hold no
// candidate; a probe byte with one image costs one compare.
template <bool Pair, bool TwoA, bool TwoB>
__attribute__((target("avx2"))) const char* TermScanner::findWide(const uint8_t* from, const uint8_t* end) const
{
    const int32_t lastOffset = m_length - 1;
    const __m256i a0 = _mm256_set1_epi8(static_cast<char>(m_a.images[0]));
    const __m256i a1 = _mm256_set1_epi8(static_cast<char>(m_a.images[1]));
    const __m256i b0 = _mm256_set1_epi8(static_cast<char>(m_b.images[0]));
    const __m256i b1 = _mm256_set1_epi8(static_cast<char>(m_b.images[1]));
    const int32_t offsetA = m_a.offset;
    const int32_t offsetB = m_b.offset;
    const uint8_t* p = from;
    const uint8_t* const lastStep = end - (64 + lastOffset);
    while (p <= lastStep) {
        __m256i low;
        __m256i high;
        // Nothing but the test in this loop, so that the images stay in registers.
        for (;;) {
            low = equalTo<TwoA>(p + offsetA, a0, a1);
            high = equalTo<TwoA>(p + offsetA + 32, a0, a1);
            if (Pair) {
                low = _mm256_and_si256(low, equalTo<TwoB>(p + offsetB, b0, b1));
                high = _mm256_and_si256(high, equalTo<TwoB>(p + offsetB + 32, b0, b1));
            }
            const __m256i any = _mm256_or_si256(low, high);
            if (!_mm256_testz_si256(any, any))
                break;
            p += 64;
            if (p > lastStep)
                return findVector(p, end);
        }
        uint64_t bits = uint64_t(uint32_t(_mm256_movemask_epi8(low))) |
                        uint64_t(uint32_t(_mm256_movemask_epi8(high))) << 32;
        while (bits) {
            const uint8_t* at = p + __builtin_ctzll(bits);
            if (matchesAt(at))
                return reinterpret_cast<const char*>(at);
            bits &= bits - 1;
        }
        p += 64;
    }
    return findVector(p, end);
}

#else

const char* TermScanner::findVector(const uint8_t* from, const uint8_t* end) const
{
    return findScalar(from, end - m_length);
}

#endif
