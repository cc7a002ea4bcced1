/*
 * Opens the lock file in the configuration folder and polls a non-blocking exclusive flock on it
 * every 5 ms until it is taken or the wait runs out; the open descriptor is kept for the object's
 * lifetime, so the lock lasts until destruction.
 */
#include "settings/settingslock.h"

#include "settings/settings_base.h"

#include <QFile>

#include <cerrno>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

SettingsFolderLock::SettingsFolderLock(bool createFolder, int waitMs)
{
    const QString path = Settings_Base::configFilePath(createFolder, fileName());
    if (path.isEmpty())
        return;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    // Polled rather than blocking, so that a holder that hangs cannot hang this instance's quit.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            m_fd = fd;
            return;
        }
        // Any error other than a held lock or an interrupted call ends the wait at once; with
        // waitMs 0 the first failed try also ends it, since the deadline has already passed.
        if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() >= deadline)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ::close(fd);
}

SettingsFolderLock::~SettingsFolderLock()
{
    if (m_fd >= 0)
        ::close(m_fd); // closing the only descriptor releases the lock
}

QString SettingsFolderLock::fileName()
{
    return QStringLiteral("settings.lock");
}
