/*
 * Locates the manual in the program folder and hands it to the desktop as a file URL. Either
 * failure is reported in a warning box, with the path filled into %1.
 */
#include "settings/manual.h"

#include "settings/apppaths.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QMessageBox>
#include <QUrl>

QString manualPath()
{
    return settingsFilePath(false, QStringLiteral("Manual.html"), APPPATH_PROGRAM);
}

bool openManual(QWidget *parent)
{
    const QString path = manualPath();
    QString problem;
    if (!QFileInfo(path).isFile())
        problem = QCoreApplication::translate("Manual", "The manual %1 was not found.");
    else if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        problem = QCoreApplication::translate("Manual", "No program could open the manual %1.");
    // An empty problem means the file exists and the desktop accepted it.
    if (problem.isEmpty())
        return true;
    QMessageBox::warning(parent, QCoreApplication::translate("Manual", "Help"), problem.arg(path));
    return false;
}
