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

#include <cstdio>

namespace {

// The window ends before anyone could read a box: stderr says which files the pass wrote.
void reportStoppedByQuit(const QStringList &written, const QVector<replaceHit_t> &hits)
{
    QSet<int> files;
    for (const replaceHit_t &hit : hits) {
        if (hit.fileIndex >= 0)
            files.insert(hit.fileIndex);
    }
    for (const QString &path : written)
        std::fprintf(stderr, "Tarnelo: ended by a signal; Replace all wrote %s.\n", qUtf8Printable(path));
    std::fprintf(stderr, "Tarnelo: ended by a signal; Replace all stopped after writing %d of %d files; the others are "
                         "unchanged.\n",
                 int(written.size()), int(files.size()));
}

// A reason with the detail that explains it, as one line of the summary.
QString withProblem(const QString &reason, const QString &problem)
{
    if (problem.isEmpty())
        return reason;
    return reason + QStringLiteral(" (") + QString(problem).remove(QRegularExpression(QStringLiteral("\\.$")))
           + QLatin1Char(')');
}

} // namespace

bool MultiReplace::openFile(int fileIndex)
{
    if (fileIndex == loadedFile)
        return true;
    // Named once already; its text will not become any other while the dialog is open.
    if (m_refusedFiles.contains(fileIndex))
        return false;
    // The path was taken when the list was made: the table may change while the dialog is open.
    const QString path = pathOf(fileIndex);
    if (fileIndex < 0 || path.isEmpty())
        return false;
    const QFileInfo info(path);
    const QString next = tr("Next file will be skipped");
    if (!checkFileExists(this, info, tr("File doesnt exist"), next, QMessageBox::Ok, QMessageBox::NoButton)
        || !checkFileWritable(this, info, tr("Write protected"), next, QMessageBox::Ok, QMessageBox::NoButton))
        return false;
    switch (m_file.load(path)) {
    case ReplaceFile::LOADED:
        break;
    case ReplaceFile::TOO_LARGE:
        refuseFile(fileIndex, path,
                   withProblem(tr("File too large"), tr("larger than %1 MB").arg(ReplaceFile::kSizeCap >> 20)));
        return false;
    case ReplaceFile::NOT_DECODABLE:
        refuseFile(fileIndex, path, withProblem(tr("File not changed"), m_file.problem));
        return false;
    case ReplaceFile::LOAD_FAILED:
        showInformation(tr("File could not be read"), next, path);
        return false;
    }
    m_previewHit = -1;
    m_bomRows[fileIndex] = m_file.bomRow;
    currentPath = path;
    loadedFile = fileIndex;
    fileFlags = 1;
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
    if (m_panesFilled || loadedFile < 0)
        return;
    filename_hits->setText(currentPath);
    filename_replace->setText(currentPath);
    pte_source_unedited->setLines(m_file.originalLines());
    pte_source_edited->setLines(m_file.lines());
    pte_source_unedited->bomRow = pte_source_edited->bomRow = m_file.bomRow;
    pte_source_unedited->invalidCharacters = pte_source_edited->invalidCharacters = false;
    m_previewHit = -1;
    m_panesFilled = true;
}

QString MultiReplace::pathOf(int fileIndex) const
{
    for (const replaceHit_t &hit : qAsConst(m_model->hits)) {
        if (hit.fileIndex == fileIndex)
            return hit.path;
    }
    return QString();
}

void MultiReplace::refuseFile(int fileIndex, const QString &path, const QString &reason)
{
    m_refusedFiles.insert(fileIndex);
    passOverFile(fileIndex);
    note(path, reason);
}

void MultiReplace::passOverFile(int fileIndex)
{
    const bool grouped = g_settings.appBool(APP_GROUP_RESULTS);
    for (int i = 0; i < m_model->hits.size(); ++i) {
        if (m_model->hits[i].fileIndex == fileIndex && isHitEntry(i, grouped))
            countSkipped(i);
    }
}

bool MultiReplace::isHitEntry(int index, bool grouped) const
{
    const replaceHit_t &hit = m_model->hits[index];
    return hit.fileIndex >= 0 && hit.line >= 0 && !isHeading(index, grouped);
}

bool MultiReplace::isHeading(int index, bool grouped) const
{
    const replaceHit_t &hit = m_model->hits[index];
    return isFileHeading(grouped, {hit.fileIndex, hit.line}, index == 0 ? -1 : m_model->hits[index - 1].fileIndex);
}

void MultiReplace::setOutcome(int index, int outcome)
{
    if (m_outcomes.size() != m_model->hits.size())
        m_outcomes.resize(m_model->hits.size());
    const int was = m_outcomes[index];
    if (was == outcome)
        return;
    if (was == OUTCOME_REPLACED)
        --replacedCount;
    else if (was == OUTCOME_SKIPPED)
        --skippedCount;
    if (outcome == OUTCOME_REPLACED)
        ++replacedCount;
    else if (outcome == OUTCOME_SKIPPED)
        ++skippedCount;
    m_outcomes[index] = qint8(outcome);
}

int MultiReplace::outcomeOf(int index) const
{
    return index < m_outcomes.size() ? int(m_outcomes[index]) : int(OUTCOME_NONE);
}

void MultiReplace::countSkipped(int index)
{
    // A hit changed earlier stays counted as changed: passing it again skips nothing.
    if (outcomeOf(index) == OUTCOME_NONE)
        setOutcome(index, OUTCOME_SKIPPED);
}

void MultiReplace::dropUnwritten()
{
    for (int i = 0; i < m_unwrittenHits.size(); ++i) {
        const int index = m_unwrittenHits[i];
        replaceHit_t &hit = m_model->hits[index];
        hit.state = 0;
        hit.pendingText.clear();
        setOutcome(index, m_unwrittenOutcomes[i] == OUTCOME_REPLACED ? OUTCOME_REPLACED : OUTCOME_SKIPPED);
    }
    for (int index : qAsConst(m_unwrittenShifts))
        --m_model->hits[index].lineShift;
    m_unwrittenHits.clear();
    m_unwrittenOutcomes.clear();
    m_unwrittenShifts.clear();
}

bool MultiReplace::writeFile()
{
    if (!(fileFlags & 2) || currentPath.isEmpty()) {
        return false;
    }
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
        if (isPathReadOnly(QFile::encodeName(currentPath).constData())) {
            note(currentPath, tr("Permission denied"));
            break;
        }
        written = m_file.save();
        if (!written)
            note(currentPath, withProblem(tr("Save failed"), m_file.problem));
        break;
    }
    if (written) {
        m_wroteFiles = true;
        m_unwrittenHits.clear();
        m_unwrittenOutcomes.clear();
        m_unwrittenShifts.clear();
        fileFlags = 1;
    } else {
        // The file on disk keeps its old bytes: forget the changes and read it afresh next time.
        dropUnwritten();
        loadedFile = -1;
        fileFlags = 0;
        currentPath.clear();
        pte_source_unedited->clear();
        pte_source_edited->clear();
        m_panesFilled = false;
    }
    showCounter();
    return written;
}

void MultiReplace::note(const QString &path, const QString &reason)
{
    const QString line = reason + QStringLiteral(": ") + path;
    if (!m_notes.contains(line))
        m_notes.append(line);
    if (m_passDepth == 0)
        showNotes();
}

void MultiReplace::endPass(bool replaceAllRan)
{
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
    m_notes.clear();
    box.exec();
}

bool MultiReplace::lineAsIndexed(int index, int line) const
{
    return line >= 0 && indexLineBytes(m_file.line(line), m_file.bomRow) == m_model->hits[index].indexedLine;
}

void MultiReplace::previewHit(int index)
{
    const int line = fileLine(index);
    if (!m_panesFilled || !lineAsIndexed(index, line) || !m_model->holdsTerm(m_file.line(line)))
        return;
    replaceHit_t &hit = m_model->hits[index];
    if (hit.state == 2)
        return;
    takeBackPreview();
    pte_source_edited->applyHitToLine(hit, line, 1, false);
    m_previewHit = index;
}

void MultiReplace::takeBackPreview()
{
    if (m_previewHit < 0 || !m_model)
        return;
    replaceHit_t &hit = m_model->hits[m_previewHit];
    const int line = fileLine(m_previewHit);
    m_previewHit = -1;
    if (hit.state == 2 || line < 0)
        return;
    const QString text = MultiResults::displayLine(m_file.line(line));
    if (hit.modeAtReplace == 1)
        pte_source_edited->insertLine(line, text);
    else
        pte_source_edited->setLineText(line, text);
    hit.state = 0;
    hit.pendingText.clear();
}

bool MultiReplace::applyHit(int index)
{
    replaceHit_t &hit = m_model->hits[index];
    hit.modeAtReplace = mode;
    const int line = fileLine(index);
    if (hit.state == 2)
        return false;
    // The file may have changed since it was searched: a line that no longer reads as it did
    // then is another line, or none.
    const bool asIndexed = lineAsIndexed(index, line);
    const QString text = asIndexed ? m_file.line(line) : QString();
    if (!asIndexed || !m_model->holdsTerm(text)) {
        if (m_previewHit == index)
            takeBackPreview();
        if (!asIndexed)
            note(currentPath, tr("Changed since the search, hits skipped"));
        return false;
    }
    const bool previewed = m_previewHit == index;
    m_previewHit = -1;
    if (mode == 1) {
        m_file.removeLine(line);
        if (m_panesFilled && !previewed)
            pte_source_edited->removeLine(line);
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
        if (pte_fullview->isVisible())
            pte_fullview->setLineText(
                index, listLine(index, g_settings.appBool(APP_GROUP_RESULTS), m_model->replaceIn(hit.lineText)));
        hit.pendingText = changed;
    }
    hit.state = 2;
    m_unwrittenHits.append(index);
    m_unwrittenOutcomes.append(qint8(outcomeOf(index)));
    setOutcome(index, OUTCOME_REPLACED);
    fileFlags |= 2;
    return true;
}

bool MultiReplace::step(bool skip, bool oneStep)
{
    const int count = m_model->hits.size();
    if (!skip && !oneStep)
        current = 0;
    const int first = oneStep ? current : 0;
    const int last = oneStep ? current : count - 1;
    const bool grouped = g_settings.appBool(APP_GROUP_RESULTS);
    m_failedFiles.clear();
    if (!skip)
        m_replacingStepRan = true;
    bool loadFailed = false;
    QStringList written;
    for (int i = qMax(first, 0); i <= last && i < count; ++i) {
        const replaceHit_t &hit = m_model->hits[i];
        // A header or a path entry has no text to change: its file is not even read for it.
        if (!isHitEntry(i, grouped))
            continue;
        if (hit.fileIndex != loadedFile && !unloadable(hit.fileIndex)) {
            const QString leaving = currentPath;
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
            }
        }
        if (unloadable(hit.fileIndex)) {
            // Its hits count as skipped, and a single step moves on past them.
            countSkipped(i);
            loadFailed = true;
            continue;
        }
        if (skip) {
            if (m_previewHit == i)
                takeBackPreview();
            countSkipped(i);
        } else if (!applyHit(i)) {
            countSkipped(i);
        }
        lastFile = hit.fileIndex;
    }
    showCounter();
    if (!oneStep) {
        writeFile();
        return true;
    }
    int next = nextHit(1, current, true);
    while (next > current && m_model->hits[next].fileIndex != loadedFile) {
        writeFile();
        if (openFile(m_model->hits[next].fileIndex))
            break;
        loadFailed = true;
        m_failedFiles.insert(m_model->hits[next].fileIndex);
        passOverFile(m_model->hits[next].fileIndex);
        next = nextHit(1, current, true);
    }
    if (next < 0 || next <= current) {
        // The end of the pass: the search wrapped, or no other file could be loaded.
        writeFile();
        if (next >= 0 || loadFailed)
            current = 0;
        return true;
    }
    m_model->hits[next].modeAtReplace = mode;
    previewHit(next);
    current = next;
    markStep(next);
    pte_fullview->showLine(next, m_colors[COLOR_STEPVIEW].background, m_colors[COLOR_STEPVIEW].foreground);
    return true;
}

void MultiReplace::showCounter()
{
    if (!m_replacingStepRan)
        return;
    btnExit->hide();
    btnOk->show();
    lblReplacedResults->show();
    lblReplacedResults->setText(counterText());
}

QString MultiReplace::counterText() const
{
    return tr("Replaced %1 Skipped %2 results").arg(replacedCount).arg(skippedCount);
}

void MultiReplace::onReplaceAllPressed()
{
    beginPass();
    writeFile();
    takeBackPreview();
    m_model->replacement = lineEdit_replacewords->text();
    lastFile = -1;
    const bool ran = step(false, false);
    endPass(ran);
    if (!ran)
        return;
    if (mode == 1) {
        accept();
        return;
    }
    lineEdit_searchwords->setText(m_model->replacement);
    backToOverview();
}

void MultiReplace::onReplaceNextPressed()
{
    if (!pte_fullview->isVisible()) {
        setViewMode(VIEW_STEP);
        m_model->highlightTexts += m_model->terms.toList();
        pte_fullview->showModelWords();
    }
    beginPass();
    if (step(false, true) && current == 0)
        backToOverview();
    endPass();
}

void MultiReplace::onReplaceSkipPressed()
{
    if (!pte_fullview->isVisible())
        setViewMode(VIEW_STEP);
    beginPass();
    if (step(true, true) && current == 0)
        backToOverview();
    endPass();
}

void MultiReplace::reject()
{
    if (fileFlags & 2) {
        QMessageBox box(QMessageBox::Question, tr("Focused Replace"),
                        tr("Write the replacements made in this file?"), QMessageBox::NoButton, this);
        box.setInformativeText(currentPath);
        QPushButton *write = box.addButton(tr("Write"), QMessageBox::AcceptRole);
        QPushButton *discard = box.addButton(tr("Discard"), QMessageBox::DestructiveRole);
        box.addButton(QMessageBox::Cancel);
        box.setDefaultButton(write);
        box.exec();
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
            return;
        }
    }
    QDialog::reject();
}
