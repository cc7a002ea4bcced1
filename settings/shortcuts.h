#pragma once

#include <QString>

// The program a shortcut file leads to, with %NAME% references expanded, or "" when it cannot
// be resolved. A symbolic link gives its target (a linked .desktop file, its program). A .desktop
// file gives the program of its [Desktop Entry]: TryExec=, else the first word of Exec= with
// field codes and a leading `env NAME=value...` dropped, found on PATH when given without a folder. A Windows .lnk file gives "".
QString resolveShortcutTarget(const QString &linkPath);
