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

OpenExchange::OpenExchange(const QByteArray &request)
{
    m_socket.connectToServer(localServerName());
    m_result.connected = m_socket.waitForConnected(5000);
    if (!m_result.connected)
        return;
    QObject::connect(&m_socket, &QLocalSocket::readyRead, [this] { m_result.bytes += m_socket.readAll(); });
    m_socket.write(request);
}

bool OpenExchange::waitUntilClosed(int timeoutMs)
{
    if (!m_result.connected)
        return false;
    m_result.closed = QTest::qWaitFor([&] { return m_socket.state() == QLocalSocket::UnconnectedState; }, timeoutMs);
    m_result.bytes += m_socket.readAll();
    m_result.documents = splitDocuments(m_result.bytes, &m_result.wellFormed);
    return m_result.closed;
}

Exchange exchange(const QByteArray &request, int timeoutMs)
{
    OpenExchange open(request);
    open.waitUntilClosed(timeoutMs);
    return open.result();
}
