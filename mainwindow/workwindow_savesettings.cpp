// Saving the settings while the window runs, and telling the user when a settings file or the
// state file could not be written.
#include "mainwindow/workwindow.h"

#include "mainwindow/qbuttontristate.h"
#include "settings/settings_registry.h"

#include <QDir>
#include <QMessageBox>

#include <cstdio>

// Copies the window's own state (bookmarks, case mode and tabs) into the settings; both save paths
// call it before saving.
void WorkWindow::storeWindowState()
{
    storeBookmarks();
    if (caseButton)
        g_settings.setAppString(APP_CHECK_CASESENS, QString::number(caseButton->state));
    storeTabs();
}

void WorkWindow::saveChangedSettings()
{
    if (closing())
        return;
    // The group list is kept from before the save, and the group buttons are rebuilt only when
    // saving changed it.
    const std::vector<Settings_User::group_t> before = g_settings.groups();
    storeWindowState();
    QStringList failures;
    if (!g_settings.saveAll(&failures))
        reportSettingsNotSaved(failures);
    if (!(g_settings.groups() == before))
        createGroupButtons();
}

// Returns true when everything was saved or the user chose Close; false keeps the window open.
// Cancel is the default, so pressing Enter loses nothing.
bool WorkWindow::settingsSavedOrLeft()
{
    storeWindowState();
    QStringList failures;
    if (g_settings.saveAll(&failures))
        return true;
    // Each failure also goes to stderr, one line for each.
    for (const QString &failure : qAsConst(failures))
        std::fprintf(stderr, "Tarnelo: the settings could not be saved: %s\n", qUtf8Printable(failure));
    QMessageBox question(QMessageBox::Warning, tr("Settings"), tr("The settings could not be saved."),
                         QMessageBox::Close | QMessageBox::Cancel, this);
    question.setInformativeText(failures.join(QLatin1Char('\n')) + QStringLiteral("\n\n")
                                + tr("Close anyway, losing the changes to the settings, or cancel and keep the "
                                     "window open?"));
    question.setDefaultButton(QMessageBox::Cancel);
    return question.exec() == QMessageBox::Close;
}

// Unlike the question asked on closing, this notice is not modal: the window keeps running, and
// the changes stay unsaved until the next save.
void WorkWindow::reportSettingsNotSaved(const QStringList &failures)
{
    for (const QString &failure : failures)
        std::fprintf(stderr, "Tarnelo: the settings could not be saved: %s\n", qUtf8Printable(failure));
    showNotice(m_settingsNotSavedBox, tr("Settings"), tr("The settings could not be saved."),
               failures.join(QLatin1Char('\n')) + QStringLiteral("\n\n")
                   + tr("The changes stay in this window and are saved again with the next change or when it closes."));
}

void WorkWindow::onStateFileNotSaved(const QString &folder)
{
    if (closing())
        return;
    const QString shown = QDir::toNativeSeparators(folder);
    std::fprintf(stderr, "Tarnelo: the index could not be saved to the state file in %s.\n", qUtf8Printable(shown));
    showNotice(m_stateFileNotSavedBox, tr("State file"), tr("The index could not be saved to the state file in %1.").arg(shown),
               tr("The next start reads every file again. Check that the folder can be written and that the disk has room."));
}

// The box is freed on close through WA_DeleteOnClose, and the QPointer then reads null, so the
// next notice builds a new box; while one is open, its text is replaced.
void WorkWindow::showNotice(QPointer<QMessageBox> &box, const QString &title, const QString &text, const QString &details)
{
    // A notice still open is brought up to date rather than joined by another.
    if (!box) {
        box = new QMessageBox(QMessageBox::Warning, title, QString(), QMessageBox::Ok, this);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setModal(false);
    }
    box->setText(text);
    box->setInformativeText(details);
    // Showing and raising the box brings an already open notice back in front of the window.
    box->show();
    box->raise();
}
