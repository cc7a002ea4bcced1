#pragma once

#include "editor/searchterm.h"
#include "mainwindow/resultline.h"
#include "mainwindow/searchresulthighlighter.h"
#include "settings/settings_style.h"

#include <QColor>
#include <QList>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStringList>

#include <vector>

class QAction;
class QKeyEvent;
class QMouseEvent;
class SearchQuery;

// The hit list of one search tab: every text line stands for one entry (file header, hit line,
// hit on a path, blank separator), with one resultLine_t per line saying which file and line.
// The tab appends lines one by one and shows them all at once with flush. Search terms are
// marked on the lines as they come into view, so a long list costs no more than a short one
// until it is scrolled through.
class SearchResults : public QPlainTextEdit
{
    Q_OBJECT
public:
    static constexpr int kUnlimitedPageSize = 1000000;

    explicit SearchResults(QWidget *parent = nullptr);
    ~SearchResults() override;

    // Queues a line; nothing shows until flush.
    void appendLine(const QString &text, int fileIndex, int line);
    // Empties the document and the entries; queued lines and the selected line stay.
    void clearResults();
    // Puts the queued lines into the document in one step and highlights them.
    void flush();

    // -1 for an index outside the entries.
    int fileIndexAt(int index) const;
    int lineAt(int index) const;
    int count() const;
    // Entries, or queued lines, at least one page.
    bool isFull() const;
    bool isPageFull() const;

    // Limited: as many lines as the view's height holds (at least 1), no vertical scroll bar;
    // otherwise kUnlimitedPageSize with a scroll bar as needed. Returns the page size.
    int setPageSize(bool limited);
    int pageSize() const { return m_pageSize; }

    // The query's positive terms are marked from the next highlighting on; null clears them.
    void setQuery(const SearchQuery *query);
    const QList<searchTerm_t> &searchTerms() const;

    // Moves to that line and bars it (clearOnly: no bar). A line that does not exist moves to
    // the nearest one and shows no bar.
    void selectLine(int line, bool clearOnly);
    int selectedLine() const { return m_selectedLine; }
    QColor lineBarColor() const { return m_lineBarColor; }

    // Font and colours from a lexer's RESULTS entries; null takes the current theme's global lexer.
    void applyStyle(const Settings_Style::Lexer_t *lexer);
    // The context actions take the active key sequences again.
    void updateShortcuts();

    // The tab rewrites one file's block in place; it keeps one entry per document line.
    std::vector<resultLine_t> &entries() { return m_entries; }
    SearchResultHighlighter &highlighter() { return m_highlighter; }

signals:
    void doubleClicked(int line, int position);
    void findInCurrentTab(QString text);
    void findInNewTab(QString text);
    void openDefaultInExplorer();
    void returnPressed();
    // Ctrl+Home (last false) or Ctrl+End (last true): the first or the last hit is wanted.
    void endWanted(bool last);

public slots:
    void onActionExportFilenamesToClipboard();
    void showContextMenu(QPoint pos);
    void onActionFindInCurrentTab();
    void onActionFindInNewTab();
    void onActionOpenWithExplorer();

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QString selectedSearchText() const;
    // Every line is marked again when next shown.
    void invalidateMarks();
    void onContentsChange(int from, int removed, int added);
    void markVisibleLines();

    SearchResultHighlighter m_highlighter;
    std::vector<resultLine_t> m_entries;
    QStringList m_pending;
    QMenu m_menu;
    QColor m_lineBarColor;
    int m_pageSize = 1;
    int m_selectedLine = -1;
    // A block whose user state equals it carries the current marks.
    int m_markGeneration = 0;
    bool m_replacingText = false;
    QAction *m_findInCurrentTab = nullptr;
    QAction *m_findInNewTab = nullptr;
    QAction *m_exportFilenames = nullptr;
};
