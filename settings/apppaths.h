#pragma once

#include <QString>

// Indices of g_appPaths.
enum AppPathIndex : int {
    APPPATH_CONFIG = 0,   // per-user configuration folder
    APPPATH_STYLES = 1,   // root of the style files (the configuration folder)
    APPPATH_PROGRAM = 2,  // folder of the running executable
    APPPATH_CACHE = 3,    // per-user cache folder
    APPPATH_DATA = 4,     // per-user application-data folder
    APPPATH_COUNT = 5
};

// Filled once by initAppPaths, read-only afterwards. Paths use "/" as separator.
extern QString g_appPaths[APPPATH_COUNT];

// Needs the application object (its name selects the per-user folders). Creates no folder.
// Also registers the embedded icons.
void initAppPaths();

// A copy of one entry; an index outside the table gives an empty text.
QString appPath(int index);

// The folder of entry `index` joined with `name` (which may start with a relative folder such
// as "styles/"). With mkpath the folder that will hold the file is created first, parents too.
QString settingsFilePath(bool mkpath, const QString &name, int index);
