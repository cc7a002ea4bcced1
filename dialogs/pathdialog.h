#pragma once

#include "settings/settings_user.h"

#include <QDialog>
#include <QMenu>

#include <memory>

class QAction;
class QTreeWidget;
class QTreeWidgetItem;

namespace Ui {
class pathDialog;
}

// "Adjust Paths": the path identifiers as rows of name and folder. Multi mode edits the list
// and can move every location of an identifier to a new folder; single mode picks one
// identifier for a group and can move the group's locations over to it. It changes only its
// own rows, except the group's rows that REMAP ID moves.
class pathDialog : public QDialog
{
    Q_OBJECT
public:
    enum Mode { Multi = 0, Single = 1 };
    enum ResultCode { Plain = 0, RemappedAll = 1, RemappedId = 2 };

    pathDialog(QWidget *parent, int mode, const Settings_User::pathIdentifier_t *currentIdentifier,
               QTreeWidgetItem *groupItem);
    ~pathDialog() override;

    QTreeWidget *tree() const;
    // The first row whose Select box is ticked, or null.
    QTreeWidgetItem *selectedRow() const;
    void setRow(int index, bool ticked, const QString &name, const QString &folder);
    bool isNameFree(const QString &name) const;
    QString uniqueName(const QString &base, int first) const;
    // kind 0 only asks, 1 sets the row's folder, 2 sets it after a confirmation.
    QString chooseFolder(QTreeWidgetItem *row, int kind);

    int mode;
    int resultCode = Plain;
    const Settings_User::pathIdentifier_t *currentIdentifier;
    QTreeWidgetItem *groupItem;

public slots:
    void showContextMenu(QPoint pos);
    void onNewClicked();
    void onRemoveSelected();
    void onEditFirstColumnSelected();
    void treeDoubleClicked(QTreeWidgetItem *row, int column);
    void treeItemDataChanged(QTreeWidgetItem *row, int column);
    void onEditSecondColumnSelected();
    void onOkClicked();
    void onRemapIdClicked();
    void onRemapPathAllClicked();

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    QTreeWidgetItem *appendRow(const QString &name, const QString &folder);
    QTreeWidgetItem *firstSelected() const;

    std::unique_ptr<Ui::pathDialog> ui;
    QMenu m_menu;
    QAction *m_new = nullptr;
    QAction *m_remove = nullptr;
    QAction *m_editName = nullptr;
    QAction *m_editPath = nullptr;
};
