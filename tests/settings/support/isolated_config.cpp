/*
 * IsolatedConfig points the four XDG variables at owner-only subfolders of its temporary folder
 * and then calls initAppPaths. g_appPaths, which configDir and the other config helpers read
 * through appPath, are therefore filled from those subfolders. The destructor empties g_appPaths.
 * The file helpers report failures through gtest assertions in the calling test.
 */
#include "settings/support/isolated_config.h"

#include "settings/apppaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <unistd.h>

IsolatedConfig::IsolatedConfig()
{
    const char *vars[] = {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"};
    for (const char *var : vars) {
        // Each folder is named after its variable in lower case, for example xdg_config_home.
        const QString folder = m_dir.filePath(QString::fromLatin1(var).toLower());
        QDir().mkpath(folder);
        // Owner-only (0700), the mode the XDG base directory rules require of XDG_RUNTIME_DIR.
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv(var, QFile::encodeName(folder));
    }
    // Must come after the variables are set, since the folder table is built from them.
    initAppPaths();
}

IsolatedConfig::~IsolatedConfig()
{
    // g_appPaths point into m_dir, which is removed right after this body; emptying them keeps
    // later code from using vanished folders.
    for (QString &path : g_appPaths)
        path.clear();
}

QString IsolatedConfig::configDir() const
{
    return appPath(APPPATH_CONFIG);
}

QString IsolatedConfig::configFile(const QString &name) const
{
    return QDir(configDir()).filePath(name);
}

void IsolatedConfig::writeConfigFile(const QString &name, const QByteArray &text) const
{
    // The name may contain subfolders, so the parent folder is created first.
    QDir().mkpath(QFileInfo(configFile(name)).absolutePath());
    writeFileBytes(configFile(name), text);
}

QByteArray IsolatedConfig::readConfigFile(const QString &name) const
{
    return readFileBytes(configFile(name));
}

void writeFileBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // ASSERT in a void helper fails the test and returns from the helper, not from the test body.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QByteArray readFileBytes(const QString &path)
{
    QFile file(path);
    // An unreadable or missing file gives the same empty array as an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool runningAsRoot()
{
    return geteuid() == 0;
}
