// The style editor opened from the window, and the themes it switches to.
#include "mainwindow/workwindow.h"

#include "dialogs/stylesetupdialog.h"
#include "mainwindow/searchtab.h"
#include "settings/settings_registry.h"
#include "settings/windowfront.h"
#include "ui_workwindow.h"

void WorkWindow::on_actionStyleSettings_triggered()
{
    openStyleDialog();
}

void WorkWindow::openStyleDialog()
{
    StyleSetupDialog dialog;
    // The file name lives only while the signal is emitted.
    connect(&dialog, &StyleSetupDialog::requestChangeStyle, this, &WorkWindow::styleHasChanged, Qt::DirectConnection);
    dialog.reloadThemes();
    const bool accepted = dialog.exec() == QDialog::Accepted;
    // A switched theme is in use even when the dialog was cancelled afterwards: every tab follows.
    if (dialog.themeSwitched || (accepted && dialog.changed)) {
        g_settings.style.prepareQss();
        g_settings.style.applyQss();
        restyleTabs();
    }
    bringWindowToFront(this);
}

void WorkWindow::styleHasChanged(const char *fileName)
{
    // Only selects among the themes already read: the open style editor points into them.
    g_settings.selectStyle(fileName);
    loadCSSAndStyle();
}

void WorkWindow::restyleTabs()
{
    const Settings_Style::Lexer_t *theme = Settings_Style::globalLexer(g_settings.style.currentSet);
    SearchTab *current = currentSearchTab();
    if (current && current->selectedLine() != -1)
        current->applyStyle(theme);
    for (int i = 0; i < ui->tabWidget->count(); ++i) {
        SearchTab *tab = ui->tabWidget->searchTabAt(i);
        if (tab && tab != current && !tab->title().isEmpty())
            tab->applyStyle(theme);
    }
}
