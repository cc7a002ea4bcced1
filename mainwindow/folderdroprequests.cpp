/*
 * Queues dropped folder lists and turns each into locations of a group, one request at a time.
 * addFolders appends a Request and starts the queue when idle, and startNext keeps taking requests
 * until run leaves one in flight. run fills a location record, asks for a new group's name, and
 * lets the editor change that copy. It then defers commit through runWhenNoScanPending with the
 * gate; commit writes the settings and emits groupsChanged. finish clears m_busy and schedules the
 * next request from the event loop. Between run and commit a group is found again by its mask
 * index, because positions may shift meanwhile.
 */
#include "mainwindow/folderdroprequests.h"

#include "mainwindow/afterscan.h"
#include "settings/groupnameprompt.h"
#include "settings/messageboxes.h"
#include "settings/settings_registry.h"
#include "settings/windowfront.h"

#include <QDir>
#include <QFileInfo>
#include <QTimer>

// Linear search over the current groups: if the group at position 1 carries mask index 3, then 3
// gives 1. A negative mask index, or one no group carries, gives -1.
int groupWithMaskIndex(int maskIndex)
{
    if (maskIndex < 0)
        return -1;
    const auto &groups = g_settings.groups();
    for (size_t i = 0; i < groups.size(); ++i)
        if (groups[i].maskIndex == maskIndex)
            return static_cast<int>(i);
    return -1;
}

FolderDropRequests::FolderDropRequests(QWidget *window, LocationEditor editLocation, QObject *parent,
                                       const GroupChangeGate *gate)
    : QObject(parent), m_window(window), m_editLocation(std::move(editLocation)), m_gate(gate)
{
}

// A file such as "/home/u/src/a.cpp" gives "/home/u/src". An entry that is not an existing folder
// is also taken as a file, so its parent is used. Relative entries resolve against the current
// directory.
QString FolderDropRequests::folderOf(const QString &entry)
{
    const QFileInfo info(entry);
    return QDir::cleanPath(info.isDir() ? info.absoluteFilePath() : info.absolutePath());
}

void FolderDropRequests::addFolders(int groupIndex, const QStringList &folders)
{
    if (folders.isEmpty())
        return;
    Request request;
    request.folders = folders;
    // The group is remembered by mask index rather than position, so the request still finds it if
    // groups move while it waits. An index past the group list drops the request without a word.
    if (groupIndex >= 0) {
        if (static_cast<size_t>(groupIndex) >= g_settings.groups().size())
            return;
        request.toExistingGroup = true;
        request.maskIndex = g_settings.groupMaskIndex(groupIndex);
    }
    m_waiting.append(request);
    if (!m_busy)
        startNext();
}

void FolderDropRequests::startNext()
{
    // A false result from run means the request ended at once, so the loop takes the next one. A
    // true result leaves m_busy set until finish runs from the deferred commit.
    while (!m_busy && !m_waiting.isEmpty()) {
        m_busy = true;
        if (!run(m_waiting.takeFirst()))
            m_busy = false;
    }
}

bool FolderDropRequests::run(const Request &request)
{
    if (!m_window)
        return false;
    Edited edited;
    edited.request = request;
    Settings_User::location_t &location = edited.location;
    // Only the first folder is shown in the dialog; commit gives the others its choices.
    location.path = folderOf(request.folders.first());
    location.active = true;
    location.recursive = true;
    if (request.toExistingGroup) {
        // The group may have been removed while the request waited in the queue.
        const int group = groupWithMaskIndex(request.maskIndex);
        if (group < 0)
            return false;
        location.incbin = true;
        // The group's first location lends its filters, flags and size limit.
        if (const Settings_User::location_t *first = g_settings.location(group, 0)) {
            location.include = first->include;
            location.exclude = first->exclude;
            location.recursive = first->recursive;
            location.incbin = first->incbin;
            location.onlyfilenames = first->onlyfilenames;
            location.sizelimit = first->sizelimit;
            location.dotdir = first->dotdir;
        }
    } else {
        // The last path component proposes the group name, so "/home/u/src" suggests "src". A path
        // with no slash ends the request.
        const int slash = location.path.lastIndexOf(QLatin1Char('/'));
        if (slash < 0)
            return false;
        // Every group searches by a bit of its own: without one left, nobody is asked for a name
        // that could not be used.
        if (g_settings.freeMaskIndex() < 0) {
            showInformation(tr("Add group"), tr("Tarnelo holds at most %1 groups.").arg(Settings_User::MaxMaskIndex + 1),
                            tr("Remove a group to add another one."));
            return false;
        }
        bringWindowToFront(m_window);
        edited.groupName = askGroupName(tr("Add group"), tr("Please write a group name"), location.path.mid(slash + 1),
                                        nullptr);
        // m_window is a QPointer and is checked again after the prompt: it is null if the window
        // was deleted meanwhile. An empty name cancels the request.
        if (edited.groupName.isEmpty() || !m_window)
            return false;
    }
    // Cancelling the editor ends the request with the settings untouched.
    if (!m_editLocation(m_window, &location))
        return false;
    // A queued scan and the settings window read the group list; the change waits for both.
    runWhenNoScanPending(
        this,
        [this, edited] {
            // The lambda holds its own copy of edited, so the record outlives this call until the
            // commit runs.
            commit(edited);
            finish();
        },
        m_gate);
    return true;
}

void FolderDropRequests::commit(const Edited &edited)
{
    int group = -1;
    if (edited.request.toExistingGroup) {
        group = groupWithMaskIndex(edited.request.maskIndex);
        if (group < 0)
            return; // the group was removed meanwhile
    } else {
        if (g_settings.freeMaskIndex() < 0)
            return; // every search bit was taken meanwhile: no group without one of its own
        group = g_settings.addGroup(edited.groupName, -1, true, nullptr);
    }
    const QStringList &folders = edited.request.folders;
    // Every folder of the request becomes one location, so room for all of them is reserved at
    // once.
    g_settings.reserveLocations(group, folders.size());
    const Settings_User::location_t &chosen = edited.location;
    for (int i = 0; i < folders.size(); ++i) {
        // The first location keeps the path as edited in the dialog. Each other one takes its own
        // folder with the first one's filters and flags.
        const QString path = i == 0 ? chosen.path : folderOf(folders.at(i));
        const int added = g_settings.addLocationFields(group, path, chosen.include, chosen.exclude, chosen.active,
                                                       chosen.recursive, chosen.incbin, chosen.onlyfilenames,
                                                       chosen.sizelimit);
        // Dot names are the first folder's own choice.
        if (i == 0)
            g_settings.location(group, added)->dotdir = chosen.dotdir;
    }
    // The mask index goes with the position so receivers can find the group again after later
    // changes.
    emit groupsChanged(edited.request.toExistingGroup, group, g_settings.groupMaskIndex(group));
}

void FolderDropRequests::finish()
{
    // The next request starts from the event loop, not inside the callback that just committed.
    m_busy = false;
    if (!m_waiting.isEmpty())
        QTimer::singleShot(0, this, &FolderDropRequests::startNext);
}
