#pragma once

#include <QMenu>
#include <QWidget>

#include <memory>

class QAction;
class QTreeWidgetItem;
class TreeWidget_Custom;
class pathDialog;

namespace Ui {
class page_groups;
}

// The "Groups" page of the settings window: the group tree with its buttons and context menu.
// Most changes stay in the tree until the window's OK stores it; edits of existing locations,
// path identifiers and groups loaded from a file reach the user settings at once.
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
};
