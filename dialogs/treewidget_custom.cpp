/*
 * Shows search groups as top-level rows and their folders as child rows, with each child carrying
 * a location record through setLocationOf and locationOf. Records made here are flagged
 * editorOwned and are freed with their row or by the destructor; other records belong to the
 * registry, and editLocation refuses to change them while a scan runs. New and edited locations
 * pass through the location dialog and then applyLocation, which writes a record into its rows.
 * Drags started here carry a private format and reorder rows, while dropped folders become new
 * locations, in a new group when dropped on empty space. copiedGroup and copiedLocation name the
 * rows to paste from and are cleared whenever discardRow removes them.
 */
#include "dialogs/treewidget_custom.h"

#include "dialogs/droppedpaths.h"
#include "dialogs/locationdialog.h"
#include "dialogs/locationitem.h"
#include "dialogs/scanrefusal.h"
#include "settings/groupnameprompt.h"
#include "settings/messageboxes.h"
#include "settings/settings_registry.h"
#include "settings/windowfront.h"

#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QFileInfo>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>

#include <algorithm>
#include <memory>

namespace {

// Only the presence of this format is checked, never the payload.
const char kInternalFormat[] = "grp/drop_internal";

constexpr Qt::ItemFlags kGroupFlags = Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsUserCheckable |
                                      Qt::ItemIsEnabled | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
// Location rows lack the drag and drop flags; drags of any row start in mouseMoveEvent instead.
constexpr Qt::ItemFlags kLocationFlags =
    Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled;

// What a location added beside others takes from them: everything but its folder.
void copySettings(const Settings_User::location_t &from, Settings_User::location_t *to)
{
    to->include = from.include;
    to->exclude = from.exclude;
    to->recursive = from.recursive;
    to->incbin = from.incbin;
    to->onlyfilenames = from.onlyfilenames;
    to->sizelimit = from.sizelimit;
    to->dotdir = from.dotdir;
    to->active = from.active;
}

// The copy is editorOwned, so it is freed with its row, and a pasted row never shares a record
// with the row it was copied from.
Settings_User::location_t *ownedCopy(const Settings_User::location_t &from)
{
    Settings_User::location_t *copy = TreeWidget_Custom::newOwnedLocation();
    copy->uipath = from.uipath;
    copy->path = from.path;
    copySettings(from, copy);
    return copy;
}

QString shownPath(const Settings_User::location_t &location)
{
    // uipath wins when set; an empty uipath shows the folder path.
    return toConfiguredSeparators(location.uipath.isEmpty() ? location.path : location.uipath);
}

} // namespace

// Groups are the only parents, so a location row gives its group, while a group row or null comes
// back unchanged.
QTreeWidgetItem *groupRowOf(QTreeWidgetItem *row)
{
    return row && row->parent() ? row->parent() : row;
}

TreeWidget_Custom::TreeWidget_Custom(QWidget *parent) : QTreeWidget(parent)
{
}

TreeWidget_Custom::~TreeWidget_Custom()
{
    // Records the settings window did not store (it was cancelled) go with the tree.
    for (int g = 0; g < topLevelItemCount(); ++g) {
        QTreeWidgetItem *group = topLevelItem(g);
        for (int l = 0; l < group->childCount(); ++l)
            freeOwnedRecord(group->child(l));
    }
}

void TreeWidget_Custom::freeOwnedRecord(QTreeWidgetItem *row)
{
    Settings_User::location_t *record = locationOf(row);
    if (record && record->editorOwned)
        delete record;
}

Settings_User::location_t *TreeWidget_Custom::newOwnedLocation()
{
    auto *record = new Settings_User::location_t;
    record->editorOwned = true;
    return record;
}

void TreeWidget_Custom::discardRow(QTreeWidgetItem *row)
{
    if (!row)
        return;
    // Copy marks are cleared first, so a later paste never reads a freed row.
    auto forget = [this](QTreeWidgetItem *item) {
        if (copiedGroup == item)
            copiedGroup = nullptr;
        if (copiedLocation == item)
            copiedLocation = nullptr;
        freeOwnedRecord(item);
    };
    for (int i = 0; i < row->childCount(); ++i)
        forget(row->child(i));
    forget(row);
    // Deleting a row also deletes its child rows, whose records were freed above; a null row is
    // ignored.
    delete row;
}

QTreeWidgetItem *TreeWidget_Custom::newGroupRow(const QString &name)
{
    auto *row = new QTreeWidgetItem;
    row->setText(0, name);
    row->setFlags(kGroupFlags);
    row->setFont(0, QFont(QStringLiteral("Segoe UI"), 10, QFont::Bold));
    // The text colour is left to the theme: a fixed dark grey is unreadable on a dark one.
    row->setCheckState(0, Qt::Unchecked);
    row->setData(2, locationitem::Role, -1);
    return row;
}

bool TreeWidget_Custom::roomForGroups(int count)
{
    // The new groups must fit within MaxMaskIndex + 1 rows, one for each mask index from 0.
    if (topLevelItemCount() + count <= Settings_User::MaxMaskIndex + 1)
        return true;
    showInformation(tr("Add group"), tr("Tarnelo holds at most %1 groups.").arg(Settings_User::MaxMaskIndex + 1),
                    tr("Remove a group to add another one."));
    return false;
}

QTreeWidgetItem *TreeWidget_Custom::addGroupItem(const QString &name)
{
    if (!roomForGroups(1))
        return nullptr;
    // An unnamed group is numbered after the count: with two groups it is called "Name 3", even if
    // that name is already taken.
    QTreeWidgetItem *row = newGroupRow(name.isEmpty() ? QStringLiteral("Name %1").arg(topLevelItemCount() + 1) : name);
    addTopLevelItem(row);
    resizeColumnToContents(0);
    modified = true;
    return row;
}

bool TreeWidget_Custom::addLocation()
{
    // The target is the current row's group, else the last group, else a newly made one, and
    // making one fails when no further group fits.
    QTreeWidgetItem *group = groupRowOf(currentItem());
    if (!group && topLevelItemCount() > 0)
        group = topLevelItem(topLevelItemCount() - 1);
    if (!group)
        group = addGroupItem(QString());
    if (!group)
        return false;
    // modified is set before the dialog, so it stays set even when the dialog is cancelled.
    modified = true;
    return editLocation(group, false);
}

bool TreeWidget_Custom::editLocation(QTreeWidgetItem *row, bool editAll)
{
    if (!row)
        return false;
    locationdialog dialog(this);
    if (!row->parent() && !editAll) {
        // The new record is held by unique_ptr, so a cancelled dialog frees it; release hands it
        // to applyLocation.
        std::unique_ptr<Settings_User::location_t> made(newOwnedLocation());
        dialog.setup(row, made.get(), false);
        QTreeWidgetItem *current = currentItem();
        // Both calls may run, and then a current location's own folder wins over its group's first
        // folder.
        if (current && current->childCount() > 0 && locationOf(current->child(0)))
            dialog.setBrowseFolder(locationOf(current->child(0))->path);
        if (locationOf(current))
            dialog.setBrowseFolder(locationOf(current)->path);
        dialog.show();
        if (dialog.exec() != QDialog::Accepted)
            return false;
        applyLocation(row, made.release(), false);
        resizeColumnToContents(0);
        return true;
    }

    // A location row edits its own record; a group row edits its first location's record, whose
    // settings stand for the group.
    Settings_User::location_t *record = nullptr;
    if (row->parent()) {
        record = locationOf(row);
    } else if (row->childCount() == 0) {
        QMessageBox::information(this, tr("No locations"), tr("Group %1 has no locations to modify").arg(row->text(0)),
                                 QMessageBox::Ok);
        return false;
    } else {
        record = locationOf(row->child(0));
    }
    if (!record)
        return false;
    // Existing records may be the registry's own, which a queued scan reads: the dialog works on
    // a copy that reaches them only once nothing scans.
    Settings_User::location_t edited = *record;
    dialog.setup(row, &edited, editAll);
    dialog.show();
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // A running scan matters only when a record to be written belongs to the registry; with
    // editAll every location of the group is checked.
    bool stored = !record->editorOwned;
    for (int i = 0; editAll && i < row->childCount(); ++i)
        if (Settings_User::location_t *other = locationOf(row->child(i)))
            stored = stored || !other->editorOwned;
    if (stored && refuseWhileScanning())
        return false;
    // A path emptied in the dialog would leave the row without a folder: it keeps its own.
    if (edited.path.isEmpty())
        edited.path = record->path;
    *record = edited;
    // dialog.editAll, not the argument, decides whether the settings reach the whole group.
    applyLocation(row, record, dialog.editAll);
    resizeColumnToContents(0);
    return true;
}

// Returns the row that now holds the record: the edited location row, the group for a group-wide
// edit or a dropped empty path, or a new child row.
QTreeWidgetItem *TreeWidget_Custom::applyLocation(QTreeWidgetItem *row, Settings_User::location_t *record,
                                                  bool editAll)
{
    if (!row || !record)
        return nullptr;
    if (row->parent()) {
        if (record->path.isEmpty()) {
            // A record without a folder takes it from the row's shown text, with the separators
            // turned back.
            record->path = fromConfiguredSeparators(row->text(0));
        } else {
            // A new folder replaces the shown path, and the group's identifier, if it has one, is
            // applied to the row again.
            if (record->uipath != record->path)
                record->uipath = record->path;
            row->setText(0, shownPath(*record));
            QTreeWidgetItem *group = row->parent();
            const QString idPath = group->data(1, locationitem::Role).toString();
            if (!idPath.isEmpty()) {
                const Settings_User::pathIdentifier_t identifier{group->text(1), idPath};
                applyIdentifierToLocationItem(row, &identifier, false);
            }
        }
        row->setText(1, record->include);
        return row;
    }
    if (editAll) {
        for (int i = 0; i < row->childCount(); ++i) {
            QTreeWidgetItem *child = row->child(i);
            Settings_User::location_t *other = locationOf(child);
            if (!other)
                continue;
            // The source record already holds the settings; each child's include text is
            // refreshed.
            if (other != record)
                copySettings(*record, other);
            child->setText(1, other->include);
        }
        return row;
    }
    if (record->path.isEmpty()) {
        // A record without a folder is freed here, so the caller must not use it afterwards.
        delete record;
        return row;
    }
    QTreeWidgetItem *added = newLocationRow(record);
    row->addChild(added);
    row->setExpanded(true);
    // A group that gains a location is ticked.
    row->setCheckState(0, Qt::Checked);
    modified = true;
    return added;
}

QTreeWidgetItem *TreeWidget_Custom::newLocationRow(Settings_User::location_t *record)
{
    auto *row = new QTreeWidgetItem;
    row->setText(0, shownPath(*record));
    row->setText(1, record->include);
    row->setFlags(kLocationFlags);
    row->setCheckState(0, Qt::Checked);
    setLocationOf(row, record);
    return row;
}

void TreeWidget_Custom::pasteGroup()
{
    if (!copiedGroup || copiedGroup->parent())
        return;
    QTreeWidgetItem *copied = copiedGroup;
    // A group "Docs" is pasted as "Docs-Copy"; nothing happens when no further group fits.
    QTreeWidgetItem *pasted = addGroupItem(QStringLiteral("%1-%2").arg(copied->text(0), QStringLiteral("Copy")));
    if (!pasted)
        return;
    if (!copied->text(1).isEmpty()) {
        // The identifier is carried over only if the registry still knows it.
        if (const Settings_User::pathIdentifier_t *identifier = g_settings.findPathIdentifier(copied->text(1))) {
            pasted->setData(1, locationitem::Role, identifier->path);
            pasted->setText(1, identifier->id);
        }
    }
    for (int i = 0; i < copied->childCount(); ++i)
        if (const Settings_User::location_t *record = locationOf(copied->child(i)))
            applyLocation(pasted, ownedCopy(*record), false);
}

void TreeWidget_Custom::pasteLocation(QTreeWidgetItem *row)
{
    if (!row || row->parent() || !copiedLocation)
        return;
    if (const Settings_User::location_t *record = locationOf(copiedLocation))
        applyLocation(row, ownedCopy(*record), false);
}

void TreeWidget_Custom::mousePressEvent(QMouseEvent *event)
{
    // The base class runs first so clicks select as usual; the press point is kept for the drag
    // threshold and to find the dragged row.
    QTreeWidget::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        dragStartPosition = event->pos();
}

void TreeWidget_Custom::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    // A movement shorter than the platform's drag distance still counts as a click.
    if ((event->pos() - dragStartPosition).manhattanLength() < QApplication::startDragDistance())
        return;
    if (!itemAt(dragStartPosition))
        return;
    auto *drag = new QDrag(this);
    auto *mime = new QMimeData;
    mime->setData(QLatin1String(kInternalFormat), QByteArrayLiteral("data"));
    drag->setMimeData(mime);
    // exec blocks until the drag ends; the drop side does the moving, so the result is not read.
    drag->exec(Qt::MoveAction);
}

void TreeWidget_Custom::dragEnterEvent(QDragEnterEvent *event)
{
    handleDrop(event, false);
}

void TreeWidget_Custom::dragMoveEvent(QDragMoveEvent *event)
{
    handleDrop(event, false);
}

void TreeWidget_Custom::dragLeaveEvent(QDragLeaveEvent *event)
{
    // The selection shown as drop feedback is removed when the drag leaves.
    event->ignore();
    clearSelection();
}

void TreeWidget_Custom::dropEvent(QDropEvent *event)
{
    handleDrop(event, true);
}

bool TreeWidget_Custom::isOwnDrag(const QDropEvent *event) const
{
    return event->source() == this;
}

void TreeWidget_Custom::handleDrop(QDropEvent *event, bool drop)
{
    // Each event starts rejected and with no selection; it is accepted only once the checks below
    // pass.
    event->ignore();
    clearSelection();
    const QMimeData *mime = event->mimeData();
    if (!mime)
        return;
    const bool ownFormat = mime->hasFormat(QLatin1String(kInternalFormat));
    const bool internal = ownFormat && isOwnDrag(event);
    // The format coming from another tree is refused, since its rows are not in this tree.
    if (ownFormat && !internal)
        return;
    QStringList paths;
    if (!internal) {
        paths = droppedPaths(mime);
        if (paths.isEmpty())
            return;
    }
    QTreeWidgetItem *target = itemAt(event->pos());
    // The target's group is selected as feedback for outside drops; a point outside the viewport
    // is refused.
    if (target && !internal)
        groupRowOf(target)->setSelected(true);
    else if (!target && !viewport()->rect().contains(event->pos()))
        return;
    if (internal) {
        event->acceptProposedAction();
    } else {
        // The source never deletes what was dropped here.
        event->setDropAction(Qt::CopyAction);
        event->accept();
    }
    // Enter and move events stop here; only the drop itself changes the tree.
    if (!drop)
        return;
    if (internal)
        moveInternally(target);
    else
        dropFromOutside(paths, target);
}

void TreeWidget_Custom::moveInternally(QTreeWidgetItem *target)
{
    // With fewer than two groups nothing moves, not even a location within the only group.
    if (topLevelItemCount() < 2)
        return;
    QTreeWidgetItem *source = itemAt(dragStartPosition);
    if (!source)
        return;
    // A drop on empty space aims at the last group.
    if (!target)
        target = topLevelItem(topLevelItemCount() - 1);
    const int sourceGroup = indexOfTopLevelItem(groupRowOf(source));
    const int targetGroup = indexOfTopLevelItem(groupRowOf(target));
    // A group as target gives -1, so a dragged location is appended to that group.
    const int targetIndex = target->parent() ? target->parent()->indexOfChild(target) : -1;
    if (sourceGroup < 0 || targetGroup < 0)
        return;
    modified = true;
    QTreeWidgetItem *expand = nullptr;
    if (QTreeWidgetItem *from = source->parent()) {
        from->takeChild(from->indexOfChild(source));
        expand = topLevelItem(targetGroup);
        // The indexes were read before the take: moving child 0 onto child 2 of a group with 3
        // children leaves 2, so the row goes in at index 2, the end; min keeps the index in range.
        if (targetIndex >= 0)
            expand->insertChild(std::min(targetIndex, expand->childCount()), source);
        else
            expand->addChild(source);
    } else {
        // Moving group 0 onto group 2 takes it out first, so reinserting at index 2 places it
        // after the former group 2.
        takeTopLevelItem(sourceGroup);
        insertTopLevelItem(targetGroup, source);
        expand = source;
    }
    expand->setExpanded(true);
    clearSelection();
    source->setSelected(true);
}

void TreeWidget_Custom::dropFromOutside(const QStringList &paths, QTreeWidgetItem *target)
{
    QTreeWidgetItem *madeGroup = nullptr;
    if (!target) {
        // Nobody is asked for a name that could not be used.
        if (!roomForGroups(1))
            return;
        bringWindowToFront(this);
        // The base name of the first path is offered, so "/data/photos.old" proposes "photos"; an
        // empty answer cancels the drop.
        const QString name = askGroupName(tr("Add group"), tr("Please write a group name"),
                                          QFileInfo(paths.first()).baseName(), this);
        if (name.isEmpty())
            return;
        target = madeGroup = addGroupItem(name);
        if (!target)
            return;
    }
    QTreeWidgetItem *group = groupRowOf(target);
    // The first location copies the settings of the group's first existing location, if there is
    // one.
    Settings_User::location_t *first = newOwnedLocation();
    first->path = droppedFolder(paths.first());
    if (group->childCount() > 0)
        if (const Settings_User::location_t *model = locationOf(group->child(0)))
            copySettings(*model, first);
    QTreeWidgetItem *row = applyLocation(group, first, false);
    // The first location opens the dialog. Its record is editor-owned, so no scan refuses it; a
    // cancel removes the row and any group made for this drop, and discardRow ignores null.
    if (!editLocation(row, false)) {
        discardRow(row);
        discardRow(madeGroup);
        return;
    }
    // The other paths take the first location's settings as edited, without a dialog.
    for (int i = 1; i < paths.size(); ++i) {
        Settings_User::location_t *next = newOwnedLocation();
        next->path = droppedFolder(paths[i]);
        copySettings(*first, next);
        applyLocation(group, next, false);
    }
}
