#pragma once

#include "app/jsonobjectframer.h"

#include <QElapsedTimer>
#include <QJsonObject>
#include <QObject>
#include <QTimer>

class LocalServerPeer;

// One client connection of the local server: reads one JSON object without blocking (bounded
// in size and time), then carries the replies and closes once they are sent. The request ends
// with its object or with the end of the client's input; a client that sends nothing at all
// within a few seconds is dropped, and so is one that takes none of the replies for as long as
// a request may take. It deletes itself when the connection is gone.
class LocalServerConnection : public QObject
{
    Q_OBJECT
public:
    // How long a connection may stay silent before its first byte.
    static constexpr int firstByteTimeoutMs = 3000;

    // Takes over the connected descriptor.
    LocalServerConnection(int descriptor, int timeoutMs, qint64 maxRequestBytes, QObject *parent);

    LocalServerPeer *socket() const { return m_socket; }
    // How long the client has been connected without sending a byte (none waits unread either);
    // -1 once it has sent something.
    qint64 silentForMs() const;
    // Writes the object as one indented JSON document and empties it.
    void writeJsonReply(QJsonObject &reply);
    // Tells the client, before the first reply, that the request still waits its turn: a
    // blank, which JSON readers pass over. Nothing when earlier bytes still wait to be taken.
    void sendStillQueued();
    // No more replies: closes once the written bytes are sent (or after the time bound).
    void finish();
    // Drops the connection at once, without a reply.
    void drop();

signals:
    void requestReady(LocalServerConnection *connection, const QJsonObject &request);

private slots:
    void onReadyRead();
    void onBytesWritten();
    void onDisconnected();

private:
    LocalServerPeer *m_socket;
    JsonObjectFramer m_framer;
    QTimer m_timer;
    QElapsedTimer m_age;
    int m_timeoutMs;
    qint64 m_maxRequestBytes;
    bool m_silent = true;
    bool m_requestRead = false;
    bool m_finishing = false;
};

// Writes the object to the device as one indented JSON document, UTF-8, and empties it.
void writeJsonReply(QIODevice *device, QJsonObject &reply);
