#pragma once

#include <QObject>

class QSocketNotifier;

// Brings SIGTERM and SIGINT to the GUI thread: the handler only writes the signal's number into
// a pipe, whose other end the event loop watches. One object per process.
class QuitSignals : public QObject
{
    Q_OBJECT
public:
    explicit QuitSignals(QObject *parent = nullptr);
    // Gives both signals their default action back and closes the pipe.
    ~QuitSignals() override;
    bool isValid() const { return m_notifier != nullptr; }
    // True while a signal waits for the event loop: work that holds the loop checks it between
    // its steps.
    static bool pending();

signals:
    // count: how many of the signals have arrived so far, this one included.
    void quitRequested(int count);

private:
    void drain();

    QSocketNotifier *m_notifier = nullptr;
    int m_count = 0;
};
