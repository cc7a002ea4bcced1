#pragma once

#include "app/support/appsandbox.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <ostream>
#include <memory>

class QLabel;
class WorkWindow;

// Per-user folders of their own, a small tree with one group over it, settings stored where the
// window reads them, and the window itself. Tears the window down (worker included) and empties
// the index.
class WindowSandbox
{
public:
    WindowSandbox();
    ~WindowSandbox();

    QString tree() const { return sandbox.path(QStringLiteral("tree")); }
    QString writeFile(const QString &relative, const QByteArray &content);
    // Settings as the window will read them: adjust is applied to freshly loaded stores, which
    // are then saved (a group over the tree is there already).
    void storeSettings(const std::function<void()> &adjust);
    // Builds and shows the window; waits for the first scan to end when asked.
    WorkWindow *open(bool waitForFirstScan = true);
    // Builds and shows the window as the program's main() does: the translations compiled
    // beside the built program, the shipped style sheet, the window as the application's event
    // filter, and the event loop run until what the start posted (the language change among
    // it) has been handled. Faults that only show once the loop ran are reached this way.
    WorkWindow *start(bool waitForFirstScan = true);
    // Ends the window as the program does: finish (the settings saved), then destruction.
    bool close();
    WorkWindow *window() const { return m_window.get(); }
    // Texts of the status bar's message and its count label.
    QString message() const;
    QString countText() const;

    AppSandbox sandbox;

private:
    QLabel *statusLabel(const char *name) const;

    std::unique_ptr<WorkWindow> m_window;
    QString m_programFolder;
};

// The build folder: the one that holds languages/ with the compiled translations, found
// upwards from the test program's folder; empty when there is none.
QString builtProgramFolder();

// Readable failures for the texts tests compare.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}
