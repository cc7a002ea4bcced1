#include "mainwindow/afterscan.h"

#include "app/textindexworker.h"

#include <QObject>

#include <memory>

namespace {

bool scanPending()
{
    const TextIndexWorker *worker = TextIndexWorker::instance();
    return worker && worker->scanPending();
}

} // namespace

void runWhenNoScanPending(QObject *context, std::function<void()> change)
{
    if (!scanPending()) {
        change();
        return;
    }
    // The waiter lives on the GUI thread, so the worker's end signals reach it queued, after
    // the worker has counted the scan as ended.
    auto *waiter = new QObject(context);
    auto done = std::make_shared<bool>(false);
    const auto check = [waiter, done, change] {
        if (*done || scanPending())
            return;
        *done = true;
        waiter->deleteLater();
        change();
    };
    TextIndexWorker *worker = TextIndexWorker::instance();
    QObject::connect(worker, &TextIndexWorker::filesLoaded, waiter, check);
    QObject::connect(worker, &TextIndexWorker::scanAborted, waiter, check);
}
