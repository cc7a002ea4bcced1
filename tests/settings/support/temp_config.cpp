/*
 * TempConfig sets the XDG variables to config, cache, data and runtime subfolders of its temporary
 * folder and refills the app paths. FileSizeLimit lowers the soft file size limit and ignores
 * SIGXFSZ while it lives, so oversized writes fail instead of killing the process. The helpers
 * below read and write whole files. loadSettingsOnce builds one process-wide configuration and
 * loads every settings store from it.
 */
#include "temp_config.h"

#include "settings/apppaths.h"
#include "settings/settings_registry.h"
#include "settings/styleinstall.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <csignal>
#include <cstdlib>
#include <sys/resource.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

TempConfig::TempConfig()
{
    const QString base = m_dir.path();
    const char *const vars[][2] = {
        {"XDG_CONFIG_HOME", "config"}, {"XDG_CACHE_HOME", "cache"},
        {"XDG_DATA_HOME", "data"}, {"XDG_RUNTIME_DIR", "runtime"},
    };
    for (const auto &v : vars) {
        const QString folder = base + QLatin1Char('/') + QLatin1String(v[1]);
        QDir().mkpath(folder);
        qputenv(v[0], QFile::encodeName(folder));
    }
    ::chmod(QFile::encodeName(base + QStringLiteral("/runtime")).constData(), 0700);
    // Must follow the variables, which the folder table is read from.
    initAppPaths();
}

QString TempConfig::configDir() const
{
    return appPath(APPPATH_CONFIG);
}

QString TempConfig::path(const QString &relative) const
{
    return configDir() + QLatin1Char('/') + relative;
}

FileSizeLimit::FileSizeLimit(long bytes)
{
    // SIGXFSZ by default ends the process; ignored, a write past the limit fails with EFBIG
    // instead. The old handler is kept for the destructor.
    m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    // Only the soft limit changes; the hard limit stays, so the destructor can raise the soft
    // limit back without privileges.
    getrlimit(RLIMIT_FSIZE, &limit);
    m_previousSoft = limit.rlim_cur;
    limit.rlim_cur = static_cast<rlim_t>(bytes);
    setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit()
{
    rlimit limit{};
    // Read again so the current hard limit is written back unchanged next to the restored soft
    // one.
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = static_cast<rlim_t>(m_previousSoft);
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, m_previousHandler);
}

QByteArray readFileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeFileBytes(const QString &path, const QByteArray &bytes)
{
    // Parent folders are created first; a failed open or a short write gives false.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

void loadSettingsOnce()
{
    // Never deleted, so its temporary folder and environment stay for the rest of the process.
    static TempConfig *config = nullptr;
    if (config)
        return;
    config = new TempConfig;
    // If an assertion fails here, config is already set, so later calls return at once without
    // loading.
    ASSERT_TRUE(config->isValid());
    ASSERT_TRUE(installStyleFiles());
    g_settings.loadAll(true);
    ASSERT_NE(g_settings.style.currentSet, nullptr);
}
