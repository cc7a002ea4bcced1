#pragma once

#include "app/support/appsandbox.h"
#include "engine/searchresult.h"

#include <QObject>
#include <QSemaphore>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class QSignalSpy;
class TextIndexWorker;

// QSignalSpy::wait misses a signal sent from another thread before the wait began; this
// waits until the spy holds at least one more entry than when it was made.
bool waitForSignal(QSignalSpy &spy, int timeoutMs);

// Keeps the worker's thread busy until released, so that requests queue up behind it.
class WorkerGate
{
public:
    explicit WorkerGate(TextIndexWorker *worker);
    ~WorkerGate() { release(); }
    void release();

private:
    // Shared with the worker's side: after release the worker may still be inside acquire()
    // when this gate is gone, and a semaphore freed (or a new gate built in its place) under a
    // waiter leaves the worker asleep for good.
    struct Semaphores
    {
        QSemaphore entered;
        QSemaphore open;
    };
    std::shared_ptr<Semaphores> m_semaphores = std::make_shared<Semaphores>();
    bool m_released = false;
};

struct ReceivedSearch
{
    uint64_t requestId; // 0 when the query was null
    std::vector<TextIndexSearchResult> hits;
};

// Sandbox, one group per folder added, and the worker; tears all down and empties the index.
class WorkerFixture
{
public:
    WorkerFixture();
    ~WorkerFixture();
    TextIndexWorker *worker() const;
    // Writes a file under the sandbox's "tree" folder.
    QString writeFile(const QString &relative, const QByteArray &content);
    QString tree() const { return sandbox.path(QStringLiteral("tree")); }
    // Adds an active group with one active, recursive location.
    int addGroup(const QString &name, const QString &folder, const QString &include = QString());
    // Scans and waits for the end; the status of filesLoaded, or -1 when it never came.
    int scan(int timeoutMs = 60000);
    // Receives searchResults like a search tab (blocking hand-over) and keeps copies.
    void collectSearches();
    std::vector<ReceivedSearch> received;
    // Waits until received holds count entries.
    bool waitForSearches(size_t count, int timeoutMs = 30000);

    AppSandbox sandbox;

private:
    QObject m_receiver;
};
