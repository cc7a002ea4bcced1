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
            terms[count++] = Term{text + (start - text), length, negate, caseSensitive};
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

    debugPrint("Num terms: %d\n", count);
    for (int i = 0; i < count; ++i) {
        const Term& term = terms[i];
        debugPrint("[%d] %s%s '%.*s'\n", i, term.caseSensitive ? "c" : " ", term.negate ? "-" : " ",
                   static_cast<int>(term.length), term.text);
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
