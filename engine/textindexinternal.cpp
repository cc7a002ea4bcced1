/*
 * Keeps the engine's file table: m_files owns each record through a raw pointer, m_pathMap maps
 * every record's path to its slot, and m_count publishes the table's size to other threads.
 * addFile appends a record and then maps it, taking the append back when the map refuses. compact
 * drops records whose expected scan state was not met and can sort by path; it rebuilds the map
 * because surviving records move to new slots. The destructor stops and deletes the worker pools
 * before any record is freed.
 */
#include "engine/textindexinternal.h"

#include "engine/comparepaths.h"
#include "engine/platform.h"

#include <algorithm>
#include <new>

TextIndexInternal::~TextIndexInternal()
{
    // No worker may still be working on a record when it is freed.
    find.stop();
    find.pool.deleteAll();
    search.stop();
    search.pool.deleteAll();
    load.deleteWorkers();
    deleteAllFiles();
}

int32_t TextIndexInternal::addFile(std::unique_ptr<TextIndexFile> file)
{
    if (!file || !file->path.data)
        return -1;
    const uint32_t pathHash = PathIndexMap::hash(file->path.data);
    return addFile(std::move(file), pathHash);
}

int32_t TextIndexInternal::addFile(std::unique_ptr<TextIndexFile> file, uint32_t pathHash)
{
    if (!file || !file->path.data)
        return -1;
    const int32_t index = int32_t(m_files.size());
    try {
        m_files.push_back(file.get());
    } catch (const std::bad_alloc&) {
        return -1;
    }
    // A refused insert (duplicate path or no memory) takes the slot back; file still owns the
    // record and destroys it on return.
    if (!m_pathMap.insert(file->path.data, index, pathHash)) {
        m_files.pop_back();
        return -1;
    }
    // Ownership passes to the table only once both the slot and the map entry exist.
    file.release();
    // One record is trivially sorted; any later append clears the flag without checking, e.g. the
    // fourth record makes it false even if its path sorts last.
    m_inPathOrder = index == 0;
    publishCount();
    return index;
}

bool TextIndexInternal::reserveFiles(uint64_t count)
{
    try {
        m_files.reserve(count);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

void TextIndexInternal::deleteAllFiles()
{
    m_pathMap.clear(); // its keys are the records' paths
    for (TextIndexFile*& slot : m_files) {
        delete slot;
        slot = nullptr;
    }
    m_files.clear();
    m_inPathOrder = true;
    publishCount();
}

bool TextIndexInternal::compact(bool sort)
{
    auto dropped = [](const TextIndexFile* f) { return !f || (f->expectedState != 0 && f->expectedState != f->scanState); };
    auto before = [](const TextIndexFile* a, const TextIndexFile* b) { return comparePaths(a, b) < 0; };
    // A table read back from the state file comes in path order, record by record.
    if (sort && !m_inPathOrder && std::is_sorted(m_files.begin(), m_files.end(), before))
        m_inPathOrder = true;
    // A rescan that found nothing new or gone keeps every record in its slot, so the map still
    // holds; rebuilding it would hash every path again.
    if (m_pathMap.size() == m_files.size() && std::none_of(m_files.begin(), m_files.end(), dropped)
        && (!sort || m_inPathOrder))
        return true;

    // Cleared first: slot indexes change below and dropped records take their path keys with them.
    m_pathMap.clear();
    size_t kept = 0;
    for (size_t i = 0; i < m_files.size(); ++i) {
        TextIndexFile* f = m_files[i];
        m_files[i] = nullptr;
        if (!f)
            continue;
        if (dropped(f)) {
            delete f;
            continue;
        }
        // kept never passes i, so survivors slide down in their old order.
        m_files[kept++] = f;
    }
    m_files.resize(kept);
    publishCount();

    if (sort) {
        const double start = timeNow();
        if (!m_inPathOrder)
            std::sort(m_files.begin(), m_files.end(), before);
        m_inPathOrder = true;
        printElapsed(start, "sort");
    }

    // On failure the map stays empty while the table is already compacted.
    if (!m_pathMap.reset(m_files.size()))
        return false;
    for (size_t i = 0; i < m_files.size(); ++i) {
        if (!m_pathMap.insert(m_files[i]->path.data, int32_t(i)))
            return false;
    }
    return true;
}

void TextIndexInternal::resetScanState(int32_t expected)
{
    for (TextIndexFile* f : m_files) {
        f->scanState = 0;
        if (expected & 1)
            f->groupMask = 0;
        f->expectedState = expected;
    }
}
