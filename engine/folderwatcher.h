#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// What a folder change did to the named entry, as passed to the watcher's callback.
enum FileChangeAction : int {
    FileAdded = 0,
    FileRemoved = 1,
    FileRenamed = 2, // both the old and the new name of a rename
    FileModified = 3,
    // The kernel dropped events (its queue overflowed): anything may have changed; the path is "".
    FileChangesLost = 4,
};

class TextIndexInternal;

using FileChangeCallback = void (*)(const char* path, int action, void* userData);

// One watched folder: the inotify watch descriptor and the folder's path.
struct DirectoryWatch {
    int descriptor = -1;
    std::string path;
};

// Watches folders for changes with one inotify descriptor. Every call, and the callback, runs on
// the thread that drives the engine: that thread calls dispatch() when descriptor() is readable.
class FileDirectoryWatcher {
public:
    FileDirectoryWatcher();
    ~FileDirectoryWatcher();
    FileDirectoryWatcher(const FileDirectoryWatcher&) = delete;
    FileDirectoryWatcher& operator=(const FileDirectoryWatcher&) = delete;

    void setCallback(FileChangeCallback callback, void* userData);

    // Watches the folder path; with subtree, also each of subFolders (the folders below path that
    // hold indexed files). False when path itself cannot be watched.
    bool addWatch(const char* path, bool subtree, const std::vector<std::string>& subFolders = {});

    // Removes every watch; events still queued for them are dropped.
    void clear();

    // Reads every queued event without blocking and calls the callback for each change.
    void dispatch();

    // The inotify descriptor to wait on for reading; -1 when inotify is not available.
    int descriptor() const { return fd; }
    std::size_t watchCount() const { return watches.size(); }

private:
    bool watchFolder(const char* path);
    const DirectoryWatch* findWatch(int descriptor) const;
    void forgetWatch(int descriptor);
    void handleEvent(const void* event);
    void report(const char* path, int action);

    std::vector<DirectoryWatch> watches;
    void* userData = nullptr;
    FileChangeCallback callback = nullptr;
    int fd = -1;
    // The previous report of this dispatch, so that a burst of identical events reports once.
    int lastAction = -1;
    std::string lastPath;
};

// Decides whether a reported change concerns a file the index holds, and then calls the index's
// change callback (when one is set). A removal or either name of a rename concerns the record
// of that path; a modification only when the file's last-write time now differs from the one its
// content was read at; lost events always; an addition never (the next scan finds new files).
// Runs on the thread that drives the engine, between its jobs. True when the change concerned
// the index.
bool reportFileChange(const TextIndexInternal& index, const char* path, int action);
