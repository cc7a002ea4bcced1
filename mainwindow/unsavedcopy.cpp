#include "mainwindow/unsavedcopy.h"

#include "settings/apppaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

constexpr int kMaxNumbered = 100;

bool writeNewFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    bool written = file.write(bytes) == bytes.size() && file.flush();
    file.close();
    written = written && file.error() == QFileDevice::NoError;
    if (!written)
        file.remove();
    return written;
}

// The first free name of base, base-2, base-3...; empty when none could be written.
QString writeNumbered(const QString &base, const QByteArray &bytes)
{
    for (int n = 1; n <= kMaxNumbered; ++n) {
        const QString candidate = n == 1 ? base : base + QLatin1Char('-') + QString::number(n);
        if (writeNewFile(candidate, bytes))
            return candidate;
        const QFileInfo taken(candidate);
        if (!taken.exists() && !taken.isSymLink())
            return QString();
    }
    return QString();
}

} // namespace

QString keepUnsavedCopy(const QString &filePath, const QByteArray &bytes)
{
    const QString suffix = QStringLiteral(".unsaved");
    const QString beside = writeNumbered(filePath + suffix, bytes);
    if (!beside.isEmpty())
        return beside;
    const QString folder = appPath(APPPATH_DATA) + QStringLiteral("/unsaved");
    if (appPath(APPPATH_DATA).isEmpty() || !QDir().mkpath(folder))
        return QString();
    return writeNumbered(folder + QLatin1Char('/') + QFileInfo(filePath).fileName() + suffix, bytes);
}
