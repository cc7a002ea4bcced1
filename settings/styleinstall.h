#pragma once

// Installs the embedded style themes, their style-sheet templates and the keyword file into the
// style root (g_appPaths[1]) when its styles folder is missing; in an existing styles folder only
// a style-sheet template that an earlier version installed and nobody edited is renewed, and an
// existing keyword file is never touched. The folder appears whole or not at all. False when
// something could not be written.
bool installStyleFiles();

class QString;

// Why a folder that is not there cannot be made: the nearest existing entry above it that is no
// folder or cannot be written (blocking), and the system's reason. False when nothing is in the
// way.
bool folderCannotBeMade(const QString &folder, QString *blocking, QString *reason);
