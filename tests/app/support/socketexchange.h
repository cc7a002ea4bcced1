#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QLocalSocket>

// Sends the bytes on a fresh connection to the local server (which runs on this thread) and
// collects what comes back until the server closes the connection.
struct Exchange
{
    bool connected = false;
    bool closed = false; // the server closed the connection in time
    QByteArray bytes;
    QList<QJsonObject> documents; // bytes split into JSON documents
    bool wellFormed = true;        // bytes held nothing but whole documents
};

// A request sent on a connection of its own, its replies collected as they arrive, for tests
// that act while the server still holds the request.
class OpenExchange
{
public:
    explicit OpenExchange(const QByteArray &request);
    // Waits until the server closed the connection; what came is then in result().
    bool waitUntilClosed(int timeoutMs = 30000);
    const Exchange &result() const { return m_result; }

private:
    QLocalSocket m_socket;
    Exchange m_result;
};

Exchange exchange(const QByteArray &request, int timeoutMs = 30000);

// A plain blocking connection to the socket file at path; -1 when it failed.
int connectLocal(const QByteArray &path);

// As OpenExchange, over a plain connection to the socket file at path, so that the server may
// run in another process; with halfClose the write side is shut once the request is sent, as
// a client does that ends its request that way.
class PlainExchange
{
public:
    PlainExchange(const QByteArray &path, const QByteArray &request, bool halfClose);
    ~PlainExchange();
    PlainExchange(const PlainExchange &) = delete;
    PlainExchange &operator=(const PlainExchange &) = delete;
    bool waitUntilClosed(int timeoutMs = 30000);
    const Exchange &result() const { return m_result; }
    // The client's end, non-blocking, for tests that read at their own pace.
    int descriptor() const { return m_fd; }

private:
    int m_fd;
    Exchange m_result;
};

Exchange plainExchange(const QByteArray &path, const QByteArray &request, bool halfClose, int timeoutMs = 30000);
QByteArray requestBytes(const QJsonObject &request);
QList<QJsonObject> splitDocuments(const QByteArray &bytes, bool *wellFormed);

// How a script reads what comes: nothing for stopMs, then bytesPerRead at a time every pauseMs.
struct ReadingPace
{
    int stopMs;
    int pauseMs;
    int bytesPerRead;
};

// Reads the non-blocking descriptor at that pace, this thread's event loop turning meanwhile,
// until its end (true) or two minutes; elapsedMs: how long the reading took.
bool readAtPace(int fd, const ReadingPace &pace, QByteArray *bytes, qint64 *elapsedMs);
