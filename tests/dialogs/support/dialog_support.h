#pragma once

#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <Qt>

#include <ostream>

class QMimeData;

// Readable QStrings in test failures.
void PrintTo(const QString &text, std::ostream *out);
class QWidget;

// Built-in user and application settings: no groups, no identifiers, the six filter presets,
// unix separators.
void useBuiltInSettings();

// URLs of local paths, as a file manager drags them.
QMimeData *urlMimeData(const QStringList &paths);

// Sends enter, move and drop at pos of target as a drag would; true when the drop was accepted.
// The mime data stays the caller's.
bool sendDrop(QWidget *target, QPoint pos, const QMimeData *mime, Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction,
              Qt::DropAction *taken = nullptr);
// Only enter and move: whether the drag would be taken there.
bool sendDragOver(QWidget *target, QPoint pos, const QMimeData *mime, Qt::DropActions actions = Qt::CopyAction);

// "title|text|informative" of a message box, or the window title of another window.
QString describeWindow(QWidget *window);

// Clicks the named push button of a window.
void clickButton(QWidget *window, const char *name);

// Creates folders (and empty files for entries ending in ".txt") under root.
bool makeTree(const QString &root, const QStringList &entries);

// Lets the fade of a line edit's clear button end: a fade cut short by its window's end is
// never freed.
void settleAnimations();

class QTreeView;
// True when the column is at least as wide as its texts and header need, so none is cut; a
// column found too narrow is left at the width its contents need.
bool columnFitsItsTexts(QTreeView *view, int column);
