#pragma once

#include <QString>

#include <cstdint>

// What one text line of a results view stands for: {f, 0} a file header (or a line of the
// file-names-only list), {f, n} a hit on line n, {f, -1} a hit on the file's path, {-1, -1} the
// blank line between two files.
struct resultLine_t {
    int32_t fileIndex = -1;
    int32_t line = -1;
};

// A grouped list heads each file's lines with its path as {f, 0}; a hit on the file's first line
// is {f, 0} too, and comes after the heading. previousFile: the file of the entry before, -1 for
// the first entry.
bool isFileHeading(bool grouped, const resultLine_t &entry, int previousFile);

// One line of a results list as the list shows it. line -1 gives the path alone (a hit on the
// path, a file's heading); a hit on a line shows its one-based number and its text, behind its
// path in a flat list. removeTabs: the line's text trimmed and tab characters dropped.
QString resultLineText(bool grouped, bool removeTabs, const QString &path, int line, const QString &text);
