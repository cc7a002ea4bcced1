#pragma once

#include <QByteArray>
#include <QIODevice>

class QSocketNotifier;

// The server's end of one accepted client connection, as a sequential device. Unlike a local
// socket it tells the end of the client's input apart from the end of the connection: a client
// that closes its write side after the request still reads the replies. Writes are buffered
// and sent without blocking; a broken connection ends in disconnected().
class LocalServerPeer : public QIODevice
{
    Q_OBJECT
public:
    // Takes over the connected descriptor.
    explicit LocalServerPeer(int descriptor, QObject *parent = nullptr);
    ~LocalServerPeer() override;

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override;
    qint64 bytesToWrite() const override;
    void close() override { abort(); }

    // The client sent all it will send; what it sent may still be read.
    bool inputEnded() const { return m_inputEnded; }
    // Bytes from the client wait on the connection that have not been read yet.
    bool inputWaiting() const;
    bool isConnected() const { return m_descriptor >= 0; }
    // Ends the connection once every written byte is sent.
    void disconnectFromServer();
    // Ends the connection now, dropping what was not sent.
    void abort();

signals:
    void disconnected();

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 size) override;

private:
    void onReadable();
    void onWritable();
    // False when the connection broke.
    bool send();

    int m_descriptor;
    QSocketNotifier *m_readNotifier;
    QSocketNotifier *m_writeNotifier;
    QByteArray m_input;
    QByteArray m_output;
    bool m_inputEnded = false;
    bool m_closing = false;
};
