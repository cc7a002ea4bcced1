#pragma once

#include <QByteArray>
#include <QString>

// Keeps the bytes of edits nobody could be asked about beside the file they belong to, as
// "<file>.unsaved" (with "-2", "-3"... while that name is taken), never over an existing file;
// in "unsaved" of the per-user data folder when the file's own folder takes no new file. The
// copy's path, or empty when it could be written nowhere. The copy is readable by nobody but the
// user until it has the file's own permission bits and group.
QString keepUnsavedCopy(const QString &filePath, const QByteArray &bytes);
