/*
 * Turns the inode's immutable flag on or off through the get-flags and set-flags ioctls, changing
 * that bit alone and keeping every other flag as read.
 */
#include "engine/support/fileattributes.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

bool setImmutable(const std::string& path, bool on)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    int attributes = 0;
    bool done = ioctl(fd, FS_IOC_GETFLAGS, &attributes) == 0;
    attributes = on ? attributes | FS_IMMUTABLE_FL : attributes & ~FS_IMMUTABLE_FL;
    // The set is skipped when the read failed, and the descriptor is closed either way.
    done = done && ioctl(fd, FS_IOC_SETFLAGS, &attributes) == 0;
    ::close(fd);
    return done;
}
