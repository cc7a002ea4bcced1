// The general options the window's own controls switch (case mode, file names excluded, the
// View toggles) and the style sheet of the current theme.
#include "mainwindow/workwindow.h"

#include "mainwindow/qbuttontristate.h"
#include "mainwindow/searchtab.h"
#include "settings/settings_registry.h"
#include "ui_workwindow.h"

#include <QAction>
#include <QPushButton>
#include <QStyle>

// Does nothing without a current theme; otherwise selects that theme again by its own file name,
// rebuilds and applies the style sheet, updates the menu icons and restyles only the current tab.
void WorkWindow::loadCSSAndStyle()
{
    Settings_Style &style = g_settings.style;
    if (!style.currentSet)
        return;
    // The UTF-8 copy is held in a named array so the pointer handed to selectStyle stays valid
    // through the call.
    const QByteArray fileName = style.currentSet->fileName.toUtf8();
    g_settings.selectStyle(fileName.constData());
    style.prepareQss();
    style.applyQss();
    applyThemeIcons();
    if (SearchTab *tab = currentSearchTab())
        tab->applyStyle(Settings_Style::globalLexer(style.currentSet));
}

void WorkWindow::printStyles()
{
    if (SearchTab *tab = currentSearchTab())
        tab->printStyleColors();
}

void WorkWindow::onGeneralSettingClicked()
{
    // The setting number comes from the sender's "setting" property; without a sender it is -1,
    // and only the re-search below runs.
    const int setting = sender() ? sender()->property("setting").toInt() : -1;
    if (setting == APP_HITS_REMOVE_TABS || setting == APP_HITS_ONLY_FILENAMES) {
        if (auto *action = qobject_cast<QAction *>(sender()))
            g_settings.setAppBool(setting, action->isChecked());
    } else if (setting == APP_CHECK_CASESENS && caseButton) {
        g_settings.setAppString(APP_CHECK_CASESENS, QString::number(caseButton->state));
    }
    // Each of these settings changes the hits, so the current tab searches again; the other tabs
    // are left as they are.
    if (SearchTab *tab = currentSearchTab())
        tab->researchCurrent();
}

void WorkWindow::on_actionSkipTabs_triggered()
{
    onGeneralSettingClicked();
}

void WorkWindow::on_actionOnlyFilenames_triggered()
{
    onGeneralSettingClicked();
}

void WorkWindow::ExcludeFilenames()
{
    const bool on = excludeButton->isChecked();
    g_settings.setAppBool(APP_EXCLUDE_FILENAMES, on);
    // The style sheet reads the property only when the button is polished again, so the unpolish
    // and polish pair is what makes the new look show.
    excludeButton->setProperty("excludeset", on ? QStringLiteral("1") : QStringLiteral("0"));
    excludeButton->style()->unpolish(excludeButton);
    excludeButton->style()->polish(excludeButton);
    update();
    if (SearchTab *tab = currentSearchTab())
        tab->researchCurrent();
}
