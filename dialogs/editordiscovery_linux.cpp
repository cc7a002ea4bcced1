#include "dialogs/editordiscovery.h"

#include "settings/desktopprograms.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QStandardPaths>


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
    const std::vector<DesktopProgram> entries = desktopPrograms();
    for (const DesktopProgram &entry : entries) {
        const auto found = byLink.constFind(entry.fileName);
        if (found != byLink.constEnd())
            apps[*found].resolvedPath = entry.program;
    }
    // Desktop files are named as their makers please: an entry that starts the record's
    // program stands for it too.
    for (application_t &app : apps) {
        if (!app.resolvedPath.isEmpty() || app.exe.isEmpty())
            continue;
        for (const DesktopProgram &entry : entries) {
            if (!entry.program.isEmpty() && QFileInfo(entry.program).fileName() == app.exe) {
                app.resolvedPath = entry.program;
                break;
            }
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
