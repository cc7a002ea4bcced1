#pragma once

#include <QString>

// An advisory lock on the configuration folder, shared by every instance of the program that
// uses the folder: held while a settings store's file is read, joined with this instance's
// changes and written, so that two instances saving at once (a logout ends both) cannot each
// write over what the other just saved. Released when the object ends, or by the kernel when
// the process ends.
class SettingsFolderLock
{
public:
    // Waits for the lock up to about `waitMs`. createFolder makes a missing configuration folder
    // first (for saving); without it a missing folder takes no lock, as there is nothing to read.
    // A folder that cannot hold the lock file, or a holder that does not let go in time, leaves
    // the lock untaken: the caller goes on as it would have alone rather than losing its
    // changes for good.
    explicit SettingsFolderLock(bool createFolder, int waitMs = 3000);
    ~SettingsFolderLock();
    SettingsFolderLock(const SettingsFolderLock &) = delete;
    SettingsFolderLock &operator=(const SettingsFolderLock &) = delete;

    bool isHeld() const { return m_fd >= 0; }
    // The lock file's name inside the configuration folder.
    static QString fileName();

private:
    int m_fd = -1;
};
