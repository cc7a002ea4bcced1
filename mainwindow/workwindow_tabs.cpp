// The search tabs of the window: creating and wiring them, every way of closing them (each one
// asking about unsaved edits first), the closed-tab stack, the commands on the current tab, the
// result count in the status bar and the bookmark bar.
#include "mainwindow/workwindow.h"

#include "editor/sourcedocument2.h"
#include "engine/textindex.h"
#include "mainwindow/searchtab.h"
#include "mainwindow/statuswidget.h"
#include "mainwindow/tabstepwidget.h"
#include "mainwindow/tabwidget_custom.h"
#include "settings/settings_registry.h"
#include "settings/windowfront.h"
#include "ui_workwindow.h"

#include <QFile>
#include <QMessageBox>

// Callers check for null, because the current page may hold no search tab.
SearchTab *WorkWindow::currentSearchTab() const
{
    return ui->tabWidget->currentSearchTab();
}

// Counts only the pages that hold a search tab; the tab widget's own count includes any other
// page.
int WorkWindow::searchTabCount() const
{
    int count = 0;
    for (int i = 0; i < ui->tabWidget->count(); ++i)
        count += ui->tabWidget->searchTabAt(i) != nullptr;
    return count;
}

// A mask of 0 takes the current tab's mask or, with no search tab yet, one bit per active group at
// bit maskIndex & 63; for active groups 0 and 3 that is 9. A negative index appends the tab, and
// any other index inserts it there.
SearchTab *WorkWindow::createSearchTab(const QString &title, groupMask_t mask, int index)
{
    if (mask == 0) {
        if (SearchTab *current = currentSearchTab()) {
            mask = current->groupMask();
        } else {
            for (const Settings_User::group_t &group : g_settings.groups()) {
                if (group.active)
                    mask |= groupMask_t(1) << (group.maskIndex & 63);
            }
        }
    }
    auto *tab = new SearchTab(ui->tabWidget);
    connect(tab, &SearchTab::findInNewTab, this, &WorkWindow::addTabWithText);
    connect(tab, &SearchTab::addBookmark, this, &WorkWindow::addToBookmarkWidget);
    connect(tab, &SearchTab::resultsReady, this, &WorkWindow::onSearchResults);
    connect(tab, &SearchTab::singleFileUpdate, this, &WorkWindow::singleFileUpdate);
    connect(tab, &SearchTab::sourceTabEvent, this, &WorkWindow::tabEventFromSource);
    connect(tab, &SearchTab::notifyParentFocus, this, &WorkWindow::notifyFocus);
    connect(tab, &SearchTab::ctrlReleased, this, &WorkWindow::tabStepSelect);
    connect(tab, &SearchTab::onStatusUpdateEdit, this, &WorkWindow::statusUpdateEdit);
    connect(tab, &SearchTab::openProgramShortcut, this, &WorkWindow::onClickedToolbarButton);
    connect(tab, &SearchTab::openDefaultInExplorer, this, &WorkWindow::openDefaultExplorer);
    connect(tab, &SearchTab::showFileInExplorer, this, &WorkWindow::showFileInExplorer);
    tab->setGroupMask(mask);
    // The caret position shown belonged to the tab left behind; the new tab shows no file yet.
    statusBarWidget->showEditorPosition(-1, -1, false);
    const int position = index < 0 ? ui->tabWidget->addSearchTab(tab, title)
                                   : ui->tabWidget->insertSearchTab(index, tab, title);
    ui->tabWidget->setCurrentIndex(position);
    tab->applySplitterPercent(g_settings.appString(APP_SOURCEWIDTH).toInt());
    tab->focusSearchInput();
    return tab;
}

void WorkWindow::addTab()
{
    // The number is the count of all pages plus one, so with three pages the title is "Tab 4";
    // after tabs are closed, two tabs can share a number.
    createSearchTab(tr("Tab ") + QString::number(ui->tabWidget->count() + 1), 0, -1);
}

void WorkWindow::addTabWithText(QString text)
{
    createSearchTab(text, 0, -1)->setSearchText(text, true);
}

void WorkWindow::onLocalServerGuiSearch(QString query)
{
    addTabWithText(query);
    bringWindowToFront(this);
    showNormal();
}

// True when the tab may go: no source view, no edits, Discard, a save that took, or a quit by
// signal, where keepUnsavedEdits keeps the edits instead of asking. False on Cancel or a failed
// save.
bool WorkWindow::settleUnsavedEdits(SearchTab *tab)
{
    SourceDocument2 *view = tab ? tab->sourceView() : nullptr;
    if (!view || !(view->state & SourceDocument2::STATE_MODIFIED))
        return true;
    if (m_quitBySignal) {
        keepUnsavedEdits(view);
        return true;
    }
    QMessageBox box(QMessageBox::Warning, tr("Unsaved changes"),
                    tr("%1 has changes that are not saved.").arg(QFile::decodeName(tab->openFilePath())),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
    box.setInformativeText(tr("Do you want to save them?"));
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    const int answer = box.exec();
    // A quit signal ends the box: nobody is there to answer it.
    if (m_quitBySignal) {
        keepUnsavedEdits(view);
        return true;
    }
    if (answer == QMessageBox::Discard)
        return true;
    // Cancel, Escape and any other answer keep the tab.
    if (answer != QMessageBox::Save)
        return false;
    view->onSave();
    // A save that failed has told the user and keeps the edits: the tab stays.
    return !(view->state & SourceDocument2::STATE_MODIFIED);
}

// Stops at the first tab that refuses, leaving the tabs already settled as they are; returns true
// only when every tab may go.
bool WorkWindow::settleAllUnsavedEdits()
{
    for (int i = 0; i < ui->tabWidget->count(); ++i) {
        SearchTab *tab = ui->tabWidget->searchTabAt(i);
        if (!tab)
            continue;
        // A tab with edits is made current so that the question is asked about the tab in view;
        // this is skipped during a signal quit, where nothing is asked.
        if (tab->sourceView() && (tab->sourceView()->state & SourceDocument2::STATE_MODIFIED) && !m_quitBySignal)
            ui->tabWidget->setCurrentIndex(i);
        if (!settleUnsavedEdits(tab))
            return false;
    }
    return true;
}

WorkWindow::CloseResult WorkWindow::tryCloseTab(int index, bool keepRecord)
{
    SearchTab *tab = ui->tabWidget->searchTabAt(index);
    // The last search tab is never closed, so the window always keeps one.
    if (!tab || searchTabCount() <= 1)
        return CloseRefused;
    if (!settleUnsavedEdits(tab))
        return CloseCancelled;
    if (keepRecord) {
        // The record keeps the title, id, position and group mask for reopening the tab later.
        ui->tabWidget->pushClosedTab(tab->title(), tab->tabId, index, tab->groupMask());
        enableReopenTab();
    }
    // The tab's search is cancelled before the tab leaves the widget.
    tab->cancelSearch();
    ui->tabWidget->removeTab(index);
    // A recorded close leaves the deletion to the event loop; an unrecorded one deletes the tab at
    // once.
    if (keepRecord)
        tab->deleteLater();
    else
        delete tab;
    return Closed;
}

void WorkWindow::closeTab(int index)
{
    tryCloseTab(index, true);
}

// A close asked for from the tab bar leaves no record to reopen.
void WorkWindow::closeTabRequested(int tabIndex)
{
    tryCloseTab(tabIndex, false);
}

void WorkWindow::on_actionClose_Tab_triggered()
{
    closeTab(ui->tabWidget->currentIndex());
}

void WorkWindow::tabEventFromSource(int add)
{
    if (add)
        addTab();
    else
        closeTab(ui->tabWidget->currentIndex());
}

// Walks from the highest index down, so removing a tab never shifts the tabs still to come: from 4
// to 2 it closes 4, 3 and 2. A refused tab is passed over and the walk goes on.
bool WorkWindow::closeTabsDownTo(int from, int to)
{
    // A Cancel on any tab ends the whole command: the tabs not reached yet stay too.
    for (int index = from; index >= to; --index) {
        if (tryCloseTab(index, true) == CloseCancelled)
            return false;
    }
    return true;
}

void WorkWindow::on_actionClose_All_Tabs_triggered()
{
    // Stops at index 1, so the first tab stays.
    closeTabsDownTo(ui->tabWidget->count() - 1, 1);
}

void WorkWindow::closeTabIndexWithType(tabCloseType_t type, int tabIndex)
{
    switch (type) {
    case TABCLOSE_LEFT:
        closeTabsDownTo(tabIndex - 1, 0);
        break;
    case TABCLOSE_RIGHT:
        closeTabsDownTo(ui->tabWidget->count() - 1, tabIndex + 1);
        break;
    case TABCLOSE_THIS:
        closeTab(tabIndex);
        break;
    case TABCLOSE_OTHERS:
        // The right side goes first, so tabIndex still names the kept tab when the left side is
        // closed; a Cancel on the right leaves the left side alone.
        if (closeTabsDownTo(ui->tabWidget->count() - 1, tabIndex + 1))
            closeTabsDownTo(tabIndex - 1, 0);
        break;
    }
}

void WorkWindow::FileMenuAboutToShow()
{
    enableReopenTab();
}

void WorkWindow::on_actionReopen_Last_Tab_triggered()
{
    if (ui->tabWidget->closedTabCount() == 0)
        return;
    // The record is taken off the stack before the tab is built, and the menu entry is updated at
    // once.
    const closedTab_t record = ui->tabWidget->popClosedTab();
    enableReopenTab();
    // The saved position is limited to the last page's index: a saved 5 with three pages inserts
    // at 2. The saved mask is restored; a mask of 0 would take the current tab's mask.
    const int index = std::min<int>(record.index, ui->tabWidget->count() - 1);
    createSearchTab(record.title, record.mask, index)->setSearchText(record.title, true);
}

void WorkWindow::on_actionStepTab()
{
    tabStepper->step(true);
}

void WorkWindow::on_actionStepTabPrev()
{
    tabStepper->step(false);
}

void WorkWindow::tabStepSelect()
{
    tabStepper->selectCurrent();
}

void WorkWindow::on_actionNextResult_triggered()
{
    if (SearchTab *tab = currentSearchTab())
        tab->nextResult();
}

void WorkWindow::on_actionPrevResult_triggered()
{
    if (SearchTab *tab = currentSearchTab())
        tab->prevResult();
}

void WorkWindow::on_actionExportFilenames_triggered()
{
    if (SearchTab *tab = currentSearchTab())
        tab->exportFileNames();
}

// Each search tab is marked to refresh its results and has reload switched off.
void WorkWindow::markTabsForResearch()
{
    for (int i = 0; i < ui->tabWidget->count(); ++i) {
        if (SearchTab *tab = ui->tabWidget->searchTabAt(i)) {
            tab->setRefreshBits(SearchTab::REFRESH_RESULTS, true);
            tab->setReloadEnabled(false);
        }
    }
}

void WorkWindow::applyTabSettings()
{
    ui->tabWidget->applyCloseButtons();
    ui->tabWidget->applySourceWidth();
    // The bookmark bar follows its setting each time the tab settings are applied.
    ui->group_bookmarks->setVisible(g_settings.appBool(APP_SHOW_BOOKMARKS));
}

void WorkWindow::currentTabChanged(int index)
{
    if (SearchTab *tab = ui->tabWidget->searchTabAt(index)) {
        // The caret position shown belonged to the tab left behind.
        statusBarWidget->showEditorPosition(-1, -1, false);
        showTabGroups(tab);
        tab->focusSearchInput();
    }
}

void WorkWindow::onSearchResults(int num, bool preview)
{
    if (closing())
        return;
    // A query that found nothing says so; without one, or over an empty index, what the window
    // said last stays.
    const auto *tab = qobject_cast<const SearchTab *>(sender());
    // Counted when there are hits, or when the tab answered a query over an index that has files.
    // For example, num 0 without an answered query gives -1, and the status keeps its last text.
    const bool counted = num > 0 || (tab && tab->answeredQuery() && g_textIndex.fileCount() > 0);
    statusBarWidget->showResults(counted ? num : -1, preview);
}

void WorkWindow::restoreTabs()
{
    SearchTab *last = nullptr;
    // The saved list is cleared either way, and when no tab was restored a blank one is added, so
    // the window starts with at least one tab.
    if (g_settings.appBool(APP_SAVE_TABS_ON_EXIT)) {
        for (const Settings_User::tab_t &saved : g_settings.user.tabs) {
            // A saved mask of 0 takes the mask of the tab restored just before it.
            last = createSearchTab(saved.query, saved.mask, -1);
            last->setSearchText(saved.query, false);
        }
    }
    g_settings.user.tabs.clear();
    if (last)
        last->focusSearchInput();
    else
        addTab();
}

void WorkWindow::storeTabs()
{
    // With saving tabs off, the stored list is left as it is.
    if (!g_settings.appBool(APP_SAVE_TABS_ON_EXIT))
        return;
    // The list is rebuilt from scratch, so closed tabs drop out, and tabs without a title are left
    // out.
    g_settings.user.tabs.clear();
    for (int i = 0; i < ui->tabWidget->count(); ++i) {
        SearchTab *tab = ui->tabWidget->searchTabAt(i);
        if (tab && !tab->title().isEmpty())
            g_settings.addTab(tab->title(), tab->groupMask());
    }
}

void WorkWindow::cancelTabSearches()
{
    // Cancels the running search of each search tab.
    for (int i = 0; i < ui->tabWidget->count(); ++i) {
        if (SearchTab *tab = ui->tabWidget->searchTabAt(i))
            tab->cancelSearch();
    }
}
