/*
 * Shows one search tab's hits in a read-only plain-text view, with one resultLine_t kept beside
 * each document line. appendLine queues lines and flush puts them in with a single setPlainText.
 * While flush does this, m_replacingText keeps onContentsChange from resetting the blocks it would
 * otherwise mark stale. Marks are computed lazily in paintEvent: a visible block whose user state
 * differs from m_markGeneration gets the highlighter's formats, and raising the generation makes
 * every block stale at once. Context actions, Return and Ctrl+Home/End become signals for the
 * owning tab.
 */
#include "mainwindow/searchresults.h"

#include "app/textindexworker.h"

#include "engine/textindex.h"
#include "settings/actions.h"
#include "settings/colors.h"
#include "settings/messageboxes.h"
#include "settings/settings_registry.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QStyle>
#include <QTextBlock>

namespace {

// This point size is used when a style gives a size of 0 or less, and for the fallback family when
// no RESULTS entry exists.
constexpr int kDefaultPoints = 8;
constexpr qreal kTabStopPixels = 30;

// A family that is not installed (Consolas, as a rule, on Linux) becomes the system's fixed-width
// font; a size the style does not give becomes the default.
QFont resultsFont(const QString &family, int points)
{
    // A size of 0 or less falls back to kDefaultPoints.
    const int size = points > 0 ? points : kDefaultPoints;
    if (!family.isEmpty() && QFontDatabase().hasFamily(family))
        return QFont(family, size);
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // Platforms without a theme answer their general font here.
    if (!QFontInfo(fixed).fixedPitch()) {
        // A generic family name with a type-writer hint and fixed pitch lets the font matcher pick
        // some fixed-width face.
        fixed.setFamily(QStringLiteral("monospace"));
        fixed.setStyleHint(QFont::TypeWriter);
        fixed.setFixedPitch(true);
    }
    fixed.setPointSize(size);
    return fixed;
}

const Settings_Style::Lexer_t *currentGlobalLexer()
{
    // The settings hold the current set untyped, so it is cast to its style-set type before the
    // global lexer is looked up. applyStyle treats a null answer as nothing to apply.
    return Settings_Style::globalLexer(static_cast<const Settings_Style::StyleSet_t *>(g_settings.style.currentSet));
}

// These strings are only marked for translation here. They are translated when each action is
// made, and kExportText again for the export notice.
const char *const kFindInCurrentTabText = QT_TRANSLATE_NOOP("SearchResults", "Search for");
const char *const kFindInNewTabText = QT_TRANSLATE_NOOP("SearchResults", "Search for in New Tab");
const char *const kExportText = QT_TRANSLATE_NOOP("SearchResults", "Export filenames to clipboard");

} // namespace

SearchResults::SearchResults(QWidget *parent)
    : QPlainTextEdit(parent)
    , m_highlighter(this)
    , m_menu(this)
{
    // Undo is off on both the document and the view, so the wholesale setPlainText in flush keeps
    // no history.
    document()->setUndoRedoEnabled(false);
    setUndoRedoEnabled(false);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    // The first page size comes from the widget's height at construction. The tab sets the size
    // again before each request.
    setPageSize(true);
    setTabStopDistance(kTabStopPixels);
    // Null takes the current global lexer. If that lexer is missing, the widget keeps Qt's default
    // font and colours.
    applyStyle(nullptr);

    // This catches the tab's in-place rewrites of lines. flush's own replacement is screened out
    // by m_replacingText.
    connect(document(), &QTextDocument::contentsChange, this, &SearchResults::onContentsChange);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &SearchResults::showContextMenu);

    // The menu owns each action. Each action carries the key sequence bound to its setting and
    // fires only while this widget has the focus.
    const auto makeAction = [this](const char *text, const char *slot, int binding) {
        QAction *action = createAction(this, text, slot, g_settings.keySequence(binding), &m_menu);
        setTranslatedText(action, "SearchResults", text);
        action->setShortcutContext(Qt::WidgetShortcut);
        return action;
    };
    m_findInCurrentTab = makeAction(kFindInCurrentTabText, SLOT(onActionFindInCurrentTab()), KB_SEARCH_FOR_CURRENT_TAB);
    m_findInNewTab = makeAction(kFindInNewTabText, SLOT(onActionFindInNewTab()), KB_SEARCH_FOR_NEW_TAB);
    m_exportFilenames = makeAction(kExportText, SLOT(onActionExportFilenamesToClipboard()),
                                   KB_EXPORT_FILENAME_CURRENT_SEARCH);
    // The search shortcuts act while the view has the focus; export only shows in the menu.
    addAction(m_findInCurrentTab);
    addAction(m_findInNewTab);
}

SearchResults::~SearchResults() = default;

void SearchResults::appendLine(const QString &text, int fileIndex, int line)
{
    // The entry is stored at once, so count and isFull see it before flush. Only the text waits in
    // m_pending.
    m_entries.push_back(resultLine_t{fileIndex, line});
    m_pending.append(text);
}

void SearchResults::clearResults()
{
    clear();
    m_entries.clear();
}

void SearchResults::flush()
{
    // Queued "a.c" and " 3: x" become "a.c\n 3: x", which is two blocks, one per entry.
    QString text = m_pending.join(QLatin1Char('\n'));
    m_pending.clear();
    // With this setting, tabs are removed from the whole page at once, in addition to any removal
    // resultLineText already did.
    if (g_settings.appBool(APP_HITS_REMOVE_TABS))
        text.remove(QLatin1Char('\t'));
    // Without the flag, onContentsChange would walk every block of the new text to reset marks
    // that invalidateMarks makes stale anyway.
    m_replacingText = true;
    setPlainText(text);
    m_replacingText = false;
    invalidateMarks();
}

void SearchResults::invalidateMarks()
{
    // Blocks keep the generation they were last marked in as their user state, so raising it makes
    // every block stale without touching any block.
    ++m_markGeneration;
    viewport()->update();
}

// Lines the tab rewrites in place are marked anew.
void SearchResults::onContentsChange(int from, int removed, int added)
{
    Q_UNUSED(removed);
    if (m_replacingText)
        return;
    // from + added is the first position after the inserted text, so its block is the last one
    // touched. The loop stops there or at the document's end.
    const QTextBlock last = document()->findBlock(from + added);
    for (QTextBlock block = document()->findBlock(from); block.isValid(); block = block.next()) {
        // -1 never equals m_markGeneration, which starts at 0 and only grows, so markVisibleLines
        // marks these lines again.
        block.setUserState(-1);
        if (block == last)
            break;
    }
    viewport()->update();
}

void SearchResults::markVisibleLines()
{
    // contentOffset turns block geometry into viewport coordinates. The walk ends at the first
    // block that starts below the viewport's bottom edge.
    const int bottom = viewport()->height();
    const QPointF offset = contentOffset();
    for (QTextBlock block = firstVisibleBlock(); block.isValid(); block = block.next()) {
        if (blockBoundingGeometry(block).translated(offset).top() > bottom)
            break;
        // Lines already marked in this generation are skipped, so scrolling back over them costs
        // no highlighting.
        if (block.userState() == m_markGeneration)
            continue;
        const QVector<QTextLayout::FormatRange> marks = m_highlighter.formatsFor(block.text());
        // Setting the formats lays the line out again, so only a change is set.
        if (marks != block.layout()->formats()) {
            block.layout()->setFormats(marks);
            // Colours change no size, and the view paints right after this: the layout's own
            // repaint request would only paint twice.
            const QSignalBlocker quiet(document()->documentLayout());
            document()->markContentsDirty(block.position(), block.length());
        }
        // The state is set even when the formats did not change, so the comparison is not repeated
        // until the next invalidation or rewrite.
        block.setUserState(m_markGeneration);
    }
}

void SearchResults::paintEvent(QPaintEvent *event)
{
    // Marks are made before the base class paints, so a line shows its marks on its first paint.
    markVisibleLines();
    QPlainTextEdit::paintEvent(event);
}

int SearchResults::fileIndexAt(int index) const
{
    // index counts list lines from 0, like block numbers. A negative index or one past the end
    // gives -1 rather than reading outside the vector.
    return index >= 0 && index < count() ? m_entries[static_cast<size_t>(index)].fileIndex : -1;
}

int SearchResults::lineAt(int index) const
{
    return index >= 0 && index < count() ? m_entries[static_cast<size_t>(index)].line : -1;
}

int SearchResults::count() const
{
    return static_cast<int>(m_entries.size());
}

bool SearchResults::isFull() const
{
    // onLineSearchReturn uses this to decide whether a full search is worth running. With
    // kUnlimitedPageSize, a list needs a million entries to count as full.
    return count() >= m_pageSize;
}

bool SearchResults::isPageFull() const
{
    // This counts only queued lines, so it must be asked before flush empties the queue.
    return m_pending.size() >= m_pageSize;
}

int SearchResults::setPageSize(bool limited)
{
    if (limited) {
        // A 300-pixel view with 15-pixel line spacing gives 20 lines. The qMax guards keep a zero
        // spacing or a view shorter than one line from giving 0.
        m_pageSize = qMax(1, height() / qMax(1, fontMetrics().lineSpacing()));
        // The limited view has no scroll bar because it holds exactly the one page the worker is
        // asked for.
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    } else {
        m_pageSize = kUnlimitedPageSize;
        setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    }
    return m_pageSize;
}

void SearchResults::setQuery(const SearchQuery *query)
{
    m_highlighter.searchTerms().setTerms(query);
    invalidateMarks();
}

const QList<searchTerm_t> &SearchResults::searchTerms() const
{
    return m_highlighter.searchTerms().terms();
}

void SearchResults::selectLine(int line, bool clearOnly)
{
    QTextDocument *doc = document();
    // The line is clamped so the cursor always lands on a real block: -1 goes to the first line,
    // and 50 in a 10-line list goes to the last. exists keeps the bar off in both cases.
    QTextBlock block = doc->findBlockByNumber(qBound(0, line, doc->blockCount() - 1));
    const bool exists = line >= 0 && line < doc->blockCount();

    QTextCursor cursor(block);
    setTextCursor(cursor);
    ensureCursorVisible();

    // A single extra selection replaces any previous bar. With clearOnly or a missing line its
    // format is empty, which removes the bar while the cursor still moves.
    QTextEdit::ExtraSelection bar;
    bar.cursor = cursor;
    if (!clearOnly && exists) {
        bar.format.setForeground(QBrush(Qt::white));
        bar.format.setProperty(QTextFormat::FullWidthSelection, true);
        bar.format.setBackground(QBrush(m_lineBarColor, Qt::SolidPattern));
    }
    // The marks do not depend on the bar, so no line is marked again here.
    setExtraSelections({bar});
    // The requested number is kept even when that line does not exist, so applyStyle can bar it
    // again in new colours.
    m_selectedLine = line;
}

void SearchResults::applyStyle(const Settings_Style::Lexer_t *lexer)
{
    if (!lexer)
        lexer = currentGlobalLexer();
    if (!lexer)
        return;
    const Settings_Style::Lexer_t::Style_t *results = Settings_Style::findWordsStyle(lexer, QStringLiteral("RESULTS"));
    setFont(results ? resultsFont(results->fontName, results->fontSize)
                    : resultsFont(QStringLiteral("Consolas"), kDefaultPoints));

    if (const auto *bar = Settings_Style::findWordsStyle(lexer, QStringLiteral("RESULTS_HIGHLIGHT_LINE")))
        m_lineBarColor = colorFromBgr(bar->fgColor);

    if (const auto *marks = Settings_Style::findWordsStyle(lexer, QStringLiteral("RESULTS_HIGHLIGHT"))) {
        m_highlighter.setColors(colorFromBgr(marks->bgColor), colorFromBgr(marks->fgColor));
        // The bar is redrawn here so it takes the new m_lineBarColor. This happens only when
        // RESULTS_HIGHLIGHT exists, so a change to the bar colour alone shows from the next
        // selectLine.
        if (m_selectedLine >= 0)
            selectLine(m_selectedLine, false);
        invalidateMarks();
    }
    style()->unpolish(this);
    style()->polish(this);
    viewport()->update();
}

void SearchResults::updateShortcuts()
{
    m_findInCurrentTab->setShortcut(g_settings.keySequence(KB_SEARCH_FOR_CURRENT_TAB));
    m_findInNewTab->setShortcut(g_settings.keySequence(KB_SEARCH_FOR_NEW_TAB));
    m_exportFilenames->setShortcut(g_settings.keySequence(KB_EXPORT_FILENAME_CURRENT_SEARCH));
}

QString SearchResults::selectedSearchText() const
{
    // Leading and trailing white space is dropped, so a selection of only spaces counts as empty
    // and emits nothing.
    return textCursor().selectedText().trimmed();
}

void SearchResults::onActionFindInCurrentTab()
{
    const QString text = selectedSearchText();
    if (!text.isEmpty())
        emit findInCurrentTab(text);
}

void SearchResults::onActionFindInNewTab()
{
    const QString text = selectedSearchText();
    if (!text.isEmpty())
        emit findInNewTab(text);
}

void SearchResults::onActionExportFilenamesToClipboard()
{
    // A queued or running scan may be changing the table the paths are read from.
    const TextIndexWorker *worker = TextIndexWorker::instance();
    if (worker && (worker->scanPending() || worker->state() == TextIndexWorker::Loading)) {
        // Else the clipboard keeps what it held, which looks like a copy that worked.
        showInformation(tr(kExportText), tr("Nothing was copied: the index is being scanned or loaded."),
                        tr("Export the file names again when the scan has ended."));
        return;
    }
    QString text;
    int previous = -1;
    // Consecutive entries of one file give its path once. Entries {3,0},{3,5},{-1,-1},{7,0} give
    // the paths of files 3 and 7. A file met again after a separator or another file is listed
    // again.
    for (const resultLine_t &entry : m_entries) {
        // The index may have been emptied under a list that the tab still shows.
        if (entry.fileIndex != -1 && entry.fileIndex != previous && g_textIndex.isValidFile(entry.fileIndex)) {
            const TextSpan path = g_textIndex.filePath(entry.fileIndex);
            if (!text.isEmpty())
                text += QLatin1Char('\n');
            // Paths are stored as bytes, and decodeName turns them into a QString by the local
            // file-name encoding.
            text += QFile::decodeName(QByteArray(path.data, path.length));
        }
        previous = entry.fileIndex;
    }
    // An empty list, or one whose files are all gone, puts an empty text on the clipboard.
    QApplication::clipboard()->setText(text);
}

void SearchResults::onActionOpenWithExplorer()
{
    emit openDefaultInExplorer();
}

void SearchResults::showContextMenu(QPoint pos)
{
    m_menu.exec(viewport()->mapToGlobal(pos));
}

void SearchResults::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QTextCursor cursor = cursorForPosition(event->pos());
    // position is the click's character offset in the whole document, not within its line.
    emit doubleClicked(cursor.blockNumber(), cursor.position());
}

void SearchResults::keyPressEvent(QKeyEvent *event)
{
    // Enter is taken before the base class sees it and handed to the tab as returnPressed.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit returnPressed();
        event->accept();
        return;
    }
    // The list is read-only, so the text cursor does not move to the ends by itself.
    if (event->modifiers() == Qt::ControlModifier && (event->key() == Qt::Key_Home || event->key() == Qt::Key_End)) {
        emit endWanted(event->key() == Qt::Key_End);
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}
