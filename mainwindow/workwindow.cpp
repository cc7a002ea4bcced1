// The window's life: construction in its fixed order, the start-up continuation, geometry and
// title, the application-wide event filter, and the end (Exit, shutting down; signals in workwindow_quit.cpp).
#include "mainwindow/workwindow.h"

#include "app/localserver.h"
#include "app/localsocketname.h"
#include "app/textindexworker.h"
#include "dialogs/tutorialdialog.h"
#include "mainwindow/groupboxscrollable_dragdrop.h"
#include "mainwindow/interruptedsaves.h"
#include "mainwindow/qbuttontristate.h"
#include "mainwindow/searchtab.h"
#include "mainwindow/statuswidget.h"
#include "mainwindow/tabstepwidget.h"
#include "mainwindow/translatorset.h"
#include "settings/actions.h"
#include "settings/settings_registry.h"
#include "settings/windowfront.h"
#include "ui_workwindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QKeyEvent>
#include <QFile>
#include <QMessageBox>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>
#include <QTimer>

#include <cstdio>

namespace {

// A debugger (or any tracer) shows as a non-zero TracerPid of the process.
bool debuggerAttached()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("TracerPid:"))
            return line.mid(10).trimmed().toLongLong() != 0;
    }
    return false;
}

} // namespace

WorkWindow::WorkWindow(QWidget *parent) : QMainWindow(parent), ui(new Ui::WorkWindow)
{
    setProperty("visualstyle", QStringLiteral("1"));
    g_settings.loadAll(true);
    m_malformedSettings = g_settings.malformedCopies();

    translator = std::make_unique<TranslatorSet>();
    translator->loadInitial();
    // The help pages were read before the language was known (it may come from the locale).
    g_settings.application.loadHelpPages(translator->language());

    ui->setupUi(this);

    g_settings.style.prepareQss();
    loadCSSAndStyle();
    if (QStyleFactory::keys().contains(QStringLiteral("Fusion"))) {
        // A widget does not own the style it is given.
        QStyle *fusion = QStyleFactory::create(QStringLiteral("fusion"));
        fusion->setParent(this);
        setStyle(fusion);
    }

    mapShortcuts();
    createCommandButtons(true);
    style()->unpolish(this);
    style()->polish(this);

    tabStepper = new TabStepWidget(ui->tabWidget, this);
    tabStepper->hide();
    createAction(this, "", SLOT(on_actionStepTab()), QKeySequence(Qt::CTRL | Qt::Key_Tab), this);
    createAction(this, "", SLOT(on_actionStepTabPrev()), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), this);
    createKeyStandIns();

    connectBookmarkBar();
    createContextMenus();
    createGroupBar();
    createEditorBar();
    setBoxTitles();
    createFolderDrops();
    connect(ui->actionImportSettings, &QAction::triggered, this, &WorkWindow::onImportSettings);
    connect(ui->actionSaveSettings, &QAction::triggered, this, &WorkWindow::onSaveSettings);

    hourlyTimer = new QTimer(this);
    hourlyTimer->setObjectName(QStringLiteral("hourlyTimer"));
    connect(hourlyTimer, &QTimer::timeout, this, &WorkWindow::onTimerTickUsing);
    hourlyTimer->start(3600000);

    statusBarWidget = new statusWidget();
    ui->statusBar->addWidget(statusBarWidget, 1);

    tickTimer = new QTimer(this);
    connect(tickTimer, &QTimer::timeout, this, &WorkWindow::onTimerTick);

    connect(ui->actionAdd_Tab, &QAction::triggered, this, &WorkWindow::addTab);
    ui->tabWidget->setup();
    connect(ui->tabWidget, &QTabWidget::tabCloseRequested, this, &WorkWindow::closeTab);
    // The stepper deletes tabs through the bar: unsaved edits are asked about there too.
    ui->tabWidget->setCloseGuard([this](SearchTab *tab) { return settleUnsavedEdits(tab); });
    connect(ui->tabWidget, &TabWidget_Custom::newTabRequested, this, &WorkWindow::addTab);
    connect(ui->tabWidget, &TabWidget_Custom::validTabChanged, this, &WorkWindow::currentTabChanged);
    connect(ui->tabWidget, &TabWidget_Custom::closeTabWithType, this, &WorkWindow::closeTabIndexWithType);
    connect(ui->tabWidget, &TabWidget_Custom::reopenLastClosedTab, this,
            &WorkWindow::on_actionReopen_Last_Tab_triggered);
    enableReopenTab();

    ui->actionSkipTabs->setProperty("setting", int(APP_HITS_REMOVE_TABS));
    ui->actionSkipTabs->setChecked(g_settings.appBool(APP_HITS_REMOVE_TABS));
    ui->actionOnlyFilenames->setProperty("setting", int(APP_HITS_ONLY_FILENAMES));
    ui->actionOnlyFilenames->setChecked(g_settings.appBool(APP_HITS_ONLY_FILENAMES));

    updateWindowTitle();
    connect(ui->menuData, &QMenu::aboutToShow, this, &WorkWindow::DataMenuAboutToShow);
    connect(ui->menuSettings, &QMenu::aboutToShow, this, &WorkWindow::FileMenuAboutToShow);

    TextIndexWorker::createInstance();
    TextIndexWorker *worker = TextIndexWorker::instance();
    connect(worker, &TextIndexWorker::scanComplete, this, &WorkWindow::onFileScanComplete);
    connect(worker, &TextIndexWorker::scanAborted, this, &WorkWindow::onFileScanAborted);
    connect(worker, &TextIndexWorker::filesLoaded, this, &WorkWindow::onFilesLoaded);
    connect(worker, &TextIndexWorker::outOfMemory, this, &WorkWindow::onOutOfMemory);
    connect(worker, &TextIndexWorker::fileReloaded, this, &WorkWindow::onFileReloaded);
    connect(worker, &TextIndexWorker::filesChanged, this, &WorkWindow::onTextIndexFilesUpdated);
    connect(worker, &TextIndexWorker::clearComplete, this, &WorkWindow::onFilesCleared);
    connect(worker, &TextIndexWorker::stateFileNotSaved, this, &WorkWindow::onStateFileNotSaved);

    restoreTabs();
    createDebugMenu();
    statusBarWidget->startProgress(tr("Loading program..."), 0);
    startLocalServer();

    startupTimer = new QTimer(this);
    connect(startupTimer, &QTimer::timeout, this, &WorkWindow::onTimerLoadSettings);
    startupTimer->start(8);
}

WorkWindow::~WorkWindow()
{
    finish();
    // The views report losing the focus to this window: they lose it while the window is whole.
    if (QWidget *focused = QApplication::focusWidget(); focused && isAncestorOf(focused))
        focused->clearFocus();
}

void WorkWindow::startLocalServer()
{
    localServer = new LocalServer(this);
    connect(localServer, &LocalServer::guiSearch, this, &WorkWindow::onLocalServerGuiSearch);
    connect(localServer, &LocalServer::reload, this, &WorkWindow::Scan);
    connect(localServer, &LocalServer::rescan, this, &WorkWindow::Scan);
    connect(localServer, &LocalServer::newGroupAdded, this, &WorkWindow::onLocalServerGroupAdded);
    connect(localServer, &LocalServer::heldRequestFailed, this, &WorkWindow::onHeldRequestFailed);
    // Queued: the prompts it shows must not hold up the server, which has answered the script.
    connect(localServer, &LocalServer::addNewGroupAndLocation, this, &WorkWindow::onLocalServerGroupAndLocationAdded,
            Qt::QueuedConnection);
    localServer->startWhenFree();
    if (localServer->isListening())
        return;
    // Scripts keep reaching whoever holds the socket until it has gone.
    if (localServerName().isEmpty())
        std::fprintf(stderr, "Tarnelo: no usable runtime folder for the local socket; this window answers no requests.\n");
    else
        std::fprintf(stderr, "Tarnelo: another instance answers on the local socket; this window takes it over once "
                             "that instance has gone.\n");
}

void WorkWindow::onTimerLoadSettings()
{
    if (startupDone)
        return;
    Scan();
    updateWindowTitle();
    startupDone = true;
    group_groups->forceEvaluate();
    applyTabSettings();
    if (g_settings.appBool(APP_FIRSTTIME_TUTORIAL))
        openTutorial(0);
    startupTimer->stop();
    reportMalformedSettings();
    noticeInterruptedSaves(this);
}

void WorkWindow::reportMalformedSettings()
{
    if (m_malformedSettings.isEmpty())
        return;
    QStringList lines;
    for (const QPair<QString, QString> &file : qAsConst(m_malformedSettings)) {
        std::fprintf(stderr, "Tarnelo: %s could not be read whole; the program started with what was read, "
                             "and the file is kept as %s.\n",
                     qUtf8Printable(file.first), qUtf8Printable(file.second));
        lines << tr("%1 could not be read whole. The program started with what was read; the file is kept as %2.")
                     .arg(file.first, file.second);
    }
    m_malformedSettings.clear();
    showNotice(m_malformedSettingsBox, tr("Settings"), lines.join(QStringLiteral("\n\n")), QString());
}

void WorkWindow::showWithSavedGeometry()
{
    const QString saved = g_settings.appString(APP_WINDOW_GEOMETRY);
    // A geometry saved on another screen or at another scale is refused: the form's small size
    // would stay, so the start size serves as for a first start.
    if (saved.isEmpty() || !restoreGeometry(QByteArray::fromBase64(saved.toLatin1()))) {
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        const QSize size(int(available.width() * 0.9), int(available.height() * 0.9));
        setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size, available));
        bringWindowToFront(this);
    }
    show();
}

void WorkWindow::updateWindowTitle()
{
    QString title = QCoreApplication::translate("WorkWindow", "WorkWindow");
    if (debuggerAttached())
        title += QStringLiteral(" (Debugger)");
    setWindowTitle(title);
}

void WorkWindow::storeGeometry()
{
    g_settings.setAppString(APP_WINDOW_GEOMETRY, QString::fromLatin1(saveGeometry().toBase64()));
}

void WorkWindow::on_actionExit_triggered()
{
    storeGeometry();
    close();
}

void WorkWindow::setBoxTitles()
{
    // Boxes the form does not make, so its translation leaves them out.
    group_groups->setTitle(tr("Groups"));
    group_external->setTitle(tr("Editors"));
}

void WorkWindow::keyReleaseEvent(QKeyEvent *event)
{
    if (tabStepper->isVisible() && event->key() == Qt::Key_Control) {
        tabStepper->selectCurrent();
        event->accept();
    }
    QMainWindow::keyReleaseEvent(event);
}

void WorkWindow::closeEvent(QCloseEvent *event)
{
    if (!settleAllUnsavedEdits()) {
        event->ignore();
        return;
    }
    storeGeometry();
    // A quit by signal has nobody to ask; it still saves at the end, as every quit does.
    if (!m_quitBySignal && !settingsSavedOrLeft()) {
        event->ignore();
        return;
    }
    event->accept();
}

void WorkWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        // The form's texts come with the form's shortcuts: the user's bindings go over them again.
        mapShortcuts();
        setBoxTitles();
        retranslateActions(this);
        updateWindowTitle();
    }
    QMainWindow::changeEvent(event);
}

bool WorkWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Every event of the program passes here: the type is tested before the setting.
    const QEvent::Type type = event->type();
    if (type == QEvent::ShortcutOverride && leavesKeyToBinding(watched, static_cast<QKeyEvent *>(event))) {
        // Not taken by the field: the shortcut map gives the key to the binding.
        event->ignore();
        return true;
    }
    if ((type == QEvent::FocusIn || type == QEvent::ApplicationActivate || type == QEvent::ApplicationDeactivate)
        && !closing() && g_settings.appBool(APP_MONITOR_ACTIVE_FILE)) {
        bool check = type == QEvent::FocusIn;
        if (type == QEvent::ApplicationDeactivate) {
            deactivated = true;
        } else if (type == QEvent::ApplicationActivate) {
            check = deactivated;
            deactivated = false;
        }
        SearchTab *tab = check ? currentSearchTab() : nullptr;
        if (tab && tab->selectedLine() != -1)
            tab->checkChangedOnDisk();
    }
    return QMainWindow::eventFilter(watched, event);
}

void WorkWindow::notifyFocus(bool focused)
{
    if (!focused || !g_settings.appBool(APP_MONITOR_ACTIVE_FILE))
        return;
    if (QWidget *active = QApplication::activeWindow())
        QCoreApplication::postEvent(active, new QEvent(QEvent::ApplicationActivate));
}

bool WorkWindow::finish()
{
    if (m_finished)
        return m_saved;
    m_finished = true;
    // The worker delivers hand-overs and signals already posted while it stops, so it goes
    // while every widget it may reach still lives; the slots ignore what it delivers now.
    cancelTabSearches();
    TextIndexWorker::destroyInstance();

    for (QMessageBox *notice : {m_malformedSettingsBox.data(), m_settingsNotSavedBox.data(), m_stateFileNotSavedBox.data(),
                                m_heldRequestFailedBox.data()})
        delete notice;
    // So do tutorials still up: ended with the window, not put away, they do not count as seen.
    qDeleteAll(findChildren<TutorialDialog *>(QString(), Qt::FindDirectChildrenOnly));
    storeWindowState();
    delete debugMenu;
    debugMenu = nullptr;
    QStringList failures;
    m_saved = g_settings.saveAll(&failures);
    // The window is gone by now: a box would hold up the end of a session or a signal.
    for (const QString &failure : qAsConst(failures))
        std::fprintf(stderr, "Tarnelo: the settings could not be saved: %s\n", qUtf8Printable(failure));
    return m_saved;
}
