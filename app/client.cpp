#include "app/client.h"

#include "app/localsocketname.h"

#include <QJsonDocument>
#include <QLocalSocket>

void connectToRunningInstance(QLocalSocket &socket)
{
    const QString name = localServerName();
    if (name.isEmpty())
        return;
    socket.connectToServer(name, QIODevice::ReadWrite);
    // A local socket connects at once or fails at once; the wait only collects the outcome.
    socket.waitForConnected(clientWaitMs);
}

bool sendRequest(QLocalSocket &socket, const QJsonObject &request, int waitMs)
{
    if (socket.state() != QLocalSocket::ConnectedState)
        return false;
    const QByteArray bytes = QJsonDocument(request).toJson(QJsonDocument::Indented);
    if (socket.write(bytes) != bytes.size())
        return false;
    while (socket.bytesToWrite() > 0)
        if (!socket.waitForBytesWritten(waitMs))
            return false;
    return true;
}

void copyReplies(QLocalSocket &socket, std::FILE *out, int waitMs)
{
    for (;;) {
        if (socket.bytesAvailable() <= 0 && !socket.waitForReadyRead(waitMs))
            break;
        const QByteArray chunk = socket.readAll();
        if (!chunk.isEmpty()) {
            std::fwrite(chunk.constData(), 1, static_cast<size_t>(chunk.size()), out);
            std::fflush(out);
        }
    }
    // Bytes that arrived together with the close.
    const QByteArray rest = socket.readAll();
    if (!rest.isEmpty()) {
        std::fwrite(rest.constData(), 1, static_cast<size_t>(rest.size()), out);
        std::fflush(out);
    }
}

static bool sendAndCopy(QLocalSocket &socket, const QJsonObject &request, std::FILE *out, int waitMs)
{
    if (!sendRequest(socket, request, waitMs))
        return false;
    copyReplies(socket, out, waitMs);
    return true;
}

bool printSearchReplies(QLocalSocket &socket, const QJsonObject &request, std::FILE *out, int waitMs)
{
    return sendAndCopy(socket, request, out, waitMs);
}

bool printGroupsReplies(QLocalSocket &socket, const QJsonObject &request, std::FILE *out, int waitMs)
{
    return sendAndCopy(socket, request, out, waitMs);
}

int runClient(const CommandLine &commandLine, std::FILE *out, std::FILE *err, int waitMs)
{
    QLocalSocket socket;
    connectToRunningInstance(socket);
    if (socket.state() != QLocalSocket::ConnectedState) {
        std::fputs("tarnelo: no running instance answered.\n", err);
        return 1;
    }
    bool sent;
    if (commandLine.printSearchReplies)
        sent = printSearchReplies(socket, commandLine.request, out, waitMs);
    else if (commandLine.printGroupReplies)
        sent = printGroupsReplies(socket, commandLine.request, out, waitMs);
    else
        sent = sendRequest(socket, commandLine.request, waitMs);
    if (!sent) {
        std::fputs("tarnelo: the request could not be sent to the running instance.\n", err);
        return 1;
    }
    return 0;
}
