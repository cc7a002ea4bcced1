#include "engine/statecacheentry.h"

#include "engine/linecutter.h"
#include "engine/platform_debug.h"
#include "engine/statecacheformat.h"
#include "engine/textindexfile.h"

#include <algorithm>
#include <cinttypes>
#include <cstring>
#include <new>

using namespace statecache;

namespace {

// Line and page records are stored exactly as they lie in memory on a little-endian machine,
// so whole arrays are copied at once there.
constexpr bool kRecordsAsStored = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    && sizeof(TextIndexLine) == kLineRecordSize && sizeof(TextIndexPage) == kPageRecordSize;

constexpr uint8_t kStoredFlags[6] = {
    TextIndexFile::loaded, TextIndexFile::skipBinary, TextIndexFile::binary,
    TextIndexFile::text,   TextIndexFile::namesOnly,  TextIndexFile::locked,
};

unsigned char* put(unsigned char* out, const void* bytes, uint64_t n)
{
    if (n != 0)
        std::memcpy(out, bytes, n);
    return out + n;
}

void put32(StateCacheEntrySink& out, uint32_t v)
{
    unsigned char bytes[4];
    putU32(bytes, v);
    out.put(bytes, sizeof bytes);
}

void put64(StateCacheEntrySink& out, uint64_t v)
{
    unsigned char bytes[8];
    putU64(bytes, v);
    out.put(bytes, sizeof bytes);
}

// Fills a block the caller sized.
class BlockSink final : public StateCacheEntrySink {
public:
    explicit BlockSink(unsigned char* out) : out_(out) {}
    void put(const void* bytes, uint64_t n) override { out_ = ::put(out_, bytes, n); }
    unsigned char* end() const { return out_; }

private:
    unsigned char* out_;
};

JobStatus corrupt()
{
    return kJobStateFileCorrupt;
}

bool pathIsTerminated(const unsigned char* path, uint64_t size)
{
    return size != 0 && path[size - 1] == 0 && std::memchr(path, 0, size - 1) == nullptr;
}

// A line must lie inside the content and be no longer than the load ever cuts one.
bool linesFitContent(const std::vector<TextIndexLine>& lines, uint64_t contentSize)
{
    for (const TextIndexLine& line : lines) {
        if (line.offset < 0 || line.length > kMaxLineLength
            || uint64_t(line.offset) + line.length > contentSize)
            return false;
    }
    return true;
}

// Pages only name line numbers. A workbook's last row can leave one empty line after its final
// line feed, which has no line record, so a page may reach one past the last line; a page of an
// empty sheet starts after it ends.
bool pagesFitLines(const std::vector<TextIndexPage>& pages, uint64_t lineCount)
{
    for (const TextIndexPage& page : pages) {
        if (page.firstLine < 0 || page.lastLine < 0 || uint64_t(page.lastLine) > lineCount
            || uint64_t(page.firstLine) > lineCount + 1)
            return false;
    }
    return true;
}

// Earlier builds let the record that reached a NUL run on past the LFs after it. Only a record
// that the next one continues, or the last one, can be such a record.
bool recordRunsPastLf(const TextIndexFile& file)
{
    const size_t count = file.lines.size();
    for (size_t i = 0; i < count; ++i) {
        const TextIndexLine& line = file.lines[i];
        const uint64_t end = uint64_t(line.offset) + line.length;
        const bool continued = i + 1 < count ? uint64_t(file.lines[i + 1].offset) == end : end == file.content.length;
        if (continued && line.length != 0 && std::memchr(file.content.data + line.offset, '\n', line.length))
            return true;
    }
    return false;
}

} // namespace

uint64_t stateCacheEntrySize(const TextIndexFile& file)
{
    return kMinEntrySize - 1 + file.path.length + file.lines.size() * kLineRecordSize
        + file.pages.size() * kPageRecordSize + file.content.length;
}

void writeStateCacheEntry(StateCacheEntrySink& out, const TextIndexFile& file)
{
    unsigned char stored[sizeof kStoredFlags];
    uint8_t flags = file.flags.load(std::memory_order_relaxed);
    for (size_t i = 0; i < sizeof kStoredFlags; ++i)
        stored[i] = (flags & kStoredFlags[i]) ? 1 : 0;
    out.put(stored, sizeof stored);

    put32(out, static_cast<uint32_t>(file.path.length));
    if (file.path.length != 0)
        out.put(file.path.data, file.path.length);
    put32(out, file.maxFileSize);
    put64(out, file.lastWrite);
    put64(out, file.fileSize);
    put32(out, file.contentMask);

    put64(out, file.lines.size());
    if (kRecordsAsStored) {
        if (!file.lines.empty())
            out.put(file.lines.data(), file.lines.size() * kLineRecordSize);
    } else {
        for (const TextIndexLine& line : file.lines) {
            put32(out, static_cast<uint32_t>(line.offset));
            put32(out, line.length);
            put32(out, line.mask);
        }
    }

    put64(out, file.pages.size());
    if (kRecordsAsStored) {
        if (!file.pages.empty())
            out.put(file.pages.data(), file.pages.size() * kPageRecordSize);
    } else {
        for (const TextIndexPage& page : file.pages) {
            put32(out, static_cast<uint32_t>(page.firstLine));
            put32(out, static_cast<uint32_t>(page.lastLine));
        }
    }

    put64(out, file.content.length);
    if (file.content.length != 0)
        out.put(file.content.data, file.content.length);
    put32(out, kMagic);
}

unsigned char* writeStateCacheEntry(unsigned char* out, const TextIndexFile& file)
{
    BlockSink sink(out);
    writeStateCacheEntry(sink, file);
    return sink.end();
}

namespace {

// Blocks up to this size, twice the content a chunk of several files holds, are allocated whole
// as their count arrives; a larger one grows by doubling with the bytes that came.
constexpr uint64_t kWholeBlock = 2 * kChunkContentLimit;

// An entry as its fields come from a source, against the bytes its chunk claims.
class StreamedEntry {
public:
    StreamedEntry(StateCacheEntrySource& in, uint64_t limit, uint64_t position)
        : in_(in), limit_(limit), at_(position)
    {
    }

    uint64_t position() const { return at_; }
    uint64_t left() const { return at_ < limit_ ? limit_ - at_ : 0; }

    // The next n bytes into dst; false when they pass the chunk's claim (logged) or did not come.
    bool take(void* dst, uint64_t n)
    {
        if (n > left()) {
            debugPrint("loadState: state file is corrupt (entry read consumed more data than chunk contains)\n");
            return false;
        }
        if (n != 0 && !in_.take(dst, n))
            return false;
        at_ += n;
        return true;
    }

    // A little-endian field of 4 or 8 bytes.
    template <typename Number>
    bool number(Number& value)
    {
        static_assert(sizeof(Number) == 4 || sizeof(Number) == 8, "a stored field");
        unsigned char bytes[sizeof(Number)];
        if (!take(bytes, sizeof bytes))
            return false;
        value = Number(sizeof(Number) == 4 ? getU32(bytes) : getU64(bytes));
        return true;
    }

    // count records of size bytes each into records: allocated whole when they fit kWholeBlock,
    // otherwise grown by doubling as they come, so that only bytes that came are held. seen is
    // told of each run that came, from its first record; false when a run failed or seen did.
    template <typename Record, typename Seen>
    bool records(std::vector<Record>& out, uint64_t count, Seen seen)
    {
        static_assert(sizeof(Record) == 12 || sizeof(Record) == 8, "records as stored");
        const uint64_t whole = std::max<uint64_t>(1, kWholeBlock / sizeof(Record));
        uint64_t have = 0;
        while (have < count) {
            const uint64_t next = std::min(count, have == 0 ? whole : have * 2);
            out.resize(next);
            if (kRecordsAsStored) {
                if (!take(out.data() + have, (next - have) * sizeof(Record)))
                    return false;
            } else {
                for (uint64_t i = have; i < next; ++i) {
                    if (!storedFields(out[i]))
                        return false;
                }
            }
            if (!seen(out.data() + have, next - have))
                return false;
            have = next;
        }
        return true;
    }

    // size bytes of content into content, followed by the NUL its length does not count; grown
    // as it comes past kWholeBlock.
    bool content(ByteBuffer& content, uint64_t size, bool& outOfMemory)
    {
        uint64_t have = 0;
        uint64_t room = std::min(size, kWholeBlock);
        if (!content.allocate(room + 1)) {
            outOfMemory = true;
            return false;
        }
        for (;;) {
            if (!take(content.data + have, room - have))
                return false;
            have = room;
            if (have == size)
                break;
            room = std::min(size, have * 2);
            if (!content.resize(room + 1)) {
                outOfMemory = true;
                return false;
            }
        }
        content.data[size] = 0;
        content.length = size;
        return true;
    }

private:
    bool storedFields(TextIndexLine& line)
    {
        uint32_t offset = 0;
        if (!number(offset) || !number(line.length) || !number(line.mask))
            return false;
        line.offset = static_cast<int32_t>(offset);
        return true;
    }

    bool storedFields(TextIndexPage& page)
    {
        uint32_t first = 0;
        uint32_t last = 0;
        if (!number(first) || !number(last))
            return false;
        page.firstLine = static_cast<int32_t>(first);
        page.lastLine = static_cast<int32_t>(last);
        return true;
    }

    StateCacheEntrySource& in_;
    uint64_t limit_;
    uint64_t at_;
};

// Lines come as the load cut them: in order, none overlapping the one before; told of the
// records run by run.
class LineOrder {
public:
    bool add(const TextIndexLine* lines, uint64_t count)
    {
        for (uint64_t i = 0; i < count; ++i) {
            const uint64_t offset = uint32_t(lines[i].offset);
            if (any_ && (offset <= previousOffset_ || offset < previousEnd_)) {
                debugPrint("loadState: state file is corrupt (line record outside its content)\n");
                return false;
            }
            any_ = true;
            previousOffset_ = offset;
            previousEnd_ = offset + lines[i].length;
        }
        return true;
    }

private:
    bool any_ = false;
    uint64_t previousOffset_ = 0;
    uint64_t previousEnd_ = 0;
};

JobStatus readStreamedEntry(StreamedEntry& in, const StateCacheEntryBounds& bounds, TextIndexFile& file)
{
    const uint64_t contentRoom = bounds.oneFile ? kMaxFileContent : bounds.contentLeft;

    unsigned char stored[sizeof kStoredFlags];
    uint32_t pathSize = 0;
    if (!in.take(stored, sizeof stored) || !in.number(pathSize))
        return corrupt();
    if (pathSize > in.left()) {
        debugPrint("loadState: state file is corrupt (filePathSize(%u) > bytes left in chunk(%" PRIu64 "))\n",
                   pathSize, in.left());
        return corrupt();
    }
    if (pathSize > kMaxPathBytes) {
        debugPrint("loadState: state file is corrupt (filePathSize(%u) longer than any path)\n", pathSize);
        return corrupt();
    }
    if (!file.path.allocatePadded(pathSize, 8))
        return kJobOutOfMemory;
    if (!in.take(file.path.data, pathSize))
        return corrupt();
    if (!pathIsTerminated(reinterpret_cast<const unsigned char*>(file.path.data), pathSize)) {
        debugPrint("loadState: state file is corrupt (file path not ended by exactly one NUL)\n");
        return corrupt();
    }
    uint8_t flags = 0;
    for (size_t i = 0; i < sizeof kStoredFlags; ++i) {
        if (stored[i] & 1)
            flags |= kStoredFlags[i];
    }
    file.flags = flags;

    uint64_t lineCount = 0;
    if (!in.number(file.maxFileSize) || !in.number(file.lastWrite) || !in.number(file.fileSize)
        || !in.number(file.contentMask) || !in.number(lineCount))
        return corrupt();
    if (lineCount > in.left() / kLineRecordSize || lineCount > contentRoom + 1) {
        debugPrint("loadState: state file is corrupt (lineCount(%" PRIu64
                   ") lines do not fit the bytes left in chunk(%" PRIu64 ") or its content)\n",
                   lineCount, in.left());
        return corrupt();
    }
    LineOrder order;
    if (!in.records(file.lines, lineCount,
                    [&order](const TextIndexLine* lines, uint64_t n) { return order.add(lines, n); }))
        return corrupt();
    file.linesInOrder = true;

    uint64_t pageCount = 0;
    if (!in.number(pageCount))
        return corrupt();
    if (pageCount != 0 && pageCount > in.left() / kPageRecordSize) {
        uint64_t claimed = pageCount > UINT64_MAX / kPageRecordSize ? UINT64_MAX : pageCount * kPageRecordSize;
        debugPrint("loadState: state file is corrupt (numPages*pagesize(%" PRIu64 ") > bytes left in chunk(%" PRIu64
                   "))\n",
                   claimed, in.left());
        return corrupt();
    }
    if (!in.records(file.pages, pageCount, [](const TextIndexPage*, uint64_t) { return true; }))
        return corrupt();

    uint64_t contentSize = 0;
    if (!in.number(contentSize))
        return corrupt();
    if (contentSize > in.left()) {
        debugPrint("loadState: state file is corrupt (fileDataSize(%" PRIu64 ") > bytes left in chunk(%" PRIu64 "))\n",
                   contentSize, in.left());
        return corrupt();
    }
    if (contentSize > contentRoom) {
        debugPrint("loadState: state file is corrupt (fileDataSize(%" PRIu64 ") more than the chunk can hold)\n",
                   contentSize);
        return corrupt();
    }
    if (!linesFitContent(file.lines, contentSize)) {
        debugPrint("loadState: state file is corrupt (line record outside its content)\n");
        return corrupt();
    }
    if (!pagesFitLines(file.pages, lineCount)) {
        debugPrint("loadState: state file is corrupt (page record outside its lines)\n");
        return corrupt();
    }
    bool outOfMemory = false;
    if (!in.content(file.content, contentSize, outOfMemory))
        return outOfMemory ? kJobOutOfMemory : corrupt();
    // A document's pages name its lines: only plain text is cut again.
    if (file.pages.empty() && recordRunsPastLf(file)) {
        file.contentMask = 0;
        if (!cutLines(file.content.data, file.content.length, file.lines, file.contentMask))
            return kJobOutOfMemory;
    }
    if (!file.numberLines())
        return kJobOutOfMemory;

    uint32_t magic = 0;
    if (!in.number(magic))
        return corrupt();
    if (magic != kMagic) {
        debugPrint("loadState: state file is corrupt (bad entry magic (0x%x))\n", magic);
        return corrupt();
    }
    return kJobOk;
}

} // namespace

JobStatus readStateCacheEntry(StateCacheEntrySource& source, uint64_t limit, uint64_t& position,
                              StateCacheEntryBounds& bounds, std::unique_ptr<TextIndexFile>& record)
{
    record.reset();
    StreamedEntry in(source, limit, position);
    try {
        auto file = std::make_unique<TextIndexFile>();
        JobStatus status = readStreamedEntry(in, bounds, *file);
        if (status != kJobOk)
            return status;
        if (!bounds.oneFile)
            bounds.contentLeft -= file->content.length;
        record = std::move(file);
    } catch (const std::bad_alloc&) {
        return kJobOutOfMemory;
    }
    position = in.position();
    return kJobOk;
}

bool StateCacheEntryBytes::take(void* dst, uint64_t n)
{
    if (n > size_ - at_)
        return false;
    if (n != 0)
        std::memcpy(dst, data_ + at_, n);
    at_ += n;
    return true;
}
