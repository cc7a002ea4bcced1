// Showing a result line's file in the source view, stepping, the disk and the editing side.
#include "mainwindow/searchtab.h"

#include "ui_searchtab.h"

#include "app/enginecodec.h"
#include "app/textindexworker.h"
#include "editor/findreplacewidget.h"
#include "editor/sourcedocument2.h"
#include "editor/textfileload.h"
#include "engine/platform_file.h"
#include "engine/textindex.h"
#include "mainwindow/searchresults.h"
#include "mainwindow/searchtextinputprogress.h"
#include "settings/filechecks.h"
#include "settings/messageboxes.h"
#include "settings/settings_registry.h"

#include <QCursor>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QInputDialog>
#include <QTextCodec>

#include <sys/stat.h>

namespace {

// Returns a copy of the index's raw path bytes, with no decoding, so a file name that is not valid
// in the local file-name encoding still names the same file on disk.
QByteArray indexPathBytes(int fileIndex)
{
    const TextSpan path = g_textIndex.filePath(fileIndex);
    return QByteArray(path.data, path.length);
}

// Decodes the path with QFile::decodeName for display and for QFile and QFileInfo; openFilePath
// and checkChangedOnDisk work on the bytes instead.
QString indexPath(int fileIndex)
{
    return QFile::decodeName(indexPathBytes(fileIndex));
}

// The last-write time the index read the file at, in milliseconds.
uint64_t indexedWriteMs(int fileIndex)
{
    // The hold is scoped to this function, so the record cannot change while its time is read.
    const auto hold = g_textIndex.holdRecords();
    return g_textIndex.lastWriteMs(fileIndex);
}

// Last-write time in milliseconds as the index records it; 0 when the file cannot be examined.
uint64_t diskTimeMs(const QByteArray &path)
{
    // A zero-filled stat buffer; only st_mtim is read, and only after stat succeeds.
    struct stat st {};
    if (::stat(path.constData(), &st) != 0)
        return 0;
    // Seconds and nanoseconds become milliseconds, truncated: 12 s and 345,678,901 ns give 12,000
    // + 345 = 12,345 ms.
    return static_cast<uint64_t>(st.st_mtim.tv_sec) * 1000u + static_cast<uint64_t>(st.st_mtim.tv_nsec) / 1000000u;
}

} // namespace

// The table may change while a scan or a reload runs; inside the results hand-over the worker
// waits, so it holds still.
bool SearchTab::tableSettled() const
{
    // During the hand-over the worker is blocked, so the answer needs no check of the worker's
    // state.
    if (m_inHandOver)
        return true;
    const TextIndexWorker *worker = TextIndexWorker::instance();
    // A missing worker, a pending scan or the Loading state each mean the table may still change.
    return worker && !worker->scanPending() && worker->state() != TextIndexWorker::Loading;
}

bool SearchTab::tableReadable(int fileIndex) const
{
    // isValidFile is only asked once the table is settled; every index read of a file in this file
    // goes through this check or runs inside a hold.
    return tableSettled() && g_textIndex.isValidFile(fileIndex);
}

void SearchTab::setIndexContent(int fileIndex)
{
    // The view gets the index's text, converted by the engine codec to Unicode and then to UTF-8;
    // an empty or zero-length file leaves text empty.
    SourceDocument2 *doc = ui->textFileContents;
    QByteArray text;
    {
        // A reload on the worker may replace the text until it is copied.
        const auto hold = g_textIndex.holdRecords();
        const TextSpan content = g_textIndex.fileContent(fileIndex);
        if (content.length > 0)
            text = engineCodec()->toUnicode(content.data, content.length).toUtf8();
    }
    doc->setText(text);
    // Term marks are set only when there is text to mark.
    if (!text.isEmpty())
        doc->markTerms(ui->textFileHits->searchTerms(), ScintillaContainer::kIndicator);
}

void SearchTab::markViewFlagsFromIndex(int fileIndex)
{
    SourceDocument2 *doc = ui->textFileContents;
    doc->setStateFlags(SourceDocument2::STATE_READ_ONLY, g_textIndex.isReadOnly(fileIndex));
    // A file the index flags as binary, or does not flag as text, is shown as not text.
    const bool notText = g_textIndex.isBinary(fileIndex) || !g_textIndex.isText(fileIndex);
    doc->setStateFlags(SourceDocument2::STATE_NOT_TEXT, notText);
}

// Shows the index's text of the file in view mode.
void SearchTab::loadFromIndex(int fileIndex)
{
    SourceDocument2 *doc = ui->textFileContents;
    const bool wasEditing = doc->state & SourceDocument2::STATE_EDIT;
    // m_openFile and the index's current flag are set first; showResultLine compares against both
    // to decide whether the next hit needs a fresh load.
    m_openFile = fileIndex;
    g_textIndex.setFileCurrent(fileIndex, true);
    const QString path = toConfiguredSeparators(indexPath(fileIndex));
    ui->source_fileinfo->setPath(path.toUtf8());
    // The view now matches the index, so reload stays off until checkChangedOnDisk sees a
    // difference.
    ui->source_fileinfo->setReloadEnabled(false);
    doc->clearDocument(true, wasEditing);
    markViewFlagsFromIndex(fileIndex);
    doc->setFileName(path, indexedWriteMs(fileIndex));
    // The find bar and the Go To Line dialog belong to the file that was shown before, so they
    // close.
    findBar->hide();
    if (gotoLineDialog && gotoLineDialog->isVisible())
        gotoLineDialog->close();
    setIndexContent(fileIndex);
    doc->updateLineNumberWidth();
    doc->emitStatus(true);
}

void SearchTab::showResult(int line)
{
    showResultLine(line, true);
}

// mayAsk is false inside the results hand-over: no box may open while the worker waits, so
// unsaved edits are then kept and nothing else is shown.
void SearchTab::showResultLine(int line, bool mayAsk)
{
    SearchResults *hits = ui->textFileHits;
    SourceDocument2 *doc = ui->textFileContents;
    // Blank separator lines have file index -1 and are ignored, as is any file the table cannot be
    // read for right now.
    const int file = hits->fileIndexAt(line);
    if (file < 0 || !tableReadable(file))
        return;
    const bool sameFile = file == m_openFile;
    const bool editing = doc->state & SourceDocument2::STATE_EDIT;
    // A load is needed for another file, or for the same file when the index no longer marks its
    // copy as current.
    bool load = !sameFile || !g_textIndex.isFileCurrent(file);
    // Unsaved edits block the load: without asking they are kept, and if the user declines the box
    // the shown file stays as it is.
    if (load && (doc->state & SourceDocument2::STATE_MODIFIED) && (!mayAsk || !askToDropEdits()))
        return;
    // Edit mode holds the file's bytes as read from disk: the index's text is Windows-1252 and
    // saving it would write it back so.
    if (load && editing && sameFile) {
        // Without asking, the editor keeps its text. When asking, a successful reload from disk
        // stands in for the index load; a failed one falls back to the index's text in view mode.
        if (!mayAsk || reloadFromDisk(-1, true))
            load = false;
    }
    if (load)
        loadFromIndex(file);
    m_selectedLine = line;
    // The selected result is now on screen, so a pending REFRESH_SHOW is done.
    m_refreshFlags &= ~REFRESH_SHOW;
    hits->selectLine(line, false);
    // A pending position, such as one kept across a reload, wins over the hit's line once; it is
    // then reset so that later shows go to their hits.
    if (doc->pendingGotoPos == -1) {
        doc->gotoHitLine(hits->lineAt(line), true);
    } else {
        doc->gotoPosition(doc->pendingGotoPos, true, true);
        doc->pendingGotoPos = -1;
    }
    checkChangedOnDisk();
}

void SearchTab::checkChangedOnDisk()
{
    const TextIndexWorker *worker = TextIndexWorker::instance();
    // The comparison is skipped while nothing is open, while the worker scans and while the table
    // cannot be read.
    if (m_openFile < 0 || !worker || worker->state() == TextIndexWorker::Scanning || !tableReadable(m_openFile))
        return;
    SourceDocument2 *doc = ui->textFileContents;
    // Once a change is flagged it stays flagged until a reload or a save clears it, so each change
    // is reported once.
    if (doc->state & SourceDocument2::STATE_CHANGED_ON_DISK)
        return;
    // The index's own bytes: the shown path may carry Windows separators, and a name that is
    // not UTF-8 does not survive decoding.
    const QByteArray path = indexPathBytes(m_openFile);
    const bool readOnlyOnDisk = isPathReadOnly(path.constData());
    // The file counts as changed when its time on disk or its read-only state differs from what
    // was recorded. A file stat cannot read gives 0, which differs from any nonzero recorded time.
    if (diskTimeMs(path) == doc->recordedFileTime && g_textIndex.isReadOnly(m_openFile) == readOnlyOnDisk)
        return;
    doc->setStateFlags(SourceDocument2::STATE_CHANGED_ON_DISK, true);
    ui->source_fileinfo->setReloadEnabled(true);
}

void SearchTab::resultsDoubleClicked(int line)
{
    // On an empty list a double-click does nothing.
    if (ui->textFileHits->count() > 0)
        showResult(line);
}

void SearchTab::nextResult()
{
    stepResult(1);
}

void SearchTab::prevResult()
{
    stepResult(-1);
}

void SearchTab::onStepFromSource(int forward)
{
    // Any value of 0 or less steps back: 0 and -2 give -1, and 2 gives 1.
    stepResult(forward <= 0 ? -1 : 1);
}

void SearchTab::stepResult(int step)
{
    stepFrom(m_selectedLine, step);
}

// Stepping in from just outside the list finds its first hit forward and its last backward.
void SearchTab::showEndResult(bool last)
{
    stepFrom(last ? ui->textFileHits->count() : -1, last ? -1 : 1);
}

// One round over the list at most: a list whose lines name no file stops the walk.
void SearchTab::stepFrom(int start, int step)
{
    const SearchResults *hits = ui->textFileHits;
    const int count = hits->count();
    if (count == 0)
        return;
    int candidate = start;
    bool found = false;
    for (int i = 0; i < count && !found; ++i) {
        // The start is checked before wrapping: with count 3, start 1 and step 1 the walk tries 2
        // and then 0, and a third step back to 1 means no other line names a file.
        candidate += step;
        if (candidate == start) {
            // The selection is dropped and nothing new is shown.
            m_selectedLine = -1;
            return;
        }
        if (candidate >= count)
            candidate = 0;
        else if (candidate < 0)
            candidate = count - 1;
        // Lines with a negative file index, the grouped form's blanks, are passed over.
        found = hits->fileIndexAt(candidate) >= 0;
    }
    if (!found)
        return;
    if (m_listFormat == LIST_GROUPED) {
        // A file's path line leads to its first hit going forward; going back it is a stop.
        const int file = hits->fileIndexAt(candidate);
        const bool pathLine = isFileHeading(true, {file, hits->lineAt(candidate)}, hits->fileIndexAt(candidate - 1));
        const int next = candidate + 1;
        // Going forward, a heading leads to the hit below it. Going back, a heading is kept when
        // it was reached from its own first hit: with start 5 and heading 4 the walk stops on 4.
        if (pathLine && next < count && hits->fileIndexAt(next) == file && (step > 0 || next != start))
            candidate = next;
    }
    showResult(candidate);
}

void SearchTab::lineSourceReloadClicked()
{
    SourceDocument2 *doc = ui->textFileContents;
    if (!askToDropEdits())
        return;
    // The anchor position travels with the request so the view can return there; it is -1 when no
    // file is open.
    const int position = m_openFile == -1 ? -1 : doc->anchorPosition();
    const bool editing = doc->state & SourceDocument2::STATE_EDIT;
    // The request is 3 (FILEFLAG_SINGLE), or 19 when the view was editing, so the follow-up
    // reloads from disk and stays in edit mode.
    emit singleFileUpdate(position, editing ? (FILEFLAG_SINGLE | FILEFLAG_EDITING) : FILEFLAG_SINGLE);
}

void SearchTab::followReload(int fileIndex, int flags)
{
    // Only the tab showing the reloaded file follows it; its REFRESH_RESULTS bit is cleared
    // because this reload is already taken into account.
    if (openFile() != fileIndex)
        return;
    setRefreshBits(REFRESH_RESULTS, false);
    if (flags & 8)
        return;
    // The position comes from the view's pending position, which the window may have set through
    // setPendingPosition.
    if (flags & FILEFLAG_SAVED)
        refreshAfterSave(pendingPosition());
    else
        refreshAfterReload(pendingPosition(), flags);
}

void SearchTab::refreshAfterReload(int position, int fileFlags)
{
    SourceDocument2 *doc = ui->textFileContents;
    if (ui->textFileHits->count() == 0 || m_openFile == -1 || !tableReadable(m_openFile))
        return;
    ui->textFileHits->selectLine(m_selectedLine, true);
    // An editing view reloads the file's bytes from disk without a question, so it stays editable;
    // otherwise the index's new text is shown in view mode.
    if (fileFlags & FILEFLAG_EDITING) {
        reloadFromDisk(position, true);
        return;
    }
    doc->clearDocument(false, false);
    setIndexContent(m_openFile);
    ui->source_fileinfo->setReloadEnabled(false);
    markViewFlagsFromIndex(m_openFile);
    doc->emitStatus(true);
    // A negative position leaves the view where clearDocument and setIndexContent put it.
    if (position >= 0)
        doc->gotoPosition(position, true, false);
}

void SearchTab::takeSavedState()
{
    SourceDocument2 *doc = ui->textFileContents;
    // After a save the index holds the saved text, so its copy is current, and the recorded time
    // comes from the index. checkChangedOnDisk then compares against the saved state, and its flag
    // is cleared.
    g_textIndex.setFileCurrent(m_openFile, true);
    doc->recordedFileTime = indexedWriteMs(m_openFile);
    doc->setStateFlags(SourceDocument2::STATE_CHANGED_ON_DISK, false);
    const bool readOnly = g_textIndex.isReadOnly(m_openFile);
    doc->state = readOnly ? (doc->state | SourceDocument2::STATE_READ_ONLY) : (doc->state & ~SourceDocument2::STATE_READ_ONLY);
    ui->source_fileinfo->setReloadEnabled(false);
    // A pending position is used once and reset before the jump.
    if (doc->pendingGotoPos != -1) {
        const int position = doc->pendingGotoPos;
        doc->pendingGotoPos = -1;
        doc->gotoPosition(position, true, false);
    }
}

void SearchTab::refreshAfterSave(int position)
{
    if (ui->textFileHits->count() == 0 || m_openFile == -1 || !tableReadable(m_openFile))
        return;
    ui->textFileHits->selectLine(m_selectedLine, true);
    ui->textFileHits->selectLine(m_selectedLine, false);
    // The position is handed to takeSavedState through pendingGotoPos.
    ui->textFileContents->pendingGotoPos = position;
    takeSavedState();
}

void SearchTab::editClicked()
{
    // Edit mode starts only for an open file whose edit control is shown, after reloadFromDisk has
    // asked about unsaved edits and succeeded.
    if (m_openFile == -1 || ui->source_fileinfo->isEditHidden() || !reloadFromDisk(-1, false))
        return;
    ui->source_fileinfo->setState(8);
    // The find bar, if shown, switches to replace mode only when the view did enter edit mode.
    if (findBar->isVisible())
        findBar->setReplaceMode(ui->textFileContents->state & SourceDocument2::STATE_EDIT);
}

bool SearchTab::reloadFromDisk(int position, bool noQuestion)
{
    SourceDocument2 *doc = ui->textFileContents;
    if (!noQuestion && !askToDropEdits())
        return false;
    if (m_openFile < 0 || !tableReadable(m_openFile))
        return false;
    int line = -1, first = -1, column = -1;
    if (position == -1) {
        const int caret = doc->caretLine();
        const auto hold = g_textIndex.holdRecords();
        line = caret - g_textIndex.pageFirstLine(m_openFile, caret);
        column = doc->columnOfPosition(doc->anchorPosition());
        first = doc->firstVisibleLine();
    }
    const QByteArray bytes = indexPathBytes(m_openFile);
    const QString path = QFile::decodeName(bytes);
    // A save writes to the decoded name; one that names another file is never edited.
    if (QFile::encodeName(path) != bytes) {
        showInformation(tr("Editing refused"), tr("The file name cannot be written back unchanged."), path);
        return false;
    }
    const QFileInfo info(path);
    QFile file(path);
    // Whatever fails, the view is left in view mode: an editable view of text that was not just
    // read from the file could be saved over it.
    const bool opened = checkFileExists(this, info, tr("File doesnt exist"),
                                        tr("The document inside Tarnelo seems to have been removed from disc"),
                                        QMessageBox::Ok, QMessageBox::NoButton)
                        && checkFileWritable(this, info, tr("Write protected"),
                                             tr("Please unlock and save again to not lose any data"),
                                             QMessageBox::Ok, QMessageBox::NoButton)
                        && file.open(QIODevice::ReadOnly);
    if (!opened) {
        // QFile's error stays NoError unless open was tried, so this box only reports a failed
        // open.
        if (file.error() != QFileDevice::NoError)
            showInformation(tr("Cannot open file"), tr("The file could not be opened for editing."), path);
        if (doc->state & SourceDocument2::STATE_EDIT) {
            doc->setStateFlags(SourceDocument2::STATE_EDIT, false);
            doc->emitStatus(true);
        }
        return false;
    }
    const QByteArray content = file.readAll();
    file.close();
    const decodedText_t decoded = decodeTextWithBom(content);
    // A text that cannot be edited whole leaves the view as it was: the index's text, unharmed.
    if (!decoded.whole) {
        // The document is not cleared here, so the view keeps what it showed and reports the
        // decoding problem.
        doc->refuseEditing(decoded.problem);
        return false;
    }
    doc->clearDocument(true, true);
    doc->setStateFlags(SourceDocument2::STATE_EDIT, true);
    // The time recorded is the file's time on disk, since the text now comes from disk and not
    // from the index.
    doc->setFileName(path, diskTimeMs(bytes));
    loadDecodedText(content, decoded, doc);
    doc->detectEolMode();
    doc->markTerms(ui->textFileHits->searchTerms(), ScintillaContainer::kIndicator);
    // The view now holds the file as it is; showing a hit of it needs no new load.
    g_textIndex.setFileCurrent(m_openFile, true);
    // A given position is an absolute position in the document; otherwise the line, first visible
    // line and column saved above are restored.
    if (position >= 0)
        doc->gotoPosition(position, true, true);
    else
        doc->gotoLineColumn(line, first, column, true, true);
    doc->applyViewEol();
    doc->emitStatus(true);
    return true;
}

void SearchTab::onSave()
{
    ui->textFileContents->onSave();
}

void SearchTab::updateLineStatus(int flags)
{
    ui->source_fileinfo->setState(flags);
}

void SearchTab::showCurrentFileInExplorer()
{
    // An empty path is sent when no readable file is open.
    emit showFileInExplorer(m_openFile >= 0 && tableReadable(m_openFile) ? indexPath(m_openFile) : QString());
}

// Find bar, Go To Line and Escape.

static QString selectedText(const SourceDocument2 *doc)
{
    return QString::fromUtf8(doc->selectedTextUtf8());
}

void SearchTab::onShowFindReplace(int show)
{
    SourceDocument2 *doc = ui->textFileContents;
    if (show == 0) {
        findBar->hide();
        return;
    }
    // Replace mode is offered only while the view is editing; the selection seeds the bar's first
    // field.
    findBar->setReplaceMode(doc->state & SourceDocument2::STATE_EDIT);
    findBar->setText(0, doc->selectedTextUtf8());
    findBar->show();
    findBar->setFocus();
    findBar->focusField(0);
}

// The find bar's text while the bar shows, else the selection.
void SearchTab::findAgain(bool forward)
{
    SourceDocument2 *doc = ui->textFileContents;
    QString text;
    // A visible bar's text wins over the selection; with neither there is nothing to find and
    // nothing happens.
    if (findBar->isVisible())
        text = findBar->text(false);
    else if (doc->hasSelection())
        text = selectedText(doc);
    if (!text.isEmpty())
        doc->replaceAndFindNext(text, text, false, forward);
}

void SearchTab::onFindNext()
{
    findAgain(true);
}

void SearchTab::onFindPrev()
{
    findAgain(false);
}

void SearchTab::onFindNextForce()
{
    SourceDocument2 *doc = ui->textFileContents;
    if (!doc->hasSelection())
        return;
    // The selection is also put into the bar, so a later find-again while the bar shows searches
    // for the same text.
    findBar->setText(0, doc->selectedTextUtf8());
    const QString text = selectedText(doc);
    doc->replaceAndFindNext(text, text, false, true);
}

void SearchTab::onShowGotoLine(int show)
{
    // Without an open file the shortcut is ignored, whether it opens or closes the dialog.
    if (m_openFile == -1)
        return;
    if (show == 0) {
        if (gotoLineDialog && gotoLineDialog->isVisible())
            gotoLineDialog->close();
        return;
    }
    SourceDocument2 *doc = ui->textFileContents;
    // The dialog is made once and kept as a child of the tab.
    if (!gotoLineDialog) {
        gotoLineDialog = new QInputDialog(this);
        gotoLineDialog->setInputMode(QInputDialog::IntInput);
        gotoLineDialog->setIntStep(1);
    }
    gotoLineDialog->setWindowTitle(tr("Go To Line"));
    gotoLineDialog->setCancelButtonText(QCoreApplication::translate("QWidget", "Cancel"));
    if (!gotoLineDialog->isVisible()) {
        const QPoint origin = mapToGlobal(QPoint(0, 0));
        const QRect right = ui->rightSide->geometry();
        // The dialog is centred over the source side. With origin x 100, left pane 400, right pane
        // 600 and dialog width 200, x = 100 + 400 + 300 - 100 = 700.
        const int x = origin.x() + ui->splitter->sizes().value(0) + right.width() / 2 - gotoLineDialog->width() / 2;
        const int y = origin.y() + right.height() / 2 - gotoLineDialog->height() / 2;
        gotoLineDialog->move(x, y);
    }
    const int lines = doc->lineCount();
    gotoLineDialog->setLabelText(tr("Line(1 - %1)").arg(lines));
    // The dialog counts lines from 1 and the view from 0, hence the +1 here and the -1 on
    // acceptance.
    gotoLineDialog->setIntRange(1, lines);
    gotoLineDialog->setIntValue(doc->caretLine() + 1);
    if (gotoLineDialog->exec() == QDialog::Accepted)
        doc->gotoHitLine(gotoLineDialog->intValue() - 1, true);
}

void SearchTab::escapePressed()
{
    findBar->hide();
    // The dialog is closed under the same rule that lets it open: a file must be open.
    if (m_openFile != -1 && gotoLineDialog && gotoLineDialog->isVisible())
        gotoLineDialog->close();
    // The search text is selected, so the next keystroke replaces it.
    ui->searchInput->selectAll();
    ui->searchInput->setFocus(Qt::OtherFocusReason);
}

// Splitter and focus.

void SearchTab::onSplitterMoved(int pos, int)
{
    const QList<int> sizes = ui->splitter->sizes();
    const float total = static_cast<float>(sizes.value(0) + sizes.value(1));
    // A splitter with no size yet would divide by zero, so nothing is stored.
    if (total == 0.0f)
        return;
    // pos is the left pane's width, so the right pane's share is the rest, truncated: pos 300 of
    // 1000 stores 70.
    const float right = 100.0f - static_cast<float>(pos) / total * 100.0f;
    g_settings.setAppString(APP_SOURCEWIDTH, QString::number(static_cast<int>(right)));
}

void SearchTab::applySplitterPercent(int percent)
{
    const QList<int> sizes = ui->splitter->sizes();
    const int total = sizes.value(0) + sizes.value(1);
    if (total == 0)
        return;
    // This is the inverse of onSplitterMoved: 70 of 1000 gives a right pane of 700 and a left one
    // of 300. Before layout the total is 0 and the sizes are left alone.
    const int right = static_cast<int>(static_cast<float>(percent) * 0.01f * static_cast<float>(total));
    ui->splitter->setSizes({total - right, right});
}

// For the window and the editor bar.

int SearchTab::pendingPosition() const
{
    return ui->textFileContents->pendingGotoPos;
}

void SearchTab::setPendingPosition(int position)
{
    ui->textFileContents->pendingGotoPos = position;
}

QByteArray SearchTab::openFilePath() const
{
    if (m_openFile < 0 || !tableReadable(m_openFile))
        return QByteArray();
    const TextSpan path = g_textIndex.filePath(m_openFile);
    return QByteArray(path.data, path.length);
}

int SearchTab::caretLineInPage() const
{
    // -1 when no readable file is open; otherwise the caret's line counted from its page's first
    // line.
    if (m_openFile < 0 || !tableReadable(m_openFile))
        return -1;
    const int caret = ui->textFileContents->caretLine();
    const auto hold = g_textIndex.holdRecords();
    return caret - g_textIndex.pageFirstLine(m_openFile, caret);
}

int SearchTab::caretPage() const
{
    // 1 when no readable file is open.
    if (m_openFile < 0 || !tableReadable(m_openFile))
        return 1;
    const int caret = ui->textFileContents->caretLine();
    const auto hold = g_textIndex.holdRecords();
    return g_textIndex.pageOfLine(m_openFile, caret);
}

bool SearchTab::isCursorOverSource() const
{
    const SourceDocument2 *doc = ui->textFileContents;
    // The view's rectangle is moved into global coordinates to compare it with the global cursor
    // position.
    return QRect(doc->mapToGlobal(QPoint(0, 0)), doc->size()).contains(QCursor::pos());
}

void SearchTab::applyViewEol()
{
    // The end-of-line display is only applied while editing.
    if (ui->textFileContents->state & SourceDocument2::STATE_EDIT)
        ui->textFileContents->applyViewEol();
}

void SearchTab::applyIndentationGuides()
{
    ui->textFileContents->applyIndentationGuides();
}

void SearchTab::setReloadEnabled(bool enabled)
{
    ui->source_fileinfo->setReloadEnabled(enabled);
}

void SearchTab::applyKeyBindings()
{
    ui->textFileHits->updateShortcuts();
    ui->textFileContents->applyKeyBindings();
}

void SearchTab::applyStyle(const Settings_Style::Lexer_t *theme)
{
    if (!theme)
        return;
    SourceDocument2 *doc = ui->textFileContents;
    // A theme change first asks to drop unsaved edits; if the user declines, both views keep their
    // old style.
    if (!askToDropEdits())
        return;
    doc->applyTheme(theme);
    ui->textFileHits->applyStyle(theme);
}

void SearchTab::printStyleColors()
{
    ui->textFileContents->queryStyleColors();
}

void SearchTab::refreshSourceOptions()
{
    SourceDocument2 *doc = ui->textFileContents;
    // When folding setup reports true, a view-mode file is reloaded from the index so that folding
    // covers its text; an editing view keeps its text from disk. REFRESH_SOURCE is cleared in
    // every case.
    const bool folding = doc->setupFolding();
    if (folding && m_openFile >= 0 && tableReadable(m_openFile) && !(doc->state & SourceDocument2::STATE_EDIT))
        setIndexContent(m_openFile);
    m_refreshFlags &= ~REFRESH_SOURCE;
}
