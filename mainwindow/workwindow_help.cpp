// The help the window offers: the manual and the tutorial and how-to pages.
#include "mainwindow/workwindow.h"

#include "dialogs/tutorialdialog.h"
#include "settings/manual.h"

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
}

void WorkWindow::on_actionHelp_triggered()
{
    openManual(this);
}
