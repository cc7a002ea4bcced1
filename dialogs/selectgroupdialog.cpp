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
        auto *row = new QTreeWidgetItem({group.name});
        row->setForeground(0, QColor::fromRgba(0xff3c3c3c));
        ui->treeWidget_groups->addTopLevelItem(row);
    }
    ui->treeWidget_groups->setCurrentItem(nullptr);
    ui->treeWidget_groups->clearSelection();
    connect(ui->treeWidget_groups->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection &selected) {
                for (const QModelIndex &index : selected.indexes())
                    selectedRow = index.row();
            });
    ui->treeWidget_groups->adjustSize();
}

selectgroupdialog::~selectgroupdialog() = default;
