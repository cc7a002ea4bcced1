#pragma once

#include "engine/textindexfile.h"
#include "engine/textspan.h"

#include <cstdint>

// The parsed form of one query line: up to 32 terms with their negate and case flags, plus what
// the search needs to know about where to look. The head (source, text, textLength) alone also
// serves as the prefix holder of a word completion.
class SearchQuery
{
public:
    static constexpr int MaxTerms = 32;

    // Case modes of parse.
    enum CaseMode
    {
        CaseSensitive = 0,
        CaseAutomatic = 1,
        CaseInsensitive = 2,
    };

    // Bits of flags.
    enum Flag
    {
        MatchPaths = 1,
        MatchContents = 2,
    };

    struct Term
    {
        char* text;  // into the query's own copy; not NUL-terminated
        int32_t length;
        uint8_t negate;
        uint8_t caseSensitive;
        // The same term in UTF-8, the encoding of paths: text itself when it is ASCII, else in
        // pathBytes; null with length 0 when the term holds a byte the code page leaves undefined.
        const char* pathText;
        int32_t pathLength;
        // 1 when the index's 8-bit text can hold the term; 0 when some character of it is
        // outside that code page (text then holds "?" for it), so no content holds the term.
        uint8_t encodable;
    };

    const char* source = nullptr;  // the caller's text; never written
    char* text = nullptr;          // own copy, released with free
    char* pathBytes = nullptr;     // the UTF-8 forms of terms outside ASCII, released with free
    int32_t textLength = 0;        // set only by setText
    Term terms[MaxTerms] = {};
    int32_t count = 0;
    int32_t fileIndex = -1;  // -1: every file; otherwise only this one
    int32_t flags = MatchPaths | MatchContents;
    groupMask_t groups = 0x00000000FFFFFFFFull;
    uint64_t requestId = 0;

    SearchQuery() = default;
    ~SearchQuery();
    // Terms point into the own copy, so a copy would share or dangle.
    SearchQuery(const SearchQuery&) = delete;
    SearchQuery& operator=(const SearchQuery&) = delete;

    // text in the index's 8-bit code page.
    void parse(const char* text, int caseMode);
    // text in UTF-8: contents are matched with each term's 8-bit form, paths with its UTF-8 form,
    // which also holds the characters the code page lacks.
    void parseUtf8(const char* text, int caseMode);

    void setFlags(int value) { flags = value; }
    void setGroupMask(groupMask_t mask) { groups = mask; }
    groupMask_t groupMask() const { return groups; }
    bool hasPositiveTerm() const;

    // The completion-prefix role: the bytes as typed, no mapping or folding.
    void clearText();
    void setText(const char* value);
    void freeText();

private:
    // Copies the text and cuts it into terms; the case and the folding follow.
    void cut(const char* text, int caseMode);
    // Case by the mode, then the folding of the terms that ignore case.
    void settleCase(int caseMode);
    // The terms' UTF-8 forms, in one block for the whole query; utf8Terms, when given, holds
    // each term as it was written in UTF-8.
    void makePathForms(const char* const* utf8Terms, const int32_t* utf8Lengths);
    void logTerms() const;
};

// The highlighter's search inside one line: the first position at or after start where some
// term matches, with the length of the longest term matching there.
bool findFirstTerm(TextSpan line, const TextSpan* terms, const uint8_t* caseFlags, int count, int start,
                   int* outPos, int* outLength);
