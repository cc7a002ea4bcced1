#include "engine/loadthreadpool.h"

#include "engine/bytebuffer.h"
#include "engine/chartables.h"
#include "engine/platform_debug.h"
#include "engine/platform_file.h"
#include "engine/platform_time.h"

#include <algorithm>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <array>
#include <cstring>
#include <memory>
#include <new>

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

uint32_t pieceMask(const uint8_t* p, uint64_t n, const uint32_t* bits)
{
    uint32_t m0 = 0, m1 = 0;
    uint64_t i = 0;
    for (; i + 2 <= n; i += 2) {
        m0 |= bits[p[i]];
        m1 |= bits[p[i + 1]];
    }
    if (i < n)
        m0 |= bits[p[i]];
    return m0 | m1;
}

// Where the piece at p stops: the first LF or NUL among its first limit bytes (rest bytes
// may be read), or limit; with the class mask of the bytes before that point.
struct PieceScan {
    uint64_t stop;
    uint32_t mask;
};

PieceScan scanPiece(const uint8_t* p, uint64_t rest, uint64_t limit, const ClassTables& tables)
{
    const uint32_t* bits = tables.single;
    const uint32_t* pair = tables.pair;
    uint32_t m0 = 0, m1 = 0;
    uint64_t i = 0;
#if defined(__SSE2__)
    // Sixteen bytes at a time, each looked up whether it belongs to the piece or not, so that
    // only the block holding the end of the piece branches.
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i zero = _mm_setzero_si128();
    for (; i < limit && i + 16 <= rest; i += 16) {
        const uint8_t* q = p + i;
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
        const unsigned hits = unsigned(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(x, lf), _mm_cmpeq_epi8(x, zero))));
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
#endif
    for (; i < limit && p[i] != '\n' && p[i] != 0; ++i)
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

} // namespace

class LoadFileThread : public SearchThreadBase {
public:
    explicit LoadFileThread(LoadThreadPool* pool)
        : m_pool(pool)
    {
    }
    ~LoadFileThread() override { shutdown(); }

protected:
    void doWork() override { m_pool->work(*this); }

private:
    LoadThreadPool* m_pool;
};

bool cutLines(const char* content, uint64_t length, std::vector<TextIndexLine>& lines, uint32_t& contentMask)
{
    lines.clear();
    length = std::min(length, kMaxLinedBytes);
    if (length == 0)
        return true;
    const uint8_t* p = reinterpret_cast<const uint8_t*>(content);
    const ClassTables& tables = classTables();
    try {
        lines.reserve(linesAtMost(p, length));
        uint64_t offset = 0;
        while (offset < length) {
            const uint8_t* start = p + offset;
            const uint64_t rest = length - offset;
            const uint64_t limit = std::min(rest, kMaxLineBytes);
            const PieceScan scan = scanPiece(start, rest, limit, tables);
            const uint64_t stop = scan.stop;
            uint32_t mask = scan.mask;
            uint64_t n;
            uint64_t next;
            if (stop < limit && start[stop] == '\n') {
                n = stop;
                next = offset + stop + 1;
            } else if (stop == limit && rest > kMaxLineBytes && start[kMaxLineBytes] == '\n') {
                n = kMaxLineBytes; // exactly 10000 bytes before the LF
                next = offset + kMaxLineBytes + 1;
            } else {
                // No LF in reach, or a NUL before it: the piece runs on to 10000 bytes or the end.
                n = limit;
                if (stop < limit)
                    mask |= pieceMask(start + stop, limit - stop, tables.single);
                next = offset + limit + (rest > kMaxLineBytes ? 0 : 1);
            }
            lines.push_back(TextIndexLine{int32_t(offset), uint32_t(n), mask});
            contentMask |= mask;
            offset = next;
        }
    } catch (const std::bad_alloc&) {
        std::vector<TextIndexLine>().swap(lines);
        return false;
    }
    return true;
}

LoadThreadPool::LoadThreadPool()
    : m_pool("Load", &m_job, [this](int) -> SearchThreadBase* { return new (std::nothrow) LoadFileThread(this); })
    , m_loaders(standardLoaders())
{
}

LoadThreadPool::~LoadThreadPool()
{
    deleteWorkers();
}

bool LoadThreadPool::setThreadCount(int n)
{
    return m_pool.setThreadCount(n);
}

void LoadThreadPool::deleteWorkers()
{
    m_pool.stopAll();
    m_pool.deleteAll();
}

void LoadThreadPool::stop()
{
    m_pool.stopAll();
}

void LoadThreadPool::resetStatus()
{
    m_job.status = kJobOk;
    m_job.abort = false;
}

void LoadThreadPool::prepare(TextIndexFile* const* files, uint64_t fileCount)
{
    m_job.abort = false;
    m_job.files = fileCount ? files : nullptr;
    m_job.fileCount = m_job.files ? fileCount : 0;
    m_job.next = 0;
    m_job.bytes = 0;
    m_job.processed = 0;
    m_job.read = 0;
    m_job.status = kJobOk;
}

void LoadThreadPool::loadfiles(TextIndexFile* const* files, uint64_t fileCount)
{
    debugPrint("[TextIndex] load files...\n");
    const double start = timeNow();
    m_pool.stopAll();
    prepare(files, fileCount);
    m_pool.startWork();
    debugPrint("LoadThreadPool::loadfiles, wait\n");
    m_pool.wait();
    debugPrint("LoadThreadPool::loadfiles, done\n");
    printElapsed(start, "[TextIndex] loadfiles");
    debugPrint("[TextIndex] Load complete. %d files, %d read, %lld bytes\n", int(m_job.processed.load()),
               int(m_job.read.load()), static_cast<long long>(m_job.bytes.load()));
}

void LoadThreadPool::work(const SearchThreadBase& worker)
{
    while (!worker.isStopRequested()) {
        if (m_job.abort) {
            m_job.status = kJobAborted;
            debugPrint("[LoadFileThread] aborted\n");
            break;
        }
        if (m_job.status == kJobOutOfMemory) {
            debugPrint("[LoadFileThread] aborted not enough memory\n");
            break;
        }
        const int32_t i = m_job.next.fetch_add(1);
        if (i < 0 || uint64_t(i) >= m_job.fileCount)
            break;
        loadFile(m_job.files[i]);
        m_job.processed.fetch_add(1);
    }
}

void LoadThreadPool::loadFile(TextIndexFile* r)
{
    if (!r)
        return;
    if (r->scanState & TextIndexFile::unchanged) {
        r->scanState = (r->scanState & ~TextIndexFile::unchanged) | TextIndexFile::onDisk;
        r->setFlag(TextIndexFile::current, true);
        return;
    }

    FileHandle attributes;
    if (!attributes.readAttributes(r->pathText())) {
        r->scanState = 0;
        return;
    }
    r->setFlag(TextIndexFile::current, true);
    r->setFlag(TextIndexFile::readOnly, attributes.isReadOnly());
    r->scanState |= TextIndexFile::onDisk;

    if (r->hasFlag(TextIndexFile::loaded) && r->lastWrite == attributes.lastWriteTime()
        && r->fileSize == attributes.size() && !r->hasFlag(TextIndexFile::locked))
        return;

    r->setFlag(TextIndexFile::loaded | TextIndexFile::current, false);
    m_job.read.fetch_add(1);
    r->lastWrite = attributes.lastWriteTime();
    r->fileSize = attributes.size();

    char extension[16];
    fileExtension(r->pathText(), extension);
    const auto loader = std::find_if(m_loaders.begin(), m_loaders.end(),
                                     [&](const TextIndexLoader& l) { return l.accepts(extension); });
    if (loader == m_loaders.end())
        return;

    ByteBuffer out;
    const int32_t result = loader->load(r, &out);
    if (result == kLoaderNoContent)
        return;
    if (result != kLoaderDone) {
        m_job.status = result;
        return;
    }

    r->contentMask = 0;
    std::vector<TextIndexLine>().swap(r->lines);
    r->content.release();
    // Loaded content is always followed by a NUL, also when a loader produced none.
    if (!out.data) {
        if (!out.allocate(1)) {
            m_job.status = kJobOutOfMemory;
            return;
        }
        out.data[0] = 0;
        out.setLength(0);
    }
    if (!cutLines(out.data, out.length, r->lines, r->contentMask)) {
        r->contentMask = 0;
        m_job.status = kJobOutOfMemory;
        return;
    }
    r->content.swap(out);
    r->setFlag(TextIndexFile::loaded, true);
    m_job.bytes.fetch_add(int64_t(r->content.length));
}
