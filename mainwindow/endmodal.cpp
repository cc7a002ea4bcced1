#include "mainwindow/endmodal.h"

#include "mainwindow/multireplace.h"

#include <QApplication>
#include <QDialog>
#include <QWidget>

bool endTopModalWindow()
{
    if (QWidget *popup = QApplication::activePopupWidget()) {
        popup->close();
        return true;
    }
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal)
        return false;
    // A dialog's own reject may ask again (the focused replace asks whether to write), and a
    // timer that ends dialogs does not fire while its own slot waits in that question.
    if (auto *replace = qobject_cast<MultiReplace *>(modal))
        QMetaObject::invokeMethod(replace, [replace] { replace->on_btnOk_clicked(); }, Qt::QueuedConnection);
    else if (auto *dialog = qobject_cast<QDialog *>(modal))
        QMetaObject::invokeMethod(dialog, [dialog] { dialog->reject(); }, Qt::QueuedConnection);
    else
        QMetaObject::invokeMethod(modal, [modal] { modal->close(); }, Qt::QueuedConnection);
    return true;
}
