#pragma once

#include <QByteArray>
#include <QString>

// Keeps the bytes of edits nobody could be asked about beside the file they belong to, as
// "<file>.unsaved" (with "-2", "-3"... while that name is taken), never over an existing file;
// in "unsaved" of the per-user data folder when the file's own folder takes no new file. Where
// the file's name is too long for that, the copy's name has the name's start, cut between
// characters. The copy's path, or empty when it could be written nowhere. The copy is readable
// by nobody but the user until it has the file's own access (permission bits, group, ACL), and
// never by anyone its folder's default ACL names.
QString keepUnsavedCopy(const QString &filePath, const QByteArray &bytes);
