#pragma once

class QEvent;
class QTreeWidget;

// On lists whose rows are selected whole, F2 would edit a row's first column; this makes it
// edit the column that is typed in. True when the event was such a key and was taken.
bool editColumnOnF2(QTreeWidget *list, QEvent *event, int column);
