// What the user sees of the window before any search: shortcuts from the key bindings, the
// Debug menu, the command buttons and the menus that adapt each time they open.
#include "mainwindow/workwindow.h"

#include "app/textindexworker.h"
#include "engine/textindex.h"
#include "mainwindow/qbuttontristate.h"
#include "settings/casemode.h"
#include "settings/clearlayout.h"
#include "settings/settings_registry.h"
#include "ui_workwindow.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QVariant>

void WorkWindow::mapShortcuts()
{
    const std::pair<QAction *, int> table[] = {
        {ui->actionExit, KB_EXIT},
        {ui->actionAdd_Tab, KB_NEW_TAB},
        {ui->actionClose_Tab, KB_CLOSE_TAB},
        {ui->actionClose_All_Tabs, KB_CLOSE_ALL_TABS},
        {ui->actionReopen_Last_Tab, KB_REOPEN_TAB},
        {ui->actionRescan, KB_RESCAN_ALL_FILES},
        {ui->actionPrevResult, KB_PREV_RESULT},
        {ui->actionNextResult, KB_NEXT_RESULT},
        {ui->actionFocusedReplace, KB_SHOW_FOCUSED_REPLACE},
        {ui->actionExportFilenames, KB_EXPORT_FILENAME_CURRENT_SEARCH},
    };
    for (const auto &entry : table)
        entry.first->setShortcut(g_settings.keySequence(entry.second));
    mapKeyStandIns();
}

void WorkWindow::enableReopenTab()
{
    // Its shortcut works only while it is enabled, so it follows the stack, not the menu's opening.
    ui->actionReopen_Last_Tab->setEnabled(ui->tabWidget->closedTabCount() > 0);
}

// The menu exists only when TARNELO_DEBUG_MENU is exactly "1"; an unset variable counts as "0",
// and any other value also leaves the menu out.
void WorkWindow::createDebugMenu()
{
    if (qEnvironmentVariable("TARNELO_DEBUG_MENU", QStringLiteral("0")) != QLatin1String("1"))
        return;
    debugMenu = new QMenu(tr("&Debug"), ui->menuBar);
    debugMenu->setObjectName(QStringLiteral("menuDebug"));
    ui->menuBar->addMenu(debugMenu);
    struct entry_t {
        const char *text;
        const char *name;
        const char *shortcut;
        void (WorkWindow::*slot)();
    };
    // An empty shortcut text gives an empty key sequence, so that entry has no shortcut.
    const entry_t entries[] = {
        {"Reload CSS", "actionReloadCSS", "F6", &WorkWindow::loadCSSAndStyle},
        {"Print styles", "actionPrintStyles", "", &WorkWindow::printStyles},
        {"Soak Test", "actionSoakTest", "", &WorkWindow::on_actionSoak_Test_triggered},
    };
    for (const entry_t &e : entries) {
        auto *action = new QAction(QString::fromLatin1(e.text), this);
        action->setObjectName(QLatin1String(e.name));
        action->setShortcut(QKeySequence(QLatin1String(e.shortcut)));
        debugMenu->addAction(action);
        connect(action, &QAction::triggered, this, e.slot);
    }
}

// Adds the settings, rescan, case and exclude-filename buttons to the commands row, in that order.
// With clear set, the existing buttons are removed first for a rebuild; without it, the new
// buttons would sit beside the old ones. rescanButton, caseButton and excludeButton then point at
// the new widgets.
void WorkWindow::createCommandButtons(bool clear)
{
    // A rebuild (a language switch) keeps the mark that files changed since the last scan.
    const QVariant rescanMark = rescanButton ? rescanButton->property("updated") : QVariant();
    if (clear)
        clearLayout(ui->commands_horizontal);
    auto *settingsButton = new QPushButton(this);
    settingsButton->setObjectName(QStringLiteral("settings"));
    settingsButton->setToolTip(tr("Settings"));
    settingsButton->setFixedSize(24, 24);
    ui->commands_horizontal->addWidget(settingsButton);
    connect(settingsButton, &QPushButton::clicked, this, &WorkWindow::on_actionSettings_triggered);

    rescanButton = new QPushButton(this);
    rescanButton->setObjectName(QStringLiteral("rescan"));
    rescanButton->setToolTip(tr("Reload"));
    // The mark read from the old button before the clear moves to the new one; on a first build it
    // is an invalid QVariant.
    rescanButton->setProperty("updated", rescanMark);
    ui->commands_horizontal->addWidget(rescanButton);
    connect(rescanButton, &QPushButton::clicked, this, &WorkWindow::Scan);

    caseButton = new QButtonTriState(caseMode(), this);
    caseButton->setObjectName(QStringLiteral("casesens"));
    caseButton->setToolTips(tr("Casesensitivity Auto"), tr("Casesensitivity On"), tr("Casesensitivity Off"));
    caseButton->setCheckable(true);
    caseButton->setProperty("setting", int(APP_CHECK_CASESENS));
    ui->commands_horizontal->addWidget(caseButton);
    connect(caseButton, &QPushButton::clicked, this, &WorkWindow::onGeneralSettingClicked);

    const bool exclude = g_settings.appBool(APP_EXCLUDE_FILENAMES);
    excludeButton = new QPushButton(this);
    excludeButton->setObjectName(QStringLiteral("excludefilename"));
    excludeButton->setToolTip(tr("Exclude filename from search"));
    excludeButton->setCheckable(true);
    excludeButton->setChecked(exclude);
    // This string property mirrors the checked state, read from settings when the button is built.
    excludeButton->setProperty("excludeset", exclude ? QStringLiteral("1") : QStringLiteral("0"));
    ui->commands_horizontal->addWidget(excludeButton);
    connect(excludeButton, &QPushButton::clicked, this, &WorkWindow::ExcludeFilenames);

    // The commands box is resized once all the buttons are in.
    ui->group_commands->adjustSize();
}

// Runs as the data menu opens. Each abort entry is enabled only in its matching worker state. With
// no worker, both stay off, since the state then counts as idle. Clear Index needs at least one
// indexed file.
void WorkWindow::DataMenuAboutToShow()
{
    const TextIndexWorker *worker = TextIndexWorker::instance();
    const int state = worker ? worker->state() : TextIndexWorker::Idle;
    ui->actionAbortLoad->setEnabled(state == TextIndexWorker::Loading);
    ui->actionAbortScan->setEnabled(state == TextIndexWorker::Scanning);
    ui->actionClearIndex->setEnabled(g_textIndex.fileCount() > 0);
}
