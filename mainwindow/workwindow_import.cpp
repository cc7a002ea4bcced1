// The user settings carried to and from a file of the user's choice: Import Settings and Save
// Settings of the File menu.
#include "mainwindow/workwindow.h"

#include "dialogs/scanrefusal.h"
#include "settings/messageboxes.h"
#include "settings/savefile.h"
#include "settings/settings_registry.h"

#include <QBuffer>
#include <QFileDialog>
#include <QMessageBox>

void WorkWindow::onImportSettings()
{
    // The worker reads the group list while a scan is queued or runs.
    if (refuseWhileScanning())
        return;
    QFileDialog dialog;
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(QStringLiteral("Tarnelo (*.settings)"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString path = dialog.selectedFiles().value(0);
    const QString elements = QStringLiteral("\n'%1,%2,%3,%4'").arg(tr("Groups"), tr("Editors"), tr("Filters"), tr("Paths"));
    const QString question =
        tr("Import settings from '%1'. Elements that will be loaded.%2\n\nDo you want to continue?").arg(path, elements);
    if (!askYesNo(tr("Import Settings"), question, QString()))
        return;
    // A scan may have been queued while the questions were open.
    if (refuseWhileScanning())
        return;
    if (!g_settings.user.importSettings(path)) {
        QMessageBox::warning(this, tr("Import Settings"),
                             tr("%1 could not be read as Tarnelo settings. Nothing was imported.").arg(path));
        return;
    }
    createGroupButtons();
    const auto &groups = g_settings.groups();
    for (size_t i = 0; i < groups.size(); ++i)
        setGroupState(int(i), groups[i].maskIndex, groups[i].active, groups[i].active);
    reloadEditors();
    Scan();
}

void WorkWindow::onSaveSettings()
{
    QString name = QFileDialog::getSaveFileName(this, tr("Save File"), QString(), QStringLiteral("*.settings"));
    if (name.isEmpty())
        return;
    if (!name.contains(QLatin1String(".settings")))
        name += QLatin1String(".settings");
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Written whole or not at all: a failure leaves a file of that name as it was.
    if (!g_settings.user.save(&buffer) || !saveFileBytes(name, bytes))
        QMessageBox::warning(this, tr("Save Settings"), tr("The settings could not be saved to %1.").arg(name));
}
