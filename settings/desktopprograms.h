#pragma once

#include <QString>

#include <vector>

// The path cleaned when it is an absolute path to a program; otherwise "".
QString installedProgram(const QString &path);

// One application entry of the desktop's application folders and the program it starts.
struct DesktopProgram
{
    QString desktopFile;
    QString fileName; // of the desktop file, which names the entry
    QString program;  // absolute, cleaned; empty when it names no program found here
    QString icon;     // Icon=: a theme icon name or an image path
};

// The entries of the XDG application folders, the user's first. Of several files of one name
// the first stands for the others, as it does for the desktop, also when it is hidden: hidden
// ones and those that are no application are left out. Symlinked folders are not entered.
std::vector<DesktopProgram> desktopPrograms();
