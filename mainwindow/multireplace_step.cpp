/*
 * Runs the stepping and Replace all passes: hits are taken in list order, each hit's file is
 * loaded into m_file, the hit is applied or skipped against the loaded lines, and the file is
 * written back before another file is opened. fileFlags keeps the load state: 1 means a file is
 * loaded, and bit 2 means it holds confirmed changes that are not yet written. At most one hit at
 * a time is previewed in the edited pane (m_previewHit) until it is taken back or made final.
 * Notes about files left alone collect in m_notes while beginPass/endPass calls are nested, and
 * the outermost endPass shows them in one box. In clear-line mode each removed line shifts the
 * later hits of its file, and those shifts and the confirmed hits are recorded so that
 * dropUnwritten can undo them when a write fails.
 */
#include "mainwindow/multireplace.h"

#include "app/quitsignals.h"
#include "editor/textfileload.h"
#include "engine/platform_file.h"
#include "mainwindow/multiresults.h"
#include "mainwindow/quitcopy.h"
#include "mainwindow/replacemodel.h"
#include "mainwindow/searchtextinput.h"
#include "settings/filechecks.h"
#include "settings/messageboxes.h"
#include "settings/settings_application.h"
#include "settings/settings_registry.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>

#include <algorithm>
#include <cstdio>

namespace {

// The window ends before anyone could read a box: stderr says which files the pass wrote.
void reportStoppedByQuit(const QStringList &written, const QVector<replaceHit_t> &hits)
{
    // Distinct files among the hits; entries with a negative file index are not counted.
    QSet<int> files;
    for (const replaceHit_t &hit : hits) {
        if (hit.fileIndex >= 0)
            files.insert(hit.fileIndex);
    }
    for (const QString &path : written)
        std::fprintf(stderr, "Tarnelo: ended by a signal; Replace all wrote %s.\n", qUtf8Printable(path));
    // For example, two files written out of five hits' three files prints "2 of 3".
    std::fprintf(stderr, "Tarnelo: ended by a signal; Replace all stopped after writing %d of %d files; the others are "
                         "unchanged.\n",
                 int(written.size()), int(files.size()));
}

// A reason with the detail that explains it, as one line of the summary.
QString withProblem(const QString &reason, const QString &problem)
{
    // With no detail the reason stands alone.
    if (problem.isEmpty())
        return reason;
    // One trailing period of the detail is dropped: "Save failed" with "Disk full." gives "Save
    // failed (Disk full)".
    return reason + QStringLiteral(" (") + QString(problem).remove(QRegularExpression(QStringLiteral("\\.$")))
           + QLatin1Char(')');
}

} // namespace

bool MultiReplace::openFile(int fileIndex)
{
    // Already loaded: its in-memory lines, with any unwritten changes, are kept rather than read
    // again.
    if (fileIndex == loadedFile)
        return true;
    // Named once already; its text will not become any other while the dialog is open.
    if (m_refusedFiles.contains(fileIndex))
        return false;
    // The path was taken when the list was made: the table may change while the dialog is open.
    const QString path = pathOf(fileIndex);
    // Callers must write the loaded file before opening another one: a successful load replaces
    // m_file and resets fileFlags to 1, so unwritten changes would be lost.
    if (fileIndex < 0 || path.isEmpty())
        return false;
    const QFileInfo info(path);
    // The box names the file: several may go the same way in one pass.
    const QString next = path + QLatin1Char('\n') + tr("Next file will be skipped");
    // Stays empty for a refused file, which refuseFile has already noted, so step does not note it
    // a second time.
    m_loadFailure.clear();
    if (!checkFileExists(this, info, tr("File doesnt exist"), next, QMessageBox::Ok, QMessageBox::NoButton)) {
        m_loadFailure = tr("File doesnt exist");
        return false;
    }
    if (!checkFileWritable(this, info, tr("Write protected"), next, QMessageBox::Ok, QMessageBox::NoButton)) {
        m_loadFailure = tr("Write protected");
        return false;
    }
    switch (m_file.load(path)) {
    case ReplaceFile::LOADED:
        break;
    case ReplaceFile::TOO_LARGE:
        // kSizeCap is in bytes and the shift by 20 turns it into whole MB: 8388608 bytes gives 8.
        refuseFile(fileIndex, path,
                   withProblem(tr("File too large"), tr("larger than %1 MB").arg(ReplaceFile::kSizeCap >> 20)));
        return false;
    case ReplaceFile::NOT_DECODABLE:
        refuseFile(fileIndex, path, withProblem(tr("File not changed"), m_file.problem));
        return false;
    case ReplaceFile::LOAD_FAILED:
        m_loadFailure = tr("File could not be read");
        // Unlike the two refused cases, a read failure only keeps the file out of this pass.
        showInformation(m_loadFailure, next, QString());
        return false;
    }
    // Any previewed hit belonged to the file that was loaded before.
    forgetPreview();
    m_bomRows[fileIndex] = m_file.bomRow;
    currentPath = path;
    loadedFile = fileIndex;
    fileFlags = 1;
    // The panes still hold the previous file; they are refilled now only while the source is
    // shown, and otherwise when it is next shown.
    if (m_panesFilled) {
        pte_source_unedited->clear();
        pte_source_edited->clear();
        m_panesFilled = false;
    }
    if (sourceShown)
        fillSourcePanes();
    return true;
}

void MultiReplace::fillSourcePanes()
{
    // Filled once per load; refreshing after a change of mode or terms has to clear m_panesFilled
    // first.
    if (m_panesFilled || loadedFile < 0)
        return;
    filename_hits->setText(currentPath);
    filename_replace->setText(currentPath);
    pte_source_unedited->setLines(m_file.originalLines());
    showEditedFile();
    // Set after setLines, because both panes now hold the loaded file's text.
    pte_source_unedited->bomRow = pte_source_edited->bomRow = m_file.bomRow;
    pte_source_unedited->invalidCharacters = pte_source_edited->invalidCharacters = false;
    m_panesFilled = true;
}

void MultiReplace::showEditedFile()
{
    // The pane is rebuilt from the file's lines, so the preview line it showed is gone.
    forgetPreview();
    QStringList lines = m_file.lines();
    m_clearPreview = mode == 1;
    if (m_clearPreview) {
        const QVector<int> cleared = linesToClear();
        for (auto it = cleared.crbegin(); it != cleared.crend(); ++it)
            lines.removeAt(*it);
    }
    pte_source_edited->setLines(lines);
}

bool MultiReplace::changesLine(int index) const
{
    // Headers, path entries and hits already replaced or skipped are never changed again.
    if (m_model->hits[index].decided() || !isHitEntry(index, g_settings.appBool(APP_GROUP_RESULTS)))
        return false;
    const int line = fileLine(index);
    // A line that has changed since the search, or no longer holds a term, is left alone.
    return lineAsIndexed(index, line) && m_model->holdsTerm(m_file.line(line));
}

QVector<int> MultiReplace::linesToClear() const
{
    QVector<int> lines;
    for (int i = 0; i < m_model->hits.size(); ++i) {
        if (m_model->hits[i].fileIndex == loadedFile && changesLine(i))
            lines.append(fileLine(i));
    }
    std::sort(lines.begin(), lines.end());
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    return lines;
}

QString MultiReplace::pathOf(int fileIndex) const
{
    // The first hit of that file gives the path; an empty string when no hit has it.
    for (const replaceHit_t &hit : qAsConst(m_model->hits)) {
        if (hit.fileIndex == fileIndex)
            return hit.path;
    }
    return QString();
}

void MultiReplace::refuseFile(int fileIndex, const QString &path, const QString &reason)
{
    // Kept for the whole run, unlike m_failedFiles, which each pass clears.
    m_refusedFiles.insert(fileIndex);
    passOverFile(fileIndex);
    note(path, reason);
}

void MultiReplace::passOverFile(int fileIndex)
{
    const bool grouped = g_settings.appBool(APP_GROUP_RESULTS);
    for (int i = 0; i < m_model->hits.size(); ++i) {
        // Only undecided hits change (skipHit), so hits already replaced in this file stay counted
        // as replaced.
        if (m_model->hits[i].fileIndex == fileIndex && isHitEntry(i, grouped))
            skipHit(i);
    }
    showCounter();
}

bool MultiReplace::isHitEntry(int index, bool grouped) const
{
    const replaceHit_t &hit = m_model->hits[index];
    return hit.fileIndex >= 0 && hit.line >= 0 && !isHeading(index, grouped);
}

bool MultiReplace::isHeading(int index, bool grouped) const
{
    const replaceHit_t &hit = m_model->hits[index];
    // The previous entry's file index lets a header be told from the hits below it; the first
    // entry has none and passes -1.
    return isFileHeading(grouped, {hit.fileIndex, hit.line}, index == 0 ? -1 : m_model->hits[index - 1].fileIndex);
}

void MultiReplace::skipHit(int index)
{
    replaceHit_t &hit = m_model->hits[index];
    if (hit.decided())
        return;
    // The preview's state is reset before the hit is marked; its pane line is not restored here.
    if (m_previewHit == index)
        forgetPreview();
    hit.state = HIT_SKIPPED;
    hit.pendingText.clear();
}

void MultiReplace::recount()
{
    const bool grouped = g_settings.appBool(APP_GROUP_RESULTS);
    replacedCount = 0;
    skippedCount = 0;
    for (int i = 0; i < m_model->hits.size(); ++i) {
        if (!isHitEntry(i, grouped))
            continue;
        // Previewed and untouched hits fall in neither counter.
        if (m_model->hits[i].state == HIT_REPLACED)
            ++replacedCount;
        else if (m_model->hits[i].state == HIT_SKIPPED)
            ++skippedCount;
    }
}

void MultiReplace::dropUnwritten()
{
    // The file keeps its old bytes: those hits were left as they are, for the rest of the run.
    for (int index : qAsConst(m_unwrittenHits)) {
        // Each recorded hit is marked skipped, so neither a pass nor a step tries it again on the
        // freshly read file.
        replaceHit_t &hit = m_model->hits[index];
        hit.state = HIT_SKIPPED;
        hit.pendingText.clear();
    }
    // A hit is recorded once for each line removed above it, so each record takes back exactly one
    // shift.
    for (int index : qAsConst(m_unwrittenShifts))
        --m_model->hits[index].lineShift;
    m_unwrittenHits.clear();
    m_unwrittenShifts.clear();
}

bool MultiReplace::writeFile()
{
    // Nothing confirmed is pending, or nothing is loaded.
    if (!(fileFlags & 2) || currentPath.isEmpty()) {
        return false;
    }
    // A previewed hit is not confirmed: it becomes undecided again and its pane line shows the
    // file's text.
    takeBackPreview();
    bool written = false;
    switch (m_file.diskStatus()) {
    case ReplaceFile::MISSING:
        note(currentPath, tr("File doesnt exist"));
        break;
    case ReplaceFile::CHANGED:
        note(currentPath, tr("File changed on disk"));
        break;
    case ReplaceFile::UNCHANGED:
        // The disk copy still matches what was loaded, but the path may have lost write permission
        // since the load.
        if (isPathReadOnly(QFile::encodeName(currentPath).constData())) {
            note(currentPath, tr("Permission denied"));
            break;
        }
        written = m_file.save();
        if (!written)
            note(currentPath, withProblem(tr("Save failed"), m_file.problem));
        break;
    }
    // On success the file stays loaded, with nothing left unwritten.
    if (written) {
        m_wroteFiles = true;
        m_unwrittenHits.clear();
        m_unwrittenShifts.clear();
        fileFlags = 1;
    } else {
        // The file on disk keeps its old bytes: forget the changes and read it afresh next time.
        dropUnwritten();
        // Unloading keeps openFile from returning at once with this stale copy next time.
        loadedFile = -1;
        fileFlags = 0;
        currentPath.clear();
        pte_source_unedited->clear();
        pte_source_edited->clear();
        m_panesFilled = false;
        m_clearPreview = false;
    }
    showCounter();
    return written;
}

void MultiReplace::note(const QString &path, const QString &reason)
{
    // The same reason for the same path is kept once, even if a pass meets it again.
    const QString line = reason + QStringLiteral(": ") + path;
    if (!m_notes.contains(line))
        m_notes.append(line);
    if (m_passDepth == 0)
        showNotes();
}

void MultiReplace::endPass(bool replaceAllRan)
{
    // Only the outermost pass shows the box; nested passes just leave their notes.
    if (--m_passDepth > 0)
        return;
    // Replace mode keeps the counter in view below the list.
    const bool sayCounter = replaceAllRan && (mode == 1 || !m_notes.isEmpty());
    showNotes(sayCounter ? counterText() : QString());
}

void MultiReplace::showNotes(const QString &counter)
{
    if (m_notes.isEmpty()) {
        if (!counter.isEmpty())
            showInformation(tr("Focused Replace"), counter, QString());
        return;
    }
    // A box tall enough for every file would not fit the screen: the rest goes to the details.
    constexpr int kShown = 10;
    // Example: 13 notes show 10 lines and "and 3 more", and the details list all 13.
    QMessageBox box(QMessageBox::Information, tr("Not every file was changed"),
                    tr("These files were left as they are on disk:"), QMessageBox::Ok, this);
    QStringList shown = m_notes.mid(0, kShown);
    if (m_notes.size() > kShown) {
        shown.append(tr("and %1 more").arg(m_notes.size() - kShown));
        box.setDetailedText(m_notes.join(QLatin1Char('\n')));
    }
    QString informative = shown.join(QLatin1Char('\n'));
    if (!counter.isEmpty())
        informative += QStringLiteral("\n\n") + counter;
    box.setInformativeText(informative);
    // Cleared before the modal box runs, so notes made while it is open start a new list.
    m_notes.clear();
    box.exec();
}

bool MultiReplace::lineAsIndexed(int index, int line) const
{
    // The line is compared in the form the index stored, with the file's BOM row, so a line that
    // was edited or moved no longer matches.
    return line >= 0 && indexLineBytes(m_file.line(line), m_file.bomRow) == m_model->hits[index].indexedLine;
}

void MultiReplace::previewHit(int index)
{
    // Clear-line mode shows every line it would remove at once (showEditedFile).
    if (!m_panesFilled || m_clearPreview || !changesLine(index))
        return;
    takeBackPreview();
    replaceHit_t &hit = m_model->hits[index];
    // Mode 0 makes applyHitToLine rewrite the line instead of removing it.
    hit.modeAtReplace = 0;
    pte_source_edited->applyHitToLine(hit, fileLine(index), HIT_PREVIEWED, false);
    m_previewHit = index;
}

void MultiReplace::forgetPreview()
{
    if (m_previewHit < 0 || !m_model)
        return;
    replaceHit_t &hit = m_model->hits[m_previewHit];
    // The index is cleared first; only a hit still previewed goes back to untouched, while a hit
    // that was replaced keeps its state.
    m_previewHit = -1;
    if (hit.state == HIT_PREVIEWED) {
        hit.state = HIT_UNTOUCHED;
        hit.pendingText.clear();
    }
}

void MultiReplace::takeBackPreview()
{
    if (m_previewHit < 0 || !m_model)
        return;
    // The line is taken while the hit is still known as the preview.
    const int line = fileLine(m_previewHit);
    const bool previewed = m_model->hits[m_previewHit].state == HIT_PREVIEWED;
    forgetPreview();
    if (previewed && line >= 0)
        pte_source_edited->setLineText(line, MultiResults::displayLine(m_file.line(line)));
}

// Applies one undecided hit to the loaded file and its panes; false when it was decided already or
// its line no longer qualifies, and step then skips it.
bool MultiReplace::applyHit(int index)
{
    replaceHit_t &hit = m_model->hits[index];
    if (hit.decided())
        return false;
    hit.modeAtReplace = mode;
    const int line = fileLine(index);
    // The file may have changed since it was searched: a line that no longer reads as it did
    // then is another line, or none.
    const bool asIndexed = lineAsIndexed(index, line);
    const QString text = asIndexed ? m_file.line(line) : QString();
    // A line that still reads as indexed but has lost its terms is turned down without a note.
    if (!asIndexed || !m_model->holdsTerm(text)) {
        if (m_previewHit == index)
            takeBackPreview();
        if (!asIndexed)
            note(currentPath, tr("Changed since the search, hits skipped"));
        return false;
    }
    // The preview is made final below: the pane's line already shows it.
    m_previewHit = -1;
    if (mode == 1) {
        m_file.removeLine(line);
        // The clear-line preview shows the line gone already.
        if (m_panesFilled && !m_clearPreview)
            pte_source_edited->removeLine(line);
        // Only the following hits of the same file are shifted; the loop stops at the first hit of
        // another file, so it relies on a file's hits standing next to each other in the list.
        for (int i = index + 1; i < m_model->hits.size() && m_model->hits[i].fileIndex == hit.fileIndex; ++i) {
            if (m_model->hits[i].line - m_model->hits[i].lineShift > line) {
                ++m_model->hits[i].lineShift;
                m_unwrittenShifts.append(i);
            }
        }
        hit.pendingText.clear();
    } else {
        const QString changed = m_model->replaceIn(text);
        m_file.setLine(line, changed);
        if (m_panesFilled)
            pte_source_edited->setLineText(line, MultiResults::displayLine(changed));
        // The step view's list line shows the hit's found text with the replacement.
        if (pte_fullview->isVisible())
            pte_fullview->setLineText(
                index, listLine(index, g_settings.appBool(APP_GROUP_RESULTS), m_model->replaceIn(hit.lineText)));
        hit.pendingText = changed;
    }
    hit.state = HIT_REPLACED;
    m_unwrittenHits.append(index);
    fileFlags |= 2;
    return true;
}

// skip false with oneStep false is Replace all over every hit from the top; oneStep handles only
// the hit at current and then moves current to the next undecided hit, previewing it. Returns
// false only when a quit stops a Replace all.
bool MultiReplace::step(bool skip, bool oneStep)
{
    const int count = m_model->hits.size();
    if (!skip && !oneStep)
        current = 0;
    const int first = oneStep ? current : 0;
    const int last = oneStep ? current : count - 1;
    const bool grouped = g_settings.appBool(APP_GROUP_RESULTS);
    // A file that failed to load is tried again in the next pass.
    m_failedFiles.clear();
    if (!skip)
        m_replacingStepRan = true;
    QStringList written;
    for (int i = qMax(first, 0); i <= last && i < count; ++i) {
        const replaceHit_t &hit = m_model->hits[i];
        // A header or a path entry has no text to change, and a hit replaced or skipped earlier
        // stays so: the file is not even read for them.
        if (!isHitEntry(i, grouped) || hit.decided())
            continue;
        if (hit.fileIndex != loadedFile && !unloadable(hit.fileIndex)) {
            const QString leaving = currentPath;
            // Only a pass reports written files, and only for a quit.
            if (writeFile() && !oneStep)
                written.append(leaving);
            // A pass over every file holds the event loop: a quit is taken between two files.
            if (!oneStep && QuitSignals::pending()) {
                reportStoppedByQuit(written, m_model->hits);
                showCounter();
                return false;
            }
            if (!openFile(hit.fileIndex)) {
                m_failedFiles.insert(hit.fileIndex);
                passOverFile(hit.fileIndex);
                // A single step's box was the whole story; a pass sums up every file it left.
                if (!oneStep && !m_loadFailure.isEmpty())
                    note(hit.path, m_loadFailure);
            }
        }
        if (unloadable(hit.fileIndex)) {
            // Its hits count as skipped, and a single step moves on past them.
            skipHit(i);
            continue;
        }
        // A skipped hit that was previewed gets its pane line back before it is marked.
        if (skip) {
            if (m_previewHit == i)
                takeBackPreview();
            skipHit(i);
        } else if (!applyHit(i)) {
            skipHit(i);
        }
        lastFile = hit.fileIndex;
    }
    showCounter();
    if (!oneStep) {
        writeFile();
        return true;
    }
    // The next undecided hit after current; a result not above current means the search wrapped.
    int next = nextHit(1, current, true);
    // Moving to a hit in another file writes the loaded one first; a file that fails to open is
    // passed over and the search repeats.
    while (next > current && m_model->hits[next].fileIndex != loadedFile) {
        writeFile();
        if (openFile(m_model->hits[next].fileIndex))
            break;
        m_failedFiles.insert(m_model->hits[next].fileIndex);
        passOverFile(m_model->hits[next].fileIndex);
        next = nextHit(1, current, true);
    }
    if (next < 0 || next <= current) {
        // The end of the pass: the search wrapped, or no hit is left undecided.
        writeFile();
        // current of 0 after a single step tells the caller the pass has ended.
        current = 0;
        return true;
    }
    previewHit(next);
    current = next;
    markStep(next);
    pte_fullview->showLine(next, m_colors[COLOR_STEPVIEW].background, m_colors[COLOR_STEPVIEW].foreground);
    return true;
}

void MultiReplace::showCounter()
{
    // Before any replacing step the dialog keeps its Exit button and shows no counter.
    if (!m_replacingStepRan)
        return;
    btnExit->hide();
    btnOk->show();
    lblReplacedResults->show();
    lblReplacedResults->setText(counterText());
}

QString MultiReplace::counterText()
{
    // Counts afresh from the hits' states, so the text is right after any change.
    recount();
    return tr("Replaced %1 Skipped %2 results").arg(replacedCount).arg(skippedCount);
}

void MultiReplace::onReplaceAllPressed()
{
    // Notes from writing the stepping changes and from the whole pass share the one box shown by
    // endPass.
    beginPass();
    // Changes confirmed by stepping are written before the pass starts over from the first hit.
    writeFile();
    takeBackPreview();
    // The pass uses the replacement as typed now.
    m_model->replacement = lineEdit_replacewords->text();
    lastFile = -1;
    const bool ran = step(false, false);
    // The list behind the summary already shows what was written and what was left.
    if (ran && mode != 1) {
        // The search field shows the replacement, which is now the text the list holds.
        lineEdit_searchwords->setText(m_model->replacement);
        backToOverview();
    }
    // A pass stopped by a quit (ran false) shows no counter.
    endPass(ran);
    // In clear-line mode the dialog closes after the summary.
    if (ran && mode == 1)
        accept();
}

void MultiReplace::onReplaceNextPressed()
{
    // The first step opens the step view and adds the search terms to the words it highlights.
    if (!pte_fullview->isVisible()) {
        setViewMode(VIEW_STEP);
        m_model->highlightTexts += m_model->terms.toList();
        pte_fullview->showModelWords();
    }
    beginPass();
    // current back at 0 means the pass ended, and the list returns to the overview.
    if (step(false, true) && current == 0)
        backToOverview();
    endPass();
}

void MultiReplace::onReplaceSkipPressed()
{
    // Skipping switches the view but adds no highlight words.
    if (!pte_fullview->isVisible())
        setViewMode(VIEW_STEP);
    beginPass();
    if (step(true, true) && current == 0)
        backToOverview();
    endPass();
}

void MultiReplace::reject()
{
    // Only a loaded file with confirmed, unwritten changes asks before closing.
    if (fileFlags & 2) {
        QMessageBox box(QMessageBox::Question, tr("Focused Replace"),
                        tr("Write the replacements made in this file?"), QMessageBox::NoButton, this);
        box.setInformativeText(currentPath);
        QPushButton *write = box.addButton(tr("Write"), QMessageBox::AcceptRole);
        QPushButton *discard = box.addButton(tr("Discard"), QMessageBox::DestructiveRole);
        box.addButton(QMessageBox::Cancel);
        box.setDefaultButton(write);
        box.exec();
        // A write that fails shows its note, and the dialog still closes.
        if (box.clickedButton() == write) {
            writeFile();
        } else if (box.clickedButton() == discard) {
            dropUnwritten();
        } else if (!box.clickedButton()) {
            // Ended without a button, by the quit: the file stays as it is, the replacements
            // are kept beside it.
            takeBackPreview();
            keepOnQuit(currentPath, m_file.encoded(), "the unwritten replacements");
            dropUnwritten();
            fileFlags &= ~2;
        } else {
            // Cancel keeps the dialog open.
            return;
        }
    }
    QDialog::reject();
}
