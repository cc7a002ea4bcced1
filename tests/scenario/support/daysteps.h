#pragma once

#include <QString>
#include <QStringList>

class QPushButton;
class SearchTab;
class WorkWindow;

// A user's steps on the real window: real clicks and key presses on its widgets, and waits
// for what the user would wait for (hits on screen, the worker idle again).
namespace daysteps {

// Clicks the current tab's search field, empties it and types text one key at a time; true
// once the hits of the whole text are on screen.
bool typeQuery(WorkWindow *window, const QString &text);
// The lines of the tab's results view.
QStringList hitLines(SearchTab *tab);
// The first results line holding text, or -1.
int hitLine(SearchTab *tab, const QString &text);
void doubleClickHit(SearchTab *tab, int line);
// A button of the file information bar above the source view (btnEdit, btnSave, btnReload).
QPushButton *fileBarButton(SearchTab *tab, const char *name);
// The source view's whole text.
QString sourceText(SearchTab *tab);
// The texts the source view marks as the query's terms (or as the selected word), in order.
QStringList markedTexts(SearchTab *tab);
bool waitWorkerIdle(int timeoutMs = 30000);
// Makes the window active again, as a click on it would, and presses the binding's keys once it
// takes keys; false when it never became active.
bool pressInWindow(WorkWindow *window, int binding);

} // namespace daysteps
