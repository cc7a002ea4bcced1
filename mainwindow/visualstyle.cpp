/*
 * Defines the themed-visual-style flag, which starts out true.
 */
#include "mainwindow/visualstyle.h"

bool g_visualStyleThemed = true;
