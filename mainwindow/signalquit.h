#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

class QuitSignals;
class WorkWindow;

// Brings SIGTERM and SIGINT to the window in every state. A signal that comes while the window
// is still being built (its start may show a box) ends that box and every later one, and the
// window quits as soon as it is attached.
class SignalQuit : public QObject
{
public:
    explicit SignalQuit(QuitSignals &quitSignals, QObject *parent = nullptr);
    // From now on a signal quits the window; one that came before quits it once the event loop
    // runs.
    void attach(WorkWindow *window);

private:
    void onSignal();

    QTimer m_early;
    QPointer<WorkWindow> m_window;
    bool m_requested = false;
};
