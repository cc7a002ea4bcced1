/*
 * Owns a file descriptor, closing it when the owner is destroyed or reset, and reads and writes at
 * explicit offsets, looping until the work is done. readFileContent opens the path, takes the
 * file's size from fstat and passes the descriptor to readAllFrom. The Descriptor closes the file
 * on every return.
 */
#include "settings/descriptorio.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

Descriptor::~Descriptor()
{
    reset();
}

void Descriptor::reset(int fd)
{
    // The value -1 means no descriptor is held, so nothing is closed.
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = fd;
}

int writeAllAt(int fd, const QByteArray &bytes, off_t at)
{
    const char *data = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        // pwrite may write fewer bytes than asked, so the loop moves the data pointer and the
        // offset forward by each count until nothing is left.
        const ssize_t n = ::pwrite(fd, data, static_cast<size_t>(left), at);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        data += n;
        left -= n;
        at += n;
    }
    return 0;
}

int readAllFrom(int fd, qint64 size, QByteArray &out)
{
    out.resize(static_cast<int>(size));
    qint64 got = 0;
    while (got < size) {
        // pread reads at offset got, counted from the start of the file, so the descriptor's own
        // file position is neither used nor moved.
        const ssize_t n = ::pread(fd, out.data() + got, static_cast<size_t>(size - got), got);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        // A read of zero bytes means end of file: the file was shorter than size, and out is cut
        // back to the bytes actually read.
        if (n == 0)
            break;
        got += n;
    }
    out.truncate(static_cast<int>(got));
    return 0;
}

int readFileContent(const QByteArray &path, QByteArray &out)
{
    const Descriptor file(::open(path.constData(), O_RDONLY | O_CLOEXEC));
    struct stat st {};
    if (file.fd() < 0 || ::fstat(file.fd(), &st) != 0)
        return errno;
    return readAllFrom(file.fd(), st.st_size, out);
}
