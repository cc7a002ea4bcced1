/*
 * Parses a search string into at most MaxTerms terms and prepares each for matching file text and
 * paths. cut copies the string, maps every byte through SlashTable and splits it on spaces,
 * honouring a leading "-" for negation and quoted or parenthesised groups; terms point into that
 * copy. parseUtf8 first narrows each term in place to Windows-1252 bytes, settleCase folds terms
 * that ignore case, and makePathForms gives each term a UTF-8 form for paths in pathBytes.
 * freeText releases both buffers, and findFirstTerm finds the longest term at the earliest
 * position in a line.
 */
#include "engine/searchquery.h"

#include "engine/chartables.h"
#include "engine/platform_debug.h"
#include "engine/textdecoder.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

char* duplicate(const char* value)
{
    // A null value gives an empty copy; the result is null only when allocation fails.
    return strdup(value ? value : "");
}

// Code points of the bytes 0x80-0x9F; 0 where the code page defines no character.
constexpr uint16_t kCodePoints80[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Writes the UTF-8 form of one Windows-1252 byte (at most three bytes); 0 for an undefined byte.
int toUtf8(uint8_t b, char* out)
{
    // Bytes 0x80-0x9F go through the table, every other byte is its own code point: 0xE9 gives
    // U+00E9, written as C3 A9.
    const unsigned c = b >= 0x80 && b < 0xA0 ? kCodePoints80[b - 0x80] : b;
    if (c == 0)
        return 0;
    if (c < 0x80) {
        out[0] = static_cast<char>(c);
        return 1;
    }
    // Two bytes up to U+07FF, else three; every code point the table holds fits in 16 bits.
    if (c < 0x800) {
        out[0] = static_cast<char>(0xC0 | (c >> 6));
        out[1] = static_cast<char>(0x80 | (c & 0x3F));
        return 2;
    }
    out[0] = static_cast<char>(0xE0 | (c >> 12));
    out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (c & 0x3F));
    return 3;
}

// Reads one character of the term's UTF-8 (n bytes left, at least 1) as the loader reads file
// text; *byte is its Windows-1252 byte, 0 where the code page has none. A byte that starts no
// character is read alone.
int readCharacter(const uint8_t* p, int32_t n, uint8_t* byte)
{
    int32_t codePoint = 0;
    const int32_t length = decodeUtf8(p, uint64_t(n), &codePoint);
    if (length == 0) {
        *byte = 0;
        return 1;
    }
    const uint8_t b = toWindows1252(codePoint);
    // The code page writes "?" for what it cannot hold; C1 controls have no character in it.
    const bool held = codePoint != 0 && (b != '?' || codePoint == '?') && !(codePoint >= 0x80 && codePoint < 0xA0);
    *byte = held ? b : 0;
    return length;
}

bool isAscii(const char* bytes, int32_t n)
{
    for (int32_t i = 0; i < n; ++i)
        if (static_cast<uint8_t>(bytes[i]) >= 0x80)
            return false;
    return true;
}

} // namespace

SearchQuery::~SearchQuery()
{
    freeText();
}

void SearchQuery::cut(const char* value, int caseMode)
{
    if (!value)
        value = "";
    debugPrint("query: \"%s\"\n", value);
    source = value;
    // Releases the previous copy and path forms; source keeps the caller's pointer, not a copy.
    freeText();
    count = 0;
    text = duplicate(value);
    if (!text)
        return;
    // Mapped in place before splitting, so separators are looked for among the mapped bytes.
    for (char* c = text; *c; ++c)
        *c = static_cast<char>(SlashTable[static_cast<uint8_t>(*c)]);

    const char* p = text;
    while (count < MaxTerms) {
        while (*p == ' ')
            ++p;
        uint8_t negate = 0;
        if (*p == '-') {
            negate = 1;
            ++p;
        }
        // E.g. -"a b" c gives the negated term a b and the term c; an unclosed quote takes the
        // rest of the string.
        char terminator = ' ';
        if (*p == '"') {
            terminator = '"';
            ++p;
        } else if (*p == '(') {
            terminator = ')';
            ++p;
        }
        const char* start = p;
        while (*p && *p != terminator)
            ++p;
        const int32_t length = static_cast<int32_t>(p - start);
        // Empty terms, as from "" or a lone "-", are dropped.
        if (length > 0) {
            const uint8_t caseSensitive = caseMode == CaseSensitive ? 1 : 0;
            // Each term points into text without a terminator; its length bounds it.
            terms[count++] = Term{text + (start - text), length, negate, caseSensitive, nullptr, 0, 1};
        }
        // At the end of the string stop; otherwise the terminator is skipped before the next term.
        if (!*p)
            break;
        ++p;
    }
}

void SearchQuery::settleCase(int caseMode)
{
    for (int i = 0; i < count; ++i) {
        Term& term = terms[i];
        if (caseMode == CaseAutomatic) {
            // In automatic mode one upper-case character makes the whole term case-sensitive, e.g.
            // Foo but not foo.
            for (int32_t k = 0; k < term.length && !term.caseSensitive; ++k)
                term.caseSensitive = isUpperCaseChar(static_cast<uint8_t>(term.text[k])) ? 1 : 0;
        }
        if (term.caseSensitive)
            continue;
        // Terms that ignore case are folded in place so they match folded text.
        for (int32_t k = 0; k < term.length; ++k)
            term.text[k] = static_cast<char>(PathFoldTable[static_cast<uint8_t>(term.text[k])]);
    }
}

void SearchQuery::logTerms() const
{
    debugPrint("Num terms: %d\n", count);
    for (int i = 0; i < count; ++i) {
        const Term& term = terms[i];
        debugPrint("[%d] %s%s '%.*s'\n", i, term.caseSensitive ? "c" : " ", term.negate ? "-" : " ",
                   static_cast<int>(term.length), term.text);
    }
}

void SearchQuery::parse(const char* value, int caseMode)
{
    cut(value, caseMode);
    settleCase(caseMode);
    // With no UTF-8 source, path forms are made from the 8-bit bytes themselves.
    makePathForms(nullptr, nullptr);
    logTerms();
}

void SearchQuery::parseUtf8(const char* value, int caseMode)
{
    cut(value, caseMode);
    // Each term as written, for its path form; text takes the 8-bit forms in place, which are
    // never longer.
    const std::string written(text ? text : "");
    const char* utf8Terms[MaxTerms];
    int32_t utf8Lengths[MaxTerms];
    for (int i = 0; i < count; ++i) {
        Term& term = terms[i];
        // The same offset into the unchanged copy finds the term's original bytes.
        const uint8_t* from = reinterpret_cast<const uint8_t*>(written.data()) + (term.text - text);
        utf8Terms[i] = reinterpret_cast<const char*>(from);
        utf8Lengths[i] = term.length;
        int32_t length = 0;
        for (int32_t k = 0; k < utf8Lengths[i];) {
            uint8_t byte = 0;
            // At least one byte per step, so the loop ends; k counts UTF-8 bytes, length 8-bit
            // bytes.
            k += readCharacter(from + k, utf8Lengths[i] - k, &byte);
            if (byte == 0)
                term.encodable = 0;
            term.text[length++] = static_cast<char>(byte ? byte : '?');
        }
        term.length = length;
    }
    settleCase(caseMode);
    makePathForms(utf8Terms, utf8Lengths);
    logTerms();
}

void SearchQuery::makePathForms(const char* const* utf8Terms, const int32_t* utf8Lengths)
{
    size_t size = 0;
    // At most three UTF-8 bytes per source byte: a 4-byte term reserves 12.
    for (int i = 0; i < count; ++i)
        if (!isAscii(terms[i].text, terms[i].length) || !terms[i].encodable)
            size += 3 * size_t(utf8Terms ? utf8Lengths[i] : terms[i].length);
    if (size > 0)
        pathBytes = static_cast<char*>(malloc(size));
    char* w = pathBytes;
    for (int i = 0; i < count; ++i) {
        Term& term = terms[i];
        // An ASCII term that is encodable uses its own text as path form, with no copy.
        if (isAscii(term.text, term.length) && term.encodable) {
            term.pathText = term.text;
            term.pathLength = term.length;
            continue;
        }
        // Without its form (no memory, or an undefined byte) the term matches no path.
        char* start = w;
        if (utf8Terms) {
            // Characters of the code page as the term's own bytes say them (folded where the term
            // ignores case), the others as written.
            const uint8_t* from = reinterpret_cast<const uint8_t*>(utf8Terms[i]);
            for (int32_t k = 0, c = 0; w && k < utf8Lengths[i]; ++c) {
                uint8_t byte = 0;
                const int n = readCharacter(from + k, utf8Lengths[i] - k, &byte);
                if (byte != 0) {
                    // c indexes the 8-bit text, one per character, while k walks the UTF-8 bytes;
                    // taking the 8-bit byte carries case folding into the path form.
                    w += toUtf8(static_cast<uint8_t>(term.text[c]), w);
                } else {
                    // Characters outside the code page are copied as written.
                    memcpy(w, from + k, size_t(n));
                    w += n;
                }
                k += n;
            }
        } else {
            for (int32_t k = 0; w && k < term.length; ++k) {
                const int n = toUtf8(static_cast<uint8_t>(term.text[k]), w);
                // An undefined byte makes w null, which ends the loop.
                w = n > 0 ? w + n : nullptr;
            }
        }
        if (w) {
            term.pathText = start;
            term.pathLength = static_cast<int32_t>(w - start);
        } else {
            // The unused space goes to the next term.
            w = start;
        }
    }
}

bool SearchQuery::hasPositiveTerm() const
{
    for (int i = 0; i < count; ++i)
        if (!terms[i].negate)
            return true;
    return false;
}

void SearchQuery::clearText()
{
    // A holder is always constructed, so an earlier copy is released rather than lost.
    freeText();
    source = nullptr;
}

void SearchQuery::setText(const char* value)
{
    if (!value)
        value = "";
    debugPrint("query: \"%s\"", value);
    source = value;
    freeText();
    text = duplicate(value);
    // textLength is set only here; cut leaves it 0 through freeText.
    textLength = text ? static_cast<int32_t>(strlen(text)) : 0;
}

void SearchQuery::freeText()
{
    // free does nothing with null, so calling this again changes nothing.
    free(text);
    text = nullptr;
    free(pathBytes);
    pathBytes = nullptr;
    textLength = 0;
    count = 0;
}

bool findFirstTerm(TextSpan line, const TextSpan* terms, const uint8_t* caseFlags, int count, int start,
                   int* outPos, int* outLength)
{
    // Missing line data, terms or flags, or no terms, give false without searching.
    if (!line.data || count <= 0 || !terms || !caseFlags)
        return false;
    if (start < 0)
        start = 0;
    // Positions are scanned left to right; the first with any match wins, and there the longest
    // term.
    for (int pos = start; pos < line.length; ++pos) {
        const int left = line.length - pos;
        int best = 0;
        for (int i = 0; i < count; ++i) {
            const TextSpan& term = terms[i];
            // Terms no longer than the best so far, longer than the rest of the line, or without
            // data are skipped.
            if (term.length <= best || term.length > left || !term.data)
                continue;
            // Each term's flag picks an exact comparison after slash mapping or a folded one.
            const bool match = caseFlags[i] ? equalSlashMapped(line.data + pos, term.data, term.length)
                                            : equalFolded(line.data + pos, term.data, term.length);
            if (match)
                best = term.length;
        }
        if (best > 0) {
            *outPos = pos;
            *outLength = best;
            return true;
        }
    }
    return false;
}
