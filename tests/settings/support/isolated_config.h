#pragma once

#include <QString>
#include <QTemporaryDir>

// Points every per-user folder (XDG_CONFIG_HOME, XDG_CACHE_HOME, XDG_DATA_HOME,
// XDG_RUNTIME_DIR) into a fresh temporary folder and fills the folder table from it, so a
// test never reads or writes the real user's settings.
class IsolatedConfig
{
public:
    IsolatedConfig();
    ~IsolatedConfig();

    bool isValid() const { return m_dir.isValid(); }
    // The configuration folder the settings stores use.
    QString configDir() const;
    // A path inside the configuration folder.
    QString configFile(const QString &name) const;
    // Writes text to a file in the configuration folder, creating the folder.
    void writeConfigFile(const QString &name, const QByteArray &text) const;
    QByteArray readConfigFile(const QString &name) const;
    QString tempPath(const QString &name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};

// Writes bytes to a file; fails the calling test on error.
void writeFileBytes(const QString &path, const QByteArray &bytes);
// The whole file, or an empty array when it cannot be read.
QByteArray readFileBytes(const QString &path);
// True when the process runs with root's rights, which pass every permission check.
bool runningAsRoot();
