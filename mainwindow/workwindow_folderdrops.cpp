// Folders dropped on the group bar or sent by a client become locations of a group.
#include "mainwindow/workwindow.h"

#include "dialogs/locationdialog.h"
#include "dialogs/selectgroupdialog.h"
#include "mainwindow/folderdroprequests.h"
#include "mainwindow/groupboxscrollable_dragdrop.h"
#include "settings/settings_registry.h"
#include "settings/windowfront.h"

namespace {

// The location dialog over the window's centre, on the request's own copy of the location.
bool editDroppedLocation(QWidget *window, Settings_User::location_t *location)
{
    locationdialog dialog(window);
    dialog.setLocation(location, nullptr);
    dialog.move(window->geometry().center() - dialog.rect().center());
    dialog.show();
    bringWindowToFront(window);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace

void WorkWindow::createFolderDrops()
{
    folderDrops = new FolderDropRequests(this, editDroppedLocation, this, groupChanges);
    connect(group_groups, &GroupBox_DragDrop::foldersDropped, folderDrops,
            [this](const QStringList &folders, int groupIndex, int) { folderDrops->addFolders(groupIndex, folders); });
    connect(folderDrops, &FolderDropRequests::groupsChanged, this, &WorkWindow::reloadGroupsFromDrop);
    // Folders a script sent end here too: the new locations outlive a crash of this window.
    connect(folderDrops, &FolderDropRequests::groupsChanged, this, &WorkWindow::saveChangedSettings);
}

void WorkWindow::onLocalServerGroupAndLocationAdded(int groupMaskIndex, QStringList locations)
{
    bringWindowToFront(this);
    int group = -1;
    // The request's action index: 2 lets the user pick the group, anything else makes one.
    if (groupMaskIndex == 2) {
        // Shown by exec alone: a dialog already visible would not become modal.
        selectgroupdialog dialog;
        if (dialog.exec() != QDialog::Accepted || dialog.selectedRow < 0
            || size_t(dialog.selectedRow) >= g_settings.groups().size())
            return;
        group = dialog.selectedRow;
    }
    folderDrops->addFolders(group, locations);
}
