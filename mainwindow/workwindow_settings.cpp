// The settings window, the About box and the focused replace, opened from the window, and what
// the window applies when the settings window is accepted.
#include "mainwindow/workwindow.h"

#include "app/localserver.h"
#include "app/textindexworker.h"
#include "dialogs/aboutdialog.h"
#include "dialogs/settingsdialog.h"
#include "mainwindow/afterscan.h"
#include "mainwindow/focusedreplace.h"
#include "mainwindow/searchtab.h"
#include "mainwindow/translatorset.h"
#include "settings/messageboxes.h"
#include "settings/settings_application.h"
#include "settings/settings_registry.h"
#include "settings/windowfront.h"
#include "ui_workwindow.h"

#include <memory>

namespace {

// The settings that change how open tabs show what they have, noted before the window opens.
struct ShownOptions {
    bool folding;
    bool indentation;
    bool eol;
    bool grouped;
    bool windowsSeparators;
};

ShownOptions currentShownOptions()
{
    return {g_settings.appBool(APP_EDITOR_FOLDING_ENABLED), g_settings.appBool(APP_EDITOR_SHOW_INDENTATION),
            g_settings.appBool(APP_EDITOR_SHOW_EOLMODE), g_settings.appBool(APP_GROUP_RESULTS),
            g_settings.application.useWindowsSeparators()};
}

} // namespace

void WorkWindow::on_actionSettings_triggered()
{
    openSettingsDialog(SettingsDialog::PageGeneral, -1);
}

void WorkWindow::openSettingsDialog(int pageRow, int groupIndex)
{
    const ShownOptions before = currentShownOptions();
    QSet<int> knownGroups;
    for (const Settings_User::group_t &group : g_settings.groups())
        knownGroups.insert(group.maskIndex);
    // The dialog refers into the group list until it is destroyed (its pages free their records
    // then): scripts' group changes and drops wait until it is gone, not merely closed.
    if (localServer)
        localServer->setGroupChangesHeld(true);
    groupChanges->hold();
    auto settingsDialog = std::make_unique<SettingsDialog>();
    SettingsDialog &dialog = *settingsDialog;
    connect(&dialog, &SettingsDialog::requestChangeLang, this, &WorkWindow::langHasChanged);
    dialog.show();
    dialog.setCurrentPage(pageRow);
    if (groupIndex != -1)
        dialog.selectGroup(groupIndex);
    const int result = dialog.exec();
    const bool groupsChanged = dialog.groupsChanged;
    const bool rescanNeeded = dialog.rescanNeeded;
    const bool bindingsChanged = dialog.keyBindingsChanged;
    settingsDialog.reset();
    // Only the groups made in the dialog are switched on below, not those a script's held request adds.
    QSet<int> madeHere;
    for (const Settings_User::group_t &group : g_settings.groups()) {
        if (!knownGroups.contains(group.maskIndex))
            madeHere.insert(group.maskIndex);
    }
    if (localServer)
        localServer->setGroupChangesHeld(false);
    groupChanges->release();
    if (result != QDialog::Accepted) {
        bringWindowToFront(this);
        return;
    }
    applyTabSettings();
    bringWindowToFront(this);
    if (groupsChanged)
        createGroupButtons();
    QSet<int> notMadeHere;
    for (const Settings_User::group_t &group : g_settings.groups()) {
        if (!madeHere.contains(group.maskIndex))
            notMadeHere.insert(group.maskIndex);
    }
    switchOnNewGroups(notMadeHere);
    reloadEditors();
    if (rescanNeeded)
        Scan();

    const ShownOptions after = currentShownOptions();
    const bool foldingChanged = before.folding != after.folding;
    const bool indentationChanged = before.indentation != after.indentation;
    const bool eolChanged = before.eol != after.eol;
    const bool listChanged = before.grouped != after.grouped || before.windowsSeparators != after.windowsSeparators;

    SearchTab *current = currentSearchTab();
    if (current) {
        if (current->selectedLine() != -1) {
            if (foldingChanged)
                current->refreshSourceOptions();
            if (indentationChanged)
                current->applyIndentationGuides();
            if (eolChanged)
                current->applyViewEol();
        }
        currentTabChanged(ui->tabWidget->currentIndex());
        if (listChanged)
            current->researchCurrent();
        if (bindingsChanged)
            current->applyKeyBindings();
    }
    if (!(foldingChanged || indentationChanged || eolChanged || listChanged || bindingsChanged))
        return;
    for (int i = 0; i < ui->tabWidget->count(); ++i) {
        SearchTab *tab = ui->tabWidget->searchTabAt(i);
        if (!tab || tab == current || tab->title().isEmpty())
            continue;
        if (foldingChanged)
            tab->setRefreshBits(SearchTab::REFRESH_SOURCE, true);
        if (listChanged)
            tab->setRefreshBits(SearchTab::REFRESH_RESEARCH, true);
        if (indentationChanged)
            tab->applyIndentationGuides();
        if (eolChanged)
            tab->applyViewEol();
        if (bindingsChanged)
            tab->applyKeyBindings();
    }
    if (bindingsChanged)
        mapShortcuts();
}

void WorkWindow::langHasChanged(const char *code)
{
    translator->setLanguage(QString::fromLatin1(code));
    g_settings.application.loadHelpPages(translator->language());
    createCommandButtons(true);
    reloadEditors();
    createContextMenus();
    fillGroupsMenu();
}

void WorkWindow::on_actionAbout_triggered()
{
    AboutDialog about(this);
    about.exec();
}

void WorkWindow::on_actionFocusedReplace_triggered()
{
    openMultiReplaceDialog();
}

void WorkWindow::openMultiReplaceDialog()
{
    SearchTab *tab = currentSearchTab();
    if (!tab)
        return;
    // The list is not yet the answer to the tab's text: neither its hits nor its shape can be
    // taken for it.
    if (tab->searchRunning()) {
        showInformation(tr("Search running"), tr("Start the focused replace again once the search has ended."),
                        QString());
        return;
    }
    if (runFocusedReplace(this, tab->title(), tab->resultLines(), TextIndexWorker::instance(),
                          [this] { openSettingsDialog(SettingsDialog::PageExternal, -1); }))
        rescanButtonHighlight(true);
}
