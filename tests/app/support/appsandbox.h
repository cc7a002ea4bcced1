#pragma once

#include <QString>

#include <cstdio>

// Points XDG_CONFIG_HOME, XDG_CACHE_HOME, XDG_DATA_HOME and XDG_RUNTIME_DIR (0700) into a fresh
// temporary folder and refills the application paths from them.
class AppSandbox
{
public:
    AppSandbox();
    ~AppSandbox();
    AppSandbox(const AppSandbox &) = delete;
    AppSandbox &operator=(const AppSandbox &) = delete;

    QString root() const { return m_root; }
    QString path(const QString &relative) const { return root() + QLatin1Char('/') + relative; }

private:
    QString m_root;
};

QByteArray readWholeFile(const QString &path);
// Everything written to the stream so far.
QByteArray readWholeStream(std::FILE *stream);
bool writeWholeFile(const QString &path, const QByteArray &bytes);
