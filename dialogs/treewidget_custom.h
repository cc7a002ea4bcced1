#pragma once

#include "settings/settings_user.h"

#include <QPoint>
#include <QTreeWidget>

class QDropEvent;

// The group tree of the groups page: a top-level row per group, a child row per location
// (row format in locationitem.h). Rows move by drag and drop inside the tree; folders and files
// dropped from outside become locations. Location records the tree makes itself are marked
// editorOwned and freed by the tree when their row goes, or by the settings window once stored.
class TreeWidget_Custom : public QTreeWidget
{
    Q_OBJECT
public:
    explicit TreeWidget_Custom(QWidget *parent = nullptr);
    ~TreeWidget_Custom() override;

    // A new group row; null, with a box that says why, when the tree has no room for one.
    QTreeWidgetItem *addGroupItem(const QString &name);
    // Whether count more groups fit beside the tree's rows (every group searches by a bit of its
    // own); when not, a box says so.
    bool roomForGroups(int count);
    bool addLocation();
    bool editLocation(QTreeWidgetItem *row, bool editAll);
    QTreeWidgetItem *applyLocation(QTreeWidgetItem *row, Settings_User::location_t *record, bool editAll);
    void pasteGroup();
    void pasteLocation(QTreeWidgetItem *row);
    void handleDrop(QDropEvent *event, bool drop);

    // Takes the row out and destroys it with its location rows, freeing the records the tree
    // made and forgetting copies of what goes.
    void discardRow(QTreeWidgetItem *row);

    // A heap record with the defaults, marked as made by the tree.
    static Settings_User::location_t *newOwnedLocation();
    // Rows built whole before they join the tree, so joining reports no change.
    static QTreeWidgetItem *newGroupRow(const QString &name);
    static QTreeWidgetItem *newLocationRow(Settings_User::location_t *record);
    // Frees the row's record when the tree made it.
    static void freeOwnedRecord(QTreeWidgetItem *row);

    QTreeWidgetItem *copiedGroup = nullptr;
    QTreeWidgetItem *copiedLocation = nullptr;
    bool modified = false;
    QPoint dragStartPosition;

protected:
    // Whether the drag that brought the event was started by this tree; the dragged row is
    // found at this tree's own press position, so only its own drags may move rows.
    virtual bool isOwnDrag(const QDropEvent *event) const;

    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void moveInternally(QTreeWidgetItem *target);
    void dropFromOutside(const QStringList &paths, QTreeWidgetItem *target);
};

// The group row of a row: itself for a group row.
QTreeWidgetItem *groupRowOf(QTreeWidgetItem *row);
