#include "engine/zipentry.h"

#include <zip.h>

#include <algorithm>

namespace {

// Buffers start at most this large and double as the data arrives, so a false size claim costs
// nothing until the bytes are really there.
constexpr uint64_t kFirstChunk = uint64_t(1) << 20;

bool readOpenEntry(zip_t* archive, zip_int64_t index, uint64_t maxSize, ByteBuffer* out)
{
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive, zip_uint64_t(index), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE))
        return false;
    const uint64_t size = stat.size;
    if (size > maxSize)
        return false;
    zip_file_t* file = zip_fopen_index(archive, zip_uint64_t(index), 0);
    if (file == nullptr)
        return false;
    bool ok = out->allocate(std::min(size, kFirstChunk) + 1);
    uint64_t filled = 0;
    while (ok && filled < size) {
        const uint64_t room = out->length - 1 - filled;
        if (room == 0) {
            ok = out->resize(std::min(size, (out->length - 1) * 2) + 1);
            continue;
        }
        const zip_int64_t n = zip_fread(file, out->data + filled, room);
        if (n <= 0)
            ok = false; // an error, or the data ended before the size it claimed
        else
            filled += uint64_t(n);
    }
    if (ok) {
        // Data beyond the claimed size means a damaged or forged entry.
        char extra;
        ok = zip_fread(file, &extra, 1) == 0;
    }
    zip_fclose(file);
    if (!ok)
        return false;
    out->data[filled] = 0;
    out->length = filled;
    return true;
}

} // namespace

bool readZipEntry(const char* zipPath, const char* entryName, ByteBuffer* out, uint64_t maxSize)
{
    out->release();
    int error = 0;
    zip_t* archive = zip_open(zipPath, ZIP_RDONLY, &error);
    if (archive == nullptr)
        return false;
    const zip_int64_t index = zip_name_locate(archive, entryName, ZIP_FL_NOCASE);
    const bool ok = index >= 0 && readOpenEntry(archive, index, maxSize, out);
    zip_discard(archive);
    if (!ok)
        out->release();
    return ok;
}
