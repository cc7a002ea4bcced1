#pragma once

#include <QStringList>

// The shown folders of the active locations of active groups that no indexed file lies in:
// after a scan, locations whose folder or include list added nothing. Reads the index table, so
// it runs between the worker's jobs that change it.
QStringList locationsWithoutFiles();
