/*
 * Collects each active location of each active group as a path prefix with its shown folder name.
 * It then walks the valid indexed files and drops every location that a file lies under. Whatever
 * remains had no file indexed and is returned with duplicates removed.
 */
#include "mainwindow/emptylocations.h"

#include "engine/textindex.h"
#include "settings/settings_registry.h"

#include <QFile>

#include <cstring>
#include <vector>

namespace {

struct Pending {
    QByteArray prefix; // the root with a trailing "/"
    QString shown;
};

bool liesIn(const TextSpan &path, const QByteArray &prefix)
{
    // A file with no path data never matches.
    return path.data && path.length >= prefix.size() &&
           std::memcmp(path.data, prefix.constData(), static_cast<size_t>(prefix.size())) == 0;
}

} // namespace

QStringList locationsWithoutFiles()
{
    std::vector<Pending> pending;
    for (const Settings_User::group_t &group : g_settings.groups()) {
        if (!group.active)
            continue;
        for (const Settings_User::location_t &location : group.locations) {
            if (!location.active || location.path.isEmpty())
                continue;
            // Backslashes become slashes and trailing slashes collapse to one, so "C:\data\"
            // becomes "C:/data/". The trailing slash keeps "C:/database/x" from counting as inside
            // "C:/data".
            QByteArray prefix = QFile::encodeName(location.path);
            prefix.replace('\\', '/');
            while (prefix.endsWith('/'))
                prefix.chop(1);
            prefix += '/';
            pending.push_back({prefix, toConfiguredSeparators(location.uipath.isEmpty() ? location.path
                                                                                         : location.uipath)});
        }
    }
    const int count = g_textIndex.fileCount();
    // The walk stops early once every location has been found.
    for (int i = 0; i < count && !pending.empty(); ++i) {
        if (!g_textIndex.isValidFile(i))
            continue;
        const TextSpan path = g_textIndex.filePath(i);
        // p advances only when nothing was erased, since an erase shifts the next entry into slot
        // p.
        for (size_t p = 0; p < pending.size();) {
            if (liesIn(path, pending[p].prefix))
                pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(p));
            else
                ++p;
        }
    }
    QStringList shown;
    for (const Pending &location : pending)
        shown << location.shown;
    // Two locations can share one shown name, and each name is listed once.
    shown.removeDuplicates();
    return shown;
}
