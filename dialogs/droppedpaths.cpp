/*
 * Turns drop data into the existing local paths it names, and turns a path into the folder it is
 * or lies in.
 */
#include "dialogs/droppedpaths.h"

#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

QStringList droppedPaths(const QMimeData *mime)
{
    QStringList paths;
    if (!mime)
        return paths;
    for (const QUrl &url : mime->urls()) {
        if (!url.isLocalFile())
            continue;
        const QString path = url.toLocalFile();
        // An empty path would name the working folder.
        if (!path.isEmpty() && QFileInfo::exists(path))
            paths << path;
    }
    return paths;
}

QString droppedFolder(const QString &path)
{
    const QFileInfo info(path);
    // For a file "docs/a.txt" this returns the absolute path of "docs". For a folder it returns
    // the folder itself, made absolute; relative paths are resolved against the working folder.
    return info.isDir() ? info.absoluteFilePath() : info.absolutePath();
}
