#pragma once

class QWidget;

// Shows, raises and activates the widget's window (the window manager may refuse the focus).
void bringWindowToFront(QWidget *widget);
