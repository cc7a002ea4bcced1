#include "settings/inodeattributes.h"

#include <QList>

#include <algorithm>
#include <cerrno>

#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

// The flags chattr sets on a file; the others (extents, inline data, encryption, verity...)
// belong to how the file system stores this one file.
constexpr int kUserFlags = FS_SECRM_FL | FS_UNRM_FL | FS_COMPR_FL | FS_SYNC_FL | FS_IMMUTABLE_FL | FS_APPEND_FL
                           | FS_NODUMP_FL | FS_NOATIME_FL | FS_NOCOMP_FL | FS_JOURNAL_DATA_FL | FS_NOTAIL_FL
                           | FS_TOPDIR_FL | FS_NOCOW_FL | FS_DAX_FL | FS_PROJINHERIT_FL;

bool unsupported(int error)
{
    return error == ENOTSUP || error == ENOTTY || error == EINVAL || error == ENOSYS;
}

// The names of the file's extended attributes; false on a failure other than none at all.
bool listNames(int fd, std::vector<QByteArray> &names)
{
    names.clear();
    for (;;) {
        const ssize_t size = ::flistxattr(fd, nullptr, 0);
        if (size < 0)
            return unsupported(errno);
        QByteArray list(int(size), '\0');
        const ssize_t got = size > 0 ? ::flistxattr(fd, list.data(), size_t(size)) : 0;
        if (got < 0 && errno == ERANGE)
            continue; // grew in between
        if (got < 0)
            return false;
        for (const QByteArray &name : list.left(int(got)).split('\0')) {
            if (!name.isEmpty())
                names.push_back(name);
        }
        return true;
    }
}

// 0, or the errno; ENODATA when the file has no such attribute.
int readValue(int fd, const QByteArray &name, QByteArray &value)
{
    for (;;) {
        const ssize_t size = ::fgetxattr(fd, name.constData(), nullptr, 0);
        if (size < 0)
            return errno;
        value.resize(int(size));
        const ssize_t got = size > 0 ? ::fgetxattr(fd, name.constData(), value.data(), size_t(size)) : 0;
        if (got < 0 && errno == ERANGE)
            continue;
        if (got < 0)
            return errno;
        value.truncate(int(got));
        return 0;
    }
}

bool giveExtended(int fd, const std::vector<std::pair<QByteArray, QByteArray>> &model)
{
    std::vector<QByteArray> present;
    if (!listNames(fd, present))
        return false;
    for (const QByteArray &name : present) {
        const bool wanted = std::any_of(model.begin(), model.end(), [&](const auto &entry) { return entry.first == name; });
        if (!wanted && ::fremovexattr(fd, name.constData()) != 0 && errno != ENODATA)
            return false;
    }
    for (const auto &[name, value] : model) {
        QByteArray current;
        if (readValue(fd, name, current) == 0 && current == value)
            continue;
        if (::fsetxattr(fd, name.constData(), value.constData(), size_t(value.size()), 0) != 0)
            return false;
    }
    return true;
}

bool giveFlags(int fd, const InodeAttributes &attributes)
{
    int current = 0;
    if (::ioctl(fd, FS_IOC_GETFLAGS, &current) != 0) {
        // Where the file system has none, the model can have none either.
        return !attributes.flagsKnown || (attributes.flags & kUserFlags) == 0;
    }
    if (!attributes.flagsKnown)
        return (current & kUserFlags) == 0;
    const int wanted = (current & ~kUserFlags) | (attributes.flags & kUserFlags);
    if (wanted == current)
        return true;
    int set = wanted;
    if (::ioctl(fd, FS_IOC_SETFLAGS, &set) != 0 || ::ioctl(fd, FS_IOC_GETFLAGS, &current) != 0)
        return false;
    return (current & kUserFlags) == (attributes.flags & kUserFlags);
}

} // namespace

bool readInodeAttributes(int fd, InodeAttributes &attributes)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return false;
    attributes.owner = st.st_uid;
    attributes.group = st.st_gid;
    attributes.mode = st.st_mode & 07777;
    attributes.extended.clear();
    std::vector<QByteArray> names;
    if (!listNames(fd, names))
        return false;
    for (const QByteArray &name : names) {
        QByteArray value;
        const int error = readValue(fd, name, value);
        if (error == ENODATA)
            continue; // removed in between
        if (error != 0)
            return false;
        attributes.extended.emplace_back(name, value);
    }
    attributes.flags = 0;
    attributes.flagsKnown = ::ioctl(fd, FS_IOC_GETFLAGS, &attributes.flags) == 0;
    if (!attributes.flagsKnown && !unsupported(errno))
        return false;
    return true;
}

bool giveInodeAttributes(int fd, const InodeAttributes &attributes)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return false;
    // Under another owner nothing else would be the file's.
    if ((st.st_uid != attributes.owner || st.st_gid != attributes.group)
        && ::fchown(fd, attributes.owner, attributes.group) != 0)
        return false;
    // Each of the rest is tried even when one before failed: a file written in place gets back
    // what it can.
    bool given = giveExtended(fd, attributes.extended);
    // The kernel drops a set-group-id bit it may not give without a word: the result is checked.
    given = ::fchmod(fd, attributes.mode) == 0 && ::fstat(fd, &st) == 0 && (st.st_mode & 07777) == attributes.mode && given;
    return giveFlags(fd, attributes) && given;
}
