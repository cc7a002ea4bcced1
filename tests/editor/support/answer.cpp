/*
 * Records each modal window's title, then answers a message box with the button or closes any
 * other window.
 */
#include "answer.h"

ModalAnswerer::Step answerBox(QStringList &titles, QMessageBox::StandardButton button)
{
    return [&titles, button](QWidget *w) {
        titles << w->windowTitle();
        if (auto *box = qobject_cast<QMessageBox *>(w))
            box->done(button);
        else
            w->close();
    };
}
