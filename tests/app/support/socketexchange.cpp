#include "app/support/socketexchange.h"

#include "app/jsonobjectframer.h"
#include "app/localsocketname.h"

#include <QJsonDocument>
#include <QLocalSocket>
#include <QTest>

QByteArray requestBytes(const QJsonObject &request)
{
    return QJsonDocument(request).toJson(QJsonDocument::Indented);
}

QList<QJsonObject> splitDocuments(const QByteArray &bytes, bool *wellFormed)
{
    QList<QJsonObject> documents;
    *wellFormed = true;
    QByteArray rest = bytes;
    while (!rest.trimmed().isEmpty()) {
        JsonObjectFramer framer;
        if (framer.feed(rest) != JsonObjectFramer::Complete) {
            *wellFormed = false;
            break;
        }
        const QByteArray object = framer.object();
        QJsonParseError error{};
        documents.append(QJsonDocument::fromJson(object, &error).object());
        if (error.error != QJsonParseError::NoError)
            *wellFormed = false;
        rest = rest.mid(object.size());
    }
    return documents;
}

Exchange exchange(const QByteArray &request, int timeoutMs)
{
    Exchange result;
    QLocalSocket socket;
    socket.connectToServer(localServerName());
    result.connected = socket.waitForConnected(5000);
    if (!result.connected)
        return result;
    socket.write(request);
    QObject::connect(&socket, &QLocalSocket::readyRead, [&] { result.bytes += socket.readAll(); });
    result.closed = QTest::qWaitFor([&] { return socket.state() == QLocalSocket::UnconnectedState; }, timeoutMs);
    result.bytes += socket.readAll();
    result.documents = splitDocuments(result.bytes, &result.wellFormed);
    return result;
}
