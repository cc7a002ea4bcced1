#pragma once

#include <QString>
#include <QTemporaryDir>

// Points the per-user folders (XDG_CONFIG_HOME, XDG_CACHE_HOME, XDG_DATA_HOME, XDG_RUNTIME_DIR)
// into a fresh temporary folder and refills g_appPaths from them; restores nothing on exit
// because every test that needs folders makes its own.
class TempConfig
{
public:
    TempConfig();
    bool isValid() const { return m_dir.isValid(); }
    // The configuration folder (g_appPaths[0]); not created.
    QString configDir() const;
    QString path(const QString &relative) const;
    QString root() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};

// Files may grow to at most `bytes` while it lives (as root too): writes beyond fail with EFBIG.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(long bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    unsigned long long m_previousSoft = 0;
    void (*m_previousHandler)(int) = nullptr;
};

QByteArray readFileBytes(const QString &path);
bool writeFileBytes(const QString &path, const QByteArray &bytes);

// Loads every settings store once per process from a fresh temporary configuration with the
// installed themes; later calls do nothing.
void loadSettingsOnce();
