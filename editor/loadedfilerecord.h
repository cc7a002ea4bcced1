#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

// What a file held when it was read or last written: its size, its modification time and a
// digest of its bytes. A program that keeps the time stamp while it changes the file (cp -p,
// rsync -t, tar x) is caught by the bytes.
class LoadedFileRecord
{
public:
    // Records bytes as the content of path, with the size and time the file has now.
    void take(const QString &path, const QByteArray &bytes);
    void clear();
    bool isEmpty() const { return m_digest.isEmpty(); }
    // True while the file at path still holds what was recorded.
    bool matchesDisk(const QString &path) const;

private:
    int64_t m_size = -1;
    int64_t m_timeNs = -1;
    QByteArray m_digest;
};
