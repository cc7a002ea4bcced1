#pragma once

#include <QString>

#include <vector>

// One known program that editor discovery looks for.
struct application_t {
    QString name;    // shown in the row
    QString exe;     // executable name (or a path below the folder a registry value names)
    QString link;    // file name of the program's shortcut (a desktop file here)
    QString regpath; // registry value that names the installation folder; empty on Linux
    QString resolvedPath;
};

// The records of an application list file: every `application` element under the root element
// `applocation`, in file order. Reading stops at the first XML error, keeping what was read.
std::vector<application_t> loadAppLocations(const QString &path);
