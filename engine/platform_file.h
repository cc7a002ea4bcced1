#pragma once

// File access with 8-bit paths ("/" separated, the file system's own bytes), file times and the
// read-only test shared by the engine and the user interface.

#include <cstdint>
#include <sys/types.h>

// 100-nanosecond units between 1601-01-01 and 1970-01-01.
constexpr uint64_t kFileTimeUnixEpoch = 116444736000000000ull;

// A file time (100-nanosecond units since 1601-01-01) from a POSIX time; one formula for every
// place that records or compares file times. Times before 1601 give 0.
uint64_t fileTimeFromUnix(int64_t seconds, int64_t nanoseconds);

// True when the current user may not write the path (access W_OK fails), also when it does not
// exist. The one "writable" test of the program.
bool isPathReadOnly(const char* path);
// The same test for a name relative to an open folder (AT_FDCWD: the working folder).
bool isPathReadOnlyAt(int folderFd, const char* name);

// One open file. Failures give false and a debugPrint line; nothing throws. The destructor
// closes the file, so every way out of a scope releases it.
class FileHandle {
public:
    FileHandle() = default;
    ~FileHandle() { close(); }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    // Reads the attributes and opens a regular file for sequential reading. A folder, device or
    // pipe is refused (reading it could block for ever).
    bool openRead(const char* path);
    // Creates the file, or truncates an existing one, for writing.
    bool openWrite(const char* path);
    // Only reads the attributes of a regular file (symlinks followed); the file is not opened.
    bool readAttributes(const char* path);

    // True only when exactly count bytes were transferred; interrupted and partial transfers are
    // continued, so any count fits.
    bool read(void* buffer, uint64_t count);
    // The same from offset on, without moving the file position.
    bool readAt(void* buffer, uint64_t count, uint64_t offset);
    bool write(const void* buffer, uint64_t count);
    bool seekToStart();

    // From the attributes last read (0 / false when none were read).
    uint64_t size() const { return size_; }
    uint64_t lastWriteTime() const { return lastWrite_; }
    // The access test made by readAttributes (false after openRead, which does not make it).
    bool isReadOnly() const { return readOnly_; }
    // The access test (W_OK) of the open file itself, without walking its path again: the answer
    // isPathReadOnly gives for the same file. path serves where the kernel cannot test an open
    // file, and when none is open.
    bool isOpenFileReadOnly(const char* path) const;

    // Closes an open file; harmless on a closed one. False when closing reported an error
    // (written data may then be lost).
    bool close();
    bool isOpen() const { return fd_ >= 0; }

private:
    bool takeAttributes(const char* path, int fd);
    // Reads at the file position (offset < 0) or from offset.
    bool transfer(void* buffer, uint64_t count, off_t offset);
    void clearAttributes();

    int fd_ = -1;
    uint64_t size_ = 0;
    uint64_t lastWrite_ = 0;
    bool readOnly_ = false;
};
