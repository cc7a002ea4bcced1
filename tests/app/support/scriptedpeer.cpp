/*
 * A test server on a Unix socket. The constructor binds and listens, then hands the socket to a
 * thread running run(). That thread accepts one client, reads until the bytes form complete JSON,
 * sends the chunks with pauses, holds the connection and closes it. join() waits for that thread,
 * and the destructor calls it before closing the socket and removing the socket file.
 */
#include "app/support/scriptedpeer.h"

#include <QJsonDocument>

#include <chrono>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

// Removes a socket file left at this path, so that bind can succeed.
ScriptedPeer::ScriptedPeer(const QByteArray &socketPath, QList<QByteArray> chunks, int pauseMs, int holdMs)
    : m_path(socketPath), m_chunks(std::move(chunks)), m_pauseMs(pauseMs), m_holdMs(holdMs)
{
    ::unlink(m_path.constData());
    m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, m_path.constData(), sizeof addr.sun_path - 1);
    // On any failure the descriptor is -1 and no thread starts, so listening() reports false.
    if (m_fd < 0 || ::bind(m_fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0 || ::listen(m_fd, 4) != 0) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
        return;
    }
    m_thread = std::thread([this] { run(); });
}

ScriptedPeer::~ScriptedPeer()
{
    join();
    if (m_fd >= 0)
        ::close(m_fd);
    ::unlink(m_path.constData());
}

void ScriptedPeer::join()
{
    if (m_thread.joinable())
        m_thread.join();
}

void ScriptedPeer::run()
{
    const int conn = ::accept(m_fd, nullptr, nullptr);
    if (conn < 0)
        return;
    char buf[4096];
    for (;;) {
        // Reads until the bytes so far parse as one whole JSON document, or until end of input or
        // an error.
        const ssize_t n = ::read(conn, buf, sizeof buf);
        if (n <= 0)
            break;
        m_request.append(buf, static_cast<int>(n));
        QJsonParseError error{};
        QJsonDocument::fromJson(m_request, &error);
        if (error.error == QJsonParseError::NoError)
            break;
    }
    for (const QByteArray &chunk : m_chunks) {
        std::this_thread::sleep_for(std::chrono::milliseconds(m_pauseMs));
        // MSG_NOSIGNAL turns a gone client into an error instead of SIGPIPE. A short or failed
        // send stops the rest.
        if (::send(conn, chunk.constData(), static_cast<size_t>(chunk.size()), MSG_NOSIGNAL) != chunk.size())
            break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(m_holdMs));
    ::close(conn);
}
