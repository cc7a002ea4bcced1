#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <string>

// A POSIX ACL as the kernel stores it in system.posix_acl_access or _default: owner, one named
// user, owning group, mask and others, each with its permission bits.
std::string aclValue(uint16_t owner, uint32_t user, uint16_t userPerm, uint16_t group, uint16_t mask, uint16_t other);

// Gives a folder the default ACL "u:<user>:rw", which every file made in it then inherits.
// Empty, or why it cannot be done here (a file system without ACLs).
QString giveDefaultAcl(const QString &folder, uint32_t user);

// The file's own access ACL as the kernel stores it; empty when it has none.
QByteArray accessAclOf(const QString &path);
