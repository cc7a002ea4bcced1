/*
 * Parses the key and value pairs of the [Desktop Entry] group of a .desktop file, line by line.
 */
#include "settings/desktopentry.h"

#include <QFile>

namespace {
// Desktop files are small; a larger one is no shortcut.
constexpr qint64 kMaxDesktopFileSize = 1 << 20;
} // namespace

QHash<QString, QString> readDesktopEntry(const QString &path)
{
    QHash<QString, QString> values;
    QFile file(path);
    // The size is checked before opening; a missing file has size 0 and is then rejected because
    // open fails.
    if (file.size() > kMaxDesktopFileSize || !file.open(QIODevice::ReadOnly | QIODevice::Text))
        return values;
    bool inEntry = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine(kMaxDesktopFileSize)).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            // Every group header switches the flag, so keys under any other group are skipped
            // until [Desktop Entry] appears again.
            inEntry = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        if (!inEntry || line.startsWith(QLatin1Char('#')))
            continue;
        const int eq = line.indexOf(QLatin1Char('='));
        // Requiring eq > 0 drops lines that have no '=' or that start with '='. insert replaces an
        // existing key, so the later value wins.
        if (eq > 0)
            values.insert(line.left(eq).trimmed(), line.mid(eq + 1).trimmed());
    }
    return values;
}
