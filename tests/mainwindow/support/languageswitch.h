#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

class WindowSandbox;
class WorkWindow;

// Starts the sandbox's window as main() does, in the language of code, and makes it the active
// window, so that its shortcuts take keys; null when the compiled translations are missing or
// the window did not become active.
WorkWindow *startActive(WindowSandbox &box, const char *code);

// Opens the settings window with its shortcut, chooses the language whose name starts with
// letters on the General Settings page by typing them into its list, and closes the window with
// OK. pageList, when given, receives the settings window's page entries as they read once the
// language was chosen. False when the settings window never came up.
bool switchLanguage(WorkWindow *window, const QString &letters, QStringList *pageList = nullptr);

// Opens the settings window with its shortcut from wherever the focus is and runs step on it;
// the step closes it. False when the settings window never came up.
bool inSettingsWindow(WorkWindow *window, const std::function<void(QWidget *)> &step);
