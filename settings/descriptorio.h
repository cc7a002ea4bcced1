#pragma once

#include <QByteArray>

#include <sys/types.h>

// A file descriptor closed on every way out.
class Descriptor
{
public:
    explicit Descriptor(int fd = -1) : m_fd(fd) {}
    ~Descriptor();
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int fd() const { return m_fd; }
    void reset(int fd = -1);

private:
    int m_fd;
};

// All of bytes at the offset, over interruptions and short writes; 0 or the errno.
int writeAllAt(int fd, const QByteArray &bytes, off_t at);
// Up to size bytes from the start (fewer when the file is shorter); 0 or the errno.
int readAllFrom(int fd, qint64 size, QByteArray &out);
// The whole file at path; 0 or the errno.
int readFileContent(const QByteArray &path, QByteArray &out);
