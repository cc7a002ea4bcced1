/*
 * Routes a quit signal either straight to the attached window or, before one is attached, into
 * closing modal boxes and remembering the request.
 */
#include "mainwindow/signalquit.h"

#include "app/quitsignals.h"
#include "mainwindow/endmodal.h"
#include "mainwindow/workwindow.h"

namespace {

constexpr int kEarlyStepMs = 50;

} // namespace

SignalQuit::SignalQuit(QuitSignals &quitSignals, QObject *parent) : QObject(parent)
{
    m_early.setInterval(kEarlyStepMs);
    // While running, the timer ends the top modal window every step, so boxes opened later also
    // close.
    connect(&m_early, &QTimer::timeout, this, [] { endTopModalWindow(); });
    connect(&quitSignals, &QuitSignals::quitRequested, this, &SignalQuit::onSignal);
}

void SignalQuit::onSignal()
{
    if (m_window) {
        m_window->quitFromSignal();
        return;
    }
    m_requested = true;
    endTopModalWindow();
    m_early.start();
}

void SignalQuit::attach(WorkWindow *window)
{
    m_early.stop();
    m_window = window;
    // The window is the context, so the deferred quit is dropped if the window is destroyed first.
    if (m_requested)
        QTimer::singleShot(0, window, &WorkWindow::quitFromSignal);
}
