#pragma once

class QObject;

// The group a group-bar button stands for: its "group_index" property when that is an integer
// naming a group of the settings, else -1. Other push buttons of the bar (the scroll arrows)
// carry no such property and so stand for no group.
int groupIndexOfButton(const QObject *button);
