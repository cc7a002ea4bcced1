#include "settings/manual.h"

#include "settings/apppaths.h"

#include <QDesktopServices>
#include <QUrl>

void openManual()
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(appPath(APPPATH_PROGRAM) + QLatin1String("/Manual.chm")));
}
