#pragma once

#include <QByteArray>
#include <QString>

// On a quit by signal: keeps bytes nobody could be asked about in a copy beside their file
// (keepUnsavedCopy) and says on stderr where they went, or that they are lost. `what` names
// them in that line ("the unsaved edits"). The copy's path, or empty.
QString keepOnQuit(const QString &filePath, const QByteArray &bytes, const char *what);
