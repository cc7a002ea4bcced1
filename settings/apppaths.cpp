#include "settings/apppaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QString g_appPaths[APPPATH_COUNT];

// The embedded icons live in this static library: registering them here, at the one call every
// program makes at start, also makes the linker keep them.
static void initIconResources()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(icons);
        return true;
    }();
    (void)done;
}

void initAppPaths()
{
    g_appPaths[APPPATH_CONFIG] = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    g_appPaths[APPPATH_PROGRAM] = QCoreApplication::applicationDirPath();
    g_appPaths[APPPATH_DATA] = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    g_appPaths[APPPATH_CACHE] = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    g_appPaths[APPPATH_STYLES] = g_appPaths[APPPATH_CONFIG];
    initIconResources();
}

QString appPath(int index)
{
    if (index < 0 || index >= APPPATH_COUNT)
        return QString();
    return g_appPaths[index];
}

QString settingsFilePath(bool mkpath, const QString &name, int index)
{
    const QString path = QDir(appPath(index)).filePath(name);
    if (mkpath)
        QDir().mkpath(QFileInfo(path).absolutePath());
    return path;
}
