// A script's request the window held back and carried out later: its script was told it was
// taken and has gone, so a failure then is the user's to hear of.
#include "mainwindow/workwindow.h"

#include <QMessageBox>

#include <cstdio>

void WorkWindow::onHeldRequestFailed(const QString &message)
{
    std::fprintf(stderr, "Tarnelo: a script's request held back until now could not be carried out: %s\n",
                 qUtf8Printable(message));
    if (closing())
        return;
    // A notice still open keeps the failures it tells of already.
    const QString earlier = m_heldRequestFailedBox ? m_heldRequestFailedBox->informativeText() + QStringLiteral("\n\n")
                                                   : QString();
    showNotice(m_heldRequestFailedBox, tr("Scripts"), tr("A script's request, held back until now, could not be carried out."),
               earlier + message);
}
