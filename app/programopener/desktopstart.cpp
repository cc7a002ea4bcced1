#include "desktopstart.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <cstdio>

namespace {

// Activating a file manager may take a while; the opener runs on its own, so it may wait.
constexpr int kFileManagerTimeoutMs = 10000;

void complain(const QString &text)
{
    std::fprintf(stderr, "programopener: %s\n", text.toLocal8Bit().constData());
}

bool askFileManager(const QString &file)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << QStringList{QString::fromLatin1(QUrl::fromLocalFile(file).toEncoded())} << QString();
    return bus.call(call, QDBus::Block, kFileManagerTimeoutMs).type() == QDBusMessage::ReplyMessage;
}

} // namespace

bool startProgram(const QString &program, const QStringList &arguments)
{
    if (QProcess::startDetached(program, arguments))
        return true;
    complain(QStringLiteral("cannot start %1").arg(program));
    return false;
}

bool openWithDefaultProgram(const QString &path)
{
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) {
        complain(QStringLiteral("xdg-open is not installed; cannot open %1").arg(path));
        return false;
    }
    return startProgram(opener, {path});
}

bool showInFolder(const QString &file)
{
    return askFileManager(file) || openWithDefaultProgram(QFileInfo(file).absolutePath());
}
