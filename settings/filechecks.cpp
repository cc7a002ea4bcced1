/*
 * Tests whether files exist, are writable or are executable, and shows an information box when one
 * of the first two tests fails. checkFileExists and checkFileWritable pass their result to
 * checkOrTell, which builds and runs the box only when the result is false.
 */
#include "settings/filechecks.h"

#include "engine/platform_file.h"

#include <QFile>
#include <QFileInfo>

namespace {

bool checkOrTell(bool ok, QWidget *parent, const QString &title, const QString &text,
                 QMessageBox::StandardButton button0, QMessageBox::StandardButton button1)
{
    if (ok)
        return true;
    // The box is modal; the button pressed is not examined, and the result is false whatever it
    // is.
    QMessageBox box(QMessageBox::Information, title, text, QMessageBox::StandardButtons(button0 | button1), parent);
    box.exec();
    return false;
}

} // namespace

bool isExecutable(const QString &path)
{
    const QFileInfo info(path);
    // A searchable folder has the execute bit too.
    return info.isFile() && info.isExecutable();
}

bool checkFileExists(QWidget *parent, const QFileInfo &fileInfo, const QString &title, const QString &text,
                     QMessageBox::StandardButton button0, QMessageBox::StandardButton button1)
{
    return checkOrTell(fileInfo.exists(), parent, title, text, button0, button1);
}

bool checkFileWritable(QWidget *parent, const QFileInfo &fileInfo, const QString &title, const QString &text,
                       QMessageBox::StandardButton button0, QMessageBox::StandardButton button1)
{
    // Writability needs the file to exist first. The absolute path is encoded with
    // QFile::encodeName before it is handed to isPathReadOnly.
    const bool writable = fileInfo.exists() && !isPathReadOnly(QFile::encodeName(fileInfo.absoluteFilePath()).constData());
    return checkOrTell(writable, parent, title, text, button0, button1);
}
