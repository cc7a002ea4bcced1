#include "dialogs/rescandialog.h"
#include "ui_rescandialog.h"

rescandialog::rescandialog(const QString &text, QWidget *parent) : QDialog(parent), ui(new Ui::rescandialog)
{
    ui->setupUi(this);
    ui->lblRescanText->setText(text);
    // Fixed, but large enough for the message and the buttons in the fonts of this desktop.
    setFixedSize(sizeHint().expandedTo(minimumSize()));
}

rescandialog::~rescandialog() = default;

void rescandialog::choose(Choice choice)
{
    if (result)
        *result = choice;
    close();
}

void rescandialog::on_btnScan_clicked()
{
    choose(ScanNow);
}

void rescandialog::on_btnStopScan_clicked()
{
    choose(StopReminders);
}

void rescandialog::on_BtnCancel_clicked()
{
    choose(Later);
}
