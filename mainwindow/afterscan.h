#pragma once

#include <QObject>

#include <functional>

// Held while a window shows something that refers into the group list (the settings window):
// group-list changes that wait on it run once the last hold is released.
class GroupChangeGate : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    void hold() { ++m_holds; }
    void release();
    bool isHeld() const { return m_holds > 0; }

signals:
    void released();

private:
    int m_holds = 0;
};

// The worker reads the group list while a scan is queued or running. Changes of the list or
// of a group's active flag go through here: run now when no scan is pending and the gate (when
// given) is not held, else once both hold (in the order asked). Dropped when context is
// destroyed first.
void runWhenNoScanPending(QObject *context, std::function<void()> change, const GroupChangeGate *gate = nullptr);
