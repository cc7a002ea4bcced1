#include "bench/indexsnapshot.h"

#include "engine/textindex.h"
#include "engine/textindexinternal.h"

#include <cstdio>
#include <cstring>

namespace {

// The path block as held: its bytes padded with zeros to a multiple of 8.
std::string pathBlock(const TextIndexFile& r)
{
    if (!r.path.data)
        return std::string();
    return std::string(r.path.data, size_t((r.path.length + 7) & ~uint64_t(7)));
}

std::string contentBytes(const TextIndexFile& r)
{
    if (!r.content.data)
        return std::string();
    return std::string(r.content.data, size_t(r.content.length + 1));
}

template <typename T>
bool sameBytes(const std::vector<T>& a, const std::vector<T>& b)
{
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

RecordCopy copyOf(const TextIndexFile& r)
{
    RecordCopy c;
    c.flags = r.flags.load();
    c.scanState = r.scanState;
    c.expectedState = r.expectedState;
    c.groupMask = r.groupMask;
    c.path = pathBlock(r);
    c.maxFileSize = r.maxFileSize;
    c.lastWrite = r.lastWrite;
    c.fileSize = r.fileSize;
    c.content = contentBytes(r);
    c.contentMask = r.contentMask;
    c.lines = r.lines;
    c.pages = r.pages;
    return c;
}

// The names of the fields in which r differs from c, comma separated; empty when none does.
std::string differingFields(const RecordCopy& c, const TextIndexFile& r)
{
    std::string fields;
    auto note = [&](bool differs, const char* name) {
        if (differs)
            fields += fields.empty() ? name : std::string(",") + name;
    };
    // current says whether a shown view of the file is up to date: a load clears it on every file
    // it reads and sets it on a file found unchanged, so a fresh load and a restore differ there
    // by design. Every other bit must match.
    const uint8_t compared = uint8_t(~TextIndexFile::current);
    if ((c.flags & compared) != (r.flags.load() & compared)) {
        char flags[32];
        std::snprintf(flags, sizeof flags, "flags(%#x/%#x)", unsigned(c.flags), unsigned(r.flags.load()));
        note(true, flags);
    }
    note(c.scanState != r.scanState, "scanState");
    note(c.expectedState != r.expectedState, "expectedState");
    note(c.groupMask != r.groupMask, "groupMask");
    note(c.path != pathBlock(r), "path");
    note(c.maxFileSize != r.maxFileSize, "maxFileSize");
    note(c.lastWrite != r.lastWrite, "lastWrite");
    note(c.fileSize != r.fileSize, "fileSize");
    note(c.content.size() != (r.content.data ? r.content.length + 1 : 0)
             || (r.content.data && std::memcmp(c.content.data(), r.content.data, c.content.size()) != 0),
         "content");
    note(c.contentMask != r.contentMask, "contentMask");
    note(!sameBytes(c.lines, r.lines), "lines");
    note(!sameBytes(c.pages, r.pages), "pages");
    return fields;
}

} // namespace

std::vector<RecordCopy> copyRecords()
{
    std::vector<RecordCopy> copy;
    const int32_t count = g_textIndexInternal.fileCount();
    copy.reserve(size_t(count));
    for (int32_t i = 0; i < count; ++i) {
        const TextIndexFile* r = g_textIndexInternal.file(i);
        copy.push_back(r ? copyOf(*r) : RecordCopy());
    }
    return copy;
}

uint64_t compareRecords(const std::vector<RecordCopy>& copy, std::FILE* report)
{
    constexpr uint64_t kReported = 20;
    const uint64_t count = uint64_t(g_textIndexInternal.fileCount());
    uint64_t differing = count > copy.size() ? count - copy.size() : copy.size() - count;
    if (differing)
        std::fprintf(report, "record count %zu against %llu\n", copy.size(), static_cast<unsigned long long>(count));
    for (uint64_t i = 0; i < count && i < copy.size(); ++i) {
        const TextIndexFile* r = g_textIndexInternal.file(int32_t(i));
        const std::string fields = r ? differingFields(copy[i], *r) : std::string("record");
        if (fields.empty())
            continue;
        if (++differing <= kReported)
            std::fprintf(report, "record %llu (%s) differs in %s\n", static_cast<unsigned long long>(i),
                         copy[i].path.c_str(), fields.c_str());
    }
    return differing;
}
