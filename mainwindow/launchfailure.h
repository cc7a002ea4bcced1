#pragma once

#include "app/programlauncher.h"

class QWidget;

// A watch for a launch that tells the user in a box over parent when it failed: text says what
// could not be done, the opener's reason follows.
LaunchWatch launchFailureWatch(QWidget *parent, const QString &text);
