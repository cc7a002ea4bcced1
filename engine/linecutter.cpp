#include "engine/linecutter.h"

#include "engine/chartables.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define TARNELO_HAVE_AVX2_CUTTER 1
#endif

namespace {

constexpr uint64_t kMaxLineBytes = 10000;
// Line offsets are 32-bit: text past this is not cut into lines.
constexpr uint64_t kMaxLinedBytes = uint64_t(1) << 31;

// Class bits of every byte value, and of every pair of bytes (as a little-endian 16-bit
// value), so that the hot loop looks up two bytes at once.
struct ClassTables {
    uint32_t single[256];
    uint32_t pair[65536];
};

const ClassTables& classTables()
{
    static const std::unique_ptr<const ClassTables> tables = [] {
        auto t = std::make_unique<ClassTables>();
        for (unsigned b = 0; b < 256; ++b)
            t->single[b] = charClassBit(uint8_t(b));
        for (unsigned v = 0; v < 65536; ++v)
            t->pair[v] = t->single[v & 0xFF] | t->single[v >> 8];
        return std::unique_ptr<const ClassTables>(std::move(t));
    }();
    return *tables;
}

inline uint32_t pairBits(const uint32_t* pair, const uint8_t* q)
{
    uint16_t v;
    std::memcpy(&v, q, 2);
    return pair[v];
}

// Where the piece at p stops: the first LF among its first limit bytes (rest bytes may be
// read), or limit; with the class mask of the bytes before that point. A NUL is a character
// like any other.
struct PieceScan {
    uint64_t stop;
    uint32_t mask;
};

PieceScan scanPiece(const uint8_t* p, uint64_t rest, uint64_t limit, const ClassTables& tables)
{
    const uint32_t* bits = tables.single;
    uint32_t m0 = 0, m1 = 0;
    uint64_t i = 0;
#if defined(__SSE2__)
    const uint32_t* pair = tables.pair;
    // Sixteen bytes at a time, each looked up whether it belongs to the piece or not, so that
    // only the block holding the end of the piece branches.
    const __m128i lf = _mm_set1_epi8('\n');
    for (; i < limit && i + 16 <= rest; i += 16) {
        const uint8_t* q = p + i;
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
        const unsigned hits = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(x, lf)));
        const uint64_t valid = std::min<uint64_t>(16, limit - i);
        const uint64_t take = hits ? std::min<uint64_t>(uint64_t(__builtin_ctz(hits)), valid) : valid;
        if (take == 16) {
            m0 |= pairBits(pair, q) | pairBits(pair, q + 2) | pairBits(pair, q + 4) | pairBits(pair, q + 6);
            m1 |= pairBits(pair, q + 8) | pairBits(pair, q + 10) | pairBits(pair, q + 12) | pairBits(pair, q + 14);
            continue;
        }
        const uint8_t* tail = q;
        unsigned left = unsigned(take);
        if (left >= 8) {
            m0 |= pairBits(pair, q) | pairBits(pair, q + 2) | pairBits(pair, q + 4) | pairBits(pair, q + 6);
            tail += 8;
            left -= 8;
        }
        for (unsigned j = 0; j < 8; ++j)
            m1 |= bits[tail[j]] & (0u - unsigned(j < left));
        return {i + take, m0 | m1};
    }
#else
    (void)rest;
#endif
    for (; i < limit && p[i] != '\n'; ++i)
        m0 |= bits[p[i]];
    return {i, m0 | m1};
}

// No content is cut into more pieces than its LFs, its 10000-byte cuts and one last piece.
uint64_t linesAtMost(const uint8_t* p, uint64_t length)
{
    uint64_t lfs = 0;
    uint64_t i = 0;
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i one = _mm_set1_epi8(1);
    __m128i sums = _mm_setzero_si128();
    for (; i + 16 <= length; i += 16) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        sums = _mm_add_epi64(sums, _mm_sad_epu8(_mm_and_si128(_mm_cmpeq_epi8(x, lf), one), _mm_setzero_si128()));
    }
    lfs = uint64_t(_mm_cvtsi128_si64(sums)) + uint64_t(_mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums)));
#endif
    lfs += uint64_t(std::count(p + i, p + length, uint8_t('\n')));
    return lfs + length / kMaxLineBytes + 1;
}

// A piece: its length, where the next one starts, and its class mask.
struct Piece {
    uint64_t n;
    uint64_t next;
    uint32_t mask;
};

// The piece at offset, given that the bytes from offset up to from hold no LF and have the
// classes known. Inlined: the portable cutter calls it for every line.
__attribute__((always_inline)) inline Piece finishPiece(const uint8_t* p, uint64_t length, uint64_t offset,
                                                        uint64_t from, uint32_t known, const ClassTables& tables)
{
    const uint8_t* start = p + offset;
    const uint64_t rest = length - offset;
    const uint64_t limit = std::min(rest, kMaxLineBytes);
    const uint64_t seen = from - offset;
    const PieceScan scan = scanPiece(p + from, rest - seen, limit - seen, tables);
    const uint64_t stop = seen + scan.stop;
    const uint32_t mask = known | scan.mask;
    if (stop < limit)
        return {stop, offset + stop + 1, mask};
    if (rest > kMaxLineBytes && start[kMaxLineBytes] == '\n')
        return {kMaxLineBytes, offset + kMaxLineBytes + 1, mask}; // exactly 10000 bytes before the LF
    // No LF in reach: the piece is cut at 10000 bytes, or ends with the content.
    return {limit, offset + limit + (rest > kMaxLineBytes ? 0 : 1), mask};
}

inline void addLine(std::vector<TextIndexLine>& lines, uint32_t& contentMask, uint64_t offset, uint64_t n,
                    uint32_t mask)
{
    lines.push_back(TextIndexLine{int32_t(offset), uint32_t(n), mask});
    contentMask |= mask;
}

void cutPortable(const uint8_t* p, uint64_t length, std::vector<TextIndexLine>& lines, uint32_t& contentMask)
{
    const ClassTables& tables = classTables();
    uint64_t offset = 0;
    while (offset < length) {
        const Piece piece = finishPiece(p, length, offset, offset, 0, tables);
        addLine(lines, contentMask, offset, piece.n, piece.mask);
        offset = piece.next;
    }
}

#if defined(TARNELO_HAVE_AVX2_CUTTER)

// The classes of a byte by its two nibbles: class 8g + k is present when bit k of both
// low[g][low nibble] and high[g][high nibble] is set. Each class is such a product of nibble
// sets, except the part 0x60 of class 28 and the catch-all class 31, which are found apart.
// Rows are doubled for the two 128-bit halves of a 256-bit shuffle.
struct NibbleTables {
    uint8_t low[4][32];
    uint8_t high[4][32];
};

constexpr NibbleTables makeNibbleTables()
{
    NibbleTables t{};
    struct Row {
        int cls;
        unsigned highNibbles;
        unsigned lowNibbles;
    };
    Row rows[32] = {};
    int count = 0;
    for (int c = 0; c < 15; ++c) // A-O and a-o
        rows[count++] = {c, (1u << 4) | (1u << 6), 1u << (c + 1)};
    for (int c = 15; c < 26; ++c) // P-Z and p-z
        rows[count++] = {c, (1u << 5) | (1u << 7), 1u << (c - 15)};
    rows[count++] = {26, 1u << 3, 0x03FFu};  // 0x30-0x39
    rows[count++] = {27, 1u << 2, 0xFFFEu};  // 0x21-0x2F
    rows[count++] = {28, 1u << 5, 0xF800u};  // 0x5B-0x5F
    rows[count++] = {29, 1u << 7, 0xF800u};  // 0x7B-0x7F
    rows[count++] = {30, 0xF000u, 0xFFFFu};  // 0xC0-0xFF
    for (int r = 0; r < count; ++r) {
        const int g = rows[r].cls / 8;
        const uint8_t bit = uint8_t(1u << (rows[r].cls % 8));
        for (int n = 0; n < 16; ++n) {
            if (rows[r].highNibbles >> n & 1u) {
                t.high[g][n] = uint8_t(t.high[g][n] | bit);
                t.high[g][n + 16] = uint8_t(t.high[g][n + 16] | bit);
            }
            if (rows[r].lowNibbles >> n & 1u) {
                t.low[g][n] = uint8_t(t.low[g][n] | bit);
                t.low[g][n + 16] = uint8_t(t.low[g][n + 16] | bit);
            }
        }
    }
    return t;
}

alignas(32) constexpr NibbleTables kNibbles = makeNibbleTables();

// 32 set bytes, then 32 clear: the 32 bytes at kLanes + 32 - k set the first k lanes.
alignas(64) constexpr uint8_t kLanes[64] = {
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

// Per lane, the class bits of 32 bytes as four bytes, one vector per group of eight classes.
struct Classes {
    __m256i g[4];
};

#define TARNELO_AVX2 __attribute__((target("avx2")))

TARNELO_AVX2 inline __m256i firstLanes(uint64_t k)
{
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(kLanes + 32 - k));
}

TARNELO_AVX2 inline __m256i nibbleLookup(const uint8_t* table, __m256i nibbles)
{
    return _mm256_shuffle_epi8(_mm256_load_si256(reinterpret_cast<const __m256i*>(table)), nibbles);
}

TARNELO_AVX2 inline Classes classesOf(__m256i x)
{
    const __m256i low = _mm256_and_si256(x, _mm256_set1_epi8(0x0F));
    const __m256i high = _mm256_and_si256(_mm256_srli_epi16(x, 4), _mm256_set1_epi8(0x0F));
    Classes c;
    for (int g = 0; g < 4; ++g)
        c.g[g] = _mm256_and_si256(nibbleLookup(kNibbles.low[g], low), nibbleLookup(kNibbles.high[g], high));
    const __m256i backtick = _mm256_cmpeq_epi8(x, _mm256_set1_epi8(0x60));
    const __m256i any =
        _mm256_or_si256(_mm256_or_si256(c.g[0], c.g[1]), _mm256_or_si256(_mm256_or_si256(c.g[2], c.g[3]), backtick));
    const __m256i other = _mm256_cmpeq_epi8(any, _mm256_setzero_si256());
    c.g[3] = _mm256_or_si256(c.g[3], _mm256_or_si256(_mm256_and_si256(backtick, _mm256_set1_epi8(0x10)),
                                                     _mm256_and_si256(other, _mm256_set1_epi8(char(0x80)))));
    return c;
}

TARNELO_AVX2 inline void addLanes(Classes& to, const Classes& from, __m256i lanes)
{
    for (int g = 0; g < 4; ++g)
        to.g[g] = _mm256_or_si256(to.g[g], _mm256_and_si256(from.g[g], lanes));
}

TARNELO_AVX2 inline __m128i halves(__m256i v)
{
    return _mm_or_si128(_mm256_castsi256_si128(v), _mm256_extracti128_si256(v, 1));
}

// The class mask: group g gives bits 8g to 8g + 7.
TARNELO_AVX2 inline uint32_t maskOf(const Classes& c)
{
    const __m128i a0 = halves(c.g[0]), a1 = halves(c.g[1]), a2 = halves(c.g[2]), a3 = halves(c.g[3]);
    const __m128i t01 = _mm_or_si128(_mm_unpacklo_epi8(a0, a1), _mm_unpackhi_epi8(a0, a1));
    const __m128i t23 = _mm_or_si128(_mm_unpacklo_epi8(a2, a3), _mm_unpackhi_epi8(a2, a3));
    __m128i u = _mm_or_si128(_mm_unpacklo_epi16(t01, t23), _mm_unpackhi_epi16(t01, t23));
    u = _mm_or_si128(u, _mm_shuffle_epi32(u, 0x4E));
    u = _mm_or_si128(u, _mm_shuffle_epi32(u, 0xB1));
    return uint32_t(_mm_cvtsi128_si32(u));
}

// Runs through the content 32 bytes at a time, carrying the classes of the open line from
// block to block; a block that reaches 10000 bytes past the line's start hands that piece to
// the portable rules.
TARNELO_AVX2 void cutAvx2(const uint8_t* p, uint64_t length, std::vector<TextIndexLine>& lines, uint32_t& contentMask)
{
    const ClassTables& tables = classTables();
    const __m256i lf = _mm256_set1_epi8('\n');
    const __m256i zero = _mm256_setzero_si256();
    const Classes none{{zero, zero, zero, zero}};
    Classes open = none; // classes of the line's bytes in the blocks before at
    uint64_t offset = 0;  // start of the open line
    uint64_t at = 0;
    while (at < length) {
        const uint64_t n = std::min<uint64_t>(32, length - at);
        __m256i x;
        if (n == 32) {
            x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + at));
        } else {
            alignas(32) uint8_t last[32] = {};
            std::memcpy(last, p + at, n); // nothing past the end is read
            x = _mm256_load_si256(reinterpret_cast<const __m256i*>(last));
        }
        const uint32_t valid = n == 32 ? ~0u : (1u << n) - 1;
        if (at + n > offset + kMaxLineBytes) {
            const Piece piece = finishPiece(p, length, offset, at, maskOf(open), tables);
            addLine(lines, contentMask, offset, piece.n, piece.mask);
            offset = piece.next;
            at = offset;
            open = none;
            continue;
        }
        const Classes block = classesOf(x);
        uint32_t ends = uint32_t(_mm256_movemask_epi8(_mm256_cmpeq_epi8(x, lf))) & valid;
        uint64_t from = offset > at ? offset - at : 0; // first lane of the open line
        while (ends) {
            const uint64_t e = uint64_t(__builtin_ctz(ends));
            ends &= ends - 1;
            Classes line = open;
            addLanes(line, block, _mm256_andnot_si256(firstLanes(from), firstLanes(e)));
            addLine(lines, contentMask, offset, at + e - offset, maskOf(line));
            offset = at + e + 1;
            from = e + 1;
            open = none;
        }
        addLanes(open, block, _mm256_andnot_si256(firstLanes(from), firstLanes(n)));
        at += n;
    }
    if (offset < length)
        addLine(lines, contentMask, offset, length - offset, maskOf(open));
}

#endif

} // namespace

bool lineCutterAvailable(LineCutter cutter)
{
    switch (cutter) {
    case LineCutter::Portable:
        return true;
    case LineCutter::Avx2:
#if defined(TARNELO_HAVE_AVX2_CUTTER)
        return __builtin_cpu_supports("avx2");
#else
        return false;
#endif
    }
    return false;
}

bool cutLinesWith(LineCutter cutter, const char* content, uint64_t length, std::vector<TextIndexLine>& lines,
                  uint32_t& contentMask)
{
    lines.clear();
    if (!lineCutterAvailable(cutter))
        return false;
    length = std::min(length, kMaxLinedBytes);
    if (length == 0)
        return true;
    const uint8_t* p = reinterpret_cast<const uint8_t*>(content);
    try {
        lines.reserve(linesAtMost(p, length));
#if defined(TARNELO_HAVE_AVX2_CUTTER)
        if (cutter == LineCutter::Avx2) {
            cutAvx2(p, length, lines, contentMask);
            return true;
        }
#endif
        cutPortable(p, length, lines, contentMask);
    } catch (const std::bad_alloc&) {
        std::vector<TextIndexLine>().swap(lines);
        return false;
    }
    return true;
}

bool cutLines(const char* content, uint64_t length, std::vector<TextIndexLine>& lines, uint32_t& contentMask)
{
    static const LineCutter fastest =
        lineCutterAvailable(LineCutter::Avx2) ? LineCutter::Avx2 : LineCutter::Portable;
    return cutLinesWith(fastest, content, length, lines, contentMask);
}
