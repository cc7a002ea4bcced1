#pragma once

#include <QString>

class QWidget;

// The manual: "Manual.html" in the program folder, opened with the desktop's handler for it.
QString manualPath();
// Opens the manual; a missing file, or one the desktop cannot open, is reported in a box over
// parent. True when it was handed to the desktop.
bool openManual(QWidget *parent);
