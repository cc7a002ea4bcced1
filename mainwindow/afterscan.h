#pragma once

#include <functional>

class QObject;

// The worker reads the group list while a scan is queued or running. Changes of the list or
// of a group's active flag go through here: run now when no scan is pending, else once the
// pending scans have ended (in the order asked). Dropped when context is destroyed first.
void runWhenNoScanPending(QObject *context, std::function<void()> change);
