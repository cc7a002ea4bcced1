#include "engine/loadthreadpool.h"

#include "engine/bytebuffer.h"
#include "engine/platform_debug.h"
#include "engine/platform_file.h"
#include "engine/platform_time.h"

#include <algorithm>
#include <new>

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

bool LoadThreadPool::mayGoOn(const SearchThreadBase& worker)
{
    if (worker.isStopRequested())
        return false;
    if (m_job.abort) {
        m_job.status = kJobAborted;
        debugPrint("[LoadFileThread] aborted\n");
        return false;
    }
    if (m_job.status == kJobOutOfMemory) {
        debugPrint("[LoadFileThread] aborted not enough memory\n");
        return false;
    }
    return true;
}

void LoadThreadPool::work(const SearchThreadBase& worker)
{
    // Slots are handed out a few at a time: an unchanged file takes less than a round trip of the
    // shared counters between the workers.
    constexpr int32_t kBatch = 8;
    for (;;) {
        // Also after a batch's last file: a stop that came while it was read must end the load
        // as stopped, even when no file is left to claim.
        if (!mayGoOn(worker))
            return;
        const int32_t first = m_job.next.fetch_add(kBatch);
        if (first < 0 || uint64_t(first) >= m_job.fileCount)
            return;
        const int32_t end = int32_t(std::min<uint64_t>(m_job.fileCount, uint64_t(first) + kBatch));
        int32_t i = first;
        do
            loadFile(m_job.files[i]);
        while (++i < end && mayGoOn(worker));
        m_job.processed.fetch_add(i - first);
        if (i < end)
            return;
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

    char extension[16];
    fileExtension(r->pathText(), extension);
    const auto loader = std::find_if(m_loaders.begin(), m_loaders.end(),
                                     [&](const TextIndexLoader& l) { return l.accepts(extension); });

    // The attributes come from the file the loader reads where it can read an open file; a file
    // that cannot be opened (no read permission) keeps its record as a stat finds it.
    FileHandle file;
    const bool opened = loader != m_loaders.end() && loader->readOpened && !r->hasFlag(TextIndexFile::namesOnly)
        && file.openRead(r->pathText());
    if (!opened && !file.readAttributes(r->pathText())) {
        r->scanState = 0;
        return;
    }
    r->setFlag(TextIndexFile::current, true);
    r->setFlag(TextIndexFile::readOnly, opened ? file.isOpenFileReadOnly(r->pathText()) : file.isReadOnly());
    r->scanState |= TextIndexFile::onDisk;

    if (r->hasFlag(TextIndexFile::loaded) && r->lastWrite == file.lastWriteTime()
        && r->fileSize == file.size() && !r->hasFlag(TextIndexFile::locked))
        return;

    r->setFlag(TextIndexFile::loaded | TextIndexFile::current, false);
    m_job.read.fetch_add(1);

    // Other threads may read the record meanwhile: the loader and the cutter fill a record of
    // their own, which goes into this one in one step.
    TextIndexFile fresh;
    fresh.flags = r->flags.load();
    fresh.lastWrite = file.lastWriteTime();
    fresh.fileSize = file.size();
    fresh.pages = r->pages;
    const bool withText = loader != m_loaders.end() && readText(*r, fresh, *loader, opened ? &file : nullptr);
    install(r, fresh, withText);
    if (r->hasFlag(TextIndexFile::loaded))
        m_job.bytes.fetch_add(int64_t(r->content.length));
}

bool LoadThreadPool::readText(const TextIndexFile& r, TextIndexFile& fresh, const TextIndexLoader& loader,
                              FileHandle* opened)
{
    if (!fresh.setPath(r.pathText(), r.pathLength())) {
        m_job.status = kJobOutOfMemory;
        return true;
    }
    fresh.maxFileSize = r.maxFileSize;
    ByteBuffer out;
    const int32_t result = opened ? loader.readOpened(&fresh, *opened, &out) : loader.load(&fresh, &out);
    if (result == kLoaderNoContent)
        return false;
    if (result != kLoaderDone) {
        m_job.status = result;
        return false;
    }
    // Loaded content is always followed by a NUL, also when a loader produced none.
    if (!out.data) {
        if (!out.allocate(1)) {
            m_job.status = kJobOutOfMemory;
            return true;
        }
        out.data[0] = 0;
        out.setLength(0);
    }
    if (!cutLines(out.data, out.length, fresh.lines, fresh.contentMask)) {
        fresh.contentMask = 0;
        m_job.status = kJobOutOfMemory;
        return true;
    }
    fresh.linesInOrder = true;
    fresh.content.swap(out);
    if (!fresh.numberLines()) {
        fresh.contentMask = 0;
        std::vector<TextIndexLine>().swap(fresh.lines);
        fresh.content.release();
        m_job.status = kJobOutOfMemory;
        return true;
    }
    fresh.setFlag(TextIndexFile::loaded, true);
    return true;
}

void LoadThreadPool::install(TextIndexFile* r, TextIndexFile& fresh, bool withText)
{
    constexpr uint8_t kMadeByLoad = TextIndexFile::loaded | TextIndexFile::binary | TextIndexFile::text
        | TextIndexFile::locked;
    std::lock_guard<std::shared_mutex> hold(m_recordLock);
    std::swap(r->lastWrite, fresh.lastWrite);
    std::swap(r->fileSize, fresh.fileSize);
    // Only the bits a load sets: the window sets others of the same record meanwhile.
    r->setFlag(kMadeByLoad & fresh.flags.load(), true);
    r->setFlag(kMadeByLoad & ~fresh.flags.load(), false);
    r->pages.swap(fresh.pages);
    if (!withText)
        return;
    r->content.swap(fresh.content);
    r->lines.swap(fresh.lines);
    r->lineJumps.swap(fresh.lineJumps);
    std::swap(r->contentMask, fresh.contentMask);
    std::swap(r->linesInOrder, fresh.linesInOrder);
}
