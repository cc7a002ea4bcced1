#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <deque>
#include <functional>

// Answers the modal windows a test opens: each time a modal widget comes up, the next step is
// called with it (the step closes it somehow). Modal windows left when the steps run out are
// rejected, so a faulty loop ends the test instead of hanging it.
class ModalAnswerer : public QObject
{
public:
    using Step = std::function<void(QWidget *)>;
    explicit ModalAnswerer(std::deque<Step> steps);
    int answered() const { return m_answered; }
    int unexpected() const { return m_unexpected; }
    // What the steps saw, for checks after the modal loop ended.
    QStringList seen;

private:
    void poll();

    std::deque<Step> m_steps;
    QTimer m_timer;
    QPointer<QWidget> m_handled;
    int m_answered = 0;
    int m_unexpected = 0;
};
