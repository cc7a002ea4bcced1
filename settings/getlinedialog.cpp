/*
 * A dialog built from its designer form that shows a title, a label and an editable line of text.
 */
#include "settings/getlinedialog.h"

#include "ui_getlinedialog.h"

getlinedialog::getlinedialog(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::getlinedialog)
{
    ui->setupUi(this);
}

getlinedialog::~getlinedialog()
{
    // ui is allocated in the constructor and freed only here; copying is deleted so it is never
    // freed twice.
    delete ui;
}

void getlinedialog::setTexts(const QString &title, const QString &label, const QString &text)
{
    setWindowTitle(title);
    ui->lblTitle->setText(label);
    ui->lineName->setText(text);
}

QString getlinedialog::text() const
{
    return ui->lineName->text();
}
