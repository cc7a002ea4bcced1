#pragma once

#include "app/jsonobjectframer.h"

#include <QJsonObject>
#include <QObject>
#include <QTimer>

class QLocalSocket;

// One client connection of the local server: reads one JSON object without blocking (bounded
// in size and time), then carries the replies and closes once they are sent. It deletes
// itself when the connection is gone.
class LocalServerConnection : public QObject
{
    Q_OBJECT
public:
    LocalServerConnection(QLocalSocket *socket, int timeoutMs, qint64 maxRequestBytes, QObject *parent);

    QLocalSocket *socket() const { return m_socket; }
    // Writes the object as one indented JSON document and empties it.
    void writeJsonReply(QJsonObject &reply);
    // No more replies: closes once the written bytes are sent (or after the time bound).
    void finish();

signals:
    void requestReady(LocalServerConnection *connection, const QJsonObject &request);

private slots:
    void onReadyRead();
    void onDisconnected();

private:
    QLocalSocket *m_socket;
    JsonObjectFramer m_framer;
    QTimer m_timer;
    qint64 m_maxRequestBytes;
    bool m_requestRead = false;
    bool m_finishing = false;
};

// Writes the object to the device as one indented JSON document, UTF-8, and empties it.
void writeJsonReply(QIODevice *device, QJsonObject &reply);
