#pragma once

// Starting programs on the desktop, each detached: the opener does not wait for them.

#include <QString>

// Asks the desktop's file manager over the session bus to show the file selected in its
// folder (org.freedesktop.FileManager1.ShowItems); without one that answers, opens the folder
// with xdg-open. The file's path is absolute. False, with a line on stderr, when neither worked.
bool showInFolder(const QString &file);

// Opens a file or folder with the desktop's default program through xdg-open. The path is
// absolute, so that no name is taken for an option. False, with a line on stderr, on failure.
bool openWithDefaultProgram(const QString &path);

// Starts the program on its own with the arguments and watches it for waitMs: empty when it
// started and is still running or ended well; otherwise why not, with the last line it wrote on
// stderr when it ended with a failure. It goes on running after the opener ends. Its stderr is
// read only while it is watched; what it writes later goes to the opener's stderr through a
// small process of the opener's that lives as long as the program's stderr is open.
QString startWatched(const QString &program, const QStringList &arguments, int waitMs);

// startWatched for a short while; false, with a line on stderr, on failure.
bool startProgram(const QString &program, const QStringList &arguments);
