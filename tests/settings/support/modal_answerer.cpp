/*
 * A 5 ms timer polls QApplication's active modal widget. Each newly visible modal gets the next
 * queued step. Once the queue is empty, the widget is rejected or closed and counted as
 * unexpected. m_handled remembers the last widget answered, so a window still open after its step
 * is not answered twice.
 */
#include "modal_answerer.h"

#include <QApplication>
#include <QDialog>

ModalAnswerer::ModalAnswerer(std::deque<Step> steps)
    : m_steps(std::move(steps))
{
    connect(&m_timer, &QTimer::timeout, this, &ModalAnswerer::poll);
    m_timer.start(5);
}

void ModalAnswerer::poll()
{
    QWidget *modal = QApplication::activeModalWidget();
    // m_handled is a QPointer, so it reads as null once the widget is deleted.
    if (m_handled) {
        // Wait until the window answered last has closed (the same dialog may be run again).
        if (m_handled->isVisible() && modal == m_handled)
            return;
        m_handled = nullptr;
    }
    if (!modal || !modal->isVisible())
        return;
    m_handled = modal;
    if (m_steps.empty()) {
        ++m_unexpected;
        // Dialogs are rejected so exec returns; other modal widgets are closed.
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
        else
            modal->close();
        return;
    }
    // The step is taken off the queue before it runs, so a step that spins the event loop makes a
    // re-entrant poll use the next step, not this one.
    Step step = std::move(m_steps.front());
    m_steps.pop_front();
    ++m_answered;
    step(modal);
}
