#pragma once

#include "engine/searchquery.h"
#include "engine/searchresult.h"
#include "engine/textindexfile.h"

#include <QObject>
#include <QString>
#include <QThread>

#include <atomic>
#include <cstdint>
#include <mutex>


// The one object through which the user interface hands jobs to the text index engine. It
// lives on a thread of its own and runs one job at a time; the GUI-thread wrappers cancel what
// a new request overtakes and queue the matching slot. Receivers of searchResults and
// findResults connect with Qt::BlockingQueuedConnection: the arrays stay the worker's and are
// valid only during the slot.
class TextIndexWorker : public QObject
{
    Q_OBJECT
public:
    enum State { Idle = 0, Scanning = 1, Loading = 2, Searching = 3, Completing = 4 };

    static bool createInstance();
    static TextIndexWorker *instance();
    static void destroyInstance();

    ~TextIndexWorker() override;

    int state() const { return m_state.load(); }
    uint64_t requestCounter() const { return m_requestCounter; }
    uint64_t cancelledThrough() const { return m_cancelledThrough.load(); }
    float lastScanSeconds() const { return m_lastScanSeconds.load(); }
    // A scan was asked for and has not ended yet (queued, scanning or loading).
    bool scanPending() const { return m_scansPending.load() > 0; }
    // Capacity of the search result buffer: the larger of maxhits_allowed and 10000.
    static int resultCapacity();

    uint64_t search(const QString &text, int maxResults, int fileIndex, int fileFlags, int caseSensitivitySetting,
                    int includeFromDataSet, groupMask_t enabledGroups);
    // A script's search over every file: no newer search (a script's or the window's) and no
    // scan overtakes it; such searches are answered in turn through scriptSearchResults.
    uint64_t searchForScript(const QString &text, int maxResults, int caseSensitivitySetting, int includeFromDataSet,
                             groupMask_t enabledGroups);
    void scan();
    void clear();
    void cancelSearch(uint64_t requestId);
    void find(const QString &prefix, int maxResults, int fileIndex);
    void reloadFile(int fileIndex, int fileFlags);

    static void notifyFilesChanged(QObject *worker);
    // Parses the text as a search does; false when it holds no term a hit could match (it is
    // then answered without a query).
    static bool parseQuery(SearchQuery *query, const QString &text, int caseSensitivitySetting);

signals:
    void scanComplete();
    void scanAborted();
    void filesLoaded(int status);
    void fileReloaded(int file, int flags);
    void searchResults(const SearchQuery *q, const TextIndexSearchResult *results, int num, int fileFlags);
    void findResults(const TextIndexFindResult *results, int num);
    // The answer to searchForScript, with the request id in q; the same hand-over as searchResults.
    void scriptSearchResults(const SearchQuery *q, const TextIndexSearchResult *results, int num);
    void filesChanged();
    void outOfMemory();
    void clearComplete();
    // The index could not be written to the state file in folder.
    void stateFileNotSaved(const QString &folder);
    // Emitted on the GUI thread when searches up to this id were cancelled: they end without
    // searchResults, so whoever waits for one of them can stop waiting.
    void searchesCancelled(quint64 throughId);

public slots:
    void scan_(bool addAdCheck, bool useStateCache, const QString &stateCacheDir);
    void reloadFile_(int fileIndex, int fileFlags);
    void search_(const QString &text, int maxResults, int fileIndex, int fileFlags, int caseSensitivitySetting,
                 int includeFromDataSet, groupMask_t enabledGroups, quint64 searchID);
    void scriptSearch_(const QString &text, int maxResults, int caseSensitivitySetting, int includeFromDataSet,
                       groupMask_t enabledGroups, quint64 searchID);
    void find_(const QString &findText, int maxResults, int fileIndex);
    void clear_();

private:
    TextIndexWorker();
    void cancelThrough(uint64_t id);
    void runSearch(const QString &text, int maxResults, int fileIndex, int fileFlags, int caseSensitivitySetting,
                   int includeFromDataSet, groupMask_t enabledGroups, quint64 searchID, bool forScript);
    bool isCancelled(quint64 searchID, bool forScript) const;
    void stopScanAndLoad();
    void finishScan(int status);
    void watchNotifier();

    std::atomic<int> m_state{Idle};
    uint64_t m_requestCounter = 1;
    // Window searches up to this id are cancelled; script searches only once the worker closes.
    std::atomic<uint64_t> m_cancelledThrough{0};
    std::atomic<bool> m_closing{false};
    // The search the engine runs (0: none) and whose it is: a stop may end only a window's.
    std::mutex m_runningLock;
    uint64_t m_runningId = 0;
    bool m_runningForScript = false;
    std::atomic<float> m_lastScanSeconds{0.0f};
    std::atomic<int> m_scansPending{0};
    // A stop between the walk and the load would be lost: the load starts with its abort cleared.
    std::atomic<bool> m_stopRequested{false};
    QThread m_thread;
};
