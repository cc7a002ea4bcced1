#include "settings/copyaccess.h"

#include <cerrno>
#include <vector>

#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

const char kAccessAcl[] = "system.posix_acl_access";

// Where the file system has no ACLs, nothing can have been inherited either.
bool noAcls(int error)
{
    return error == ENOTSUP || error == ENOSYS;
}

// 0, or the errno; ENODATA when the file has no ACL of its own.
int readAcl(const QByteArray &path, QByteArray &value)
{
    for (;;) {
        const ssize_t size = ::getxattr(path.constData(), kAccessAcl, nullptr, 0);
        if (size < 0)
            return errno;
        value.resize(int(size));
        const ssize_t got = size > 0 ? ::getxattr(path.constData(), kAccessAcl, value.data(), size_t(size)) : 0;
        if (got < 0 && errno == ERANGE)
            continue; // grew in between
        if (got < 0)
            return errno;
        value.truncate(int(got));
        return 0;
    }
}

} // namespace

CopyAccess accessOfFile(const QByteArray &path)
{
    CopyAccess access;
    struct stat st {};
    if (::stat(path.constData(), &st) != 0)
        return access;
    access.mode = st.st_mode & 0777;
    access.group = st.st_gid;
    const int error = readAcl(path, access.acl);
    if (error != 0) {
        access.acl.clear();
        // An ACL that may be there but could not be read: its group bits may be a mask over
        // entries nobody knows, and go.
        if (error != ENODATA && !noAcls(error))
            access.mode &= ~mode_t(0070);
    }
    return access;
}

bool giveCopyAccess(int fd, const CopyAccess &access)
{
    struct stat made {};
    if (::fstat(fd, &made) != 0)
        return false;
    mode_t mode = access.mode;
    const bool fileGroup = access.group == gid_t(-1) || made.st_gid == access.group
                           || ::fchown(fd, uid_t(-1), access.group) == 0;
    // The ACL's group entries are the file's group's: under another group they would reach
    // others.
    bool aclGiven = false;
    if (fileGroup && !access.acl.isEmpty()) {
        // A copy of its own: with sanitizers GCC takes an empty array's shared data for the value
        // and stops the build, though an empty ACL never gets here.
        const std::vector<char> acl(access.acl.cbegin(), access.acl.cend());
        aclGiven = ::fsetxattr(fd, kAccessAcl, acl.data(), acl.size(), 0) == 0;
    }
    if (!aclGiven && ::fremovexattr(fd, kAccessAcl) != 0 && errno != ENODATA && !noAcls(errno))
        return false;
    // Without its ACL or its group, the group's bits would reach others than the file's.
    if (!fileGroup || (!access.acl.isEmpty() && !aclGiven))
        mode &= ~mode_t(0070);
    return ::fchmod(fd, mode) == 0;
}
