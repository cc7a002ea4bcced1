#pragma once

// Listing the entries of one folder.

#include <climits>
#include <cstdint>
#include <dirent.h>

// One enumeration of a folder. Only what a walk may take is listed: real folders (never a
// symbolic link to one, so a walk cannot loop) and regular files (also through a symbolic link);
// other entries and entries that vanish while listed are left out. "." and ".." are listed.
// Failures give false and a debugPrint line.
class DirectoryListing {
public:
    // Longest folder path accepted by first: the folder, "/", a one-byte name and the NUL fit
    // PATH_MAX.
    static constexpr int kMaxFolderPathBytes = PATH_MAX - 3;

    DirectoryListing() = default;
    ~DirectoryListing() { close(); }
    DirectoryListing(const DirectoryListing&) = delete;
    DirectoryListing& operator=(const DirectoryListing&) = delete;

    // Starts listing dir; true when it could be opened and holds at least one listed entry, which
    // is then current.
    bool first(const char* dir);
    // Moves to the next entry; false (and the listing closed) at the end.
    bool next();
    bool atEnd() const { return dir_ == nullptr; }

    const char* name() const { return name_; }
    bool isDirectory() const { return isDirectory_; }
    // Whether the current user may not write the entry (the shared access test).
    bool isReadOnly() const;
    // Last-write time as a file time; 0 when it cannot be read.
    uint64_t lastWriteTime() const;
    // Size in bytes (0 for folders or when it cannot be read).
    uint64_t size() const;
    // With includeDotNames: true for "." and ".." only; without: for every name that begins with ".".
    bool isDotName(bool includeDotNames) const;

    void close();

private:
    bool advance();
    void readDetails() const;

    DIR* dir_ = nullptr;
    const char* name_ = "";
    bool isDirectory_ = false;
    bool followLink_ = false;
    mutable bool detailsRead_ = false;
    mutable uint64_t lastWrite_ = 0;
    mutable uint64_t size_ = 0;
};

// A folder held open so that its entries can be looked up by name; closed by the destructor.
class FolderHandle {
public:
    FolderHandle() = default;
    ~FolderHandle();
    FolderHandle(const FolderHandle&) = delete;
    FolderHandle& operator=(const FolderHandle&) = delete;

    bool open(const char* dir);
    int fd() const { return fd_; }

private:
    int fd_ = -1;
};

// Last-write time (a file time, symbolic links followed) of the entry name of an open folder;
// 0 when it cannot be read.
uint64_t lastWriteTimeAt(int folderFd, const char* name);
