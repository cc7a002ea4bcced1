#include "dialogs/editordiscovery.h"

#include "settings/desktopentry.h"
#include "settings/filechecks.h"
#include "settings/shortcuts.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStandardPaths>

namespace {

// Only an absolute path to a program counts as found.
QString installedProgram(const QString &path)
{
    if (path.isEmpty() || !QDir::isAbsolutePath(path) || !isExecutable(path))
        return QString();
    return QDir::cleanPath(path);
}

QString programOfDesktopFile(const QString &path)
{
    const QHash<QString, QString> entry = readDesktopEntry(path);
    if (entry.value(QStringLiteral("Type")) != QLatin1String("Application")
        || entry.value(QStringLiteral("Hidden")) == QLatin1String("true"))
        return QString();
    return installedProgram(resolveShortcutTarget(path));
}

} // namespace

QStringList shortcutFolders()
{
    return QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation);
}

QStringList programFolders()
{
    // An empty element of PATH names the working folder, as "." does.
    QStringList folders;
    for (const QString &folder : QString::fromLocal8Bit(qgetenv("PATH")).split(QLatin1Char(':'))) {
        const QString shown = folder.isEmpty() ? QStringLiteral(".") : folder;
        if (!folders.contains(shown))
            folders << shown;
    }
    return folders;
}

void findShortcutLinks(std::vector<application_t> &apps)
{
    // A later record with the same link takes the place of an earlier one.
    QHash<QString, size_t> byLink;
    for (size_t i = 0; i < apps.size(); ++i) {
        if (!apps[i].link.isEmpty())
            byLink.insert(apps[i].link, i);
    }
    // The user's folder comes first, and the first file of a name decides, as it does for the
    // desktop: a user's copy (hidden or not) stands for the system's.
    QSet<QString> decided;
    for (const QString &folder : shortcutFolders()) {
        // Symlinked folders are not entered, so a link loop ends the walk.
        QDirIterator it(folder, {QStringLiteral("*.desktop")}, QDir::Files | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString name = it.fileName();
            const auto found = byLink.constFind(name);
            if (found == byLink.constEnd() || decided.contains(name))
                continue;
            decided.insert(name);
            apps[*found].resolvedPath = programOfDesktopFile(path);
        }
    }
}

void findUnresolvedPrograms(std::vector<application_t> &apps)
{
    for (application_t &app : apps) {
        if (!app.resolvedPath.isEmpty() || app.exe.isEmpty())
            continue;
        const QString found = QStandardPaths::findExecutable(app.exe);
        // An empty or "." element of PATH names the working folder.
        app.resolvedPath = found.isEmpty() ? QString() : installedProgram(QFileInfo(found).absoluteFilePath());
    }
}

std::vector<application_t> findLocatorInstallations()
{
    return {};
}
