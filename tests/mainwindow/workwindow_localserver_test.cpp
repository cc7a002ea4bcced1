// The window's local socket when another instance held it at the start: once that instance has
// gone (it was stuck, say on its crash box, and then ended), the window answers scripts.
#include "mainwindow/support/windowsandbox.h"

#include "app/localsocketname.h"
#include "app/support/socketexchange.h"

#include <QFile>
#include <QJsonObject>
#include <QTest>
#include <gtest/gtest.h>

#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// An instance that listens and never accepts, as one that hangs does.
int listenWithoutAccepting(const QByteArray &path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, path.constData(), sizeof addr.sun_path - 1);
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0 || ::listen(fd, 4) != 0) {
        if (fd >= 0)
            ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

TEST(WindowSocket, IsTakenOverOnceTheStuckInstanceHasGone)
{
    WindowSandbox box;
    const QByteArray path = QFile::encodeName(localServerName());
    const int stuck = listenWithoutAccepting(path);
    ASSERT_GE(stuck, 0);
    box.start();
    const QByteArray request = requestBytes(QJsonObject{{"op", "getgroups"}});

    // While the stuck instance lives, its socket stays: a request waits there unanswered.
    const Exchange held = exchange(request, 1500);
    EXPECT_TRUE(held.connected);
    EXPECT_FALSE(held.closed);
    EXPECT_TRUE(held.bytes.isEmpty());

    ::close(stuck); // its process is gone; the socket file stays behind
    ASSERT_TRUE(QFile::exists(localServerName()));
    Exchange answered;
    EXPECT_TRUE(QTest::qWaitFor([&] {
        answered = exchange(request, 2000);
        return !answered.documents.isEmpty();
    }, 15000));
    ASSERT_EQ(answered.documents.size(), 1);
    EXPECT_TRUE(answered.documents[0].contains(QStringLiteral("Groups")));
}
