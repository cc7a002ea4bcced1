/*
 * Runs a group-list change at once, or puts it off until no scan is pending and the gate, if
 * given, is not held. A deferred change waits on a helper object owned by context, and each worker
 * end signal or gate release checks the conditions again.
 */
#include "mainwindow/afterscan.h"

#include "app/textindexworker.h"

#include <QObject>
#include <QPointer>

#include <memory>

namespace {

bool scanPending()
{
    const TextIndexWorker *worker = TextIndexWorker::instance();
    return worker && worker->scanPending();
}

} // namespace

void GroupChangeGate::release()
{
    // A release with no hold is ignored; released() fires only when the count drops from one to
    // zero.
    if (m_holds > 0 && --m_holds == 0)
        emit released();
}

void runWhenNoScanPending(QObject *context, std::function<void()> change, const GroupChangeGate *gate)
{
    const QPointer<const GroupChangeGate> guard(gate);
    // The guard makes a destroyed gate count as not held.
    const auto blocked = [guard] { return scanPending() || (guard && guard->isHeld()); };
    if (!blocked()) {
        change();
        return;
    }
    // The waiter lives on the GUI thread, so the worker's end signals reach it queued, after
    // the worker has counted the scan as ended.
    auto *waiter = new QObject(context);
    // Several signals may arrive before deleteLater takes effect, so done keeps the change from
    // running twice.
    auto done = std::make_shared<bool>(false);
    const auto check = [waiter, done, change, blocked] {
        if (*done || blocked())
            return;
        *done = true;
        waiter->deleteLater();
        change();
    };
    if (TextIndexWorker *worker = TextIndexWorker::instance()) {
        QObject::connect(worker, &TextIndexWorker::filesLoaded, waiter, check);
        QObject::connect(worker, &TextIndexWorker::scanAborted, waiter, check);
    }
    if (gate)
        QObject::connect(gate, &GroupChangeGate::released, waiter, check);
}
