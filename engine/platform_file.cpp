#include "engine/platform_file.h"

#include "engine/platform_debug.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* safePath(const char* path)
{
    return path ? path : "(null)";
}

// One read or write call never moves more than this (the kernel's own limit is just below 2 GiB).
constexpr uint64_t kMaxTransfer = 1u << 30;

// The kernel's default read-ahead window.
constexpr uint64_t kSequentialHintBytes = 128 * 1024;

} // namespace

uint64_t fileTimeFromUnix(int64_t seconds, int64_t nanoseconds)
{
    constexpr int64_t kTicksPerSecond = 10000000;
    constexpr int64_t kEpochSeconds = static_cast<int64_t>(kFileTimeUnixEpoch / kTicksPerSecond);
    // Seconds beyond these cannot be expressed as 64-bit file times.
    constexpr int64_t kMaxSeconds =
        static_cast<int64_t>(std::numeric_limits<uint64_t>::max() / kTicksPerSecond) - kEpochSeconds - 1;
    if (seconds < -kEpochSeconds)
        return 0;
    if (seconds > kMaxSeconds)
        return std::numeric_limits<uint64_t>::max();
    int64_t ticks = nanoseconds / 100;
    uint64_t value = static_cast<uint64_t>(seconds + kEpochSeconds) * kTicksPerSecond;
    if (ticks < 0 && value < static_cast<uint64_t>(-ticks))
        return 0;
    return value + static_cast<uint64_t>(ticks);
}

bool isPathReadOnly(const char* path)
{
    return isPathReadOnlyAt(AT_FDCWD, path);
}

bool isPathReadOnlyAt(int folderFd, const char* name)
{
    return name == nullptr || faccessat(folderFd, name, W_OK, 0) != 0;
}

bool FileHandle::isOpenFileReadOnly(const char* path) const
{
    if (fd_ < 0)
        return isPathReadOnly(path);
    if (faccessat(fd_, "", W_OK, AT_EMPTY_PATH) == 0)
        return false;
    // Kernels before 5.8 have no form of the test for an open file.
    if (errno == EINVAL || errno == ENOSYS)
        return isPathReadOnly(path);
    return true;
}

void FileHandle::clearAttributes()
{
    size_ = 0;
    lastWrite_ = 0;
    readOnly_ = false;
}

// Attributes from the open file when there is one (the same file that is read), else the path;
// only the path's attributes include the access test, which a reader does not need.
bool FileHandle::takeAttributes(const char* path, int fd)
{
    clearAttributes();
    struct stat info {};
    int rc = fd >= 0 ? fstat(fd, &info) : stat(path, &info);
    if (rc != 0) {
        debugPrint("FileHandle: cannot read attributes of %s: %s\n", safePath(path), std::strerror(errno));
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        debugPrint("FileHandle: %s is not a regular file\n", safePath(path));
        return false;
    }
    size_ = static_cast<uint64_t>(info.st_size);
    lastWrite_ = fileTimeFromUnix(info.st_mtim.tv_sec, info.st_mtim.tv_nsec);
    readOnly_ = fd < 0 && isPathReadOnly(path);
    return true;
}

bool FileHandle::readAttributes(const char* path)
{
    if (path == nullptr) {
        clearAttributes();
        debugPrint("FileHandle::readAttributes: no path\n");
        return false;
    }
    return takeAttributes(path, -1);
}

bool FileHandle::openRead(const char* path)
{
    close();
    clearAttributes();
    if (path == nullptr) {
        debugPrint("FileHandle::openRead: no path\n");
        return false;
    }
    // Non-blocking so that opening a pipe cannot hang. Only regular files are kept, and the flag
    // has no effect on them, so it is not switched back.
    int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        debugPrint("FileHandle::openRead: cannot open %s: %s\n", path, std::strerror(errno));
        return false;
    }
    if (!takeAttributes(path, fd)) {
        ::close(fd);
        return false;
    }
    // A file that one read takes whole gains nothing from a larger read-ahead.
    if (size_ > kSequentialHintBytes)
        posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    fd_ = fd;
    return true;
}

bool FileHandle::openWrite(const char* path)
{
    close();
    clearAttributes();
    if (path == nullptr) {
        debugPrint("FileHandle::openWrite: no path\n");
        return false;
    }
    int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) {
        debugPrint("FileHandle::openWrite: cannot create %s: %s\n", path, std::strerror(errno));
        return false;
    }
    fd_ = fd;
    return true;
}

bool FileHandle::read(void* buffer, uint64_t count)
{
    return transfer(buffer, count, -1);
}

bool FileHandle::readAt(void* buffer, uint64_t count, uint64_t offset)
{
    return offset <= uint64_t(std::numeric_limits<off_t>::max()) && transfer(buffer, count, off_t(offset));
}

bool FileHandle::transfer(void* buffer, uint64_t count, off_t offset)
{
    if (fd_ < 0 || (buffer == nullptr && count > 0))
        return false;
    char* out = static_cast<char*>(buffer);
    while (count > 0) {
        const size_t n = count < kMaxTransfer ? count : kMaxTransfer;
        ssize_t got = offset < 0 ? ::read(fd_, out, n) : ::pread(fd_, out, n, offset);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            debugPrint("FileHandle::read: %s\n", std::strerror(errno));
            return false;
        }
        if (got == 0) {
            debugPrint("FileHandle::read: file ended %llu bytes early\n",
                       static_cast<unsigned long long>(count));
            return false;
        }
        out += got;
        count -= static_cast<uint64_t>(got);
        if (offset >= 0)
            offset += got;
    }
    return true;
}

bool FileHandle::write(const void* buffer, uint64_t count)
{
    if (fd_ < 0 || (buffer == nullptr && count > 0))
        return false;
    const char* in = static_cast<const char*>(buffer);
    while (count > 0) {
        ssize_t put = ::write(fd_, in, count < kMaxTransfer ? count : kMaxTransfer);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0) {
            debugPrint("FileHandle::write: %s\n", put < 0 ? std::strerror(errno) : "nothing written");
            return false;
        }
        in += put;
        count -= static_cast<uint64_t>(put);
    }
    return true;
}

bool FileHandle::seekToStart()
{
    return fd_ >= 0 && lseek(fd_, 0, SEEK_SET) == 0;
}

bool FileHandle::close()
{
    if (fd_ < 0)
        return true;
    // An interrupted close has still released the descriptor on Linux: never retry it.
    int rc = ::close(fd_);
    fd_ = -1;
    if (rc != 0 && errno != EINTR) {
        debugPrint("FileHandle::close: %s\n", std::strerror(errno));
        return false;
    }
    return true;
}
