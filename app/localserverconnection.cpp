#include "app/localserverconnection.h"

#include "app/localserverpeer.h"

#include <QJsonDocument>

void writeJsonReply(QIODevice *device, QJsonObject &reply)
{
    if (device && device->isOpen())
        device->write(QJsonDocument(reply).toJson(QJsonDocument::Indented));
    reply = QJsonObject();
}

LocalServerConnection::LocalServerConnection(int descriptor, int timeoutMs, qint64 maxRequestBytes, QObject *parent)
    : QObject(parent),
      m_socket(new LocalServerPeer(descriptor, this)),
      m_timeoutMs(timeoutMs),
      m_maxRequestBytes(maxRequestBytes)
{
    m_timer.setSingleShot(true);
    // A silent client is let go early, so idle connections cannot pile up; reading the
    // request is bounded by the whole time, sending the replies by the time without progress,
    // so that a large answer reaches a slow reader that keeps reading.
    m_timer.setInterval(qMin(firstByteTimeoutMs, timeoutMs));
    connect(&m_timer, &QTimer::timeout, this, &LocalServerConnection::drop);
    connect(m_socket, &LocalServerPeer::readyRead, this, &LocalServerConnection::onReadyRead);
    connect(m_socket, &LocalServerPeer::bytesWritten, this, &LocalServerConnection::onBytesWritten);
    connect(m_socket, &LocalServerPeer::disconnected, this, &LocalServerConnection::onDisconnected);
    m_age.start();
    m_timer.start();
}

void LocalServerConnection::onReadyRead()
{
    if (!m_socket->isOpen())
        return;
    if (m_requestRead) {
        m_socket->readAll(); // nothing after the request is read
        return;
    }
    const QByteArray bytes = m_socket->read(qMin(m_socket->bytesAvailable(), m_maxRequestBytes + 1 - m_framer.size()));
    if (m_silent && !bytes.isEmpty()) {
        m_silent = false;
        m_timer.start(qMax(qint64(0), m_timeoutMs - m_age.elapsed()));
    }
    const JsonObjectFramer::Status status = m_framer.feed(bytes);
    if (status == JsonObjectFramer::NeedMore && m_framer.size() <= m_maxRequestBytes && !m_socket->inputEnded())
        return;
    m_requestRead = true;
    m_timer.stop();
    QJsonObject request;
    if (status == JsonObjectFramer::Complete)
        request = QJsonDocument::fromJson(m_framer.object()).object();
    if (request.isEmpty()) {
        // Unreadable, empty, too large or not an object: closed without a reply.
        drop();
        return;
    }
    emit requestReady(this, request);
}

qint64 LocalServerConnection::silentForMs() const
{
    return m_silent && !m_socket->inputWaiting() ? m_age.elapsed() : -1;
}

void LocalServerConnection::onBytesWritten()
{
    if (m_finishing)
        m_timer.start(m_timeoutMs);
}

void LocalServerConnection::onDisconnected()
{
    m_requestRead = true;
    m_timer.stop();
    deleteLater();
}

void LocalServerConnection::drop()
{
    m_socket->abort();
    deleteLater();
}

void LocalServerConnection::writeJsonReply(QJsonObject &reply)
{
    ::writeJsonReply(m_socket, reply);
}

void LocalServerConnection::sendStillQueued()
{
    if (m_socket->isConnected() && m_socket->bytesToWrite() == 0)
        m_socket->write(" ", 1);
}

void LocalServerConnection::finish()
{
    if (m_finishing)
        return;
    m_finishing = true;
    if (!m_socket->isConnected()) {
        deleteLater();
        return;
    }
    m_timer.start(m_timeoutMs);
    m_socket->disconnectFromServer();
}
