// Scanning: asking the worker for scans, aborts and clears, following its signals, and showing
// their progress in the status bar.
#include "mainwindow/workwindow.h"

#include <algorithm>

#include "app/textindexworker.h"
#include "engine/textindex.h"
#include "mainwindow/emptylocations.h"
#include "mainwindow/searchtab.h"
#include "mainwindow/statuswidget.h"
#include "mainwindow/tabwidget_custom.h"
#include "settings/settings_registry.h"
#include "settings/windowfront.h"
#include "ui_workwindow.h"

#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QTimer>

namespace {

TextIndexWorker *worker()
{
    return TextIndexWorker::instance();
}

int workerState()
{
    return worker() ? worker()->state() : int(TextIndexWorker::Idle);
}

bool scanningOrLoading()
{
    const int state = workerState();
    return state == TextIndexWorker::Scanning || state == TextIndexWorker::Loading;
}

QString countText(int count, const QString &what)
{
    return QStringLiteral("%1 %2").arg(count).arg(what);
}

// No files loaded, as a cancelled load or a clear leaves it.
statusWidget::Text noFilesLoaded()
{
    return [] { return countText(0, WorkWindow::tr("files loaded.")); };
}

} // namespace

void WorkWindow::Scan()
{
    if (closing() || scanningOrLoading())
        return;
    if (rescanButton)
        rescanButtonHighlight(false);
    statusBarWidget->startProgress(tr("Scanning..."), -1);
    tickTimer->start(50);
    worker()->scan();
}

void WorkWindow::on_actionRescan_triggered()
{
    Scan();
}

void WorkWindow::on_actionAbortScan_triggered()
{
    if (workerState() == TextIndexWorker::Scanning)
        worker()->clear();
}

void WorkWindow::on_actionAbortLoad_triggered()
{
    if (workerState() == TextIndexWorker::Loading)
        worker()->clear();
}

void WorkWindow::on_actionClearIndex_triggered()
{
    if (worker())
        worker()->clear();
}

void WorkWindow::onTimerTick()
{
    switch (workerState()) {
    case TextIndexWorker::Scanning:
        statusBarWidget->setMessage(tr("Scanning..."));
        statusBarWidget->setProgress(countText(g_textIndex.fileCount(), tr("files added.")), 0);
        break;
    case TextIndexWorker::Loading: {
        const int processed = g_textIndex.filesProcessed();
        statusBarWidget->setMessage(tr("Loading..."));
        statusBarWidget->setProgress(countText(processed, tr("files loaded.")), processed);
        break;
    }
    default:
        break;
    }
}

void WorkWindow::onFileScanComplete()
{
    if (closing())
        return;
    statusBarWidget->startProgress(tr("Loading..."), g_textIndex.fileCount());
    tickTimer->start(50);
}

void WorkWindow::onFileScanAborted()
{
    if (closing())
        return;
    statusBarWidget->setMessage([] { return tr("File scan was aborted."); });
    statusBarWidget->setProgress(QString(), 0);
}

void WorkWindow::onFilesLoaded(int status)
{
    if (closing())
        return;
    tickTimer->stop();
    if (status == 1) {
        // Stopped while the last folder was walked: the scan was aborted all the same, and the
        // worker emptied the index.
        statusBarWidget->startProgress([] { return tr("File scan was aborted."); }, 0);
        researchAfterIndexChange();
        return;
    }
    if (status == 3) {
        statusBarWidget->startProgress([] { return tr("Cancelled!"); }, 0);
        statusBarWidget->setProgress(noFilesLoaded(), 0);
        return;
    }
    statusBarWidget->startProgress(QString(), 0);
    const int count = g_textIndex.fileCount();
    const double seconds = double(worker()->lastScanSeconds());
    statusBarWidget->setProgress(
        [count, seconds] {
            // The same "N files loaded." as every other state shows, with the time behind it.
            return countText(count, tr("files loaded.")) + QString::asprintf(" (%.3fs)", seconds);
        },
        0);
    // A folder that is missing or whose include list matches no file would go unnoticed. The
    // table is read only while no scan is asked for, as scans are asked for on this thread.
    const QStringList empty =
        worker()->scanPending() || scanningOrLoading() ? QStringList() : locationsWithoutFiles();
    if (!empty.isEmpty()) {
        const QString folders = empty.join(QStringLiteral(", "));
        // Named until the next scan: the searches the scan sets off show their counts beside it.
        statusBarWidget->setNotice([folders] { return tr("No files were found in %1.").arg(folders); });
    }
    researchAfterIndexChange();
}

void WorkWindow::onFilesCleared()
{
    if (closing())
        return;
    statusBarWidget->startProgress([] { return tr("Cleared!"); }, 0);
    statusBarWidget->setProgress(noFilesLoaded(), 0);
    researchAfterIndexChange();
}

void WorkWindow::researchAfterIndexChange()
{
    markTabsForResearch();
    if (SearchTab *tab = currentSearchTab())
        tab->researchCurrent();
}

void WorkWindow::onOutOfMemory()
{
    if (closing())
        return;
    QMessageBox box(QMessageBox::Information, QStringLiteral("Out of memory"),
                    QCoreApplication::translate("QObject",
                                                "No free space, please free up more space or define more filters and try again"),
                    QMessageBox::Ok);
    box.exec();
}

void WorkWindow::onTextIndexFilesUpdated()
{
    if (!closing())
        update();
}

void WorkWindow::singleFileUpdate(int position, int flags)
{
    SearchTab *tab = currentSearchTab();
    if (closing() || !tab || tab->openFile() < 0 || !(flags & SearchTab::FILEFLAG_SINGLE))
        return;
    tab->setPendingPosition(position);
    worker()->reloadFile(tab->openFile(), flags);
    tab->search(tab->title(), true, tab->openFile(), flags);
}

void WorkWindow::onFileReloaded(int fileIndex, int flags)
{
    SearchTab *tab = currentSearchTab();
    if (!closing() && tab)
        tab->followReload(fileIndex, flags);
}

void WorkWindow::statusUpdateEdit(int line, int column, bool selection)
{
    statusBarWidget->showEditorPosition(line, column, selection);
}

void WorkWindow::rescanButtonHighlight(bool on)
{
    rescanButton->setProperty("updated", on ? QStringLiteral("1") : QStringLiteral("0"));
    rescanButton->style()->unpolish(rescanButton);
    rescanButton->style()->polish(rescanButton);
    update();
}

void WorkWindow::onLocalServerGroupAdded(QVector<int> groupIndex, QVector<int> groupMaskIndex)
{
    // A script's groups outlive a crash of this window.
    if (!groupIndex.isEmpty())
        saveChangedSettings();
    bringWindowToFront(this);
    createGroupButtons();
    // Only pairs that still name a group with that mask index.
    const int pairs = std::min(groupIndex.size(), groupMaskIndex.size());
    for (int k = 0; k < pairs; ++k) {
        const int index = groupIndex[k];
        if (index >= 0 && size_t(index) < g_settings.groups().size()
            && g_settings.groupMaskIndex(index) == groupMaskIndex[k])
            setGroupState(index, groupMaskIndex[k], true, true);
    }
    Scan();
}

void WorkWindow::on_actionSoak_Test_triggered()
{
    if (soakTimer)
        return;
    soakTimer = new QTimer(this);
    connect(soakTimer, &QTimer::timeout, this, &WorkWindow::onTimerSoakTest);
    soakTimer->start(250);
}

void WorkWindow::onTimerSoakTest()
{
    if (closing() || scanningOrLoading())
        return;
    soakClearNext = !soakClearNext;
    if (!soakClearNext) {
        statusBarWidget->startProgress(QStringLiteral("Cleaning..."), -1);
        worker()->clear();
        return;
    }
    statusBarWidget->startProgress(tr("Scanning..."), -1);
    tickTimer->start(50);
    worker()->scan();
}
