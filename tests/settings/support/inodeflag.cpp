/*
 * Reads a file's inode flags with FS_IOC_GETFLAGS, sets or clears the given bits, and writes them
 * back with FS_IOC_SETFLAGS. On failure the errno of the failing step is kept for the caller.
 */
#include "inodeflag.h"

#include <cerrno>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

bool setInodeFlag(const QByteArray &path, int flag, bool on)
{
    // A read-only open also works on folders, and the flag ioctls need no write access to the
    // file.
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        flags = on ? (flags | flag) : (flags & ~flag);
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    // close may overwrite errno, so the value from open's successors is saved and put back for the
    // caller to report.
    const int error = errno;
    ::close(fd);
    errno = error;
    return done;
}
