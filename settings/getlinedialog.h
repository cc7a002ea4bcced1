#pragma once

#include <QDialog>

namespace Ui {
class getlinedialog;
}

// A small dialog that asks for one line of text: a label above a line edit, OK and Cancel.
class getlinedialog : public QDialog
{
    Q_OBJECT

public:
    explicit getlinedialog(QWidget *parent = nullptr);
    ~getlinedialog() override;
    getlinedialog(const getlinedialog &) = delete;
    getlinedialog &operator=(const getlinedialog &) = delete;

    // The window title, the label above the line and the line's text.
    void setTexts(const QString &title, const QString &label, const QString &text);
    // The line's text as typed (not trimmed).
    QString text() const;

private:
    Ui::getlinedialog *ui;
};
