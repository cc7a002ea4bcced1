#include "scenario/support/immutableflag.h"

#include <QFile>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

bool setInodeFlag(const QByteArray &path, int flag, bool on)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        flags = on ? (flags | flag) : (flags & ~flag);
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
}

bool setImmutableFlag(const QByteArray &path, bool on)
{
    return setInodeFlag(path, FS_IMMUTABLE_FL, on);
}

Immutable::Immutable(const QString &path) : m_path(QFile::encodeName(path))
{
    m_set = setImmutableFlag(m_path, true);
}

bool Immutable::holds() const
{
    return m_set && ::access(m_path.constData(), W_OK) != 0;
}

void Immutable::lift()
{
    if (m_set)
        m_set = !setImmutableFlag(m_path, false);
}
