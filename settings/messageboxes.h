#pragma once

#include <QString>

// Modal message boxes without a parent window; each returns after the box has closed.

struct fileQuestion_t {
    const char *title;
    const char *informative;
};

// The fixed questions of askFileQuestion: 0 before a search replaces or reloads a document with
// unsaved edits, 3 before saving over a file that changed on disk. Rows 1 and 2 are unused.
enum FileQuestion : int { FILEQUESTION_RELOAD = 0, FILEQUESTION_OVERWRITE = 3, FILEQUESTION_COUNT = 4 };
extern const fileQuestion_t g_fileQuestions[FILEQUESTION_COUNT];

// One OK button (the default); at least 250 pixels wide.
void showInformation(const QString &title, const QString &text, const QString &informative);
// Yes and No, Yes the default; true only for Yes.
bool askYesNo(const QString &title, const QString &text, const QString &informative);
// Yes and No, Yes the default; true only for Yes: a box closed, escaped or ended by a quit
// overwrites and discards nothing.
bool askFileQuestion(int index, const QString &text);
