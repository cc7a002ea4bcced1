#pragma once

#include <QByteArray>
#include <QString>

// Writes a file of the user's (a saved source view, a focused replace) so that nothing but its
// content changes: owner, group, mode with its set-id bits, extended attributes (ACLs and
// capabilities among them) and inode flags stay, hard links stay one file, a symbolic link stays
// a link, the file's permissions never widen, and a failed write leaves the old content whole.
//
// The new content goes to a temporary file beside the file, named ".<name>.tarnelo-save-XXXXXX"
// (the name's start where the whole would be too long) and of mode 0 until its content is whole
// and synced; it then takes everything the file
// carries and is renamed over it. Where that rename would split hard links, or the temporary
// file cannot carry all the file carries, or the folder takes no new file or gives up no name
// (append-only, immutable), or the rename is refused, the file is written in place instead:
// its old bytes are first kept in the cache folder (see SaveJournal), the new bytes are written
// and synced over them, the file is cut to its new length, what the write took from it (set-id
// bits, capabilities) is given back, and on a failure the old bytes are written back. A
// temporary file never outlives a failed write, and never takes a flag that would keep it from
// going. Temporary files of ours that a killed write left unfinished are removed.
//
// An append-only file is refused with the reason: it can only be added to, so neither way can
// give it other content.
//
// Empty on success, else why the file was not written, for the user. A whole write marks the
// records of the file's earlier saves that did not end as saved since; their copies stay until
// the user chooses (see SaveJournal).
QString writeUserFile(const QString &path, const QByteArray &bytes);
// The same for content put back into the file: the records of its earlier saves stay, since
// what is put back may be what one of them left.
QString writeBackUserFile(const QString &path, const QByteArray &bytes);

// What our temporary files' names hold after the name of the file they are written for.
extern const char kUserFileTempMark[];

// A leftover of ours is removed only once it is this old: a newer one may belong to a write
// still running in another instance.
constexpr int kUserFileTempStaleSeconds = 120;
