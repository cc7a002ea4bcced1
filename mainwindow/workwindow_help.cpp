// The help the window offers: the manual and the tutorial and how-to pages.
#include "mainwindow/workwindow.h"

#include "app/programlauncher.h"
#include "dialogs/tutorialdialog.h"
#include "mainwindow/launchfailure.h"
#include "settings/settings_application.h"
#include "settings/settings_registry.h"
#include "settings/manual.h"

#include <QFileInfo>

void WorkWindow::on_actionIntroduction_triggered()
{
    openTutorial(0);
}

void WorkWindow::on_actionHowTo_triggered()
{
    openTutorial(1);
}

void WorkWindow::openTutorial(int mode)
{
    // Not modal and deletes itself when closed; each command opens one more.
    auto *dialog = new TutorialDialog(this);
    dialog->setMode(mode);
    dialog->showPage(0);
    dialog->show();
    dialog->takeFocus();
}

void WorkWindow::on_actionHelp_triggered()
{
    const QString path = manualPath();
    if (!QFileInfo(path).isFile()) {
        openManual(this); // which says that it is missing
        return;
    }
    // Through the opener, which sees whether the desktop found a program for it.
    launchProgramOpener(QString(), QString(), path, 1, 1, true, g_settings.appBool(APP_DEVELOPER_MODE),
                        programOpenerPath(), launchFailureWatch(this, tr("No program could open the manual %1.").arg(path)));
}
