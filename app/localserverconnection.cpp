#include "app/localserverconnection.h"

#include <QJsonDocument>
#include <QLocalSocket>

void writeJsonReply(QIODevice *device, QJsonObject &reply)
{
    if (device && device->isOpen())
        device->write(QJsonDocument(reply).toJson(QJsonDocument::Indented));
    reply = QJsonObject();
}

LocalServerConnection::LocalServerConnection(QLocalSocket *socket, int timeoutMs, qint64 maxRequestBytes,
                                             QObject *parent)
    : QObject(parent), m_socket(socket), m_maxRequestBytes(maxRequestBytes)
{
    m_socket->setParent(this);
    m_timer.setSingleShot(true);
    m_timer.setInterval(timeoutMs);
    // Reading and, later, sending the replies are both bounded by the same time.
    connect(&m_timer, &QTimer::timeout, this, [this] {
        m_socket->abort();
        deleteLater();
    });
    connect(m_socket, &QLocalSocket::readyRead, this, &LocalServerConnection::onReadyRead);
    connect(m_socket, &QLocalSocket::disconnected, this, &LocalServerConnection::onDisconnected);
    m_timer.start();
    // Bytes may have arrived before the signals were connected.
    QTimer::singleShot(0, this, &LocalServerConnection::onReadyRead);
}

void LocalServerConnection::onReadyRead()
{
    if (m_requestRead)
        return;
    const QByteArray bytes = m_socket->read(m_maxRequestBytes + 1 - m_framer.size());
    if (bytes.isEmpty() && m_socket->state() == QLocalSocket::ConnectedState)
        return;
    const JsonObjectFramer::Status status = m_framer.feed(bytes);
    if (status == JsonObjectFramer::NeedMore && m_framer.size() <= m_maxRequestBytes
        && m_socket->state() == QLocalSocket::ConnectedState)
        return;
    m_requestRead = true;
    m_timer.stop();
    QJsonObject request;
    if (status == JsonObjectFramer::Complete)
        request = QJsonDocument::fromJson(m_framer.object()).object();
    if (request.isEmpty()) {
        // Unreadable, empty, too large or not an object: closed without a reply.
        m_socket->abort();
        deleteLater();
        return;
    }
    emit requestReady(this, request);
}

void LocalServerConnection::onDisconnected()
{
    if (!m_requestRead) {
        // The peer may have sent the whole request and closed at once.
        onReadyRead();
        if (!m_requestRead) {
            m_requestRead = true;
            deleteLater();
            return;
        }
    }
    if (m_finishing || m_socket->state() == QLocalSocket::UnconnectedState)
        deleteLater();
}

void LocalServerConnection::writeJsonReply(QJsonObject &reply)
{
    ::writeJsonReply(m_socket, reply);
}

void LocalServerConnection::finish()
{
    if (m_finishing)
        return;
    m_finishing = true;
    if (m_socket->state() == QLocalSocket::UnconnectedState) {
        deleteLater();
        return;
    }
    m_timer.start();
    m_socket->disconnectFromServer();
    if (m_socket->state() == QLocalSocket::UnconnectedState)
        deleteLater();
}
