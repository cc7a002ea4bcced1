#include "dialogs/rescanreminder.h"

#include "dialogs/rescandialog.h"
#include "settings/settings_registry.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDate>

bool runRescanReminder(QWidget *parent, const QDate &today)
{
    // Reminders never stack, nor interrupt another modal window.
    if (QApplication::activeModalWidget())
        return false;
    // A value that reads as true but names no interval ("true", "7") would remind every hour.
    const int days = rescanIntervalDaysAt(g_settings.appString(APP_RESCAN_INTERVAL).toInt());
    if (!g_settings.appBool(APP_RESCAN_INTERVAL) || days <= 0)
        return false;
    // An unreadable date is due: answering the reminder stores a good one.
    const QDate due = QDate::fromString(g_settings.appString(APP_LAST_RESCAN), g_dateFormat);
    if (due.isValid() && today < due)
        return false;

    const QString text = QCoreApplication::translate(
        "WorkWindow", "You haven't scanned the content in your groups in %1 days. \n Do you want to perform the scan now?")
                             .arg(days);
    int choice = rescandialog::Later;
    rescandialog dialog(text, parent);
    dialog.result = &choice;
    dialog.exec();

    if (choice == rescandialog::StopReminders) {
        g_settings.setAppString(APP_RESCAN_INTERVAL, QStringLiteral("0"));
        return false;
    }
    g_settings.setAppString(APP_LAST_RESCAN, today.addDays(days).toString(g_dateFormat));
    return choice == rescandialog::ScanNow;
}
