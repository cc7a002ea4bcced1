#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class selectgroupdialog;
}

// A list of all groups, active or not, from which the user picks the one to receive folders.
// selectedRow is the group's index in the group list, -1 when none was picked; the caller checks
// it against the list again when exec returns.
class selectgroupdialog : public QDialog
{
public:
    explicit selectgroupdialog(QWidget *parent = nullptr);
    ~selectgroupdialog() override;

    int selectedRow = -1;

private:
    std::unique_ptr<Ui::selectgroupdialog> ui;
};
