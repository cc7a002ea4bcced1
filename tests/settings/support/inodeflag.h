#pragma once

#include <QByteArray>

// Sets or clears inode flags (FS_IMMUTABLE_FL, FS_APPEND_FL, FS_NODUMP_FL...) of a file or
// folder; false, with errno saying why, where the file system or the user's rights do not allow
// it.
bool setInodeFlag(const QByteArray &path, int flag, bool on);
