#pragma once

#include <QMessageBox>
#include <QString>

// What a message box said.
struct Told {
    QString title;
    QString text;
    QString informative;
};

inline Told toldBy(const QMessageBox *box)
{
    return {box->windowTitle(), box->text(), box->informativeText()};
}
