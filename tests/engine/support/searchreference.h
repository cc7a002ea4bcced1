#pragma once

// A plain, slow transcription of the search rules, used to check the engine's search on random
// input, and helpers that build file records for search tests.

#include "engine/searchquery.h"
#include "engine/searchresult.h"
#include "engine/textindexfile.h"

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace searchref {

// The UTF-8 form of Windows-1252 text, by the C library's converter; false when some byte is one
// the code page leaves undefined.
bool toUtf8(const std::string& windows1252, std::string* utf8);

// Every hit of the query over files (or over query.fileIndex alone), in file order, lines in
// order and a path hit after them; no cap.
std::vector<TextIndexSearchResult> search(TextIndexFile* const* files, int fileCount, const SearchQuery& query);

// A record with the given path and content, cut into lines at LF and every 10000 bytes, with the
// line and content class masks of the load.
std::unique_ptr<TextIndexFile> makeFile(const std::string& path, const std::string& content,
                                        groupMask_t groups = 1);

// Orders hits by file, then line, as the caller of the search does.
void sortResults(std::vector<TextIndexSearchResult>& results);

// A table of records that owns them.
struct FileTable
{
    std::vector<std::unique_ptr<TextIndexFile>> owned;
    std::vector<TextIndexFile*> slots;

    int add(std::unique_ptr<TextIndexFile> file);
    void addNull() { slots.push_back(nullptr); }
    TextIndexFile* const* data() const { return slots.data(); }
    int count() const { return static_cast<int>(slots.size()); }
};

} // namespace searchref

inline bool operator==(const TextIndexSearchResult& a, const TextIndexSearchResult& b)
{
    return a.fileIndex == b.fileIndex && a.line == b.line;
}

inline void PrintTo(const TextIndexSearchResult& r, std::ostream* os)
{
    *os << "{" << r.fileIndex << "," << r.line << "}";
}
