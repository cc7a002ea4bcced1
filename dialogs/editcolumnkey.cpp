/*
 * Turns a plain F2 press on a tree list into editing the given column of the current row.
 */
#include "dialogs/editcolumnkey.h"

#include <QKeyEvent>
#include <QTreeWidget>

bool editColumnOnF2(QTreeWidget *list, QEvent *event, int column)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() != Qt::Key_F2 || key->modifiers() != Qt::NoModifier)
        return false;
    if (QTreeWidgetItem *item = list->currentItem())
        list->editItem(item, column);
    // The key is reported as taken even without a current row, so the default first-column editing
    // never runs.
    return true;
}
