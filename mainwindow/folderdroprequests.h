#pragma once

#include "settings/settings_user.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>

class GroupChangeGate;

// Folders dropped on the group bar or sent by a client become locations of a group: the first
// one is edited in the location dialog and the others follow its choices. One request runs at a
// time; others wait their turn. The dialog edits a copy, and the group list changes only on OK,
// in one step, once no scan is pending; no record or position of the settings is kept across a
// dialog, the group is found again by its mask index.
class FolderDropRequests : public QObject
{
    Q_OBJECT
public:
    // Shows the location dialog over the window for the record; true when the user confirmed.
    using LocationEditor = std::function<bool(QWidget *window, Settings_User::location_t *location)>;

    // The group list changes only while gate (when given) is not held.
    FolderDropRequests(QWidget *window, LocationEditor editLocation, QObject *parent = nullptr,
                       const GroupChangeGate *gate = nullptr);

    // groupIndex -1 asks for the name of a new group. Entries are taken as given: a folder, or
    // a file whose folder is meant.
    void addFolders(int groupIndex, const QStringList &folders);
    // A request is being asked, edited or waits for a scan to end.
    bool isBusy() const { return m_busy; }

    // The folder an entry stands for: itself when it is a folder, else the one that holds it.
    static QString folderOf(const QString &entry);

signals:
    // After the group list changed: the group that received the folders.
    void groupsChanged(bool existingGroup, int groupIndex, int groupMaskIndex);

private:
    struct Request
    {
        bool toExistingGroup = false;
        int maskIndex = -1;
        QStringList folders;
    };
    struct Edited
    {
        Request request;
        QString groupName;
        Settings_User::location_t location;
    };

    void startNext();
    // False when nothing is left to do for the request.
    bool run(const Request &request);
    void commit(const Edited &edited);
    void finish();

    QPointer<QWidget> m_window;
    LocationEditor m_editLocation;
    QPointer<const GroupChangeGate> m_gate;
    QList<Request> m_waiting;
    bool m_busy = false;
};

// The position of the group with this mask index, -1 when there is none.
int groupWithMaskIndex(int maskIndex);
