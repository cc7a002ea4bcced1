#pragma once

#include <QString>
#include <QStringList>

class QMimeData;

// The dropped entries that name an existing local file or folder, in drop order. Each URL is
// decoded once; other URLs are skipped.
QStringList droppedPaths(const QMimeData *mime);

// A dropped folder itself, or the folder that holds a dropped file.
QString droppedFolder(const QString &path);
