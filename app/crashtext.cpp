/*
 * Appends text to a fixed buffer the caller owns, one byte at a time, through addByte. addByte
 * alone checks the room and rewrites the terminating NUL after each byte, so the buffer is a C
 * string after every call. The number, hex and JSON writers all build on it. The JSON writer asks
 * utf8SequenceLength which bytes may pass unchanged.
 */
#include "app/crashtext.h"

namespace {

bool inRange(unsigned char c, unsigned char low, unsigned char high)
{
    return c >= low && c <= high;
}

// Length of the valid UTF-8 sequence that starts at text, or 0.
int utf8SequenceLength(const unsigned char *text)
{
    const unsigned char c = text[0];
    if (c < 0x80)
        return 1;
    // Lead bytes C0, C1 and F5 to FF are rejected. E0, ED, F0 and F4 narrow the second byte, so
    // overlong forms, surrogates and code points above U+10FFFF fail.
    int length = 0;
    unsigned char secondLow = 0x80;
    unsigned char secondHigh = 0xBF;
    if (inRange(c, 0xC2, 0xDF)) {
        length = 2;
    } else if (inRange(c, 0xE0, 0xEF)) {
        length = 3;
        if (c == 0xE0)
            secondLow = 0xA0; // no overlong forms
        else if (c == 0xED)
            secondHigh = 0x9F; // no surrogates
    } else if (inRange(c, 0xF0, 0xF4)) {
        length = 4;
        if (c == 0xF0)
            secondLow = 0x90;
        else if (c == 0xF4)
            secondHigh = 0x8F;
    } else {
        return 0;
    }
    // Checking stops at the first byte outside its range, and NUL is never in range. A sequence
    // cut short by the end of the string is therefore not read past its NUL.
    if (!inRange(text[1], secondLow, secondHigh))
        return 0;
    for (int i = 2; i < length; ++i)
        if (!inRange(text[i], 0x80, 0xBF))
            return 0;
    return length;
}

} // namespace

CrashText::CrashText(char *buffer, size_t capacity) : m_buffer(buffer), m_capacity(capacity)
{
    if (m_capacity > 0)
        m_buffer[0] = '\0';
}

CrashText &CrashText::addByte(char c)
{
    // Capacity 4 holds three characters plus the NUL. With capacity 0 every byte is dropped and
    // the buffer is never written.
    if (m_size + 1 >= m_capacity) {
        m_cut = true;
        return *this;
    }
    m_buffer[m_size++] = c;
    m_buffer[m_size] = '\0';
    return *this;
}

CrashText &CrashText::add(const char *text, size_t length)
{
    for (size_t i = 0; i < length; ++i)
        addByte(text[i]);
    return *this;
}

CrashText &CrashText::add(const char *text)
{
    while (*text)
        addByte(*text++);
    return *this;
}

CrashText &CrashText::addUnsigned(uint64_t value)
{
    // Twenty digits hold the largest uint64_t. They come out least significant first and are
    // written in reverse.
    char digits[20];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (count > 0)
        addByte(digits[--count]);
    return *this;
}

CrashText &CrashText::addSigned(int64_t value)
{
    if (value >= 0)
        return addUnsigned(static_cast<uint64_t>(value));
    addByte('-');
    // Negating in unsigned arithmetic also covers the smallest int64_t, whose magnitude has no
    // signed form.
    return addUnsigned(0 - static_cast<uint64_t>(value));
}

CrashText &CrashText::addHex(uint64_t value, int digits)
{
    static const char kHex[] = "0123456789ABCDEF";
    // value 0x2F with digits 2 uses shifts 4 then 0 and writes "2F".
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4)
        addByte(kHex[(value >> shift) & 0xF]);
    return *this;
}

CrashText &CrashText::addJsonEscaped(const char *text)
{
    const auto *bytes = reinterpret_cast<const unsigned char *>(text);
    while (*bytes) {
        const unsigned char c = *bytes;
        if (c == '"' || c == '\\') {
            addByte('\\');
            addByte(static_cast<char>(c));
            ++bytes;
            continue;
        }
        const int length = c < 0x20 ? 0 : utf8SequenceLength(bytes);
        if (length == 0) {
            add("\\u00");
            addHex(c, 2);
            ++bytes;
            continue;
        }
        add(reinterpret_cast<const char *>(bytes), static_cast<size_t>(length));
        bytes += length;
    }
    return *this;
}

// "/usr/lib/libc.so.6" gives "libc.so.6". A path with no slash comes back whole, and one ending in
// a slash gives "".
const char *crashFileName(const char *path)
{
    const char *name = path;
    for (const char *p = path; *p; ++p)
        if (*p == '/')
            name = p + 1;
    return name;
}
