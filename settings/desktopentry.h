#pragma once

#include <QHash>
#include <QString>

// The keys and raw values of the [Desktop Entry] group of a .desktop file (comments and other
// groups left out; a later key wins). Empty when the file cannot be read or is implausibly large.
QHash<QString, QString> readDesktopEntry(const QString &path);
