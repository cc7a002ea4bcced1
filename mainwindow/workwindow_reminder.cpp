// The hourly reminder to rescan the groups.
#include "mainwindow/workwindow.h"

#include "dialogs/rescanreminder.h"

#include <QDate>

void WorkWindow::onTimerTickUsing()
{
    // Skipped while another modal window is open: it asks again an hour later.
    if (!closing() && runRescanReminder(this, QDate::currentDate()))
        Scan();
}
