#include "engine/folderwatcher.h"

#include "engine/platform_debug.h"
#include "engine/platform_file.h"
#include "engine/textindexinternal.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

// Creation, deletion, both names of a rename, content writes and time changes of the entries of a
// folder. IN_ATTRIB covers a last-write time set without writing; the time check of the receiver
// drops the attribute changes that leave the time alone.
constexpr uint32_t kWatchMask = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_MODIFY
                                | IN_ATTRIB | IN_ONLYDIR | IN_EXCL_UNLINK;

int actionOf(uint32_t mask)
{
    if (mask & IN_CREATE)
        return FileAdded;
    if (mask & IN_DELETE)
        return FileRemoved;
    if (mask & (IN_MOVED_FROM | IN_MOVED_TO))
        return FileRenamed;
    if (mask & (IN_MODIFY | IN_ATTRIB))
        return FileModified;
    return -1;
}

bool byDescriptor(const DirectoryWatch& watch, int descriptor)
{
    return watch.descriptor < descriptor;
}

} // namespace

FileDirectoryWatcher::FileDirectoryWatcher()
{
    fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    lastPath.reserve(PATH_MAX);
}

FileDirectoryWatcher::~FileDirectoryWatcher()
{
    if (fd >= 0)
        ::close(fd);
}

void FileDirectoryWatcher::setCallback(FileChangeCallback newCallback, void* newUserData)
{
    callback = newCallback;
    userData = newUserData;
}

bool FileDirectoryWatcher::addWatch(const char* path, bool subtree,
                                    const std::vector<std::string>& subFolders)
{
    if (!watchFolder(path))
        return false;
    if (subtree) {
        for (const std::string& folder : subFolders)
            watchFolder(folder.c_str());
    }
    return true;
}

bool FileDirectoryWatcher::watchFolder(const char* path)
{
    if (fd < 0) {
        debugPrint("FileDirectoryWatcher: inotify is not available, not watching %s\n", path);
        return false;
    }
    const int descriptor = inotify_add_watch(fd, path, kWatchMask);
    if (descriptor < 0) {
        debugPrint("FileDirectoryWatcher: cannot watch %s: %s\n", path, strerror(errno));
        return false;
    }
    // The kernel gives a folder reached twice (overlapping locations) the same descriptor.
    auto at = std::lower_bound(watches.begin(), watches.end(), descriptor, byDescriptor);
    if (at != watches.end() && at->descriptor == descriptor)
        return true;
    DirectoryWatch watch;
    watch.descriptor = descriptor;
    watch.path = path;
    watches.insert(at, std::move(watch));
    return true;
}

const DirectoryWatch* FileDirectoryWatcher::findWatch(int descriptor) const
{
    auto at = std::lower_bound(watches.begin(), watches.end(), descriptor, byDescriptor);
    if (at != watches.end() && at->descriptor == descriptor)
        return &*at;
    return nullptr;
}

void FileDirectoryWatcher::forgetWatch(int descriptor)
{
    auto at = std::lower_bound(watches.begin(), watches.end(), descriptor, byDescriptor);
    if (at != watches.end() && at->descriptor == descriptor)
        watches.erase(at);
}

void FileDirectoryWatcher::clear()
{
    debugPrint("FileDirectoryWatcher::clear\n");
    for (const DirectoryWatch& watch : watches)
        inotify_rm_watch(fd, watch.descriptor);
    // Events still queued for these watches find no watch and are dropped: the kernel does
    // not hand a removed watch's descriptor out again soon.
    watches.clear();
}

void FileDirectoryWatcher::dispatch()
{
    if (fd < 0)
        return;
    lastAction = -1;
    lastPath.clear();
    alignas(inotify_event) char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            if (errno != EAGAIN && errno != EWOULDBLOCK)
                debugPrint("FileDirectoryWatcher: read failed: %s\n", strerror(errno));
            return;
        }
        if (n == 0)
            return;
        for (ssize_t at = 0; at + ssize_t(sizeof(inotify_event)) <= n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            handleEvent(event);
            at += ssize_t(sizeof(inotify_event)) + event->len;
        }
    }
}

void FileDirectoryWatcher::handleEvent(const void* raw)
{
    const auto* event = static_cast<const inotify_event*>(raw);
    if (event->mask & IN_Q_OVERFLOW) {
        // The watches stay; what was lost is reported as one change of unknown files.
        debugPrint("FileDirectoryWatcher: event queue overflowed\n");
        report("", FileChangesLost);
        return;
    }
    if (event->mask & IN_IGNORED) {
        // The folder was deleted or unmounted: the kernel removed its watch.
        forgetWatch(event->wd);
        return;
    }
    if (event->len == 0)
        return; // an event on the watched folder itself, not on one of its entries
    const int action = actionOf(event->mask);
    if (action < 0)
        return;
    const DirectoryWatch* watch = findWatch(event->wd);
    if (!watch)
        return; // queued before its watch was removed
    char path[PATH_MAX];
    const int length = snprintf(path, sizeof path, "%s/%s", watch->path.c_str(), event->name);
    if (length < 0 || size_t(length) >= sizeof path) {
        debugPrint("FileDirectoryWatcher: path too long, change not reported: %s/%.200s...\n",
                   watch->path.c_str(), event->name);
        return;
    }
    report(path, action);
}

void FileDirectoryWatcher::report(const char* path, int action)
{
    // Several events of one kind for one entry in a row (a write that also sets the time) are
    // one change.
    if (action == lastAction && lastPath == path)
        return;
    lastAction = action;
    lastPath.assign(path);
    if (callback)
        callback(path, action, userData);
}

bool reportFileChange(const TextIndexInternal& index, const char* path, int action)
{
    debugPrint("[TextIndex] fileChanged: filepath=\"%s\", action=%d\n", path, action);
    if (action == FileAdded) {
        debugPrint("[TextIndex] new file or folder.  TODO: tell Tarnelo app to do something?\n");
        return false;
    }
    if (action != FileChangesLost) {
        const int32_t found = index.findFile(path);
        if (found < 0)
            return false;
        const TextIndexFile* record = index.file(found);
        if (action == FileModified) {
            FileHandle file;
            if (!file.readAttributes(path) || file.lastWriteTime() == record->lastWrite)
                return false;
        }
        debugPrint("[%d] %s\n", found, record->pathText());
    }
    if (index.callback)
        index.callback(index.callbackTarget);
    return true;
}
