/*
 * Raises a widget's top-level window before and after asking for focus; null does nothing.
 */
#include "settings/windowfront.h"

#include <QWidget>

void bringWindowToFront(QWidget *widget)
{
    if (!widget)
        return;
    QWidget *window = widget->window();
    window->show();
    window->raise();
    window->activateWindow();
    window->raise();
}
