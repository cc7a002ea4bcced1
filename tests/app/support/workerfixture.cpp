/*
 * Test support around the one text index worker. WorkerFixture resets the global settings, creates
 * the sandbox tree and the worker, and drives scans and searches by waiting on the worker's
 * signals. WorkerGate parks the worker's thread so that later requests queue up behind it. The
 * constructor must run before any worker call, and the destructor destroys the worker before
 * emptying the index it fills.
 */
#include "app/support/workerfixture.h"

#include "app/textindexworker.h"
#include "engine/searchquery.h"
#include "engine/textindex.h"
#include "settings/settings_registry.h"

#include <QDir>
#include <QSignalSpy>
#include <QTest>

bool waitForSignal(QSignalSpy &spy, int timeoutMs)
{
    // qWaitFor processes events while it polls, so queued signals from the worker thread still
    // arrive. It returns true as soon as the spy holds any entry, and false after timeoutMs.
    return QTest::qWaitFor([&] { return spy.count() > 0; }, timeoutMs);
}

WorkerGate::WorkerGate(TextIndexWorker *worker)
{
    // Queued to run on the worker's thread. It captures the shared_ptr by copy, so the semaphores
    // outlive this gate while the worker still waits in acquire.
    QMetaObject::invokeMethod(worker, [semaphores = m_semaphores] {
        semaphores->entered.release();
        semaphores->open.acquire();
    }, Qt::QueuedConnection);
    // The constructor returns only once the worker thread is inside the lambda, so every request
    // made after this queues behind it.
    m_semaphores->entered.acquire();
}

void WorkerGate::release()
{
    // Guarded so that an explicit release followed by the destructor's release adds only one
    // permit to open.
    if (!m_released)
        m_semaphores->open.release();
    m_released = true;
}

WorkerFixture::WorkerFixture()
{
    // Each test starts with no groups and with the state cache and folder monitoring off; tests
    // that need them turn them on afterwards.
    g_settings.groups().clear();
    g_settings.setAppBool(APP_STATECACHE_ENABLE, false);
    g_settings.setAppString(APP_STATECACHE_DIR, QString());
    g_settings.setAppBool(APP_MONITOR_SEARCH_FOLDERS, false);
    QDir().mkpath(tree());
    TextIndexWorker::createInstance();
}

WorkerFixture::~WorkerFixture()
{
    TextIndexWorker::destroyInstance();
    // The index is emptied only after the worker is gone, so no worker thread can still be filling
    // it.
    g_textIndex.resetScan();
    g_textIndex.clear();
    g_settings.groups().clear();
}

TextIndexWorker *WorkerFixture::worker() const
{
    return TextIndexWorker::instance();
}

QString WorkerFixture::writeFile(const QString &relative, const QByteArray &content)
{
    const QString path = tree() + QLatin1Char('/') + relative;
    writeWholeFile(path, content);
    return path;
}

int WorkerFixture::addGroup(const QString &name, const QString &folder, const QString &include)
{
    const int group = g_settings.addGroup(name, -1, true, nullptr);
    g_settings.addLocationFields(group, folder, include, QString(), true, true, false, false, 0);
    return group;
}

int WorkerFixture::scan(int timeoutMs)
{
    // The spy exists before scan() is called, so a quick filesLoaded from the worker thread is not
    // missed.
    QSignalSpy spy(worker(), &TextIndexWorker::filesLoaded);
    worker()->scan();
    if (!waitForSignal(spy, timeoutMs))
        return -1;
    // The status is the first argument of the first filesLoaded emission.
    return spy.at(0).at(0).toInt();
}

void WorkerFixture::collectSearches()
{
    // This disconnects every receiver of searchResults, not just an earlier collector, so calling
    // it twice does not record each answer twice.
    QObject::disconnect(worker(), &TextIndexWorker::searchResults, nullptr, nullptr);
    QObject::connect(worker(), &TextIndexWorker::searchResults, &m_receiver,
                     [this](const SearchQuery *q, const TextIndexSearchResult *results, int num, int) {
                         // The blocking connection keeps the worker waiting until this runs on the
                         // main thread, so the num entries are copied while results is still
                         // valid.
                         ReceivedSearch r{q ? q->requestId : 0, {}};
                         if (results)
                             r.hits.assign(results, results + num);
                         received.push_back(std::move(r));
                     },
                     Qt::BlockingQueuedConnection);
}

bool WorkerFixture::waitForSearches(size_t count, int timeoutMs)
{
    return QTest::qWaitFor([&] { return received.size() >= count; }, timeoutMs);
}
