#include "engine/termscanner.h"

#include "engine/chartables.h"

#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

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
#if defined(__x86_64__)
    m_wide = __builtin_cpu_supports("avx2");
#endif
    if (!m_possible)
        return;

    bool inImage[256] = {};
    for (int b = 0; b < 256; ++b)
        inImage[m_table[b]] = true;
    for (int32_t i = 0; i < length && m_possible; ++i)
        m_possible = inImage[m_text[i]];
    if (!m_possible)
        return;

    int firstCount = 0;
    int lastCount = 0;
    m_vector = imagesOf(m_table, m_text[0], m_first, &firstCount) &&
               imagesOf(m_table, m_text[length - 1], m_last, &lastCount);
}

bool TermScanner::matchesRest(const uint8_t* at) const
{
    for (int32_t j = 1; j < m_length - 1; ++j)
        if (m_table[at[j]] != m_text[j])
            return false;
    return true;
}

const char* TermScanner::findScalar(const uint8_t* from, const uint8_t* lastStart) const
{
    const uint8_t first = m_text[0];
    const uint8_t last = m_text[m_length - 1];
    const int32_t lastOffset = m_length - 1;
    for (const uint8_t* p = from; p <= lastStart; ++p) {
        if (m_table[*p] == first && m_table[p[lastOffset]] == last && matchesRest(p))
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
        if (m_wide && end - from >= 64 + m_length)
            return findWide(from, end);
#endif
        return findVector(from, end);
    }
    return findScalar(from, end - m_length);
}

#if defined(__x86_64__)

// Sixteen start positions per step: a candidate is a position whose first byte maps to the term's
// first byte and whose byte at length - 1 maps to the term's last byte.
const char* TermScanner::findVector(const uint8_t* from, const uint8_t* end) const
{
    const int32_t lastOffset = m_length - 1;
    const __m128i f0 = _mm_set1_epi8(static_cast<char>(m_first[0]));
    const __m128i f1 = _mm_set1_epi8(static_cast<char>(m_first[1]));
    const __m128i l0 = _mm_set1_epi8(static_cast<char>(m_last[0]));
    const __m128i l1 = _mm_set1_epi8(static_cast<char>(m_last[1]));
    const uint8_t* p = from;
    for (; end - p >= 16 + lastOffset; p += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + lastOffset));
        const __m128i hit = _mm_and_si128(_mm_or_si128(_mm_cmpeq_epi8(a, f0), _mm_cmpeq_epi8(a, f1)),
                                          _mm_or_si128(_mm_cmpeq_epi8(b, l0), _mm_cmpeq_epi8(b, l1)));
        unsigned bits = static_cast<unsigned>(_mm_movemask_epi8(hit));
        while (bits) {
            const uint8_t* at = p + __builtin_ctz(bits);
            if (matchesRest(at))
                return reinterpret_cast<const char*>(at);
            bits &= bits - 1;
        }
    }
    return findScalar(p, end - m_length);
}

__attribute__((target("avx2"))) const char* TermScanner::findWide(const uint8_t* from, const uint8_t* end) const
{
    const int32_t lastOffset = m_length - 1;
    const __m256i f0 = _mm256_set1_epi8(static_cast<char>(m_first[0]));
    const __m256i f1 = _mm256_set1_epi8(static_cast<char>(m_first[1]));
    const __m256i l0 = _mm256_set1_epi8(static_cast<char>(m_last[0]));
    const __m256i l1 = _mm256_set1_epi8(static_cast<char>(m_last[1]));
    const uint8_t* p = from;
    for (; end - p >= 32 + lastOffset; p += 32) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + lastOffset));
        const __m256i hit =
            _mm256_and_si256(_mm256_or_si256(_mm256_cmpeq_epi8(a, f0), _mm256_cmpeq_epi8(a, f1)),
                             _mm256_or_si256(_mm256_cmpeq_epi8(b, l0), _mm256_cmpeq_epi8(b, l1)));
        unsigned bits = static_cast<unsigned>(_mm256_movemask_epi8(hit));
        while (bits) {
            const uint8_t* at = p + __builtin_ctz(bits);
            if (matchesRest(at))
                return reinterpret_cast<const char*>(at);
            bits &= bits - 1;
        }
    }
    return findVector(p, end);
}

#else

const char* TermScanner::findVector(const uint8_t* from, const uint8_t* end) const
{
    return findScalar(from, end - m_length);
}

#endif
