/*
 * A reference search walks each record and checks terms by brute force, first against the path in
 * its UTF-8 form and then against each file line. requiredMask and the per-term path forms are
 * worked out once per query and handed to searchOne for every file. makeFile builds records cut
 * the way the loader cuts them, so they can be fed to this search and to the engine's search
 * alike. sortResults and FileTable let tests line up and own the records and the hits.
 */
#include "searchreference.h"

#include "engine/chartables.h"

#include <algorithm>
#include <iconv.h>
#include <optional>

namespace searchref {

bool toUtf8(const std::string& windows1252, std::string* utf8)
{
    iconv_t cd = iconv_open("UTF-8", "WINDOWS-1252");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return false;
    std::string in = windows1252;
    // Four output bytes per input byte covers the longest UTF-8 form a single Windows-1252 byte
    // can take.
    std::string out(in.size() * 4, '\0');
    char* from = in.data();
    size_t fromLeft = in.size();
    char* to = out.data();
    size_t toLeft = out.size();
    // Success needs iconv to report no error and to have used up all the input.
    const bool ok = iconv(cd, &from, &fromLeft, &to, &toLeft) != size_t(-1) && fromLeft == 0;
    iconv_close(cd);
    if (ok)
        *utf8 = out.substr(0, out.size() - toLeft);
    return ok;
}

namespace {

// A term's UTF-8 form, the bytes that paths are compared with; none when the code page cannot
// convert the term.
using PathForm = std::optional<std::string>;

PathForm pathFormOf(const SearchQuery::Term& term)
{
    std::string utf8;
    // A term that fails to convert gets no form; it then never counts as found in a path, so a
    // positive term of this kind clears pathHit and a negated one never drops the file.
    if (!toUtf8(std::string(term.text, size_t(term.length)), &utf8))
        return std::nullopt;
    return utf8;
}

// A path as a folded or a case-sensitive term's UTF-8 form sees it: backslashes are slashes, and
// for a folded term ASCII capitals are lower case and so is a capital of 0xC3 0x80-0x9D (the
// letters that the engine's text folds, in their UTF-8 form).
bool occursInPath(const std::string& path, const std::string& form, bool caseSensitive)
{
    std::string seen = path;
    for (size_t i = 0; i < seen.size(); ++i) {
        // The C3 test reads the unmodified previous byte; for example "É" (C3 89) becomes C3 A9,
        // which is "é".
        const auto c = static_cast<unsigned char>(path[i]);
        if (c == '\\')
            seen[i] = '/';
        else if (!caseSensitive && c >= 'A' && c <= 'Z')
            seen[i] = static_cast<char>(c + 32);
        else if (!caseSensitive && i > 0 && static_cast<unsigned char>(path[i - 1]) == 0xC3 && c >= 0x80 &&
                 c <= 0x9D)
            seen[i] = static_cast<char>(c + 0x20);
    }
    return seen.find(form) != std::string::npos;
}

bool occurs(const char* span, int64_t spanLength, const SearchQuery::Term& term)
{
    // Tries each start position at which the whole term still fits; a span shorter than the term
    // never matches.
    for (int64_t p = 0; spanLength - p >= term.length; ++p) {
        const bool equal = term.caseSensitive ? equalSlashMapped(span + p, term.text, term.length)
                                              : equalFoldedOneSide(span + p, term.text, term.length);
        if (equal)
            return true;
    }
    return false;
}

bool hasPositive(const SearchQuery& q)
{
    for (int k = 0; k < q.count; ++k)
        if (!q.terms[k].negate)
            return true;
    return false;
}

void searchOne(int f, const TextIndexFile* r, const SearchQuery& q, uint32_t requiredMask,
               const std::vector<PathForm>& pathForms, std::vector<TextIndexSearchResult>& out)
{
    if (!r || (r->groupMask & q.groupMask()) == 0)
        return;
    // Such a file is left out only when both flags are set.
    if (r->hasFlag(TextIndexFile::skipBinary) && r->hasFlag(TextIndexFile::binary))
        return;
    const bool paths = (q.flags & 1) != 0;
    const bool contents = (q.flags & 2) != 0;
    const uint32_t pathMask = paths ? charClassMask(r->pathText(), r->pathLength()) : 0;
    // A quick rejection: when the classes of the content and the path together lack any class the
    // positive terms need, no line can match.
    if (((r->contentMask | pathMask) & requiredMask) != requiredMask)
        return;
    bool pathHit = false;
    uint32_t pathBits = 0;
    if (paths) {
        pathHit = true;
        const std::string path(r->pathText(), r->pathLength());
        for (int k = 0; k < q.count; ++k) {
            const PathForm& form = pathForms[size_t(k)];
            const bool found = form && occursInPath(path, *form, q.terms[k].caseSensitive != 0);
            // A negated term found in the path drops the whole file, lines included.
            if (q.terms[k].negate && found)
                return;
            if (!q.terms[k].negate) {
                if (found)
                    pathBits |= 1u << k;
                else
                    pathHit = false;
            }
        }
    }
    if (!contents) {
        if (pathHit)
            out.push_back({f, -1});
        return;
    }
    bool lineHit = false;
    const int64_t contentLength = r->content.data ? static_cast<int64_t>(r->content.length) : 0;
    // The file's own line of a record: the LFs before it, where records are cut as the loader
    // cuts. The records of one line are matched as one span.
    auto lineOf = [r](size_t j) {
        // With records in load order, the line number is the count of LFs before the record;
        // otherwise the record's index stands in for it.
        return r->linesInOrder ? static_cast<int32_t>(std::count(r->content.data, r->content.data + r->lines[j].offset, '\n'))
                               : static_cast<int32_t>(j);
    };
    for (size_t j = 0; j < r->lines.size(); ++j) {
        const TextIndexLine& line = r->lines[j];
        // A line record outside the content is not a line of the file.
        if (line.offset < 0 || int64_t(line.offset) + line.length > contentLength)
            continue;
        const int32_t number = lineOf(j);
        int64_t end = int64_t(line.offset) + line.length;
        uint32_t mask = line.mask;
        // Records cut from one long line every 10000 bytes sit back to back and share a number, so
        // they are joined; 25000 bytes with no LF become one span from 0 to 25000 with their masks
        // ORed.
        while (r->linesInOrder && j + 1 < r->lines.size() && r->lines[j + 1].offset == end && lineOf(j + 1) == number) {
            ++j;
            end += r->lines[j].length;
            mask |= r->lines[j].mask;
        }
        if (((mask | pathMask) & requiredMask) != requiredMask)
            continue;
        bool dropped = false;
        int positives = 0;
        for (int k = 0; k < q.count && !dropped; ++k) {
            // Each term is matched against the whole joined span, starting at the first record's
            // offset.
            const bool found = occurs(r->content.data + line.offset, end - line.offset, q.terms[k]);
            if (q.terms[k].negate)
                dropped = found;
            else if (found)
                ++positives;
            else
                dropped = (pathBits & (1u << k)) == 0;
        }
        // A line needs at least one positive term of its own; a line matched only through its path
        // is not reported.
        if (!dropped && positives > 0) {
            out.push_back({f, number});
            lineHit = true;
        }
    }
    // The file-level path hit {f, -1} is added only when no line of the file matched.
    if (!lineHit && pathHit)
        out.push_back({f, -1});
}

} // namespace

std::vector<TextIndexSearchResult> search(TextIndexFile* const* files, int fileCount, const SearchQuery& q)
{
    std::vector<TextIndexSearchResult> out;
    // A query made only of negated terms matches nothing.
    if (!hasPositive(q))
        return out;
    // A slash in a term may stand for a backslash of another class, so it requires nothing.
    uint32_t requiredMask = 0;
    for (int k = 0; k < q.count; ++k) {
        if (q.terms[k].negate)
            continue;
        for (int32_t i = 0; i < q.terms[k].length; ++i)
            if (q.terms[k].text[i] != '/')
                requiredMask |= charClassMask(q.terms[k].text + i, 1);
    }
    std::vector<PathForm> pathForms;
    for (int k = 0; k < q.count; ++k)
        pathForms.push_back(pathFormOf(q.terms[k]));
    // When a single file is asked for, an out-of-range index gives no hits and never falls back to
    // scanning every file.
    if (q.fileIndex != -1) {
        if (q.fileIndex >= 0 && q.fileIndex < fileCount)
            searchOne(q.fileIndex, files[q.fileIndex], q, requiredMask, pathForms, out);
        return out;
    }
    for (int f = 0; f < fileCount; ++f)
        searchOne(f, files[f], q, requiredMask, pathForms, out);
    return out;
}

std::unique_ptr<TextIndexFile> makeFile(const std::string& path, const std::string& content, groupMask_t groups)
{
    auto file = std::make_unique<TextIndexFile>();
    file->setPath(path.data(), path.size());
    file->groupMask = groups;
    // One byte more than the content holds, for the NUL written after it.
    file->content.allocate(content.size() + 1);
    std::copy(content.begin(), content.end(), file->content.data);
    file->content.data[content.size()] = 0;
    file->content.length = content.size();
    const int64_t length = static_cast<int64_t>(content.size());
    for (int64_t offset = 0; offset < length;) {
        const size_t lf = content.find('\n', static_cast<size_t>(offset));
        // For "ab\ncd" this makes records {0,2} and {3,2}; a trailing LF adds no empty record,
        // while content "\n" gives {0,0}.
        const int64_t rest = (lf == std::string::npos ? length : static_cast<int64_t>(lf)) - offset;
        const int64_t n = std::min<int64_t>(rest, 10000);
        const uint32_t mask = charClassMask(content.data() + offset, static_cast<uint64_t>(n));
        file->lines.push_back({static_cast<int32_t>(offset), static_cast<uint32_t>(n), mask});
        file->contentMask |= mask;
        // A record cut at 10000 bytes moves on by 10000 without skipping a byte; a record ended by
        // an LF skips past it, so a 10001-byte line gives {0,10000} and then {10000,1}.
        offset += rest > 10000 ? 10000 : rest + 1;
    }
    file->linesInOrder = true;  // cut as the loader cuts
    file->numberLines();
    return file;
}

void sortResults(std::vector<TextIndexSearchResult>& results)
{
    std::sort(results.begin(), results.end(), [](const TextIndexSearchResult& a, const TextIndexSearchResult& b) {
        // Within one file the path hit, line -1, sorts ahead of the line hits.
        return a.fileIndex != b.fileIndex ? a.fileIndex < b.fileIndex : a.line < b.line;
    });
}

int FileTable::add(std::unique_ptr<TextIndexFile> file)
{
    // The returned index is the record's place in slots, which is the file index that search
    // reports; slots filled by addNull are skipped by searchOne.
    slots.push_back(file.get());
    owned.push_back(std::move(file));
    return static_cast<int>(slots.size()) - 1;
}

} // namespace searchref
