/*
 * Empties a layout, nested layouts included.
 */
#include "settings/clearlayout.h"

#include <QLayout>
#include <QWidget>

void clearLayout(QLayout *layout)
{
    if (!layout)
        return;
    // takeAt(0) returns null once the layout is empty, which ends the loop.
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QLayout *inner = item->layout())
            clearLayout(inner);
        else if (QWidget *widget = item->widget())
            delete widget;
        // For a nested layout the item is that layout, so deleting the item frees it after it has
        // been emptied.
        delete item;
    }
}
