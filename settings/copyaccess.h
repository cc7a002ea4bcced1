#pragma once

#include <QByteArray>

#include <sys/types.h>

// Who may read a copy the program keeps of a user's text: the permission bits, group and
// access ACL of the file it is a copy of, or the user alone where there is no such file.
struct CopyAccess {
    mode_t mode = 0600;
    gid_t group = gid_t(-1); // -1: whichever the copy was made with
    QByteArray acl;          // the file's access ACL as the kernel stores it; empty: none
};

// The access of the file at path; the user's alone when it cannot be read.
CopyAccess accessOfFile(const QByteArray &path);

// Gives a copy just made and written by this user exactly that access. An ACL the copy took
// from its folder's default goes, so the copy is never readable by anyone the file is not
// readable by; where the copy cannot have the file's group or ACL, its group's bits go too.
// False when the access could not be given.
bool giveCopyAccess(int fd, const CopyAccess &access);
