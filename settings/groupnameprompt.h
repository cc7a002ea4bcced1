#pragma once

#include <QString>

class QWidget;

// Asks for a group name with getlinedialog until the user types one or cancels: OK on an empty
// line shows a warning and asks again. Returns the text as typed, or "" when cancelled.
QString askGroupName(const QString &title, const QString &label, const QString &defaultText, QWidget *parent);
