/*
 * DirectoryListing reads one folder through a descriptor opened with O_DIRECTORY and handed to
 * fdopendir. advance filters the raw entries by type and makes one of them current. The size, time
 * and access queries look that entry up by name relative to the same descriptor, and the size and
 * time are read only once per entry. FolderHandle holds such a descriptor on its own, for lookups
 * such as lastWriteTimeAt.
 */
#include "engine/platform_dir.h"

#include "engine/platform_debug.h"
#include "engine/platform_file.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool DirectoryListing::first(const char* dir)
{
    // Closes any earlier listing first, so one object can be reused.
    close();
    if (dir == nullptr) {
        debugPrint("DirectoryListing::first: no folder\n");
        return false;
    }
    if (std::strlen(dir) > static_cast<size_t>(kMaxFolderPathBytes)) {
        debugPrint("DirectoryListing::first: folder path too long: %.80s...\n", dir);
        return false;
    }
    int fd = ::open(dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        debugPrint("DirectoryListing::first: cannot open %s: %s\n", dir, std::strerror(errno));
        return false;
    }
    // On success the DIR owns fd and closedir releases it; on failure the descriptor is still held
    // here and is closed by hand.
    dir_ = fdopendir(fd);
    if (dir_ == nullptr) {
        debugPrint("DirectoryListing::first: cannot list %s: %s\n", dir, std::strerror(errno));
        ::close(fd);
        return false;
    }
    return advance();
}

bool DirectoryListing::next()
{
    return dir_ != nullptr && advance();
}

// Reads entries until one is listable; closes the listing at the end.
bool DirectoryListing::advance()
{
    int fd = dirfd(dir_);
    for (;;) {
        // Cleared so that a null from readdir can tell the end (errno stays 0) from an error.
        errno = 0;
        dirent* entry = readdir(dir_);
        if (entry == nullptr) {
            if (errno != 0)
                debugPrint("DirectoryListing::next: %s\n", std::strerror(errno));
            close();
            return false;
        }
        unsigned char type = entry->d_type;
        bool link = false;
        // Where the file system leaves d_type unknown, or for a link, the type comes from fstatat
        // without following; an entry that vanished in the meantime is skipped.
        if (type == DT_UNKNOWN || type == DT_LNK) {
            struct stat info {};
            if (fstatat(fd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            if (S_ISLNK(info.st_mode)) {
                link = true;
                // Only a link to a regular file is taken; a dangling link is left out.
                if (fstatat(fd, entry->d_name, &info, 0) != 0 || !S_ISREG(info.st_mode))
                    continue;
            }
            // A link reaches here only when it leads to a regular file, so a link to a folder can
            // never become DT_DIR.
            type = S_ISDIR(info.st_mode) ? DT_DIR : S_ISREG(info.st_mode) ? DT_REG : DT_UNKNOWN;
        }
        if (type != DT_DIR && type != DT_REG)
            continue;
        // Points into readdir's own storage, which stays valid until the next readdir or closedir
        // on this stream.
        name_ = entry->d_name;
        isDirectory_ = type == DT_DIR;
        followLink_ = link;
        detailsRead_ = false;
        return true;
    }
}

void DirectoryListing::readDetails() const
{
    if (detailsRead_)
        return;
    // Set before the stat, so a failed stat is not repeated and leaves 0 for both values.
    detailsRead_ = true;
    lastWrite_ = 0;
    size_ = 0;
    if (dir_ == nullptr)
        return;
    struct stat info {};
    // Follows the link only when advance found one, so the size and time are those of the file it
    // leads to.
    if (fstatat(dirfd(dir_), name_, &info, followLink_ ? 0 : AT_SYMLINK_NOFOLLOW) != 0)
        return;
    lastWrite_ = fileTimeFromUnix(info.st_mtim.tv_sec, info.st_mtim.tv_nsec);
    if (S_ISREG(info.st_mode))
        size_ = static_cast<uint64_t>(info.st_size);
}

uint64_t DirectoryListing::lastWriteTime() const
{
    readDetails();
    return lastWrite_;
}

uint64_t DirectoryListing::size() const
{
    readDetails();
    return size_;
}

bool DirectoryListing::isReadOnly() const
{
    return dir_ == nullptr || isPathReadOnlyAt(dirfd(dir_), name_);
}

bool DirectoryListing::isDotName(bool includeDotNames) const
{
    const char* n = name_;
    if (n[0] != '.')
        return false;
    if (!includeDotNames)
        return true;
    // Example: ".git" gives false with includeDotNames and true without; ".." gives true either
    // way.
    return n[1] == '\0' || (n[1] == '.' && n[2] == '\0');
}

void DirectoryListing::close()
{
    if (dir_ != nullptr) {
        closedir(dir_);
        dir_ = nullptr;
    }
    // A literal rather than null, so name() stays a valid string after close.
    name_ = "";
    isDirectory_ = false;
    followLink_ = false;
    detailsRead_ = false;
}

FolderHandle::~FolderHandle()
{
    if (fd_ >= 0)
        ::close(fd_);
}

bool FolderHandle::open(const char* dir)
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = dir ? ::open(dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOCTTY) : -1;
    if (fd_ < 0)
        debugPrint("FolderHandle::open: cannot open %s: %s\n", dir ? dir : "(null)", std::strerror(errno));
    return fd_ >= 0;
}

uint64_t lastWriteTimeAt(int folderFd, const char* name)
{
    struct stat info {};
    if (fstatat(folderFd, name, &info, 0) != 0)
        return 0;
    return fileTimeFromUnix(info.st_mtim.tv_sec, info.st_mtim.tv_nsec);
}
