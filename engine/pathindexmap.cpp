/*
 * Keeps the entries in one vector and chains them per bucket through int32 indexes, with the
 * bucket heads in a second vector whose power-of-two length picks a bucket by mask. insert grows
 * the heads and relinks them before adding, so there are never more entries than buckets; reset
 * presizes both for a known count.
 */
#include "engine/pathindexmap.h"

#include <algorithm>
#include <cstring>
#include <new>

PathIndexMap::PathIndexMap()
    : m_heads(kMinBuckets, -1)
{
}

void PathIndexMap::clear()
{
    // Swapping with fresh vectors frees their capacity, which vector::clear would keep.
    std::vector<Entry>().swap(m_entries);
    std::vector<int32_t>(kMinBuckets, -1).swap(m_heads);
}

bool PathIndexMap::reset(uint64_t count)
{
    uint64_t buckets = kMinBuckets;
    // The smallest power of two from 8 up that is at least count: a count of 100 gives 128
    // buckets.
    while (buckets < count)
        buckets *= 2;
    try {
        std::vector<Entry> entries;
        entries.reserve(count);
        std::vector<int32_t>(buckets, -1).swap(m_heads);
        m_entries.swap(entries);
    } catch (const std::bad_alloc&) {
        clear();
        return false;
    }
    return true;
}

uint32_t PathIndexMap::hash(const char* path)
{
    uint32_t h = 5381;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(path); *p; ++p) {
        // Letters are lowered only for the hash: "A" and "a" both give 177670 and share bucket 1
        // of 8, and the strcmp in findHashed still keeps them apart.
        const uint32_t c = (*p >= 'A' && *p <= 'Z') ? *p + 0x20u : *p;
        h = h * 33 + c;
    }
    return h;
}

void PathIndexMap::relink()
{
    std::fill(m_heads.begin(), m_heads.end(), -1);
    for (size_t i = 0; i < m_entries.size(); ++i) {
        Entry& e = m_entries[i];
        int32_t& head = m_heads[bucketOf(e.hash)];
        e.next = head;
        head = int32_t(i);
    }
}

bool PathIndexMap::insert(const char* path, int32_t index, uint32_t h)
{
    if (findHashed(path, h) >= 0)
        return false;
    try {
        // The ninth entry into 8 buckets doubles them to 16; relink is needed because bucketOf
        // masks by the new length.
        if (m_entries.size() + 1 > m_heads.size()) {
            std::vector<int32_t>(m_heads.size() * 2, -1).swap(m_heads);
            relink();
        }
        m_entries.push_back(Entry{path, h, index, -1});
    } catch (const std::bad_alloc&) {
        return false;
    }
    int32_t& head = m_heads[bucketOf(h)];
    m_entries.back().next = head;
    head = int32_t(m_entries.size() - 1);
    return true;
}

int32_t PathIndexMap::findHashed(const char* path, uint32_t h) const
{
    for (int32_t i = m_heads[bucketOf(h)]; i >= 0; i = m_entries[size_t(i)].next) {
        const Entry& e = m_entries[size_t(i)];
        if (e.hash == h && std::strcmp(e.key, path) == 0)
            return e.index;
    }
    return -1;
}
