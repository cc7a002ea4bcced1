/*
 * Produces the bytes a document loader hands back: either the locked notice, or text appended
 * through DocumentWriter. DocumentWriter grows a ByteBuffer up to a limit, keeps a spare byte for
 * a trailing NUL, and records the first failure. Writes after a failure do nothing, so callers may
 * check the result once at the end. finishAsWindows1252 then narrows the collected UTF-8 in place.
 */
#include "engine/documenttext.h"

#include "engine/jobstatus.h"
#include "engine/loadertable.h"
#include "engine/textdecoder.h"
#include "engine/textindexfile.h"

#include <algorithm>
#include <cstring>

const char kLockedNotice[] = "File opened and locked by another program.\n\nPlease close it and press reload.";

int32_t writeLockedNotice(TextIndexFile* record, ByteBuffer* out)
{
    constexpr uint64_t length = sizeof(kLockedNotice) - 1;
    // 128 bytes hold the 77 notice bytes and the NUL copied with them.
    if (!out->allocate(128))
        return kJobOutOfMemory;
    std::memcpy(out->data, kLockedNotice, length + 1);
    out->length = length;
    record->setFlag(TextIndexFile::locked, true);
    return kLoaderDone;
}

DocumentWriter::DocumentWriter(ByteBuffer* out, uint64_t limit) : out(out), limit(limit)
{
    out->release();
}

bool DocumentWriter::reserve(uint64_t capacity)
{
    // One byte more than the text for the NUL that follows it.
    if (out->resize(std::min(capacity, limit) + 1))
        return true;
    error = kJobOutOfMemory;
    return false;
}

bool DocumentWriter::grow(uint64_t needed)
{
    if (needed > limit) {
        error = kLoaderNoContent;
        return false;
    }
    // Growth at least doubles the length, to no less than 4096, and stops at the limit unless
    // needed is larger. For example, length 10000 and needed 10500 ask for 20000 + 1 bytes.
    const uint64_t doubled = std::max<uint64_t>(out->length * 2, 4096);
    if (out->resize(std::max(needed, std::min(doubled, limit)) + 1))
        return true;
    error = kJobOutOfMemory;
    return false;
}

bool DocumentWriter::write(const char* bytes, size_t n)
{
    if (error != 0)
        return false;
    const uint64_t needed = used + n;
    // The + 1 keeps a byte free for the NUL that finishAsWindows1252 writes.
    if (needed + 1 > out->length && !grow(needed))
        return false;
    std::memcpy(out->data + used, bytes, n);
    used = needed;
    return true;
}

void DocumentWriter::finishAsWindows1252()
{
    if (out->data == nullptr && !reserve(0))
        return;
    auto* text = reinterpret_cast<uint8_t*>(out->data);
    uint64_t w = 0;
    for (uint64_t r = 0; r < used;) {
        int32_t codePoint = 0;
        const int32_t n = decodeUtf8(text + r, used - r, &codePoint);
        // Each decoded sequence of one or more bytes becomes one byte, so w never passes r and the
        // conversion can overwrite its own input.
        if (n > 0) {
            text[w++] = toWindows1252(codePoint);
            r += uint64_t(n);
        } else {
            // An invalid byte becomes a single "?", and decoding resumes at the next byte.
            text[w++] = '?';
            ++r;
        }
    }
    // Give back what the doubling left unused once a tenth of the block would be wasted.
    if (w + 1 < out->length - out->length / 10)
        out->resize(w + 1);
    out->data[w] = 0;
    out->length = w;
    used = w;
}
