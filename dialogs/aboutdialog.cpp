/*
 * Fills the about dialog's labels from the fixed name, version and author strings, and wires its
 * three buttons. OK closes the dialog, the home button hands the home page to the desktop's URL
 * opener, and the license button opens the notices file only when it exists. The window title is
 * left blank, because the name and version are already shown in the label.
 */
#include "dialogs/aboutdialog.h"
#include "ui_aboutdialog.h"

#include "settings/apppaths.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QIcon>
#include <QPushButton>
#include <QUrl>

namespace {

const char kProgramName[] = "Tarnelo";
const char kVersion[] = "1.0.1";
const char kAuthors[] = "The Tarnelo developers";

} // namespace

AboutDialog::AboutDialog(QWidget *parent) : QDialog(parent), ui(new Ui::AboutDialog)
{
    ui->setupUi(this);
    setWindowTitle(QString());
    setWindowIcon(QIcon(QStringLiteral(":/gui/tarnelo.svg")));
    ui->labelProgramName->setText(QLatin1String(kProgramName) + QLatin1Char(' ') + QLatin1String(kVersion));
    ui->labelProgramAuthor->setText(tr("Authors:\n%1").arg(QLatin1String(kAuthors)));
    ui->label_2->setText(tr("Copyright (C) 2026 %1.\nAll rights reserved.").arg(QLatin1String(kAuthors)));
    connect(ui->buttonBox->button(QDialogButtonBox::Ok), &QPushButton::clicked, this, &AboutDialog::on_okButton_clicked);
}

AboutDialog::~AboutDialog() = default;

const char *AboutDialog::homePage()
{
    return "https://www.tarnelo.org/";
}

QString AboutDialog::licensePath()
{
    return settingsFilePath(false, QStringLiteral("LICENSE-3RDPARTY.txt"), APPPATH_PROGRAM);
}

void AboutDialog::on_okButton_clicked()
{
    close();
}

void AboutDialog::on_pushHome_clicked()
{
    // The result of openUrl is not checked, so the dialog stays as it was whether or not a browser
    // opens.
    QDesktopServices::openUrl(QUrl(QLatin1String(homePage())));
}

void AboutDialog::on_pushLicense_clicked()
{
    // A missing file would only make the platform's opener complain.
    const QString path = licensePath();
    if (QFileInfo(path).isFile())
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}
