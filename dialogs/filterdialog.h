#pragma once

#include <QDialog>

#include <memory>

class QAction;
class QMenu;
class QTreeWidget;

namespace Ui {
class filterDialog;
}

// "Filters": the filter presets as rows of name and pattern text. The rows are the dialog's
// own until the caller copies them back after Ok; ADD FROM FILE alone adds to the global list.
class filterDialog : public QDialog
{
    Q_OBJECT
public:
    explicit filterDialog(QWidget *parent = nullptr);
    ~filterDialog() override;

    QTreeWidget *filterTree() const;

public slots:
    void reloadFilters();
    void showContextMenu(QPoint pos);
    void onAddClicked();
    void onAddFromFileClicked();
    void onRemoveSelected();
    void onEditNameSelected();
    void onEditFilterSelected();
    void onOkClicked();

private:
    void editFirstSelected(int column);

    std::unique_ptr<Ui::filterDialog> ui;
    std::unique_ptr<QMenu> m_menu;
    QAction *m_add = nullptr;
    QAction *m_remove = nullptr;
    QAction *m_editName = nullptr;
    QAction *m_editFilter = nullptr;
};
