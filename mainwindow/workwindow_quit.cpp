// The window's end on SIGTERM or SIGINT: in every state, without a question nobody could answer.
#include "mainwindow/workwindow.h"

#include "editor/sourcedocument2.h"
#include "editor/textfileload.h"
#include "mainwindow/endmodal.h"
#include "mainwindow/quitcopy.h"

#include <QCoreApplication>
#include <QTimer>

namespace {

constexpr int kQuitStepMs = 50;
// Beyond this a window that still waits for an answer is left without it.
constexpr int kQuitPatienceMs = 3000;

} // namespace

void WorkWindow::quitFromSignal()
{
    m_quitBySignal = true;
    if (m_quitTimer)
        return;
    m_quitDeadline = QDeadlineTimer(kQuitPatienceMs);
    m_quitTimer = new QTimer(this);
    m_quitTimer->setInterval(kQuitStepMs);
    connect(m_quitTimer, &QTimer::timeout, this, &WorkWindow::quitStep);
    m_quitTimer->start();
    quitStep();
}

void WorkWindow::quitStep()
{
    if (!closing() && m_quitDeadline.hasExpired()) {
        // Something neither ends nor answers: every event loop ends at once, the window's own
        // included, and what the window holds is kept as Exit would keep it.
        m_quitTimer->stop();
        settleAllUnsavedEdits();
        storeGeometry();
        QCoreApplication::exit(0);
        return;
    }
    if (endTopModalWindow() || m_quitExitStarted)
        return;
    m_quitExitStarted = true;
    if (isVisible())
        on_actionExit_triggered();
    else
        QCoreApplication::quit();
}

void WorkWindow::keepUnsavedEdits(SourceDocument2 *view)
{
    if (m_keptEdits.contains(view))
        return;
    m_keptEdits.insert(view);
    const int length = static_cast<int>(view->send(QsciScintillaBase::SCI_GETLENGTH));
    keepOnQuit(view->filePath, encodeTextWithBom(view->textRange(0, length), view->bomRow), "the unsaved edits");
}
