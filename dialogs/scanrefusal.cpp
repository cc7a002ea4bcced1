/*
 * Reports whether the TextIndexWorker has a scan pending and, if so, shows a Scanning box; with no
 * worker instance it returns false.
 */
#include "dialogs/scanrefusal.h"

#include "app/textindexworker.h"
#include "settings/messageboxes.h"

#include <QCoreApplication>

bool refuseWhileScanning()
{
    const TextIndexWorker *worker = TextIndexWorker::instance();
    if (!worker || !worker->scanPending())
        return false;
    showInformation(QCoreApplication::translate("SettingsDialog", "Scanning"), QString(),
                    QCoreApplication::translate("SettingsDialog", "Please wait..."));
    return true;
}
