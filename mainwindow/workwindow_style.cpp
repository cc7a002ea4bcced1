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
        applyThemeIcons();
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
    // The current tab first, as it is the one in view; it takes the theme even without a file
    // shown, or its empty source view would keep the old fonts.
    const Settings_Style::Lexer_t *theme = Settings_Style::globalLexer(g_settings.style.currentSet);
    SearchTab *current = currentSearchTab();
    if (current)
        current->applyStyle(theme);
    for (int i = 0; i < ui->tabWidget->count(); ++i) {
        SearchTab *tab = ui->tabWidget->searchTabAt(i);
        if (tab && tab != current && !tab->title().isEmpty())
            tab->applyStyle(theme);
    }
}

void WorkWindow::applyThemeIcons()
{
    // Menus take no style sheet images: their marks follow the theme here. Themes of the user's
    // own making take the default marks.
    const QString theme =
        g_settings.style.currentName == QLatin1String("dark") ? QStringLiteral("dark") : QStringLiteral("default");
    ui->actionSettings->setIcon(QIcon(QStringLiteral(":/gui/menu-16/settings_%1.svg").arg(theme)));
    ui->actionRescan->setIcon(QIcon(QStringLiteral(":/gui/menu-16/rescan_%1.svg").arg(theme)));
}
