#pragma once

#include <QString>

// The program a shortcut file leads to, with %NAME% references expanded, or "" when it cannot
// be resolved. A symbolic link gives its target; a .desktop file the program of its
// [Desktop Entry] (TryExec=, else the first word of Exec= with field codes dropped), found on
// PATH when it is given without a folder. A Windows .lnk file cannot be resolved here.
QString resolveShortcutTarget(const QString &linkPath);
