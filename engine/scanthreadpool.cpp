/*
 * Walks a folder tree in parallel into the text index's file table. scan seeds the shared stack in
 * m_job with the root and starts the pool; each ScanFileThread runs workerLoop, which pops folders
 * under job->lock and lists them with scanDirectory. scanDirectory filters entries by the
 * location's include and exclude specs, pushes sub-folders back and signals work, builds paths and
 * hashes of accepted files without the lock, and looks them up and inserts new records under it.
 * busy counts folders being listed, so a worker ends only when the stack is empty and no other
 * worker can still push.
 */
#include "engine/scanthreadpool.h"

#include "engine/folderwatcher.h"
#include "engine/platform_debug.h"
#include "engine/platform_dir.h"
#include "engine/platform_file.h"
#include "engine/platform_matchspec.h"
#include "engine/platform_time.h"
#include "engine/textindexinternal.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

namespace {

// A pool worker that runs workerLoop on the shared ScanJob unless a stop was requested, the job
// was aborted, or an earlier step already failed.
class ScanFileThread : public SearchThreadBase {
public:
    // Shuts the thread down before the ScanFileThread part of the object is destroyed.
    ~ScanFileThread() override { shutdown(); }

protected:
    void doWork() override
    {
        if (isStopRequested())
            return;
        auto* scanJob = static_cast<ScanJob*>(job);
        if (scanJob->abort) {
            scanJob->status = kJobAborted;
            debugPrint("[ScanFileThread] aborted\n");
        } else if (const JobStatus status = scanJob->status; status != kJobOk) {
            debugPrint("[ScanFileThread] aborted with error %d\n", status);
        } else {
            ScanThreadPool::workerLoop(scanJob);
        }
    }
};

bool hasText(const char* s)
{
    return s != nullptr && *s != '\0';
}

// Whether a folder is excluded, with everything below it: its path relative to the root or its
// full path matches, bare or with a trailing "/".
bool isFolderExcluded(const char* dir, const char* rel, const char* exclude)
{
    // rel is empty for the root itself, so only its full path is tested there.
    if (*rel && matchSpec(rel, exclude))
        return true;
    if (matchSpec(dir, exclude))
        return true;
    // Room for a path of PATH_MAX bytes plus the slash; snprintf truncates anything longer.
    char slashed[PATH_MAX + 1];
    if (*rel) {
        std::snprintf(slashed, sizeof slashed, "%s/", rel);
        if (matchSpec(slashed, exclude))
            return true;
    }
    std::snprintf(slashed, sizeof slashed, "%s/", dir);
    return matchSpec(slashed, exclude);
}

// Builds dir/name into path (PATH_MAX bytes); false, with a log line, when it does not fit.
bool joinPath(char* path, const char* dir, const char* name)
{
    // snprintf returns the length it wanted, so PATH_MAX or more means the path was cut.
    const int length = std::snprintf(path, PATH_MAX, "%s/%s", dir, name);
    if (length >= 0 && length < PATH_MAX)
        return true;
    debugPrint("[ScanFileThread] path too long, skipped: %.300s/%.300s\n", dir, name);
    return false;
}

} // namespace

ScanThreadPool::ScanThreadPool() : m_pool("Scan", &m_job) {}

ScanThreadPool::~ScanThreadPool()
{
    // Stopped before deleted, so no worker still runs the job while the workers are freed.
    m_pool.stopAll();
    m_pool.deleteAll();
}

void ScanThreadPool::setThreadCount(int n)
{
    // Clamped to 1 through kMaxWorkers, e.g. 0 gives 1; takes effect at the next scan, which
    // rebuilds the pool when the count differs.
    m_threadCount = n < 1 ? 1 : n > ThreadPoolBase::kMaxWorkers ? ThreadPoolBase::kMaxWorkers : n;
}

void ScanThreadPool::resetJob()
{
    m_job.status = kJobOk;
    // Clearing abort here is what ends a stop; scan itself leaves abort as it is.
    m_job.abort = false;
    m_job.stack.clear();
    m_job.busy = 0;
    m_job.index = nullptr;
    m_job.location = nullptr;
    m_job.rootLength = 0;
    m_job.reserved = 0;
    m_job.filledFolders.clear();
}

void ScanThreadPool::stop()
{
    // Set before stopAll so workers that poll abort leave their loops.
    m_job.abort = true;
    m_pool.stopAll();
}

bool ScanThreadPool::scan(const char* root, const TextIndexLocation* location,
                          TextIndexInternal* index)
{
    m_job.status = kJobOk;
    m_job.stack.clear();
    m_job.busy = 0;
    m_job.index = index;
    m_job.location = location;
    // A null root is treated like an empty one below.
    m_job.rootLength = root ? std::strlen(root) : 0;
    m_job.reserved = 0;
    m_job.filledFolders.clear();

    // An empty root is a location without a folder, not the whole file system.
    if (m_job.rootLength == 0) {
        debugPrint("[ScanFileThread] no folder to scan\n");
        return true;
    }
    // A root of PATH_MAX bytes or more could not be joined with any name.
    if (m_job.rootLength >= PATH_MAX) {
        debugPrint("[ScanFileThread] path too long, skipped: %.300s...\n", root);
        return true;
    }

    // The workers stay from one scan to the next: each new thread would get a heap arena of its
    // own, and with huge pages every arena holds at least one whole 2 MiB page.
    if (m_pool.count() != m_threadCount) {
        // Adding stops at the first failed allocation, leaving fewer workers than asked for.
        m_pool.deleteAll();
        for (int i = 0; i < m_threadCount; ++i) {
            if (!m_pool.add(new (std::nothrow) ScanFileThread))
                break;
        }
    }
    try {
        // The only folder the walk starts from; workers push all the others.
        m_job.stack.emplace_back(root);
    } catch (const std::bad_alloc&) {
        m_job.status = kJobOutOfMemory;
    }
    if (m_job.status == kJobOk && m_pool.startWork())
        m_pool.wait();
    // Folders left over from a stopped walk are dropped so the next walk starts empty.
    m_job.stack.clear();
    return m_job.status == kJobOk;
}

void ScanThreadPool::workerLoop(ScanJob* job)
{
    // A worker that starts after a stop leaves at once and marks the job stopped.
    if (job->abort) {
        job->status = kJobScanStopped;
        return;
    }
    // Scratch storage kept across folders so its allocations are reused.
    std::vector<GatheredFile> gathered;
    std::string dir;
    bool listed = false;
    for (;;) {
        job->lock.enter();
        // Dropping busy in the same lock hold as the stack check makes "empty and busy 0" final:
        // every folder listed so far has already pushed its sub-folders.
        if (listed) {
            --job->busy;
            listed = false;
        }
        if (!job->stack.empty()) {
            // swap takes over the string's buffer without copying it.
            dir.swap(job->stack.back());
            job->stack.pop_back();
            ++job->busy;
            listed = true;
            job->lock.leave();
            scanDirectory(dir.c_str(), job, gathered);
        } else if (job->busy == 0) {
            job->lock.leave();
            job->work.set(); // a waiting worker wakes and finds the same
            return;
        } else {
            job->lock.leave();
            // Another worker is still listing and may push. Because the event is auto-reset, one
            // set wakes only one waiter's successful wait, so the 10 ms time-out bounds how long
            // the others sleep.
            job->work.wait(10);
        }
        // Checked after each folder, so a stop ends the worker without draining the stack.
        if (job->abort) {
            job->status = kJobScanStopped;
            return;
        }
    }
}

void ScanThreadPool::scanDirectory(const char* dir, ScanJob* job, std::vector<GatheredFile>& gathered)
{
    const TextIndexLocation* location = job->location;
    // rel is the path below the root: for root /a and dir /a/b/c it is b/c, and for the root
    // itself it is empty; min guards a dir shorter than the root.
    const char* rel = dir + std::min(job->rootLength, std::strlen(dir));
    if (*rel == '/')
        ++rel;
    // An empty spec string counts as no spec at all.
    const char* include = hasText(location->include) ? location->include : nullptr;
    const char* exclude = hasText(location->exclude) ? location->exclude : nullptr;
    // An excluded folder is neither listed nor descended into, since its sub-folders are never
    // pushed.
    if (exclude && isFolderExcluded(dir, rel, exclude))
        return;

    DirectoryListing listing;
    // A folder that cannot be opened is skipped without a status change.
    if (!listing.first(dir))
        return;

    // A file is included when its name or its folder matches.
    const bool folderIncluded = include && matchSpec(dir, include);
    const size_t dirLength = std::strlen(dir);
    // gathered holds only this folder's files.
    gathered.clear();
    char path[PATH_MAX];
    do {
        if (job->abort) {
            debugPrint("[TextIndex] Scan aborted...\n");
            job->status = kJobScanStopped;
            gathered.clear();
            return;
        }
        if (listing.isDotName(location->includeDotNames != 0))
            continue;
        const char* name = listing.name();
        if (listing.isDirectory()) {
            // Without recursion sub-folders are ignored; a joined path that is too long drops that
            // whole subtree.
            if (!location->recurse || !joinPath(path, dir, name))
                continue;
            job->lock.enter();
            try {
                // A failed push loses that subtree, but listing continues with the status set to
                // out of memory.
                job->stack.emplace_back(path);
            } catch (const std::bad_alloc&) {
                job->status = kJobOutOfMemory;
            }
            job->lock.leave();
            // Set after leaving the lock so a woken worker can take the folder at once.
            job->work.set();
            continue;
        }
        // When the folder itself matches include, every file in it passes the include test;
        // exclude still applies.
        if (include && !folderIncluded && !matchSpec(name, include))
            continue;
        if (exclude && matchSpec(name, exclude))
            continue;
        if (std::strchr(name, '~'))
            continue;
        // The same limit as joinPath: with a PATH_MAX of 4096, a 4090-byte dir and a 5-byte name
        // give 4096 and are skipped.
        if (dirLength + 1 + std::strlen(name) >= PATH_MAX) {
            debugPrint("[ScanFileThread] path too long, skipped: %.300s/%.300s\n", dir, name);
            continue;
        }
        try {
            gathered.emplace_back();
            std::string& filePath = gathered.back().path;
            filePath.reserve(dirLength + 1 + std::strlen(name));
            filePath.append(dir, dirLength).append(1, '/').append(name);
            // Hashing here keeps the work out of the locked section below.
            gathered.back().pathHash = PathIndexMap::hash(filePath.c_str());
        } catch (const std::bad_alloc&) {
            job->status = kJobOutOfMemory;
            // If the path append threw, its empty entry is removed; if emplace_back itself threw,
            // the last entry is an earlier complete file and stays.
            if (!gathered.empty() && gathered.back().path.empty())
                gathered.pop_back();
        }
    } while (listing.next());

    if (gathered.empty())
        return;
    // The lock is held only for the table's look-ups and insertions: paths, hashes, file times
    // and new records are made outside it, so workers do not queue behind one another.
    {
        std::lock_guard<CriticalSection> hold(job->lock);
        for (GatheredFile& file : gathered) {
            // findFile gives a table index, or a negative value for a path the table does not
            // hold.
            const int32_t found = job->index->findFile(file.path.c_str(), file.pathHash);
            file.record = found >= 0 ? job->index->file(found) : nullptr;
        }
    }
    // Runs without the lock: it reads only this folder's records and the files' times.
    checkRecordedFiles(dir, gathered);
    size_t newCount = 0;
    for (GatheredFile& file : gathered) {
        // addFile either updates a known record or prepares file.added; counting the latter sizes
        // the reservation.
        addFile(file, job);
        newCount += file.added ? 1 : 0;
    }

    std::lock_guard<CriticalSection> hold(job->lock);
    if (newCount) {
        // Room for the batch, grown by doubling, so that appending records never copies the
        // table once per record.
        const uint64_t needed = uint64_t(job->index->fileCount()) + newCount;
        // E.g. 1000 files, 50 new, reserved 1024: needed 1050 exceeds it, so room is max(1050,
        // 2048) = 2048. A failed reserve leaves reserved unchanged, so a later folder tries again.
        if (needed > job->reserved) {
            const uint64_t room = std::max(needed, job->reserved * 2);
            if (job->index->reserveFiles(room))
                job->reserved = room;
        }
        for (GatheredFile& file : gathered) {
            // The record is moved into the table; a negative result is logged and sets out of
            // memory.
            if (file.added && job->index->addFile(std::move(file.added), file.pathHash) < 0) {
                debugPrint("[ScanFileThread] out of memory, not registered: %s\n", file.path.c_str());
                job->status = kJobOutOfMemory;
            }
        }
    }
    // Only folders with at least one accepted file, known or new, get here; the list is appended
    // still under the lock, since workers share it.
    if (location->watch && location->recurse) {
        try {
            job->filledFolders.emplace_back(dir);
        } catch (const std::bad_alloc&) {
            job->status = kJobOutOfMemory;
        }
    }
}

// The scan's last-write time and read-only flag only matter for a file the table already holds:
// a new file is read by the load, which takes both from the file it opens. So on a first scan no
// file is looked at here. Records are only added during a walk and this folder's paths are
// registered by this worker alone, so the records found before still hold.
void ScanThreadPool::checkRecordedFiles(const char* dir, std::vector<GatheredFile>& gathered)
{
    // With no known file in the folder, the folder is not even opened.
    const bool anyRecorded = std::any_of(gathered.begin(), gathered.end(),
                                         [](const GatheredFile& file) { return file.record != nullptr; });
    FolderHandle folder;
    if (!anyRecorded || !folder.open(dir))
        return;
    // Each gathered path is dir, "/" and the name, so the name starts one past the folder's
    // length.
    const size_t nameOffset = std::strlen(dir) + 1;
    for (GatheredFile& file : gathered) {
        if (!file.record)
            continue;
        const char* name = file.path.c_str() + nameOffset;
        file.lastWrite = lastWriteTimeAt(folder.fd(), name);
        // A zero time counts as unknown and never as unchanged.
        if (file.lastWrite != 0 && file.lastWrite == file.record->lastWrite)
            file.readOnly = isPathReadOnlyAt(folder.fd(), name);
    }
}

void ScanThreadPool::addFile(GatheredFile& file, ScanJob* job)
{
    const TextIndexLocation* location = job->location;
    // The group index is masked to 0 through 63, so 65 sets bit 1.
    const groupMask_t groupBit = groupMask_t(1) << (location->groupIndex & 63);
    if (TextIndexFile* record = file.record) {
        record->scanState |= TextIndexFile::seen;
        // Other reading rules than the content was read with: read it again.
        if (record->maxFileSize != location->maxFileSize
            || record->hasFlag(TextIndexFile::skipBinary) != (location->skipBinary != 0)
            || record->hasFlag(TextIndexFile::namesOnly) != (location->namesOnly != 0)) {
            record->maxFileSize = location->maxFileSize;
            record->setFlag(TextIndexFile::skipBinary, location->skipBinary != 0);
            record->setFlag(TextIndexFile::namesOnly, location->namesOnly != 0);
            // Zeroing lastWrite makes the comparison below fail, so the file is not marked
            // unchanged and is read again.
            record->lastWrite = 0;
        }
        // Bits accumulate: a file under two locations carries both groups.
        record->groupMask |= groupBit;
        if (file.lastWrite != 0 && file.lastWrite == record->lastWrite) {
            record->scanState |= TextIndexFile::unchanged;
            record->setFlag(TextIndexFile::readOnly, file.readOnly);
        }
        return;
    }

    // nothrow new, so a failure becomes a status instead of an exception leaving the worker.
    std::unique_ptr<TextIndexFile> added(new (std::nothrow) TextIndexFile);
    if (!added || !added->setPath(file.path.data(), file.path.size())) {
        debugPrint("[ScanFileThread] out of memory, not registered: %s\n", file.path.c_str());
        job->status = kJobOutOfMemory;
        return;
    }
    uint8_t flags = TextIndexFile::text;
    if (location->skipBinary)
        flags |= TextIndexFile::skipBinary;
    if (location->namesOnly)
        flags |= TextIndexFile::namesOnly;
    added->flags = flags;
    added->scanState = TextIndexFile::seen;
    added->expectedState = TextIndexFile::seen | TextIndexFile::onDisk;
    added->groupMask = groupBit;
    added->maxFileSize = location->maxFileSize;
    // Ownership stays with file until scanDirectory inserts the record under the lock.
    file.added = std::move(added);
}

bool scanLocation(TextIndexInternal& index, const TextIndexLocation* location,
                  FileDirectoryWatcher* watcher)
{
    if (index.load.isAborted()) {
        debugPrint("[TextIndex] scan was aborted\n");
        return false;
    }
    const double start = timeNow();
    debugPrint("[TextIndex] scan: %s (%s)\n", location->root ? location->root : "",
               location->include ? location->include : "");
    // The walk's result is not checked here; failures remain in index.scan.status().
    index.scan.scan(location->root, location, &index);
    debugPrint("[TextIndex] Scan complete. %d files\n", index.fileCount());
    if (location->watch && watcher) {
        debugPrint("[TextIndex] adding watch for dir: %s\n", location->root);
        // The watcher gets only the folders filled by this walk.
        watcher->addWatch(location->root, location->recurse != 0, index.scan.filledFolders());
    }
    printElapsed(start, "scan");
    return true;
}

void resetScan(TextIndexInternal& index)
{
    index.scan.resetJob();
    index.load.resetStatus();
}

void stopScanAndLoad(TextIndexInternal& index)
{
    index.scan.stop();
    index.load.stop();
}
