#pragma once

#include <QByteArray>
#include <QList>

#include <thread>

// A plain Unix-socket server on its own thread that accepts one connection, reads one JSON
// request, answers with the given chunks (pausing between them), keeps the connection open for
// holdMs more and closes.
class ScriptedPeer
{
public:
    ScriptedPeer(const QByteArray &socketPath, QList<QByteArray> chunks, int pauseMs, int holdMs = 0);
    ~ScriptedPeer();
    bool listening() const { return m_fd >= 0; }
    // The request bytes received; valid after join().
    QByteArray request() const { return m_request; }
    void join();

private:
    void run();

    QByteArray m_path;
    QList<QByteArray> m_chunks;
    int m_pauseMs;
    int m_holdMs;
    int m_fd = -1;
    QByteArray m_request;
    std::thread m_thread;
};
