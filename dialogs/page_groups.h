#pragma once

#include "settings/settings_user.h"

#include <QMenu>
#include <QWidget>

#include <memory>
#include <vector>

class QAction;
class QTreeWidgetItem;
class TreeWidget_Custom;
class pathDialog;

namespace Ui {
class page_groups;
}

// The "Groups" page of the settings window: the group tree with its buttons and context menu.
// Most changes stay in the tree until the window's OK stores it; edits of existing locations and
// path identifiers reach the user settings at once. Groups loaded from a file are new rows, and
// the identifiers that came with them leave again unless the window keeps them.
class page_groups : public QWidget
{
    Q_OBJECT
public:
    explicit page_groups(QWidget *parent = nullptr);
    ~page_groups() override;

    TreeWidget_Custom *tree() const;
    bool isModified() const;
    void selectGroup(int index);
    void applyTexts();
    QTreeWidgetItem *firstSelectedItem() const;
    // Called when the settings window stores the tree: identifiers loaded from a file stay.
    void keepLoadedIdentifiers();

    bool modified = false;
    bool locationsEdited = false;

public slots:
    void ReloadGroups();
    void ShowContextMenu(QPoint pos);
    void RenameGroup();
    void SetPath();
    void AddPath();
    void VerifyPaths(bool relocate);
    void CopyLocation();
    void PasteLocation();
    void CopyGroup();
    void PasteGroup();
    void AddGroup();
    void AddLocation();
    void LoadFromFile();
    void treeDoubleClicked(QTreeWidgetItem *row, int column);
    void ShowLocationPage();
    void ShowLocationPageEditAll();
    void onItemChanged(QTreeWidgetItem *row, int column);
    void RemoveNodeFromAction();
    void RemoveNode(QTreeWidgetItem *row);

private:
    void storePathIdentifiers(const pathDialog &dialog);
    // copyRecords: the rows get records of their own instead of pointing into group.
    void appendGroupRow(Settings_User::group_t &group, bool copyRecords);

    std::unique_ptr<Ui::page_groups> ui;
    QMenu m_menu;
    QAction *m_addGroup = nullptr;
    QAction *m_rename = nullptr;
    QAction *m_adjustPath = nullptr;
    QAction *m_addLocation = nullptr;
    QAction *m_pasteLocation = nullptr;
    QAction *m_modifyLocations = nullptr;
    QAction *m_copyLocation = nullptr;
    QAction *m_modifyItem = nullptr;
    QAction *m_remove = nullptr;
    QAction *m_copyGroup = nullptr;
    QAction *m_pasteGroup = nullptr;
    std::vector<Settings_User::pathIdentifier_t> m_loadedIdentifiers;
};
