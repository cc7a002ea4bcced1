#include "engine/textdecoder.h"

#include "engine/chartables.h"

#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr uint8_t kMarkUtf8[] = {0xEF, 0xBB, 0xBF};
constexpr uint8_t kMarkUtf16BE[] = {0xFE, 0xFF};
constexpr uint8_t kMarkUtf16LE[] = {0xFF, 0xFE};

constexpr uint8_t CR = 0x0D;
constexpr uint8_t LF = 0x0A;

// The shortest run of characters that survives between two control bytes.
constexpr uint64_t kMinRun = 5;

constexpr uint64_t kOnes = 0x0101010101010101ull;
constexpr uint64_t kHighs = 0x8080808080808080ull;

// The high bit of each byte of x that is zero.
inline uint64_t zeroBytes(uint64_t x)
{
    return ~(((x & ~kHighs) + ~kHighs) | x) & kHighs;
}

// The high bit of every byte of x that is not plain ASCII (0x20-0x7E, TAB, LF): plain bytes
// pass every decoder unchanged and are no control bytes. Exact up to the first byte flagged.
inline uint64_t nonPlainBytes(uint64_t x)
{
    const uint64_t high = (x | (x + kOnes)) & kHighs; // 0x80 and up, and 0x7F
    const uint64_t below20 = ~((x | kHighs) - kOnes * 0x20) & kHighs;
    const uint64_t lfOrTab = zeroBytes(x ^ (kOnes * '\n')) | zeroBytes(x ^ (kOnes * '\t'));
    return high | (below20 & ~lfOrTab);
}

// Moves the plain ASCII at p[r, n) down to p[w, ...) (w <= r; nothing moves when they are
// equal) up to the first byte that needs decoding; returns how many bytes it took. A block is
// stored whole only where it overwrites bytes already read.
template <bool Move>
inline uint64_t takePlain(uint8_t* p, uint64_t w, uint64_t r, uint64_t n)
{
    uint64_t i = 0;
#if defined(__SSE2__)
    // Signed compares: bytes from 0x80 up are negative, so they fail "above 0x1F".
    const __m128i below = _mm_set1_epi8(0x1F);
    const __m128i del = _mm_set1_epi8(0x7F);
    const __m128i tab = _mm_set1_epi8('\t');
    const __m128i lf = _mm_set1_epi8('\n');
    for (; i + 16 <= n - r; i += 16) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + r + i));
        const __m128i printable = _mm_and_si128(_mm_cmpgt_epi8(x, below), _mm_cmplt_epi8(x, del));
        const __m128i plain = _mm_or_si128(printable, _mm_or_si128(_mm_cmpeq_epi8(x, tab), _mm_cmpeq_epi8(x, lf)));
        const unsigned special = unsigned(_mm_movemask_epi8(plain)) ^ 0xFFFFu;
        const uint64_t take = special ? uint64_t(__builtin_ctz(special)) : 16;
        if (Move) {
            if (w + 16 <= r + take)
                _mm_storeu_si128(reinterpret_cast<__m128i*>(p + w + i), x);
            else
                std::memmove(p + w + i, p + r + i, take);
        }
        if (special)
            return i + take;
    }
#endif
    for (; i + 8 <= n - r; i += 8) {
        uint64_t word;
        std::memcpy(&word, p + r + i, 8);
        const uint64_t special = nonPlainBytes(word);
        const uint64_t take = special ? uint64_t(__builtin_ctzll(special)) / 8 : 8;
        if (Move) {
            if (w + 8 <= r + take)
                std::memcpy(p + w + i, &word, 8);
            else
                std::memmove(p + w + i, p + r + i, take);
        }
        if (special)
            return i + take;
    }
    for (; r + i < n; ++i) {
        const uint8_t c = p[r + i];
        if (!(c == '\t' || c == '\n' || (c >= 0x20 && c < 0x7F)))
            break;
        if (Move)
            p[w + i] = c;
    }
    return i;
}

// UTF-16 code units in byte order.
enum class Wide { No, LittleEndian, BigEndian };

// Moves the UTF-16 code units below 0x100 other than CR at p[r, n) down as single bytes to
// p[w, ...) (w <= r), sixteen input bytes at a time, up to the first unit the decoder must
// see; returns how many units it took. Each store overwrites only bytes already read.
template <Wide order>
inline uint64_t takeLatinUnits(uint8_t* p, uint64_t w, uint64_t r, uint64_t n)
{
    uint64_t units = 0;
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi16(CR);
    const __m128i lowByte = _mm_set1_epi16(0x00FF);
    for (; n - r >= 16; r += 16, w += 8) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + r));
        const __m128i value = order == Wide::BigEndian ? _mm_or_si128(_mm_srli_epi16(x, 8), _mm_slli_epi16(x, 8)) : x;
        const __m128i low = _mm_and_si128(value, lowByte);
        const __m128i easy =
            _mm_andnot_si128(_mm_cmpeq_epi16(low, cr), _mm_cmpeq_epi16(_mm_srli_epi16(value, 8), _mm_setzero_si128()));
        const unsigned easyBytes = unsigned(_mm_movemask_epi8(easy));
        const __m128i bytes = _mm_packus_epi16(low, low);
        if (easyBytes != 0xFFFFu) {
            const unsigned take = unsigned(__builtin_ctz(~easyBytes)) / 2;
            uint8_t out[16];
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out), bytes);
            std::memcpy(p + w, out, take);
            return units + take;
        }
        _mm_storel_epi64(reinterpret_cast<__m128i*>(p + w), bytes);
        units += 8;
    }
#else
    (void)p;
    (void)w;
    (void)r;
    (void)n;
#endif
    return units;
}

// How many NUL bytes p[0, n) starts with.
inline uint64_t nulPrefix(const uint8_t* p, uint64_t n)
{
    uint64_t i = 0;
#if defined(__SSE2__)
    for (; i + 16 <= n; i += 16) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const unsigned other = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(x, _mm_setzero_si128()))) ^ 0xFFFFu;
        if (other)
            return i + uint64_t(__builtin_ctz(other));
    }
#endif
    while (i < n && p[i] == 0)
        ++i;
    return i;
}

// The decode loop for one kind of input. Utf8Input lets plain ASCII skip the decoder call, and
// a Wide order lets UTF-16 units below 0x100 skip it; FilterControls is set for text without a
// mark.
template <CharDecoder decode, bool Utf8Input, bool FilterControls, Wide order = Wide::No>
uint64_t decodeLoop(uint8_t* p, uint64_t r, uint64_t n)
{
    uint64_t w = 0;
    uint64_t mark = 0;  // output up to here is kept whatever follows
    uint64_t run = 0;   // characters written since the last control byte

    // Reads the character at r the way the loop does; advances r by what it used.
    auto next = [p, n](uint64_t& at) -> uint8_t {
        if (Utf8Input && p[at] < 0x80)
            return p[at++];
        int32_t codePoint = 0;
        const int32_t used = decode(p + at, n - at, &codePoint);
        if (used > 0) {
            at += uint64_t(used);
            return toWindows1252(codePoint);
        }
        return p[at++];
    };

    while (r < n) {
        if (Utf8Input) {
            // NULs right after a control byte change nothing (zero-filled binaries).
            if (FilterControls && run == 0 && w == mark)
                r += nulPrefix(p + r, n - r);
            // Plain ASCII passes unchanged up to the first byte that needs decoding.
            const uint64_t plain = w == r ? takePlain<false>(p, w, r, n) : takePlain<true>(p, w, r, n);
            r += plain;
            w += plain;
            run += plain;
            if (r >= n)
                break;
        }
        if (order != Wide::No && n - r >= 16 && p[r + (order == Wide::LittleEndian ? 1 : 0)] == 0) {
            const uint64_t units = takeLatinUnits<order>(p, w, r, n);
            r += 2 * units;
            w += units;
            run += units;
            if (r >= n)
                break;
        }
        const uint8_t c = next(r);
        if (c == CR) {
            p[w++] = LF;
            if (r < n) {
                uint64_t after = r;
                if (next(after) == LF)
                    r = after;
            }
        } else if (FilterControls && BinaryCharTable[c]) {
            if (run >= kMinRun) {
                p[w++] = LF;
                mark = w;
            } else {
                w = mark;
            }
            run = 0;
        } else {
            p[w++] = c;
            ++run;
        }
    }
    return w;
}

} // namespace

int32_t detectBom(const uint8_t* bytes, uint64_t length, int32_t* bomLength)
{
    struct Row {
        int32_t kind;
        const uint8_t* bytes;
        int32_t length;
    };
    static constexpr Row rows[] = {
        {BomUtf8, kMarkUtf8, 3},
        {BomUtf16BE, kMarkUtf16BE, 2},
        {BomUtf16LE, kMarkUtf16LE, 2},
    };
    for (const Row& row : rows) {
        if (length >= uint64_t(row.length) && std::memcmp(bytes, row.bytes, size_t(row.length)) == 0) {
            if (bomLength)
                *bomLength = row.length;
            return row.kind;
        }
    }
    if (bomLength)
        *bomLength = 0;
    return BomNone;
}

CharDecoder decoderForBom(int32_t kind)
{
    switch (kind) {
    case BomUtf16BE:
        return decodeUtf16BE;
    case BomUtf16LE:
        return decodeUtf16LE;
    default:
        return decodeUtf8;
    }
}

int32_t decodeUtf8(const uint8_t* p, uint64_t available, int32_t* codePoint)
{
    if (available == 0)
        return 0;
    const uint8_t first = p[0];
    if (first < 0x80) {
        *codePoint = first;
        return 1;
    }
    int32_t count = 0;
    for (uint8_t bit = 0x40; bit >= 0x08 && (first & bit); bit >>= 1)
        ++count;
    if (count == 0 || uint64_t(count) + 1 > available)
        return 0;
    int32_t value = first & (0x3F >> count);
    for (int32_t i = 1; i <= count; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return 0;
        value = (value << 6) | (p[i] & 0x3F);
    }
    *codePoint = value;
    return count + 1;
}

int32_t decodeUtf16BE(const uint8_t* p, uint64_t available, int32_t* codePoint)
{
    if (available < 2)
        return 0;
    *codePoint = p[0] * 256 + p[1];
    return 2;
}

int32_t decodeUtf16LE(const uint8_t* p, uint64_t available, int32_t* codePoint)
{
    if (available < 2)
        return 0;
    *codePoint = p[0] + p[1] * 256;
    return 2;
}

uint8_t toWindows1252(int32_t codePoint)
{
    if (codePoint >= 0 && codePoint <= 0xFF)
        return uint8_t(codePoint);
    switch (codePoint) {
    case 0x20AC: return 0x80;
    case 0x201A: return 0x82;
    case 0x0192: return 0x83;
    case 0x201E: return 0x84;
    case 0x2026: return 0x85;
    case 0x2020: return 0x86;
    case 0x2021: return 0x87;
    case 0x02C6: return 0x88;
    case 0x2030: return 0x89;
    case 0x0160: return 0x8A;
    case 0x2039: return 0x8B;
    case 0x0152: return 0x8C;
    case 0x017D: return 0x8E;
    case 0x2018: return 0x91;
    case 0x2019: return 0x92;
    case 0x201C: return 0x93;
    case 0x201D: return 0x94;
    case 0x2022: return 0x95;
    case 0x2013: return 0x96;
    case 0x2014: return 0x97;
    case 0x02DC: return 0x98;
    case 0x2122: return 0x99;
    case 0x0161: return 0x9A;
    case 0x203A: return 0x9B;
    case 0x0153: return 0x9C;
    case 0x017E: return 0x9E;
    case 0x0178: return 0x9F;
    default: return '?';
    }
}

uint64_t decodeTextInPlace(uint8_t* data, uint64_t n, bool binary)
{
    int32_t markLength = 0;
    const int32_t kind = detectBom(data, n, &markLength);
    const uint64_t start = uint64_t(markLength);
    uint64_t w = 0;
    switch (kind) {
    case BomUtf8:
        w = decodeLoop<decodeUtf8, true, false>(data, start, n);
        break;
    case BomUtf16BE:
        w = decodeLoop<decodeUtf16BE, false, false, Wide::BigEndian>(data, start, n);
        break;
    case BomUtf16LE:
        w = decodeLoop<decodeUtf16LE, false, false, Wide::LittleEndian>(data, start, n);
        break;
    default:
        w = binary ? decodeLoop<decodeUtf8, true, true>(data, start, n) : decodeLoop<decodeUtf8, true, false>(data, start, n);
        break;
    }
    data[w] = 0;
    return w;
}
