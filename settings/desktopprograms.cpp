/*
 * Lists the application entries of the XDG application folders together with the program each one
 * starts. desktopPrograms walks the folders in standardLocations order and reads each .desktop
 * file through readDesktopEntry. It finds each file's target with resolveShortcutTarget and
 * accepts that target only if installedProgram does.
 */
#include "settings/desktopprograms.h"

#include "settings/desktopentry.h"
#include "settings/filechecks.h"
#include "settings/shortcuts.h"

#include <QDir>
#include <QDirIterator>
#include <QSet>
#include <QStandardPaths>

QString installedProgram(const QString &path)
{
    // An empty path, a relative path or a path that is not an executable file all give an empty
    // result.
    if (path.isEmpty() || !QDir::isAbsolutePath(path) || !isExecutable(path))
        return QString();
    return QDir::cleanPath(path);
}

std::vector<DesktopProgram> desktopPrograms()
{
    std::vector<DesktopProgram> entries;
    // File names already seen. A name is recorded before the checks below, so the first file of a
    // name hides later files of that name even when it is itself hidden or is not an application.
    QSet<QString> decided;
    for (const QString &folder : QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation)) {
        QDirIterator it(folder, {QStringLiteral("*.desktop")}, QDir::Files | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString name = it.fileName();
            if (decided.contains(name))
                continue;
            decided.insert(name);
            const QHash<QString, QString> entry = readDesktopEntry(path);
            if (entry.value(QStringLiteral("Type")) != QLatin1String("Application")
                || entry.value(QStringLiteral("Hidden")) == QLatin1String("true"))
                continue;
            // An entry whose target is not an installed program is still kept, with an empty
            // program.
            entries.push_back({path, name, installedProgram(resolveShortcutTarget(path)),
                               entry.value(QStringLiteral("Icon"))});
        }
    }
    return entries;
}
