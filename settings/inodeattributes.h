#pragma once

#include <QByteArray>

#include <sys/types.h>

#include <utility>
#include <vector>

// What a file carries besides its content and that a rewrite through a new file would lose:
// owner, group, permission bits with the set-id bits, extended attributes (the access ACL and
// file capabilities among them) and the inode flags a user sets with chattr.
struct InodeAttributes {
    uid_t owner = 0;
    gid_t group = 0;
    mode_t mode = 0; // permission, set-id and sticky bits
    std::vector<std::pair<QByteArray, QByteArray>> extended; // name, value
    bool flagsKnown = false; // false where the file system has no inode flags
    int flags = 0;
};

// The attributes of an open file; false when any of them could not be read.
bool readInodeAttributes(int fd, InodeAttributes &attributes);

// Gives an open file exactly these attributes: the owner and group first (a change of owner
// clears set-id bits and capabilities), then the extended attributes (those the file has and
// the model has not are removed, so a folder's default ACL does not widen it), then the mode,
// then the flags. False when any of them could not be given.
//
// Also puts back what the kernel takes from a file that is written (set-id bits when the
// writer lacks CAP_FSETID, capabilities always).
bool giveInodeAttributes(int fd, const InodeAttributes &attributes);
