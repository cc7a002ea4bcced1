#pragma once

#include <QApplication>
#include <QTest>
#include <QWidget>

// Waits until the application sends keys and shortcuts to this window. The window system's
// "active" comes first and is already true for a box whose parent window is active, so
// qWaitForWindowActive can return before the box takes keys.
inline bool waitUntilActive(QWidget *window, int timeoutMs = 5000)
{
    return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }, timeoutMs);
}
