/*
 * Wraps a connected socket descriptor as a non-blocking QIODevice. The read notifier fills an
 * input buffer that readData drains, and writes queue in an output buffer that send pushes as far
 * as the socket takes. The write notifier is on only while queued bytes remain.
 * disconnectFromServer marks the peer as closing, so it closes once the output has drained. abort
 * closes at once, drops unsent bytes and emits disconnected.
 */
#include "app/localserverpeer.h"

#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr qint64 kReadChunk = 64 * 1024;

} // namespace

LocalServerPeer::LocalServerPeer(int descriptor, QObject *parent)
    : QIODevice(parent),
      m_descriptor(descriptor),
      m_readNotifier(new QSocketNotifier(descriptor, QSocketNotifier::Read, this)),
      m_writeNotifier(new QSocketNotifier(descriptor, QSocketNotifier::Write, this))
{
    ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) | O_NONBLOCK);
    // A writable socket would fire continually; send turns this on only while output waits.
    m_writeNotifier->setEnabled(false);
    connect(m_readNotifier, &QSocketNotifier::activated, this, &LocalServerPeer::onReadable);
    connect(m_writeNotifier, &QSocketNotifier::activated, this, &LocalServerPeer::onWritable);
    // Unbuffered, so reads come straight from m_input through readData.
    QIODevice::open(QIODevice::ReadWrite | QIODevice::Unbuffered);
}

LocalServerPeer::~LocalServerPeer()
{
    m_readNotifier->setEnabled(false);
    m_writeNotifier->setEnabled(false);
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

qint64 LocalServerPeer::bytesAvailable() const
{
    return m_input.size() + QIODevice::bytesAvailable();
}

qint64 LocalServerPeer::bytesToWrite() const
{
    return m_output.size();
}

bool LocalServerPeer::inputWaiting() const
{
    if (m_descriptor < 0)
        return false;
    char byte;
    // MSG_PEEK leaves the byte for onReadable; end of input or an error gives false.
    return ::recv(m_descriptor, &byte, 1, MSG_PEEK | MSG_DONTWAIT) > 0;
}

qint64 LocalServerPeer::readData(char *data, qint64 maxSize)
{
    const qint64 n = qMin(maxSize, qint64(m_input.size()));
    if (n > 0) {
        std::memcpy(data, m_input.constData(), static_cast<size_t>(n));
        m_input.remove(0, static_cast<int>(n));
    }
    // Nothing left and nothing to come is the end of the data.
    return n == 0 && (m_inputEnded || m_descriptor < 0) ? -1 : n;
}

qint64 LocalServerPeer::writeData(const char *data, qint64 size)
{
    if (m_descriptor < 0 || m_closing)
        return -1;
    m_output.append(data, static_cast<int>(size));
    send();
    return size;
}

void LocalServerPeer::onReadable()
{
    char buffer[kReadChunk];
    // Zero means the client shut its write side.
    const ssize_t n = ::recv(m_descriptor, buffer, sizeof buffer, 0);
    if (n > 0) {
        m_input.append(buffer, static_cast<int>(n));
        emit readyRead();
        return;
    }
    // A transient failure: the next notification tries again.
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
        return;
    if (n < 0) {
        abort();
        return;
    }
    // The client shut its write side, or is gone; sending tells which.
    m_inputEnded = true;
    // At end of input the socket stays readable and would fire without pause.
    m_readNotifier->setEnabled(false);
    emit readChannelFinished();
    // Lets a reader waiting for more see inputEnded and settle its request.
    emit readyRead();
}

void LocalServerPeer::onWritable()
{
    send();
}

bool LocalServerPeer::send()
{
    int sent = 0;
    // Example: with 100 KB queued, if the socket takes 64 KB and then would block, 64 KB is
    // removed, bytesWritten(65536) is emitted and the notifier stays on for the rest.
    while (sent < m_output.size()) {
        // MSG_NOSIGNAL turns a vanished reader into an error here instead of SIGPIPE.
        const ssize_t n = ::send(m_descriptor, m_output.constData() + sent, static_cast<size_t>(m_output.size() - sent),
                                 MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        if (n < 0) {
            abort();
            return false;
        }
        sent += static_cast<int>(n);
    }
    m_output.remove(0, sent);
    if (sent > 0)
        emit bytesWritten(sent);
    m_writeNotifier->setEnabled(!m_output.isEmpty());
    if (m_output.isEmpty() && m_closing)
        abort();
    return true;
}

void LocalServerPeer::disconnectFromServer()
{
    if (m_descriptor < 0)
        return;
    m_closing = true;
    // With output still queued, send closes once it has drained.
    if (m_output.isEmpty())
        abort();
}

void LocalServerPeer::abort()
{
    if (m_descriptor < 0)
        return;
    m_readNotifier->setEnabled(false);
    m_writeNotifier->setEnabled(false);
    ::close(m_descriptor);
    // -1 marks the peer closed for every other method and the destructor.
    m_descriptor = -1;
    m_output.clear();
    QIODevice::close();
    emit disconnected();
}
