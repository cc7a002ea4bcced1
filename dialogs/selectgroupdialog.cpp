/*
 * Lists each group's name in g_settings.groups() order, so a row number is the group's index, and
 * records the selected row in selectedRow.
 */
#include "dialogs/selectgroupdialog.h"
#include "ui_selectgroupdialog.h"

#include "settings/settings_registry.h"

#include <QPushButton>

selectgroupdialog::selectgroupdialog(QWidget *parent) : QDialog(parent), ui(new Ui::selectgroupdialog)
{
    ui->setupUi(this);
    connect(ui->buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(ui->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    for (const Settings_User::group_t &group : g_settings.groups()) {
        // The text colour is left to the theme, as in the group tree.
        ui->treeWidget_groups->addTopLevelItem(new QTreeWidgetItem({group.name}));
    }
    // Nothing starts current or selected, so selectedRow stays -1 until the user picks a group.
    ui->treeWidget_groups->setCurrentItem(nullptr);
    ui->treeWidget_groups->clearSelection();
    connect(ui->treeWidget_groups->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection &selected) {
                // The last selected index wins; clearing the selection leaves selectedRow
                // unchanged.
                for (const QModelIndex &index : selected.indexes())
                    selectedRow = index.row();
            });
    ui->treeWidget_groups->adjustSize();
}

selectgroupdialog::~selectgroupdialog() = default;
