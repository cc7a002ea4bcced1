/*
 * Runs one search tab: the search line, the hit list, and the source view with its find bar.
 * Typing, Return and requests from other views all go through search, which asks the worker for a
 * page or for all hits under a new id. The answer arrives through a blocking queued connection
 * into searchResults. That method keeps only the latest answer and hands it to the all-files or
 * single-file path. m_selectedLine, m_openFile, m_refreshFlags and m_groupMask carry state across
 * searches, and word completion takes the same blocking route through find and findResults.
 */
#include "mainwindow/searchtab.h"

#include "ui_searchtab.h"

#include "app/enginecodec.h"
#include "app/textindexworker.h"
#include "editor/findreplacewidget.h"
#include "editor/sourcedocument2.h"
#include "engine/searchquery.h"
#include "mainwindow/searchresults.h"
#include "mainwindow/searchtextinputprogress.h"
#include "mainwindow/tabwidget_custom.h"
#include "settings/casemode.h"
#include "settings/messageboxes.h"
#include "settings/settings_registry.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTextCodec>
#include <QTimer>

namespace {

// Each tab takes the next id at construction, so ids are not reused within a run.
int g_nextTabId = 0;

// The first line of a text; a pasted CRLF line loses its CR too.
QString firstLine(const QString &text)
{
    // "foo\r\nbar" gives "foo", and a text without a line break is kept whole.
    const int end = text.indexOf(QLatin1Char('\n'));
    QString line = end < 0 ? text : text.left(end);
    if (line.endsWith(QLatin1Char('\r')))
        line.chop(1);
    return line;
}

bool searchesAnActiveGroup(groupMask_t mask)
{
    // A group counts only if it is active and its bit is set in the mask. maskIndex is reduced to
    // 0..63 so the shift stays in range.
    for (const Settings_User::group_t &group : g_settings.groups())
        if (group.active && (mask & (groupMask_t(1) << (group.maskIndex & 63))))
            return true;
    return false;
}

QString noGroupNotice()
{
    // This is shown as the hit list's placeholder, and changeEvent translates it again when the
    // language changes.
    return SearchTab::tr("No Groups specified, please set active groups and search again");
}

} // namespace

int64_t SearchTab::focusClockMs()
{
    // One clock serves all tabs and starts on first use, so the lastFocusMs values of different
    // tabs can be compared.
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return clock.elapsed();
}

SearchTab::SearchTab(TabWidget_Custom *parent) : QWidget(parent), tabId(g_nextTabId++), tabWidget(parent)
{
    ui = new Ui_SearchTab;
    ui->setupUi(this);
    // The form's own find widget is deleted here and replaced by the one from makeFindBar. The
    // pointer is cleared so no later code reaches the freed widget.
    delete ui->findReplaceMyWidget;
    ui->findReplaceMyWidget = nullptr;
    ui->btnFullSearch->hide();

    progressTimer = new QTimer(this);
    // The timer fires once a second while a request is out; onTimerCheckProgress decides whether
    // to show the busy look.
    progressTimer->setInterval(1000);
    escapeAction = new QAction(this);
    escapeAction->setShortcut(QKeySequence(Qt::Key_Escape));
    addAction(escapeAction);

    connectForm();
    // The focus lands on the tab's widgets, hardly ever on the tab itself.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (now && isAncestorOf(now))
            noteUse();
    });
    // The filter forwards Page Up and Page Down from the search line to the hit list.
    ui->searchInput->installEventFilter(this);
    ui->searchInput->setFocus(Qt::OtherFocusReason);
    makeFindBar();
}

SearchTab::~SearchTab()
{
    delete findBar;
    // ui is a plain generated struct, not a QObject, so it is deleted by hand. The widgets it
    // points to belong to the tab.
    delete ui;
}

void SearchTab::connectForm()
{
    SearchTextInputProgress *input = ui->searchInput;
    SearchResults *hits = ui->textFileHits;
    SourceDocument2 *doc = ui->textFileContents;
    Source_FileInformation *bar = ui->source_fileinfo;

    connect(input, &QLineEdit::textChanged, this, &SearchTab::onLineSearchChanged);
    connect(input, &QLineEdit::returnPressed, this, &SearchTab::onLineSearchReturn);
    connect(input, &SearchTextInput::messageClicked, this, &SearchTab::onLineSearchReturn);
    // The click position is dropped, and only the line number reaches resultsDoubleClicked.
    connect(hits, &SearchResults::doubleClicked, this, [this](int line, int) { resultsDoubleClicked(line); });
    connect(hits, &SearchResults::findInCurrentTab, this, &SearchTab::onFindInCurrentTab);
    connect(hits, &SearchResults::findInNewTab, this, &SearchTab::findInNewTab);
    connect(hits, &SearchResults::openDefaultInExplorer, this, &SearchTab::openDefaultInExplorer);
    connect(hits, &SearchResults::returnPressed, this, &SearchTab::onLineSearchReturn);
    connect(hits, &SearchResults::endWanted, this, &SearchTab::showEndResult);
    connect(doc, &SourceDocument2::findInCurrentTab, this, &SearchTab::onFindInCurrentTab);
    connect(doc, &SourceDocument2::addSelectedToBookmarks, this, &SearchTab::addBookmark);
    connect(doc, &SourceDocument2::findInNewTab, this, &SearchTab::findInNewTab);
    connect(doc, &SourceDocument2::openDefaultInExplorer, this, &SearchTab::openDefaultInExplorer);
    connect(doc, &SourceDocument2::updateLineEditStatus, this, &SearchTab::updateLineStatus);
    connect(doc, &SourceDocument2::showFileInExplorer, this, &SearchTab::showCurrentFileInExplorer);
    connect(ui->btnFullSearch, &QToolButton::clicked, this, &SearchTab::onLineSearchReturn);
    connect(ui->splitter, &QSplitter::splitterMoved, this, &SearchTab::onSplitterMoved);
    connect(doc, &SourceDocument2::shortcutTriggered, this, &SearchTab::openProgramShortcut);
    connect(doc, &SourceDocument2::tabEvent, this, &SearchTab::sourceTabEvent);
    connect(doc, &SourceDocument2::stepResultTriggered, this, &SearchTab::onStepFromSource);
    connect(doc, &SourceDocument2::singleFileUpdate, this, &SearchTab::singleFileUpdate);
    connect(doc, &SourceDocument2::autoComplete, this, &SearchTab::autoCompleteSearch);
    connect(doc, &SourceDocument2::notifyFocusChanged, this, &SearchTab::notifyParentFocus);
    connect(doc, &SourceDocument2::ctrlReleased, this, &SearchTab::ctrlReleased);
    connect(doc, &SourceDocument2::showFindReplace, this, &SearchTab::onShowFindReplace);
    connect(doc, &SourceDocument2::findNext, this, &SearchTab::onFindNext);
    connect(doc, &SourceDocument2::findNextForce, this, &SearchTab::onFindNextForce);
    connect(doc, &SourceDocument2::findPrev, this, &SearchTab::onFindPrev);
    connect(doc, &SourceDocument2::editWanted, this, &SearchTab::editClicked);
    connect(doc, &SourceDocument2::reloadWanted, this, &SearchTab::lineSourceReloadClicked);
    connect(doc, &SourceDocument2::statusUpdateEdit, this, &SearchTab::onStatusUpdateEdit);
    connect(doc, &SourceDocument2::showGotoLine, this, &SearchTab::onShowGotoLine);
    connect(bar, &Source_FileInformation::onReloadClicked, this, &SearchTab::lineSourceReloadClicked);
    connect(bar, &Source_FileInformation::onSaveClicked, this, &SearchTab::onSave);
    connect(bar, &Source_FileInformation::onEditClicked, this, &SearchTab::editClicked);
    connect(bar, &Source_FileInformation::onFindInCurrentTab, this, &SearchTab::onFindInCurrentTab);
    connect(bar, &Source_FileInformation::onFindInNewTab, this, &SearchTab::findInNewTab);
    connect(bar, &Source_FileInformation::onShowFileInExplorer, this, &SearchTab::showCurrentFileInExplorer);
    connect(progressTimer, &QTimer::timeout, this, &SearchTab::onTimerCheckProgress);
    connect(escapeAction, &QAction::triggered, this, &SearchTab::escapePressed);
    connect(doc, &SourceDocument2::escapePressed, this, &SearchTab::escapePressed);
    // The cancel signal is connected only if a worker exists when the tab is built.
    if (TextIndexWorker *worker = TextIndexWorker::instance())
        connect(worker, &TextIndexWorker::searchesCancelled, this, &SearchTab::onSearchesCancelled);
}

void SearchTab::makeFindBar()
{
    auto *findLayout = new QVBoxLayout();
    findLayout->setObjectName(QStringLiteral("findLayout"));
    // The find bar gets its own layout, appended after the right side's existing items, and stays
    // hidden until it is asked for.
    ui->rightSide->addLayout(findLayout);
    findBar = new FindReplaceWidget(this);
    findBar->setObjectName(QStringLiteral("findWidget"));
    findBar->hide();
    findLayout->addWidget(findBar);
    connect(findBar, &FindReplaceWidget::clickedFindBtn, this, &SearchTab::onFindNext);
    connect(findBar, &FindReplaceWidget::gotoNext, this, &SearchTab::onFindNext);
    connect(findBar, &FindReplaceWidget::clickedReplaceBtn, ui->textFileContents, &SourceDocument2::onActionReplace);
}

SearchResults *SearchTab::resultsView() const
{
    return ui->textFileHits;
}

SourceDocument2 *SearchTab::sourceView() const
{
    return ui->textFileContents;
}

bool SearchTab::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->searchInput && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Both the press and the release go to the hit list, so paging works from the search line
        // without moving the focus. Returning true keeps the line edit from seeing them.
        if (key == Qt::Key_PageUp || key == Qt::Key_PageDown) {
            QCoreApplication::sendEvent(ui->textFileHits, event);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void SearchTab::noteUse()
{
    // The stamp comes from the shared clock, so a larger value means more recent use.
    lastFocusMs = focusClockMs();
}

void SearchTab::focusInEvent(QFocusEvent *event)
{
    noteUse();
    QWidget::focusInEvent(event);
}

void SearchTab::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The placeholder is only ever set to the no-group notice or to empty, so a non-empty one is
    // that notice and is translated again.
    if (event->type() == QEvent::LanguageChange && !ui->textFileHits->placeholderText().isEmpty())
        ui->textFileHits->setPlaceholderText(noGroupNotice());
}

QString SearchTab::title() const
{
    // The title is empty without a tab widget, or when the tab is not in it, because tabText of
    // index -1 is empty.
    return tabWidget ? tabWidget->tabText(tabWidget->indexOf(const_cast<SearchTab *>(this))) : QString();
}

void SearchTab::setTitle(const QString &text)
{
    if (tabWidget)
        tabWidget->setTabText(tabWidget->indexOf(this), text);
}

void SearchTab::setGroupBit(int maskIndex, bool on)
{
    // maskIndex is taken modulo 64, so 65 sets the same bit as 1.
    const groupMask_t bit = groupMask_t(1) << (maskIndex & 63);
    m_groupMask = on ? (m_groupMask | bit) : (m_groupMask & ~bit);
}

bool SearchTab::searchesAnActiveGroup() const
{
    return ::searchesAnActiveGroup(m_groupMask);
}

void SearchTab::focusSearchInput()
{
    ui->searchInput->setFocus(Qt::OtherFocusReason);
}

const std::vector<resultLine_t> &SearchTab::resultLines() const
{
    return ui->textFileHits->entries();
}

void SearchTab::exportFileNames()
{
    // The results view refuses, and says so, while the table is not settled.
    ui->textFileHits->onActionExportFilenamesToClipboard();
}

void SearchTab::setRefreshBits(int bits, bool on)
{
    // bits may hold several flags, and all of them are set or cleared together.
    m_refreshFlags = on ? (m_refreshFlags | bits) : (m_refreshFlags & ~bits);
}

// The keep-the-selection guard is for showing and refreshing only: a list that needs searching
// again is searched again whether or not a line is selected.
bool SearchTab::needsRefresh(int bits) const
{
    // An empty title goes with an empty search, which has nothing to refresh.
    if (title().isEmpty())
        return false;
    if (m_refreshFlags & bits & REFRESH_RESEARCH)
        return true;
    // With SHOW set and SHOW|SOURCE asked for, the answer is true only while a line is selected.
    return m_selectedLine != -1 && (m_refreshFlags & bits & (REFRESH_SHOW | REFRESH_SOURCE)) != 0;
}

void SearchTab::reportResultCount()
{
    emit resultsReady(m_resultCount, false);
}

// Searching.

bool SearchTab::askToDropEdits()
{
    const SourceDocument2 *doc = ui->textFileContents;
    // An unmodified source view has nothing to lose, so no question is asked.
    if (!(doc->state & SourceDocument2::STATE_MODIFIED))
        return true;
    return askFileQuestion(FILEQUESTION_RELOAD, doc->filePath);
}

void SearchTab::search(const QString &text, bool limited, int fileIndex, int fileFlags)
{
    TextIndexWorker *worker = TextIndexWorker::instance();
    if (!worker)
        return;
    // While the worker scans, no request is sent. A full-list call still records limited for later
    // single-file searches and researchCurrent.
    if (worker->state() == TextIndexWorker::Scanning) {
        if (fileIndex == -1)
            m_limited = limited;
        return;
    }
    // The answer replaces the source view; the question cannot wait for it (the worker would).
    const bool editsToDrop = fileIndex == -1 && (ui->textFileContents->state & SourceDocument2::STATE_MODIFIED);
    if (editsToDrop && !askToDropEdits())
        return;
    // The request is going out now, so a pending re-search counts as done.
    m_refreshFlags &= ~REFRESH_RESEARCH;

    disconnect(worker, &TextIndexWorker::searchResults, nullptr, nullptr);
    // The connection moves to this tab alone. The blocking queued type makes the worker thread
    // wait until searchResults has finished with the result arrays.
    connect(worker, &TextIndexWorker::searchResults, this, &SearchTab::searchResults, Qt::BlockingQueuedConnection);

    int pageSize = 0;
    if (fileIndex == -1) {
        // A new search of all files forgets the selected line and the open file; researchCurrent
        // puts the line back afterwards.
        m_selectedLine = -1;
        m_openFile = -1;
        pageSize = ui->textFileHits->setPageSize(limited);
        m_limited = limited;
        ui->searchInput->clearMessage();
        // Where the hits would be: without it a search over no group looks like one that found nothing.
        ui->textFileHits->setPlaceholderText(text.isEmpty() || searchesAnActiveGroup() ? QString()
                                                                                                  : noGroupNotice());
    } else {
        // A single-file request uses the page size of the list it updates.
        pageSize = ui->textFileHits->setPageSize(m_limited);
    }
    const int searchFlags = g_settings.appBool(APP_EXCLUDE_FILENAMES) ? 2 : 3;
    const int mode = caseMode();
    SearchQuery probe;
    // The query is parsed here only to record whether it has a positive term. searchResults needs
    // that to claim an answer that arrives without a query.
    m_sent = sentRequest_t{fileIndex, fileFlags, TextIndexWorker::parseQuery(&probe, text, mode)};
    m_searchId = worker->search(text, pageSize, fileIndex, fileFlags, mode, searchFlags, m_groupMask);
    // This stays true until the answer comes or a cancel covers this id.
    m_answerDue = true;
    if (editsToDrop)
        m_editsDroppableFor = m_searchId;
    progressTimer->start();
}

void SearchTab::onLineSearchChanged(QString text)
{
    // Every keystroke runs a limited search on the first line of the text and names the tab after
    // it.
    m_refreshFlags |= REFRESH_TYPED;
    const QString line = firstLine(text);
    search(line, true, -1, 0);
    setTitle(line);
}

void SearchTab::onLineSearchReturn()
{
    const bool hintVisible = ui->searchInput->isMessageVisible();
    const QString text = firstLine(ui->searchInput->text());
    // Return widens a limited list to all hits only when the page came back full, because a
    // shorter list is already complete.
    if (ui->textFileHits->isFull())
        search(text, false, -1, 0);
    // If a message such as the press-enter hint was showing, Return only acted on it and nothing
    // is bookmarked.
    if (!hintVisible)
        emit addBookmark(text);
}

void SearchTab::setSearchText(const QString &text, bool run)
{
    QString line = firstLine(text);
    // A quoted phrase is wrapped in parentheses, so "a b" becomes ("a b").
    if (line.startsWith(QLatin1Char('"')) && line.endsWith(QLatin1Char('"')))
        line = QLatin1Char('(') + line + QLatin1Char(')');
    const bool changed = ui->searchInput->text() != line;
    {
        // One question and one request, not one for the text change and one for run.
        const QSignalBlocker blocker(ui->searchInput);
        ui->searchInput->setText(line);
    }
    setTitle(line);
    // run forces a search even when the text is unchanged. A changed text needs one here because
    // its textChanged signal was blocked.
    if (run || changed) {
        m_refreshFlags |= REFRESH_TYPED;
        search(line, true, -1, 0);
    }
}

void SearchTab::researchCurrent()
{
    const QString text = firstLine(ui->searchInput->text());
    if (text.isEmpty())
        return;
    // search forgets the selection on a full-list search. Restoring it lets showAllFilesResults
    // bar the same line in the new list.
    const int kept = m_selectedLine;
    search(text, m_limited, -1, 0);
    m_selectedLine = kept;
}

void SearchTab::cancelSearch()
{
    TextIndexWorker *worker = TextIndexWorker::instance();
    // Id 0 means this tab has sent no request yet.
    if (worker && m_searchId != 0)
        worker->cancelSearch(m_searchId);
}

void SearchTab::onFindInCurrentTab(QString text)
{
    setSearchText(text, true);
}

// Receiving results.

void SearchTab::searchResults(const SearchQuery *q, const TextIndexSearchResult *results, int num, int flags)
{
    // Only the answer to the latest request counts. The worker answers a text without a
    // positive term with no query (no id, flags 0): that one is ours only if we sent such a text.
    if (q ? q->requestId != m_searchId : (m_searchId == 0 || m_sent.hasPositiveTerm))
        return;
    // From here on the answer is ours: its count is kept and the busy look ends.
    m_resultCount = num;
    m_answerDue = false;
    stopBusy();
    m_inHandOver = true;
    // An answer without a query carries no file index, so the sent request's index is used. Such
    // an answer also has no hits, so 0 is passed on as the count.
    const int fileIndex = q ? q->fileIndex : m_sent.fileIndex;
    if (fileIndex != -1)
        updateSingleFileResults(q, results, q ? num : 0, fileIndex, q ? flags : m_sent.fileFlags);
    else
        showAllFilesResults(q, results, q ? num : 0);
    m_inHandOver = false;
}

void SearchTab::showAllFilesResults(const SearchQuery *q, const TextIndexSearchResult *results, int num)
{
    SearchResults *hits = ui->textFileHits;
    hits->clearResults();
    // This is false for an answer that came without a query.
    m_queryAnswered = q != nullptr;
    // Edits made after the request was sent were never offered to be dropped: they stay.
    if (!(ui->textFileContents->state & SourceDocument2::STATE_MODIFIED) || m_editsDroppableFor == m_searchId)
        clearSourceView();
    // With no hits, nothing is written or flushed, and the tab reports 0.
    if (num == 0) {
        emit resultsReady(0, false);
        return;
    }
    hits->setQuery(q);
    writeResults(results, num);
    // isPageFull is asked before flush empties the queue it counts. A limited search that filled
    // its page may have more hits.
    const bool truncated = m_limited && hits->isPageFull();
    emit resultsReady(num, truncated);
    if (truncated)
        ui->searchInput->showTranslatedMessage("SearchTab",
                                               QT_TRANSLATE_NOOP("SearchTab", "Press enter to see all results"));
    hits->flush();
    // A line kept by researchCurrent is selected again in the new list.
    if (m_selectedLine >= 0)
        showResultLine(m_selectedLine, false);
}

void SearchTab::clearSourceView()
{
    SourceDocument2 *doc = ui->textFileContents;
    doc->clearDocument(true, true);
    m_openFile = -1;
    ui->source_fileinfo->setPath(QByteArray());
    ui->source_fileinfo->setState(0);
}

void SearchTab::stopBusy()
{
    progressTimer->stop();
    ui->searchInput->showBusy(false);
}

void SearchTab::onTimerCheckProgress()
{
    TextIndexWorker *worker = TextIndexWorker::instance();
    // The busy look shows only while this tab's request is still the worker's latest. Once the
    // counter has moved on, a newer request from this or another tab has gone out.
    if (worker && worker->requestCounter() == m_searchId)
        ui->searchInput->showBusy(true);
    else
        stopBusy();
}

// A cancelled request never answers, so nothing is busy on its behalf any more.
void SearchTab::onSearchesCancelled(quint64 throughId)
{
    // throughId covers every id up to and including it: cancelling through 12 ends the wait of
    // request 9 but not of request 13.
    if (m_searchId != 0 && throughId >= m_searchId) {
        m_answerDue = false;
        stopBusy();
    }
}

// Word completion.

void SearchTab::autoCompleteSearch(QString findString)
{
    TextIndexWorker *worker = TextIndexWorker::instance();
    // Completion needs a file open in the source view and a worker that is not scanning; otherwise
    // the request is dropped.
    if (!worker || worker->state() == TextIndexWorker::Scanning || m_openFile == -1)
        return;
    // Completion uses the same single-receiver, blocking route as searches, so results stays valid
    // while findResults reads it.
    disconnect(worker, &TextIndexWorker::findResults, nullptr, nullptr);
    connect(worker, &TextIndexWorker::findResults, this, &SearchTab::findResults, Qt::BlockingQueuedConnection);
    worker->find(findString, 10, m_openFile);
}

void SearchTab::findResults(const TextIndexFindResult *results, int num)
{
    if (num <= 0 || !results)
        return;
    QStringList words;
    for (int i = 0; i < num; ++i)
        words << engineCodec()->toUnicode(results[i].word, results[i].length);
    ui->textFileContents->showAutoCompletion(words.join(QLatin1Char(',')).toUtf8());
}
