/*
 * Builds the binary form of a POSIX ACL and reads or writes it through the system.posix_acl_access
 * and system.posix_acl_default extended attributes.
 */
#include "posixacl.h"

#include <QFile>

#include <cerrno>
#include <cstring>

#include <sys/xattr.h>

// Layout: a 4-byte version (2) and then five 8-byte entries, each made of tag (2 bytes),
// permission (2) and id (4) in host byte order, so 4 + 5 × 8 = 44 bytes in ascending tag order.
std::string aclValue(uint16_t owner, uint32_t user, uint16_t userPerm, uint16_t group, uint16_t mask, uint16_t other)
{
    std::string value;
    const auto add = [&](const void *data, size_t size) { value.append(static_cast<const char *>(data), size); };
    const uint32_t version = 2;
    add(&version, sizeof version);
    const auto entry = [&](uint16_t tag, uint16_t perm, uint32_t id) {
        add(&tag, sizeof tag);
        add(&perm, sizeof perm);
        add(&id, sizeof id);
    };
    // Only the named-user entry carries an id; the others use UINT32_MAX.
    const uint32_t none = UINT32_MAX;
    entry(0x01, owner, none);  // the owner
    entry(0x02, userPerm, user); // a named user
    entry(0x04, group, none);  // the owning group
    entry(0x10, mask, none);   // the mask
    entry(0x20, other, none);  // others
    return value;
}

QString giveDefaultAcl(const QString &folder, uint32_t user)
{
    // Permission sums of r=4, w=2, x=1: owner rwx, named user rw, owning group r-x, mask rwx,
    // others r-x.
    const std::string value = aclValue(7, user, 6, 5, 7, 5);
    // Flags 0 create the attribute or replace an existing one.
    if (::setxattr(QFile::encodeName(folder).constData(), "system.posix_acl_default", value.data(), value.size(), 0) == 0)
        return QString();
    return QStringLiteral("a default ACL cannot be set here: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
}

QByteArray accessAclOf(const QString &path)
{
    char value[1024];
    // getxattr fails when the value is bigger than the buffer or absent; both cases give an empty
    // array.
    const ssize_t size = ::getxattr(QFile::encodeName(path).constData(), "system.posix_acl_access", value, sizeof value);
    return size > 0 ? QByteArray(value, int(size)) : QByteArray();
}
