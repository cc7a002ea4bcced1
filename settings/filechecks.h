#pragma once

#include <QMessageBox>

class QFileInfo;
class QWidget;

// True when the path names a regular file (a link followed) that may be executed.
bool isExecutable(const QString &path);

// True when the file exists; otherwise a modal information box over parent with title, text
// and the standard buttons button0 and button1 is shown and the result is false.
bool checkFileExists(QWidget *parent, const QFileInfo &fileInfo, const QString &title, const QString &text,
                     QMessageBox::StandardButton button0, QMessageBox::StandardButton button1);

// The same for a file the current user may write (the program's one writable test).
bool checkFileWritable(QWidget *parent, const QFileInfo &fileInfo, const QString &title, const QString &text,
                       QMessageBox::StandardButton button0, QMessageBox::StandardButton button1);
