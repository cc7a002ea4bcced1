/*
 * Asks for a group name in a loop that ends only on a non-empty line or a cancel.
 */
#include "settings/groupnameprompt.h"

#include "settings/getlinedialog.h"
#include "settings/messageboxes.h"

#include <QCoreApplication>

QString askGroupName(const QString &title, const QString &label, const QString &defaultText, QWidget *parent)
{
    getlinedialog dialog(parent);
    dialog.setTexts(title, label, defaultText);
    for (;;) {
        if (dialog.exec() != QDialog::Accepted)
            return QString();
        // Nothing is trimmed, so a line of spaces counts as a name.
        const QString name = dialog.text();
        if (!name.isEmpty())
            return name;
        // The warning box is modal and has no parent; once it closes, the same dialog object runs
        // again.
        showInformation(QCoreApplication::translate("QWidget", "Warning"),
                        QCoreApplication::translate("QWidget", "Please type a group name"), QString());
    }
}
