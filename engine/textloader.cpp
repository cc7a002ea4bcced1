#include "engine/textloader.h"

#include "engine/bytebuffer.h"
#include "engine/chartables.h"
#include "engine/jobstatus.h"
#include "engine/loadertable.h"
#include "engine/platform_file.h"
#include "engine/textdecoder.h"
#include "engine/textindexfile.h"

#include <algorithm>

namespace {

constexpr uint64_t kMaxReadBytes = uint64_t(1) << 31;
constexpr uint64_t kSniffBytes = 256;


// A file is binary when its first bytes hold a control byte and no byte-order mark. The bytes
// of a valid UTF-8 sequence are not control bytes, even where their Windows-1252 reading is
// (C3 AD is "í", not a soft hyphen): otherwise any UTF-8 text with such a letter near its top
// would be skipped as binary. A sequence cut by the end of the sniffed bytes counts as valid.
// head holds the first sniffSize(fileSize) bytes of the file.
bool sniffBinary(const uint8_t* head, uint64_t fileSize)
{
    const uint64_t n = std::min(fileSize, kSniffBytes);
    if (n == 0)
        return false;
    if (detectBom(head, n, nullptr) != BomNone)
        return false;
    const bool cutShort = n < fileSize;
    for (uint64_t i = 0; i < n;) {
        int32_t codePoint = 0;
        const int32_t used = head[i] < 0x80 ? 0 : decodeUtf8(head + i, n - i, &codePoint);
        if (used > 1) {
            if (codePoint < 0xA0) // a C1 control written as UTF-8
                return true;
            i += uint64_t(used);
            continue;
        }
        if (cutShort && head[i] >= 0xC0 && n - i < 4)
            return false;
        if (BinaryCharTable[head[i]])
            return true;
        ++i;
    }
    return false;
}

// Files up to this size are read whole before the sniff, which then looks at the read bytes: one
// read call per file. A larger binary file is sniffed first, so a skipped one is never read.
constexpr uint64_t kReadBeforeSniffBytes = 64 * 1024;

} // namespace

bool acceptsAnyFile(const char*)
{
    return true;
}

uint64_t textReadSize(uint64_t fileSize, uint32_t maxFileSize)
{
    uint64_t n = std::min(fileSize, kMaxReadBytes);
    if (maxFileSize != 0)
        n = std::min<uint64_t>(n, maxFileSize);
    return n;
}

int32_t loadTextFile(TextIndexFile* file, ByteBuffer* out)
{
    if (file->hasFlag(TextIndexFile::namesOnly))
        return kLoaderDone;
    FileHandle handle;
    if (!handle.openRead(file->pathText()))
        return kLoaderNoContent;
    return readTextFile(file, handle, out);
}

int32_t readTextFile(TextIndexFile* file, FileHandle& handle, ByteBuffer* out)
{
    if (file->hasFlag(TextIndexFile::namesOnly))
        return kLoaderDone;

    const uint64_t n = textReadSize(handle.size(), file->maxFileSize);
    const uint64_t sniffed = std::min(handle.size(), kSniffBytes);
    const bool readFirst = n <= kReadBeforeSniffBytes && n >= sniffed;
    const auto skipAsBinary = [file] {
        file->setFlag(TextIndexFile::binary, true);
        file->setFlag(TextIndexFile::text, false);
        return kLoaderDone;
    };
    bool binary = false;
    if (!readFirst) {
        uint8_t head[kSniffBytes];
        binary = sniffed > 0 && handle.readAt(head, sniffed, 0) && sniffBinary(head, handle.size());
        if (binary && file->hasFlag(TextIndexFile::skipBinary))
            return skipAsBinary();
    }

    if (!out->allocate(n + 1))
        return kJobOutOfMemory;
    if (n > 0 && !handle.read(out->data, n)) {
        out->release();
        return kLoaderNoContent;
    }
    out->data[n] = 0;
    uint8_t* bytes = reinterpret_cast<uint8_t*>(out->data);
    if (readFirst) {
        binary = sniffBinary(bytes, handle.size());
        if (binary && file->hasFlag(TextIndexFile::skipBinary)) {
            out->release();
            return skipAsBinary();
        }
    }

    file->setFlag(TextIndexFile::binary, binary);
    file->setFlag(TextIndexFile::text, !binary);

    const uint64_t w = decodeTextInPlace(bytes, n);
    // Give back the block's tail only when at least a tenth of it would be wasted.
    if (w < uint64_t((n + 1) * 0.9))
        out->resize(w + 1); // on failure the larger block simply stays
    out->setLength(w);
    return kLoaderDone;
}
