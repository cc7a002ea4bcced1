#include "engine/searchquery.h"

#include "engine/chartables.h"
#include "engine/platform_debug.h"

#include <cstdlib>
#include <cstring>

namespace {

char* duplicate(const char* value)
{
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
    const unsigned c = b >= 0x80 && b < 0xA0 ? kCodePoints80[b - 0x80] : b;
    if (c == 0)
        return 0;
    if (c < 0x80) {
        out[0] = static_cast<char>(c);
        return 1;
    }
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

void SearchQuery::parse(const char* value, int caseMode)
{
    if (!value)
        value = "";
    debugPrint("query: \"%s\"\n", value);
    source = value;
    freeText();
    count = 0;
    text = duplicate(value);
    if (!text)
        return;
    for (char* c = text; *c; ++c)
        *c = static_cast<char>(SlashTable[static_cast<uint8_t>(*c)]);

    const char* p = text;
    while (count < MaxTerms) {
        while (*p == ' ')
            ++p;
        uint8_t negate = 0;
        uint8_t caseSensitive = caseMode == CaseSensitive ? 1 : 0;
        if (*p == '-') {
            negate = 1;
            ++p;
        }
        char terminator = ' ';
        if (*p == '"') {
            terminator = '"';
            ++p;
        } else if (*p == '(') {
            terminator = ')';
            ++p;
        }
        const char* start = p;
        while (*p && *p != terminator) {
            if (caseMode == CaseAutomatic && isUpperCaseChar(static_cast<uint8_t>(*p)))
                caseSensitive = 1;
            ++p;
        }
        const int32_t length = static_cast<int32_t>(p - start);
        if (length > 0)
            terms[count++] = Term{text + (start - text), length, negate, caseSensitive, nullptr, 0};
        if (!*p)
            break;
        ++p;
    }

    for (int i = 0; i < count; ++i) {
        Term& term = terms[i];
        if (term.caseSensitive)
            continue;
        for (int32_t k = 0; k < term.length; ++k)
            term.text[k] = static_cast<char>(PathFoldTable[static_cast<uint8_t>(term.text[k])]);
    }
    makePathForms();

    debugPrint("Num terms: %d\n", count);
    for (int i = 0; i < count; ++i) {
        const Term& term = terms[i];
        debugPrint("[%d] %s%s '%.*s'\n", i, term.caseSensitive ? "c" : " ", term.negate ? "-" : " ",
                   static_cast<int>(term.length), term.text);
    }
}

void SearchQuery::makePathForms()
{
    size_t size = 0;
    for (int i = 0; i < count; ++i)
        if (!isAscii(terms[i].text, terms[i].length))
            size += 3 * size_t(terms[i].length);
    if (size > 0)
        pathBytes = static_cast<char*>(malloc(size));
    char* w = pathBytes;
    for (int i = 0; i < count; ++i) {
        Term& term = terms[i];
        if (isAscii(term.text, term.length)) {
            term.pathText = term.text;
            term.pathLength = term.length;
            continue;
        }
        // Without its form (no memory, or an undefined byte) the term matches no path.
        char* start = w;
        for (int32_t k = 0; w && k < term.length; ++k) {
            const int n = toUtf8(static_cast<uint8_t>(term.text[k]), w);
            w = n > 0 ? w + n : nullptr;
        }
        if (w) {
            term.pathText = start;
            term.pathLength = static_cast<int32_t>(w - start);
        } else {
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
    textLength = text ? static_cast<int32_t>(strlen(text)) : 0;
}

void SearchQuery::freeText()
{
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
    if (!line.data || count <= 0 || !terms || !caseFlags)
        return false;
    if (start < 0)
        start = 0;
    for (int pos = start; pos < line.length; ++pos) {
        const int left = line.length - pos;
        int best = 0;
        for (int i = 0; i < count; ++i) {
            const TextSpan& term = terms[i];
            if (term.length <= best || term.length > left || !term.data)
                continue;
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
