#pragma once

#include <cstdint>
#include <vector>

// Hash map from a record's path to its file index. The keys are the records' own path
// buffers, not copies: a key must not be freed while it is in the map. Two keys are the
// same only when their bytes are equal (file names are case-sensitive here).
class PathIndexMap {
public:
    static constexpr uint32_t kMinBuckets = 8;

    PathIndexMap();

    // Frees every entry; the map restarts with 8 buckets.
    void clear();
    // Empties the map and sizes it for count entries at load factor 1.0, so that inserting
    // them needs no further growth. False when memory ran out (the map is then cleared).
    bool reset(uint64_t count);
    // Adds path with index. False when the path is already present or memory ran out;
    // the map is unchanged then.
    bool insert(const char* path, int32_t index) { return insert(path, index, hash(path)); }
    // The same with the path's hash already taken (outside a caller's lock).
    bool insert(const char* path, int32_t index, uint32_t pathHash);
    // The index of path, or -1.
    int32_t find(const char* path) const { return findHashed(path, hash(path)); }
    int32_t find(const char* path, uint32_t pathHash) const { return findHashed(path, pathHash); }

    uint64_t size() const { return m_entries.size(); }
    uint64_t bucketCount() const { return m_heads.size(); }

    // djb2 over the path with ASCII letters lowered.
    static uint32_t hash(const char* path);

private:
    struct Entry {
        const char* key;
        uint32_t hash;
        int32_t index;
        int32_t next; // next entry in the same bucket, or -1
    };

    uint64_t bucketOf(uint32_t h) const { return (h - 5381u) & (m_heads.size() - 1); }
    int32_t findHashed(const char* path, uint32_t h) const;
    void relink();

    std::vector<int32_t> m_heads; // first entry of each bucket, or -1; a power of two long
    std::vector<Entry> m_entries;
};
