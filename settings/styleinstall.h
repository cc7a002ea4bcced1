#pragma once

// Installs the embedded style themes, their style-sheet templates and the keyword file into the
// style root (g_appPaths[1]) when its styles folder is missing; an existing styles folder or
// keyword file is never touched. The folder appears whole or not at all. False when something
// could not be written.
bool installStyleFiles();
