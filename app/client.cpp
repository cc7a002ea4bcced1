#include "app/client.h"

#include "app/localsocketname.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalSocket>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

void connectToRunningInstance(QLocalSocket &socket)
{
    const QByteArray path = QFile::encodeName(localServerName());
    sockaddr_un address{};
    if (path.isEmpty() || size_t(path.size()) >= sizeof address.sun_path)
        return;
    const int descriptor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (descriptor < 0)
        return;
    // While the instance has more connections waiting to be taken than its socket holds, the
    // connection waits for room (up to the bound) instead of failing; Qt would watch for that
    // room with a notifier that needs an event loop, which the client has not.
    const timeval bound{clientWaitMs / 1000, 0};
    ::setsockopt(descriptor, SOL_SOCKET, SO_SNDTIMEO, &bound, sizeof bound);
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    if (::connect(descriptor, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0 || !socket.setSocketDescriptor(descriptor, QLocalSocket::ConnectedState, QIODevice::ReadWrite))
        ::close(descriptor);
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

ReplyCopy copyReplies(QLocalSocket &socket, std::FILE *out, int waitMs)
{
    QByteArray bytes;
    for (;;) {
        if (socket.bytesAvailable() <= 0 && !socket.waitForReadyRead(waitMs))
            break;
        bytes += socket.readAll();
    }
    // Bytes that arrived together with the close.
    bytes += socket.readAll();
    ReplyCopy copy;
    copy.closed = socket.state() != QLocalSocket::ConnectedState;
    int start = 0;
    while (start < bytes.size() && std::isspace(static_cast<unsigned char>(bytes[start])))
        ++start;
    bytes.remove(0, start);
    copy.bytes = bytes.size();
    copy.answer = readAnswerDocuments(bytes);
    errno = 0;
    const bool written = std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), out) == size_t(bytes.size());
    if (std::fflush(out) != 0 || !written || std::ferror(out))
        copy.writeError = errno != 0 ? errno : EIO;
    return copy;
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

// One line on err; returns status.
static int fail(std::FILE *err, int status, const QString &line)
{
    std::fprintf(err, "tarnelo: %s\n", line.toLocal8Bit().constData());
    return status;
}

QString outputFailure(int error)
{
    return QStringLiteral("writing to standard output failed: %1.")
        .arg(QString::fromLocal8Bit(std::strerror(error)));
}

// Why what came is not a whole answer that ended as the server ends one, by closing the
// connection after its last document; empty when it is.
static QString notWholeReason(const ReplyCopy &copy, int waitMs)
{
    const AnswerDocuments &answer = copy.answer;
    if (answer.notJson)
        return QStringLiteral("the running instance's answer is not a sequence of JSON documents.");
    const QString ending = copy.closed ? QStringLiteral("the connection closed")
                                       : QStringLiteral("nothing more came for %1 seconds").arg(waitMs / 1000.0);
    if (answer.cutInside)
        return QStringLiteral("the running instance's answer was cut off inside a document after %1 bytes: %2.")
            .arg(copy.bytes)
            .arg(ending);
    if (answer.hitsMissing())
        return QStringLiteral("the running instance's answer was cut off after %1 of the %2 hits it announced: %3.")
            .arg(answer.hits)
            .arg(answer.first.value(QStringLiteral("Total")).toInt())
            .arg(ending);
    if (!copy.closed)
        return QStringLiteral("the running instance did not end its answer: %1.").arg(ending);
    return QString();
}

int runClient(const CommandLine &commandLine, std::FILE *out, std::FILE *err, int waitMs)
{
    QLocalSocket socket;
    connectToRunningInstance(socket);
    if (socket.state() != QLocalSocket::ConnectedState)
        return fail(err, CLIENT_NO_ANSWER, QStringLiteral("no running instance answered."));
    if (!sendRequest(socket, commandLine.request, waitMs))
        return fail(err, CLIENT_NO_ANSWER, QStringLiteral("the request could not be sent to the running instance."));
    // Every request is answered: searches and the group list with what was asked, requests for
    // the window with whether it took them, holds them back or refuses them.
    const ReplyCopy copy = copyReplies(socket, out, waitMs);
    if (copy.bytes == 0 && !copy.closed)
        return fail(err, CLIENT_NO_ANSWER,
                    QStringLiteral("the running instance did not answer within %1 seconds.").arg(waitMs / 1000.0));
    if (copy.bytes == 0)
        return fail(err, CLIENT_NO_ANSWER, QStringLiteral("the running instance closed the connection without answering."));
    // Only a whole answer is one: a script must not take part of one for all of it.
    const QString cut = notWholeReason(copy, waitMs);
    if (!cut.isEmpty())
        return fail(err, CLIENT_NO_ANSWER, cut);
    // A script reads the answer from the output: one it did not get there is no answer.
    if (copy.writeError != 0)
        return fail(err, CLIENT_NO_ANSWER, outputFailure(copy.writeError));
    const QJsonObject &first = copy.answer.first;
    const QString message = first.value(QStringLiteral("Message")).toString();
    // A request held back is carried out later: taken all the same, and the script is told why
    // it has not happened yet.
    if (first.value(QStringLiteral("Held")).toBool()) {
        fail(err, CLIENT_ANSWERED, QStringLiteral("the running instance holds the request back: %1").arg(message));
        return CLIENT_ANSWERED;
    }
    // A group list is the answer even when it is empty and says so.
    const bool groupList = commandLine.printGroupReplies && first.value(QStringLiteral("Groups")).isArray();
    if (!message.isEmpty() && !groupList)
        return fail(err, CLIENT_REFUSED, QStringLiteral("the running instance refused the request: %1").arg(message));
    return CLIENT_ANSWERED;
}
