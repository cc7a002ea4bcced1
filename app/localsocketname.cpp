/*
 * Socket path inside the user's runtime folder; empty when Qt reports no such folder.
 */
#include "app/localsocketname.h"

#include <QStandardPaths>

QString localServerName()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        return QString();
    return folder + QStringLiteral("/tarnelo");
}
