#pragma once

#include <cstddef>
#include <cstdint>

// Text assembled in a buffer the caller owns, without allocating or locking, so that a signal
// handler may build it. What does not fit is dropped and marks the text as cut; one byte is
// always kept for the terminating NUL.
class CrashText
{
public:
    CrashText(char *buffer, size_t capacity);

    CrashText &add(const char *text);
    CrashText &add(const char *text, size_t length);
    CrashText &addUnsigned(uint64_t value);
    CrashText &addSigned(int64_t value);
    // Upper-case hexadecimal, zero-padded to `digits`.
    CrashText &addHex(uint64_t value, int digits);
    // The inside of a JSON string: '"', '\' and control characters escaped; a byte that is not
    // part of valid UTF-8 is written as the character of that code (\u00XX), so the text is
    // always valid JSON.
    CrashText &addJsonEscaped(const char *text);

    const char *data() const { return m_buffer; }
    size_t size() const { return m_size; }
    bool isCut() const { return m_cut; }

private:
    CrashText &addByte(char c);

    char *m_buffer;
    size_t m_capacity;
    size_t m_size = 0;
    bool m_cut = false;
};

// The part of a path after its last "/".
const char *crashFileName(const char *path);
