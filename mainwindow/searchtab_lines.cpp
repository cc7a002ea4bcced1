// Result lines: the three forms of a list, the page limit and the rewrite of one file's block.
#include "mainwindow/searchtab.h"

#include "ui_searchtab.h"

#include "app/enginecodec.h"
#include "editor/sourcedocument2.h"
#include "engine/searchquery.h"
#include "engine/textindex.h"
#include "mainwindow/resultline.h"
#include "mainwindow/searchresults.h"
#include "settings/settings_registry.h"

#include <QFile>
#include <QTextBlock>
#include <QTextCodec>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace {

constexpr int kMaxLineBytes = 1024;
// No line of a file: a hit's line is -1 for its path, never less.
constexpr int kNoHit = -2;

QString shownPath(int fileIndex)
{
    const TextSpan path = g_textIndex.filePath(fileIndex);
    return toConfiguredSeparators(QFile::decodeName(QByteArray(path.data, path.length)));
}

struct pendingLine_t {
    QString text;
    resultLine_t entry;
};

// Writes the lines of one form, hit by hit, through add(text, file, line) while full() is
// false; one hit of the grouped form may add a blank, a path and a hit line.
template <class Add, class Full>
void writeLines(SearchTab::ListFormat format, bool trim, const TextIndexSearchResult *results, int count, Add add,
                Full full)
{
    const bool grouped = format == SearchTab::LIST_GROUPED;
    int previous = -1;
    bool hitSinceHeader = false;
    QString path;
    QString pathLine;
    for (int i = 0; i < count && !full(); ++i) {
        const int file = results[i].fileIndex;
        const int line = results[i].line;
        const bool newFile = file != previous;
        previous = file;
        if (newFile) {
            path = shownPath(file);
            pathLine = resultLineText(grouped, trim, path, -1, QString());
        }
        if (format == SearchTab::LIST_NAMES) {
            if (newFile)
                add(pathLine, file, 0);
            continue;
        }
        QString text;
        if (line >= 0) {
            const auto hold = g_textIndex.holdRecords();
            const TextSpan span = g_textIndex.lineText(file, line);
            text = engineCodec()->toUnicode(span.data, std::min(span.length, kMaxLineBytes));
        }
        if (!grouped) {
            add(resultLineText(grouped, trim, path, line, text), file, line);
            continue;
        }
        if (newFile) {
            if (hitSinceHeader)
                add(QString(), -1, -1);
            add(pathLine, file, 0);
            hitSinceHeader = false;
        }
        // An empty line has nothing to show under its file's heading.
        if (line >= 0 && !text.isEmpty()) {
            add(resultLineText(grouped, trim, path, line, text), file, line);
            hitSinceHeader = true;
        }
    }
}

} // namespace

void SearchTab::writeResults(const TextIndexSearchResult *results, int count)
{
    if (g_settings.appBool(APP_HITS_ONLY_FILENAMES))
        writeFilenameResults(results, count);
    else if (g_settings.appBool(APP_GROUP_RESULTS))
        writeGroupedResults(results, count);
    else
        writeFlatResults(results, count);
}

void SearchTab::writeToView(ListFormat format, const TextIndexSearchResult *results, int count)
{
    SearchResults *hits = ui->textFileHits;
    m_listFormat = format;
    m_listTabsRemoved = g_settings.appBool(APP_HITS_REMOVE_TABS);
    writeLines(
        format, m_listTabsRemoved, results, count,
        [hits](const QString &text, int file, int line) { hits->appendLine(text, file, line); },
        [hits] { return hits->isPageFull(); });
}

void SearchTab::writeGroupedResults(const TextIndexSearchResult *results, int count)
{
    writeToView(LIST_GROUPED, results, count);
}

void SearchTab::writeFlatResults(const TextIndexSearchResult *results, int count)
{
    writeToView(LIST_FLAT, results, count);
}

void SearchTab::writeFilenameResults(const TextIndexSearchResult *results, int count)
{
    writeToView(LIST_NAMES, results, count);
}

// After a save the list stays where the user was: on the hit that was selected while its line
// is still a hit, else on the nearest hit at or before the line the view shows, so that the next
// step goes on forward. -1 when the block has no such hit.
int SearchTab::savedSelection(int from, int count, int selectedHit, int shownLine) const
{
    const std::vector<resultLine_t> &entries = ui->textFileHits->entries();
    const int firstHit = from + (m_listFormat == LIST_GROUPED && count > 1 ? 1 : 0);
    int before = -1;
    for (int i = firstHit; i < from + count; ++i) {
        const resultLine_t &entry = entries[static_cast<size_t>(i)];
        if (entry.fileIndex < 0)
            continue;
        if (entry.line == selectedHit)
            return i;
        if (entry.line <= shownLine)
            before = i;
    }
    return before;
}

// The file's block is found by its file index and rewritten in the list's own form, so that
// the list reads as if it had been written whole. A file without lines in the list leaves the
// list as it is.
void SearchTab::updateSingleFileResults(const SearchQuery *, const TextIndexSearchResult *results, int count,
                                        int fileIndex, int fileFlags)
{
    SearchResults *hits = ui->textFileHits;
    std::vector<resultLine_t> &entries = hits->entries();
    const int size = static_cast<int>(entries.size());
    const auto isKey = [fileIndex](const resultLine_t &e) { return e.fileIndex == fileIndex; };
    const int first = static_cast<int>(std::find_if(entries.begin(), entries.end(), isKey) - entries.begin());
    if (first == size)
        return;
    int end = first;
    while (end < size && entries[end].fileIndex == fileIndex)
        ++end;
    // The hit the list had selected in this file, by its line; a grouped block's path line is none.
    const bool selectedInBlock = m_selectedLine >= first && m_selectedLine < end;
    const bool selectedPathLine = selectedInBlock
                                  && isFileHeading(m_listFormat == LIST_GROUPED, entries[m_selectedLine],
                                                   m_selectedLine == 0 ? -1 : entries[m_selectedLine - 1].fileIndex);
    const int selectedHit = selectedInBlock && !selectedPathLine ? entries[m_selectedLine].line : kNoHit;

    std::vector<pendingLine_t> lines;
    writeLines(
        m_listFormat, m_listTabsRemoved, results, count,
        [&lines](const QString &text, int file, int line) { lines.push_back({text, resultLine_t{file, line}}); },
        [] { return false; });
    const int f = static_cast<int>(lines.size());

    // The replaced range [from, to): the block, with the blank line that separates it where the
    // grouped form's rule changes.
    int from = first;
    int to = end;
    if (m_listFormat == LIST_GROUPED) {
        const bool blankAfter = to < size && entries[to].fileIndex == -1;
        const bool fileAfter = to < size;
        if (blankAfter)
            ++to;
        if (f == 0) {
            if (!fileAfter && from > 0 && entries[from - 1].fileIndex == -1)
                --from;
        } else if (f > 1 && fileAfter) {
            lines.push_back({QString(), resultLine_t{-1, -1}});
        }
    }

    QStringList texts;
    texts.reserve(static_cast<int>(lines.size()));
    std::vector<resultLine_t> newEntries;
    newEntries.reserve(lines.size());
    for (const pendingLine_t &l : lines) {
        texts << l.text;
        newEntries.push_back(l.entry);
    }
    QString text = texts.join(QLatin1Char('\n'));

    QTextDocument *document = hits->document();
    QTextCursor cursor(document);
    const bool toEnd = to == size;
    if (toEnd && lines.empty() && from > 0) {
        // The last lines go: the line end before them goes with them.
        cursor.setPosition(document->findBlockByNumber(from - 1).position() + document->findBlockByNumber(from - 1).length() - 1);
        cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    } else {
        cursor.setPosition(document->findBlockByNumber(from).position());
        if (toEnd)
            cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        else
            cursor.setPosition(document->findBlockByNumber(to).position(), QTextCursor::KeepAnchor);
        if (!toEnd && !lines.empty())
            text += QLatin1Char('\n');
    }
    cursor.insertText(text);
    entries.erase(entries.begin() + from, entries.begin() + to);
    entries.insert(entries.begin() + from, newEntries.begin(), newEntries.end());

    if (f > 0) {
        m_selectedLine = first + (m_listFormat == LIST_GROUPED && f > 1 ? 1 : 0);
        m_openFile = fileIndex;
        if (fileFlags & FILEFLAG_SAVED) {
            // The view stays where it was saved: the list follows it when that line is a hit.
            const SourceDocument2 *doc = ui->textFileContents;
            const int shown = doc->pendingGotoPos == -1
                                  ? doc->caretLine()
                                  : static_cast<int>(doc->send(SourceDocument2::SCI_LINEFROMPOSITION,
                                                               static_cast<uintptr_t>(doc->pendingGotoPos)));
            const int kept = savedSelection(from, f, selectedHit, shown);
            if (kept >= 0)
                m_selectedLine = kept;
            hits->selectLine(m_selectedLine, false);
            takeSavedState();
        } else {
            showResultLine(m_selectedLine, false);
            SourceDocument2 *doc = ui->textFileContents;
            doc->setStateFlags(SourceDocument2::STATE_CHANGED_ON_DISK, false);
            if (!(doc->state & SourceDocument2::STATE_EDIT))
                doc->setStateFlags(SourceDocument2::STATE_MODIFIED, false);
        }
    } else {
        m_selectedLine = -1;
        m_openFile = -1;
        if (entries.empty()) {
            hits->clearResults();
            SourceDocument2 *doc = ui->textFileContents;
            doc->clearDocument(true, false);
            ui->source_fileinfo->setPath(QByteArray());
            ui->source_fileinfo->setState(0);
        } else {
            int show = from < hits->count() ? from : 0;
            if (m_listFormat == LIST_GROUPED) {
                show = from + 1 < hits->count() ? from + 1 : 0;
                if (from + 1 >= hits->count()) {
                    for (int i = 0; i < hits->count(); ++i) {
                        if (hits->fileIndexAt(i) >= 0 && hits->lineAt(i) != 0) {
                            show = i;
                            break;
                        }
                    }
                }
            }
            showResultLine(show, false);
        }
    }
    if (hits->pageSize() < hits->count())
        hits->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}
