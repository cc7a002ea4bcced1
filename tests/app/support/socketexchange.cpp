/*
 * Helpers for tests of a local JSON server. OpenExchange talks over QLocalSocket to a server on
 * this thread, while PlainExchange uses a raw Unix socket, so the server may run in another
 * process. Both send the request and then collect bytes until the server closes. splitDocuments
 * then cuts those bytes into JSON objects with JsonObjectFramer. readAtPace drains a non-blocking
 * descriptor slowly, so a test can watch how a server copes with a slow reader.
 */
#include "app/support/socketexchange.h"

#include "app/jsonobjectframer.h"
#include "app/localsocketname.h"

#include <QJsonDocument>
#include <QLocalSocket>
#include <QElapsedTimer>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

QByteArray requestBytes(const QJsonObject &request)
{
    // Indented output makes the request span several lines.
    return QJsonDocument(request).toJson(QJsonDocument::Indented);
}

QList<QJsonObject> splitDocuments(const QByteArray &bytes, bool *wellFormed)
{
    QList<QJsonObject> documents;
    *wellFormed = true;
    QByteArray rest = bytes;
    // Trailing whitespace alone ends the loop without clearing wellFormed.
    while (!rest.trimmed().isEmpty()) {
        JsonObjectFramer framer;
        // An incomplete object stops the split and marks the bytes as not well-formed.
        if (framer.feed(rest) != JsonObjectFramer::Complete) {
            *wellFormed = false;
            break;
        }
        const QByteArray object = framer.object();
        QJsonParseError error{};
        // An object that fails to parse is still appended, as the empty object fromJson yields,
        // but it clears wellFormed.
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
    // The server runs on this thread, so replies arrive only while events are processed. Each
    // readyRead appends what came.
    QObject::connect(&m_socket, &QLocalSocket::readyRead, [this] { m_result.bytes += m_socket.readAll(); });
    m_socket.write(request);
}

bool OpenExchange::waitUntilClosed(int timeoutMs)
{
    if (!m_result.connected)
        return false;
    // qWaitFor lets events run until the socket is unconnected or the time is up.
    m_result.closed = QTest::qWaitFor([&] { return m_socket.state() == QLocalSocket::UnconnectedState; }, timeoutMs);
    // Picks up bytes that were still buffered when the connection closed.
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

int connectLocal(const QByteArray &path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    // A server that stopped accepting must not hang the test.
    const timeval bound{5, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &bound, sizeof bound);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, path.constData(), sizeof addr.sun_path - 1);
    if (::connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

PlainExchange::PlainExchange(const QByteArray &path, const QByteArray &request, bool halfClose)
    : m_fd(connectLocal(path))
{
    m_result.connected = m_fd >= 0;
    if (!m_result.connected)
        return;
    // Requests are small: the socket takes them whole without the server reading.
    int sent = 0;
    // send may take only part of the request, so the loop continues from the offset reached and
    // stops on an error.
    while (sent < request.size()) {
        const ssize_t n = ::send(m_fd, request.constData() + sent, static_cast<size_t>(request.size() - sent), MSG_NOSIGNAL);
        if (n <= 0)
            break;
        sent += static_cast<int>(n);
    }
    if (halfClose)
        ::shutdown(m_fd, SHUT_WR);
    ::fcntl(m_fd, F_SETFL, ::fcntl(m_fd, F_GETFL) | O_NONBLOCK);
}

PlainExchange::~PlainExchange()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool PlainExchange::waitUntilClosed(int timeoutMs)
{
    if (!m_result.connected)
        return false;
    bool failed = false;
    // The server may run on this thread: the wait lets its events run.
    m_result.closed = QTest::qWaitFor([&] {
        char buffer[65536];
        for (;;) {
            // Drains everything available. 0 means the server closed and the wait ends, and EAGAIN
            // means nothing yet. Any other error ends the wait with closed false.
            const ssize_t n = ::recv(m_fd, buffer, sizeof buffer, 0);
            if (n > 0) {
                m_result.bytes.append(buffer, static_cast<int>(n));
                continue;
            }
            failed = n < 0 && errno != EAGAIN;
            return n == 0 || failed;
        }
    }, timeoutMs) && !failed;
    m_result.documents = splitDocuments(m_result.bytes, &m_result.wellFormed);
    return m_result.closed;
}

Exchange plainExchange(const QByteArray &path, const QByteArray &request, bool halfClose, int timeoutMs)
{
    PlainExchange open(path, request, halfClose);
    open.waitUntilClosed(timeoutMs);
    return open.result();
}

bool readAtPace(int fd, const ReadingPace &pace, QByteArray *bytes, qint64 *elapsedMs)
{
    QElapsedTimer reading;
    reading.start();
    // Reads nothing for stopMs first, like a client that stalls.
    QTest::qWait(pace.stopMs);
    QByteArray piece(pace.bytesPerRead, '\0');
    bool ended = false;
    // Caps the reading at two minutes.
    while (!ended && reading.elapsed() < 120000) {
        QTest::qWait(pace.pauseMs);
        const ssize_t n = ::read(fd, piece.data(), static_cast<size_t>(piece.size()));
        if (n > 0)
            bytes->append(piece.constData(), static_cast<int>(n));
        // EAGAIN only means no data yet. The end is a return of 0 or another error.
        ended = n == 0 || (n < 0 && errno != EAGAIN);
    }
    *elapsedMs = reading.elapsed();
    return ended;
}
