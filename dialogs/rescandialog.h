#pragma once

#include <QDialog>
#include <QString>

#include <memory>

namespace Ui {
class rescandialog;
}

// Reminds the user to rescan the groups. Its buttons write the choice into the caller's integer
// and close the dialog: 1 scan now, 2 stop the reminders, 0 later. Closing it any other way
// leaves the integer as the caller set it.
class rescandialog : public QDialog
{
    Q_OBJECT
public:
    enum Choice { Later = 0, ScanNow = 1, StopReminders = 2 };

    explicit rescandialog(const QString &text, QWidget *parent = nullptr);
    ~rescandialog() override;

    int *result = nullptr;

private slots:
    void on_btnScan_clicked();
    void on_btnStopScan_clicked();
    void on_BtnCancel_clicked();

private:
    void choose(Choice choice);

    std::unique_ptr<Ui::rescandialog> ui;
};
