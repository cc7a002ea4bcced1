#include "app/support/appsandbox.h"

#include "settings/apppaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <filesystem>
#include <sys/stat.h>

namespace {

// The folder's unique part is digits only: searches match whole paths, root included, and six
// random letters now and then spelled a test's term (a TMPDIR holding "hit" made every file of
// the search tab's tests a hit). mkdir fails on an existing name, so a taken one is drawn again.
QString makeRoot()
{
    const QString name = QCoreApplication::applicationName();
    const QString prefix = QDir::tempPath() + QLatin1Char('/') + (name.isEmpty() ? QStringLiteral("qt_temp") : name)
                           + QLatin1Char('-');
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString candidate = prefix + QString::number(QRandomGenerator::global()->generate64());
        if (::mkdir(QFile::encodeName(candidate).constData(), 0700) == 0)
            return candidate;
        if (errno != EEXIST)
            break;
    }
    qFatal("cannot create a sandbox folder in %s", qPrintable(QDir::tempPath()));
}

} // namespace

AppSandbox::AppSandbox()
    : m_root(makeRoot())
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

// By bytes: a name that is not UTF-8 (some tests make one) does not survive a trip through QString.
AppSandbox::~AppSandbox()
{
    std::error_code error;
    std::filesystem::remove_all(QFile::encodeName(m_root).toStdString(), error);
}

QByteArray readWholeFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray readWholeStream(std::FILE *stream)
{
    std::fflush(stream);
    std::rewind(stream);
    QByteArray bytes;
    char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, stream)) > 0)
        bytes.append(buffer, static_cast<int>(n));
    return bytes;
}

bool writeWholeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}
