#pragma once

#include <QByteArray>
#include <QString>

// Writes a file of the user's (a saved source view, a focused replace) so that nothing but its
// content changes: mode, owner and group stay, hard links stay one file, a symbolic link stays a
// link, and a failed write leaves the old content whole.
//
// The new content goes to a temporary file beside the file, named ".<name>.tarnelo-save-XXXXXX",
// which is synced, given the file's owner, group and mode, and renamed over it. Where that rename
// would split hard links or lose the owner or group, or the folder takes no new file, the file is
// written in place instead: its old bytes are first copied to the cache folder, the new bytes are
// written and synced over them, the file is cut to its new length, and on a failure the old bytes
// are written back. Temporary files of ours that a killed write left in the folder are removed.
//
// Empty on success, else why the file was not written, for the user.
QString writeUserFile(const QString &path, const QByteArray &bytes);

// What our temporary files' names hold after the name of the file they are written for.
extern const char kUserFileTempMark[];

// A leftover of ours is removed only once it is this old: a newer one may belong to a write
// still running in another instance.
constexpr int kUserFileTempStaleSeconds = 120;
