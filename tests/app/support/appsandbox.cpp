#include "app/support/appsandbox.h"

#include "settings/apppaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

AppSandbox::AppSandbox()
{
    const char *const vars[][2] = {
        {"XDG_CONFIG_HOME", "config"}, {"XDG_CACHE_HOME", "cache"},
        {"XDG_DATA_HOME", "data"}, {"XDG_RUNTIME_DIR", "runtime"},
    };
    for (const auto &v : vars) {
        const QString folder = path(QLatin1String(v[1]));
        QDir().mkpath(folder);
        qputenv(v[0], QFile::encodeName(folder));
    }
    ::chmod(QFile::encodeName(path(QStringLiteral("runtime"))).constData(), 0700);
    initAppPaths();
}

QByteArray readWholeFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeWholeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}
