#pragma once

#include "engine/searchresult.h"
#include "engine/textindexfile.h"
#include "settings/settings_style.h"

#include <QByteArray>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <vector>

class FindReplaceWidget;
class QAction;
class QInputDialog;
class QTimer;
class SearchQuery;
class SearchResults;
class SourceDocument2;
class TabWidget_Custom;
class Ui_SearchTab;
struct resultLine_t;

// One search tab: a search field over its results list on the left, the source view of the
// shown hit's file on the right. It asks the worker for hits, writes them as result lines and
// shows, steps through, reloads and edits the files they name.
class SearchTab : public QWidget
{
    Q_OBJECT
public:
    // What to bring up to date when the tab becomes current (refreshBits).
    enum RefreshBit : int {
        REFRESH_RESULTS = 1,   // files were reloaded or the line format changed: search again
        REFRESH_TYPED = 2,     // typed text not searched yet (the worker was scanning)
        REFRESH_SHOW = 4,      // show the selected result again
        REFRESH_SOURCE = 8,    // source-view options changed
        REFRESH_RESEARCH = REFRESH_RESULTS | REFRESH_TYPED,
    };
    // fileFlags of a request: 0 for the tab's own searches; a single-file update sets bits 0 and
    // 1, bit 2 after a save (7), bit 4 when the view was editing (19, else 3).
    enum FileFlag : int { FILEFLAG_SINGLE = 3, FILEFLAG_SAVED = 4, FILEFLAG_EDITING = 16 };
    // How the list was written; a rewrite keeps the list's own form.
    enum ListFormat : int { LIST_FLAT = 0, LIST_GROUPED = 1, LIST_NAMES = 2 };

    explicit SearchTab(TabWidget_Custom *parent);
    ~SearchTab() override;

    // Searching.
    void search(const QString &text, bool limited, int fileIndex, int fileFlags);
    void setSearchText(const QString &text, bool run);
    void researchCurrent();
    void cancelSearch();
    void cancelOwnSearch() { cancelSearch(); }
    QString title() const;
    QString tabTitle() const { return title(); }
    groupMask_t groupMask() const { return m_groupMask; }
    void setGroupMask(groupMask_t mask) { m_groupMask = mask; }
    void setGroupBit(int maskIndex, bool on);
    // Whether the tab's groups include one that is switched on in the settings.
    bool searchesAnActiveGroup() const;
    void focusSearchInput();
    const std::vector<resultLine_t> &resultLines() const;
    void exportFileNames();
    uint64_t searchId() const { return m_searchId; }
    // A search was sent and has been neither answered nor cancelled: the list still shows the
    // answer before it, or none.
    bool searchRunning() const { return m_answerDue; }
    int resultCount() const { return m_resultCount; }
    // The last result set answered a query with a term to find (a count of 0 is a result then).
    bool answeredQuery() const { return m_queryAnswered; }
    bool isLimited() const { return m_limited; }

    // Refresh bits, set by the window (files loaded, settings changed) and the tab itself.
    int refreshBits() const { return m_refreshFlags; }
    void setRefreshBits(int bits, bool on);
    bool needsRefresh(int bits) const;
    bool hasPending(int mask) const { return needsRefresh(mask); }
    void refreshSourceOptions();
    void refreshSourceText() { refreshSourceOptions(); }
    void reportResultCount();
    void reemitResultCount() { reportResultCount(); }

    // Showing hits and files.
    int selectedLine() const { return m_selectedLine; }
    int openFile() const { return m_openFile; }
    void showResult(int line);
    void stepResult(int step);
    // The list's first or last hit, shown as a step shows one.
    void showEndResult(bool last);
    void checkChangedOnDisk();
    bool reloadFromDisk(int position, bool noQuestion);
    void refreshAfterReload(int position, int fileFlags);
    // The worker reloaded or saved fileIndex: the open file follows (flags as fileReloaded gives them).
    void followReload(int fileIndex, int flags);
    void refreshAfterSave(int position);

    // For the window and the editor bar.
    void applySplitterPercent(int percent);
    void setSourceWidth(int percent) { applySplitterPercent(percent); }
    int pendingPosition() const;
    void setPendingPosition(int position);
    QByteArray openFilePath() const;
    int caretLineInPage() const;
    int caretPage() const;
    bool isCursorOverSource() const;
    void applyViewEol();
    void applyIndentationGuides();
    void setReloadEnabled(bool enabled);
    void applyKeyBindings();
    void applyStyle(const Settings_Style::Lexer_t *theme);
    void applyTheme(const Settings_Style::Lexer_t *theme) { applyStyle(theme); }
    void printStyleColors();

    // Result lines.
    void writeGroupedResults(const TextIndexSearchResult *results, int count);
    void writeFlatResults(const TextIndexSearchResult *results, int count);
    void writeFilenameResults(const TextIndexSearchResult *results, int count);
    void updateSingleFileResults(const SearchQuery *query, const TextIndexSearchResult *results, int count,
                                 int fileIndex, int fileFlags);

    SearchResults *resultsView() const;
    SourceDocument2 *sourceView() const;

    // Milliseconds of the process-wide clock the tabs' focus times are read from (started on
    // first use).
    static int64_t focusClockMs();

    // Serial number of the tab in this process; closed-tab records and the tab switcher keep it.
    const int tabId;
    // focusClockMs when the tab was last used (it or a widget in it took the focus, or it became
    // the current tab); -1 until then.
    int64_t lastFocusMs = -1;
    void noteUse();

signals:
    void findInNewTab(QString text);
    void addBookmark(QString text);
    void openDefaultInExplorer();
    void resultsReady(int num, bool limited);
    void showFileInExplorer(QString path);
    void openProgramShortcut(int index);
    void sourceTabEvent(int add);
    void singleFileUpdate(int, int);
    void notifyParentFocus(bool);
    void ctrlReleased();
    void onStatusUpdateEdit(int, int, bool);

public slots:
    void searchResults(const SearchQuery *q, const TextIndexSearchResult *results, int num, int flags);
    void findResults(const TextIndexFindResult *results, int num);
    void autoCompleteSearch(QString findString);
    void onTimerCheckProgress();
    void nextResult();
    void prevResult();
    void onStepFromSource(int forward);

private slots:
    void onLineSearchChanged(QString text);
    void onLineSearchReturn();
    void onFindInCurrentTab(QString text);
    void resultsDoubleClicked(int line);
    void showCurrentFileInExplorer();
    void lineSourceReloadClicked();
    void editClicked();
    void onSave();
    void escapePressed();
    void onFindPrev();
    void onFindNext();
    void onFindNextForce();
    void updateLineStatus(int flags);
    void onShowFindReplace(int show);
    void onShowGotoLine(int show);
    void onSplitterMoved(int pos, int index);
    void onSearchesCancelled(quint64 throughId);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    struct sentRequest_t {
        int fileIndex = -1;
        int fileFlags = 0;
        bool hasPositiveTerm = false;
    };

    void connectForm();
    void setTitle(const QString &text);
    void makeFindBar();
    bool askToDropEdits();
    bool tableSettled() const;
    bool tableReadable(int fileIndex) const;
    void writeResults(const TextIndexSearchResult *results, int count);
    void writeToView(ListFormat format, const TextIndexSearchResult *results, int count);
    void showAllFilesResults(const SearchQuery *q, const TextIndexSearchResult *results, int num);
    void clearSourceView();
    void loadFromIndex(int fileIndex);
    void setIndexContent(int fileIndex);
    void markViewFlagsFromIndex(int fileIndex);
    void showResultLine(int line, bool mayAsk);
    void takeSavedState();
    int savedSelection(int from, int count, int selectedHit, int shownLine) const;
    void findAgain(bool forward);
    void stepFrom(int start, int step);
    void stopBusy();

    Ui_SearchTab *ui = nullptr;
    TabWidget_Custom *tabWidget = nullptr;
    FindReplaceWidget *findBar = nullptr;
    QInputDialog *gotoLineDialog = nullptr;
    QTimer *progressTimer = nullptr;
    QAction *escapeAction = nullptr;
    int m_refreshFlags = 0;
    int m_selectedLine = -1;
    int m_openFile = -1;
    bool m_limited = true;
    uint64_t m_searchId = 0;
    bool m_answerDue = false;
    // The request whose answer may replace unsaved edits (the user said Yes before it was sent).
    uint64_t m_editsDroppableFor = 0;
    int m_resultCount = 0;
    bool m_queryAnswered = false;
    groupMask_t m_groupMask = 0;
    sentRequest_t m_sent;
    ListFormat m_listFormat = LIST_GROUPED;
    bool m_listTabsRemoved = false;
    // Inside the results hand-over the worker waits, so the table cannot change under us.
    bool m_inHandOver = false;
};
