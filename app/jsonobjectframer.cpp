/*
 * Scans the buffered bytes one by one with m_pos as a cursor kept between calls, so each byte is
 * examined once. Whitespace before the object is skipped, and any first byte other than '{' fails.
 */
#include "app/jsonobjectframer.h"

JsonObjectFramer::Status JsonObjectFramer::feed(const QByteArray &bytes)
{
    // Once decided, the status is returned at once and further bytes are not appended.
    if (m_status != NeedMore)
        return m_status;
    m_buffer.append(bytes);
    const char *data = m_buffer.constData();
    const int size = m_buffer.size();
    for (; m_pos < size; ++m_pos) {
        const char c = data[m_pos];
        if (!m_started) {
            if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
                continue;
            if (c != '{')
                return m_status = NotAnObject;
            m_started = true;
            m_depth = 1;
            continue;
        }
        if (m_inString) {
            if (m_escape)
                m_escape = false;
            else if (c == '\\')
                m_escape = true;
            else if (c == '"')
                m_inString = false;
            continue;
        }
        if (c == '"') {
            m_inString = true;
        } else if (c == '{' || c == '[') {
            ++m_depth;
        } else if (c == '}' || c == ']') {
            if (--m_depth == 0) {
                // One past the closing brace: for {"a":[1]} followed by spaces, m_end is 9.
                m_end = m_pos + 1;
                return m_status = Complete;
            }
        }
    }
    return m_status;
}
