#pragma once

#include <QByteArray>
#include <QTemporaryFile>

// What the process writes to stderr while it lives.
class StderrCapture
{
public:
    StderrCapture();
    ~StderrCapture() { restore(); }
    // Puts stderr back (once) and returns what was written meanwhile.
    QByteArray restore();

private:
    QTemporaryFile m_file;
    int m_saved;
};
