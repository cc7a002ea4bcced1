#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class AboutDialog;
}

// The program's name, version, authors and acknowledgements, with buttons for the home page and
// for the notices of the libraries the program is built with.
class AboutDialog : public QDialog
{
    Q_OBJECT
public:
    explicit AboutDialog(QWidget *parent = nullptr);
    ~AboutDialog() override;

    static const char *homePage();
    // LICENSE-3RDPARTY.txt beside the program.
    static QString licensePath();

private:
    // Connected by pointer to the button box's OK: as a plain function, the form's by-name
    // wiring does not look for an "okButton".
    void on_okButton_clicked();

private slots:
    void on_pushLicense_clicked();
    void on_pushHome_clicked();

private:
    std::unique_ptr<Ui::AboutDialog> ui;
};
