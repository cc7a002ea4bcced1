/*
 * Runs the text index's scans, searches, completions and file reloads on a worker thread, through
 * one instance per process. Public methods are called on the caller's thread: they raise the
 * request counter, cancel older work and queue the matching underscore slot, which runs on the
 * worker thread, calls g_textIndex and reports back by signals. Search hits are written into one
 * buffer, made at the first search and reused by every later one, and handed out by pointer.
 * Cancelling uses an atomic mark of the highest cancelled id, checked against each search's id,
 * and a lock that lets a stop reach the search that is running.
 */
#include "app/textindexworker.h"

#include "app/crashhandler.h"

#include "app/enginecodec.h"
#include "engine/platform_debug.h"
#include "engine/searchquery.h"
#include "engine/textindex.h"
#include "engine/textindexlocation.h"
#include "settings/apppaths.h"
#include "settings/settings_registry.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSocketNotifier>
#include <QTextCodec>

#include <cstdlib>
#include <vector>

namespace {

TextIndexWorker *s_instance = nullptr;
TextIndexSearchResult *s_results = nullptr;
int s_resultCapacity = 0;
// Completions go into this fixed buffer of ten; find_ caps its limit at 10 to match.
TextIndexFindResult s_findResults[10];

// Lower bound for the hit buffer: the buffer holds at least this many even when the setting is
// lower or unreadable, since toInt then gives 0.
constexpr int minimumResultCapacity = 10000;

// Orders hits by file index, then by line, for the qsort in runSearch.
int compareHits(const void *a, const void *b)
{
    const auto *x = static_cast<const TextIndexSearchResult *>(a);
    const auto *y = static_cast<const TextIndexSearchResult *>(b);
    if (x->fileIndex != y->fileIndex)
        return x->fileIndex < y->fileIndex ? -1 : 1;
    return x->line < y->line ? -1 : 1;
}

QByteArray toEngineText(const QString &text)
{
    return engineCodec()->fromUnicode(text);
}

// The scanned root: "/" separators and no trailing "/".
QByteArray locationRoot(const QString &path)
{
    // E.g. "C:\src\" becomes "C:/src".
    QByteArray root = QFile::encodeName(path);
    root.replace('\\', '/');
    while (root.endsWith('/'))
        root.chop(1);
    return root;
}

} // namespace

int TextIndexWorker::resultCapacity()
{
    // E.g. a setting of 500 gives 10000, and a setting of 20000 gives 20000.
    return std::max(g_settings.appString(APP_MAXHITS_ALLOWED).toInt(), minimumResultCapacity);
}

bool TextIndexWorker::createInstance()
{
    // A second call keeps the first instance and still returns true.
    if (s_instance)
        return true;
    // Registered so that these types can be passed through queued invocations and signals between
    // threads.
    qRegisterMetaType<groupMask_t>("groupMask_t");
    qRegisterMetaType<const SearchQuery *>("const SearchQuery*");
    qRegisterMetaType<const TextIndexSearchResult *>("const TextIndexSearchResult*");
    qRegisterMetaType<const TextIndexFindResult *>("const TextIndexFindResult*");
    s_instance = new TextIndexWorker();
    return true;
}

TextIndexWorker *TextIndexWorker::instance()
{
    return s_instance;
}

void TextIndexWorker::destroyInstance()
{
    // The buffer is freed only after the instance is gone, because the destructor waits for the
    // thread that writes into it.
    delete s_instance;
    s_instance = nullptr;
    std::free(s_results);
    s_results = nullptr;
    s_resultCapacity = 0;
}

TextIndexWorker::TextIndexWorker()
{
    g_textIndex.setThreadCount(QThread::idealThreadCount());
    // The object is moved before the thread starts, so every queued slot runs on m_thread; crash
    // handling is set up as the thread starts.
    moveToThread(&m_thread);
    connect(&m_thread, &QThread::started, &prepareThreadForCrash);
    m_thread.start(QThread::InheritPriority);
    // The folder watcher's descriptor is read on the worker's thread, between jobs.
    QMetaObject::invokeMethod(this, &TextIndexWorker::watchNotifier, Qt::QueuedConnection);
}

TextIndexWorker::~TextIndexWorker()
{
    // m_closing is set first, so isCancelled refuses script searches as well, and cancelThrough
    // also stops a running script search.
    m_closing.store(true);
    stopScanAndLoad();
    cancelThrough(m_requestCounter);
    // Nobody takes results any more; a hand-over already posted is delivered below so that a
    // worker blocked in it can go on to its end.
    disconnect(this, &TextIndexWorker::searchResults, nullptr, nullptr);
    disconnect(this, &TextIndexWorker::scriptSearchResults, nullptr, nullptr);
    disconnect(this, &TextIndexWorker::findResults, nullptr, nullptr);
    m_thread.quit();
    // Waits in 10 ms steps while delivering posted meta-calls, so a worker waiting for a hand-over
    // to be delivered on this thread can reach its end.
    while (!m_thread.wait(10))
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    // Only once the thread ended: a request it was still serving used the pools.
    g_textIndex.stopThreads();
}

void TextIndexWorker::watchNotifier()
{
    const int fd = g_textIndex.changeDescriptor();
    if (fd < 0)
        return;
    // This runs on the worker thread, queued from the constructor, so the notifier belongs to that
    // thread; it has no parent and is deleted by the connection below.
    auto *notifier = new QSocketNotifier(fd, QSocketNotifier::Read);
    connect(notifier, &QSocketNotifier::activated, this, [] { g_textIndex.dispatchChanges(); });
    // A notifier must die on its own thread, which ends just after this signal.
    connect(&m_thread, &QThread::finished, notifier, [notifier] { delete notifier; }, Qt::DirectConnection);
}

void TextIndexWorker::cancelThrough(uint64_t id)
{
    // The mark only rises: an id older than the mark changes nothing, while an equal id stops
    // again.
    if (id < m_cancelledThrough.load())
        return;
    m_cancelledThrough.store(id);
    {
        // Held while stopping: a search registered after this lock is not reached by the stop.
        std::lock_guard<std::mutex> lock(m_runningLock);
        // A running GUI search is always stopped; a running script search is stopped only while
        // closing.
        if (m_runningId != 0 && (!m_runningForScript || m_closing.load()))
            g_textIndex.stopSearch();
    }
    // Emitted even when no search was running.
    emit searchesCancelled(id);
}

void TextIndexWorker::stopScanAndLoad()
{
    m_stopRequested.store(true);
    g_textIndex.stopScanAndLoad();
}

uint64_t TextIndexWorker::search(const QString &text, int maxResults, int fileIndex, int fileFlags,
                                 int caseSensitivitySetting, int includeFromDataSet, groupMask_t enabledGroups)
{
    // Everything up to the current id is cancelled before the new id is taken, so only the newest
    // GUI search stays live; callers pass the returned id to cancelSearch.
    cancelThrough(m_requestCounter);
    ++m_requestCounter;
    QMetaObject::invokeMethod(this, "search_", Q_ARG(QString, text), Q_ARG(int, maxResults), Q_ARG(int, fileIndex),
                              Q_ARG(int, fileFlags), Q_ARG(int, caseSensitivitySetting),
                              Q_ARG(int, includeFromDataSet), Q_ARG(groupMask_t, enabledGroups),
                              Q_ARG(quint64, m_requestCounter));
    return m_requestCounter;
}

uint64_t TextIndexWorker::searchForScript(const QString &text, int maxResults, int caseSensitivitySetting,
                                          int includeFromDataSet, groupMask_t enabledGroups)
{
    // No cancel here: script searches run beside newer requests, yet take their ids from the same
    // counter.
    ++m_requestCounter;
    QMetaObject::invokeMethod(this, "scriptSearch_", Q_ARG(QString, text), Q_ARG(int, maxResults),
                              Q_ARG(int, caseSensitivitySetting), Q_ARG(int, includeFromDataSet),
                              Q_ARG(groupMask_t, enabledGroups), Q_ARG(quint64, m_requestCounter));
    return m_requestCounter;
}

void TextIndexWorker::scan()
{
    cancelThrough(m_requestCounter);
    stopScanAndLoad();
    const bool watch = g_settings.appBool(APP_MONITOR_SEARCH_FOLDERS);
    const bool useCache = g_settings.appBool(APP_STATECACHE_ENABLE);
    QString folder = g_settings.appString(APP_STATECACHE_DIR);
    if (folder.isEmpty())
        folder = appPath(APPPATH_CACHE);
    // Counts queued scans; finishScan or an aborted scan lowers it again.
    ++m_scansPending;
    QMetaObject::invokeMethod(this, "scan_", Q_ARG(bool, watch), Q_ARG(bool, useCache), Q_ARG(QString, folder));
}

void TextIndexWorker::clear()
{
    cancelThrough(m_requestCounter);
    stopScanAndLoad();
    QMetaObject::invokeMethod(this, "clear_");
}

void TextIndexWorker::cancelSearch(uint64_t requestId)
{
    cancelThrough(requestId);
}

void TextIndexWorker::find(const QString &prefix, int maxResults, int fileIndex)
{
    // The running completion is stopped from the caller's thread, so the queued find_ does not
    // wait behind it.
    g_textIndex.stopFind();
    QMetaObject::invokeMethod(this, "find_", Q_ARG(QString, prefix), Q_ARG(int, maxResults), Q_ARG(int, fileIndex));
}

void TextIndexWorker::reloadFile(int fileIndex, int fileFlags)
{
    QMetaObject::invokeMethod(this, "reloadFile_", Q_ARG(int, fileIndex), Q_ARG(int, fileFlags));
}

void TextIndexWorker::notifyFilesChanged(QObject *worker)
{
    // Called by the index with the worker as context; the signal is emitted on whichever thread
    // makes the call.
    if (auto *self = qobject_cast<TextIndexWorker *>(worker))
        emit self->filesChanged();
}

bool TextIndexWorker::parseQuery(SearchQuery *query, const QString &text, int caseSensitivitySetting)
{
    if (text.isEmpty())
        return false;
    // 0 is automatic, 1 is case-sensitive, and any other value is case-insensitive.
    const int mode = caseSensitivitySetting == 0   ? SearchQuery::CaseAutomatic
                     : caseSensitivitySetting == 1 ? SearchQuery::CaseSensitive
                                                   : SearchQuery::CaseInsensitive;
    // Not through the 8-bit codec: it writes "?" for what it cannot hold, which would match
    // every "?" in the index, and paths are matched in UTF-8.
    const QByteArray bytes = text.toUtf8();
    query->parseUtf8(bytes.constData(), mode);
    // A query with no positive term counts as failed, so it is answered with no hits.
    return query->hasPositiveTerm();
}

void TextIndexWorker::search_(const QString &text, int maxResults, int fileIndex, int fileFlags,
                              int caseSensitivitySetting, int includeFromDataSet, groupMask_t enabledGroups,
                              quint64 searchID)
{
    runSearch(text, maxResults, fileIndex, fileFlags, caseSensitivitySetting, includeFromDataSet, enabledGroups,
              searchID, false);
}

void TextIndexWorker::scriptSearch_(const QString &text, int maxResults, int caseSensitivitySetting,
                                    int includeFromDataSet, groupMask_t enabledGroups, quint64 searchID)
{
    // Script searches cover all files: fileIndex -1 and no file flags.
    runSearch(text, maxResults, -1, 0, caseSensitivitySetting, includeFromDataSet, enabledGroups, searchID, true);
}

bool TextIndexWorker::isCancelled(quint64 searchID, bool forScript) const
{
    // Script searches stop only while closing; GUI searches also stop when their id is at or below
    // the mark.
    return m_closing.load() || (!forScript && searchID <= m_cancelledThrough.load());
}

void TextIndexWorker::runSearch(const QString &text, int maxResults, int fileIndex, int fileFlags,
                                int caseSensitivitySetting, int includeFromDataSet, groupMask_t enabledGroups,
                                quint64 searchID, bool forScript)
{
    if (isCancelled(searchID, forScript))
        return;
    SearchQuery query;
    query.requestId = searchID;
    // Text that does not parse still gets an answer with no hits; scripts get the query, the GUI
    // gets null.
    if (!parseQuery(&query, text, caseSensitivitySetting)) {
        if (forScript)
            emit scriptSearchResults(&query, nullptr, 0);
        else
            emit searchResults(nullptr, nullptr, 0, 0);
        return;
    }
    query.setFlags(includeFromDataSet);
    query.setGroupMask(enabledGroups);
    query.fileIndex = fileIndex;
    m_state.store(Searching);
    // The buffer is made once and never resized; a later change of the setting takes effect only
    // after destroyInstance.
    if (!s_results) {
        s_resultCapacity = resultCapacity();
        s_results = static_cast<TextIndexSearchResult *>(std::malloc(sizeof(TextIndexSearchResult) * size_t(s_resultCapacity)));
    }
    // The unsigned comparison turns a negative maxResults into a huge value, so it falls to the
    // capacity: -1 gives s_resultCapacity, while 50 gives 50.
    const int limit = static_cast<int>(std::min(static_cast<unsigned>(maxResults), static_cast<unsigned>(s_resultCapacity)));
    int count = 0;
    {
        std::unique_lock<std::mutex> lock(m_runningLock);
        // A stop that came since the first look has passed this search by: it must not run.
        if (isCancelled(searchID, forScript)) {
            m_state.store(Idle);
            return;
        }
        m_runningId = searchID;
        m_runningForScript = forScript;
        // The lock is released during the search, so cancelThrough can take it and stop the
        // search.
        lock.unlock();
        count = g_textIndex.search(&query, s_results, limit);
        lock.lock();
        m_runningId = 0;
    }
    // A search cancelled while running emits nothing, and its hits are dropped.
    if (!isCancelled(searchID, forScript)) {
        std::qsort(s_results, size_t(count), sizeof(TextIndexSearchResult), compareHits);
        if (forScript)
            emit scriptSearchResults(&query, s_results, count);
        else
            emit searchResults(&query, s_results, count, fileFlags);
    }
    m_state.store(Idle);
}

void TextIndexWorker::find_(const QString &findText, int maxResults, int fileIndex)
{
    if (findText.isEmpty())
        return;
    m_state.store(Completing);
    SearchQuery prefix;
    const QByteArray bytes = toEngineText(findText);
    prefix.setText(bytes.constData());
    // Same unsigned cap: a negative value or anything above 10 becomes 10, the size of
    // s_findResults.
    const int limit = static_cast<int>(std::min(static_cast<unsigned>(maxResults), 10u));
    const int count = g_textIndex.find(&prefix, s_findResults, limit, fileIndex);
    emit findResults(s_findResults, count);
    m_state.store(Idle);
}

void TextIndexWorker::reloadFile_(int fileIndex, int fileFlags)
{
    m_state.store(Loading);
    g_textIndex.loadFile(fileIndex);
    m_state.store(Idle);
    emit fileReloaded(fileIndex, fileFlags);
}

void TextIndexWorker::clear_()
{
    g_textIndex.clear();
    m_state.store(Idle);
    emit clearComplete();
}

void TextIndexWorker::finishScan(int status)
{
    --m_scansPending;
    emit filesLoaded(status);
}

void TextIndexWorker::scan_(bool addAdCheck, bool useStateCache, const QString &stateCacheDir)
{
    QElapsedTimer timer;
    timer.start();
    m_lastScanSeconds.store(0.0f);
    // Receivers of filesLoaded read the time at once: it is stored before the signal goes.
    const auto finish = [&](int status) {
        m_lastScanSeconds.store(float(timer.elapsed()) * 0.001f);
        finishScan(status);
    };
    m_stopRequested.store(false);
    g_textIndex.resetScan();
    const QString marker = stateCacheDir + QStringLiteral("/load.lock");
    const bool cacheOn = useStateCache && !stateCacheDir.isEmpty();
    const QByteArray cacheFolder = stateCacheDir.toUtf8();
    // The state file is read only into an empty index, and only when no marker is left over from
    // an earlier read or load.
    if (cacheOn && g_textIndex.fileCount() == 0 && !QFile::exists(marker)) {
        // Left behind when reading the state file or loading never ended, so the next start
        // does not read a state file that may have caused it.
        QDir().mkpath(stateCacheDir); // the marker cannot be made in a folder not there yet
        QFile lock(marker);
        if (lock.open(QIODevice::WriteOnly))
            lock.close();
        g_textIndex.loadState(cacheFolder.constData());
    }
    // Kept so that the change in the file count can be measured once loading ends.
    const int startCount = g_textIndex.fileCount();
    g_textIndex.resetScanState(5);
    m_state.store(Scanning);
    // Change callbacks are off for the scan; they are turned back on only after a scan that
    // reaches its end.
    g_textIndex.setChangeCallback(nullptr, nullptr);

    for (const Settings_User::group_t &group : g_settings.groups()) {
        if (!group.active)
            continue;
        for (const Settings_User::location_t &location : group.locations) {
            if (!location.active)
                continue;
            const QByteArray root = locationRoot(location.path);
            const QByteArray include = QFile::encodeName(location.include);
            QByteArray exclude = QFile::encodeName(location.exclude);
            exclude.replace('\\', '/');
            TextIndexLocation spec;
            // spec holds pointers into these local byte arrays, so the arrays must live until scan
            // returns.
            spec.root = root.constData();
            spec.include = include.constData();
            spec.exclude = exclude.constData();
            spec.recurse = location.recursive;
            spec.includeDotNames = location.dotdir;
            spec.namesOnly = location.onlyfilenames;
            spec.skipBinary = !location.incbin;
            spec.watch = addAdCheck;
            spec.groupIndex = group.maskIndex;
            // A negative size limit becomes 0.
            spec.maxFileSize = static_cast<uint32_t>(std::max(location.sizelimit, 0));
            // One failed location ends the whole scan with scanAborted, without filesLoaded or a
            // scan time.
            if (!g_textIndex.scan(&spec)) {
                m_state.store(Idle);
                --m_scansPending;
                emit scanAborted();
                return;
            }
        }
    }

    // A load error found after scanning drops everything read and reports that status.
    if (int(g_textIndex.loadStatus()) != 0) {
        m_state.store(Idle);
        g_textIndex.clear();
        g_textIndex.resetScan();
        finish(int(g_textIndex.loadStatus()));
        return;
    }
    emit scanComplete();
    m_state.store(Loading);
    // A stop requested during the scan skips loading altogether.
    const bool stoppedBeforeLoad = m_stopRequested.load();
    if (!stoppedBeforeLoad)
        g_textIndex.loadFiles();
    const int status = stoppedBeforeLoad ? int(kJobAborted) : int(g_textIndex.loadStatus());
    // Status 2 is handled as running out of memory, as the signal emitted shows.
    if (status == 2) {
        g_textIndex.clear();
        g_textIndex.resetScan();
        m_state.store(Idle);
        emit outOfMemory();
        finish(int(g_textIndex.loadStatus()));
        return;
    }
    // Statuses 1 and 3 count as stopped: the index is emptied and no state is saved.
    const bool stopped = status == 1 || status == 3;
    if (stopped) {
        g_textIndex.clear();
        g_textIndex.resetScan();
    } else {
        g_textIndex.compact();
    }
    if (cacheOn) {
        const int count = g_textIndex.fileCount();
        // E.g. 1000 files before and after with 60 read gives 0.06, above 0.05, so the state is
        // saved; with 40 read it is 0.04, and nothing is saved.
        const float numerator = float(std::max(g_textIndex.filesRead(), std::abs(count - startCount)));
        const float denominator = float(std::max(count, startCount));
        if (!stopped && numerator / denominator > 0.05f) {
            QDir().mkpath(stateCacheDir);
            if (!g_textIndex.saveState(cacheFolder.constData()))
                emit stateFileNotSaved(stateCacheDir);
        }
        // The marker is removed whether or not the state was saved, so the next start reads the
        // state file again.
        QFile::remove(marker);
    }
    m_state.store(Idle);
    finish(status);
    g_textIndex.setChangeCallback(&TextIndexWorker::notifyFilesChanged, this);
    debugPrint("textIndex.scan: %.3f s\n", double(m_lastScanSeconds.load()));
}
