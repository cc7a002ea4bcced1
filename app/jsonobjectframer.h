#pragma once

#include <QByteArray>

// Finds where the JSON object that a stream of bytes begins with ends, without parsing it:
// braces and brackets are counted outside strings. Bytes arrive in pieces; the scan resumes
// where it stopped, so the whole request is looked at once.
class JsonObjectFramer
{
public:
    enum Status { NeedMore, Complete, NotAnObject };

    // Appends the bytes and scans them.
    Status feed(const QByteArray &bytes);
    Status status() const { return m_status; }
    qint64 size() const { return m_buffer.size(); }
    // The bytes of the object (through its closing brace) once Complete.
    QByteArray object() const { return m_buffer.left(m_end); }

private:
    QByteArray m_buffer;
    int m_pos = 0;
    int m_end = 0;
    int m_depth = 0;
    bool m_started = false;
    bool m_inString = false;
    bool m_escape = false;
    Status m_status = NeedMore;
};
