#pragma once

#include "mainwindow/resultline.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVector>

#include <cstdint>
#include <vector>

// One entry of the focused replace's hit list; it mirrors one line of the tab's result list
// (a hit, a file header or a blank separator of a grouped list).
struct replaceHit_t {
    int32_t fileIndex = -1;
    int32_t line = -1;
    int32_t lineShift = 0;  // lines removed above it in the edited copy, not yet accounted for
    QString path;
    QString lineText;       // at most the line's first 1024 bytes
    QString pendingText;
    int32_t state = 0;      // 0 untouched, 1 previewed, 2 confirmed
    int32_t modeAtReplace = 0;
};

// The focused replace's working set. The dialogs and panes hold plain pointers to it.
struct replaceModel_t {
    QString replacement;
    QVector<QString> terms;
    QString hitsText;
    QVector<replaceHit_t> hits;
    QVector<int> readOnlyFiles;
    QVector<int> writableFiles;
    QList<QString> highlightTexts;

    // The whole text, plus a copy with the other path separator when it holds one.
    void makeSearchTermVariants(const QString &text);
    // Appends the hits of a tab's result list, leaving out read-only files and file headers
    // that have no hit line of their own.
    void buildHits(const std::vector<resultLine_t> &lines);
};

// Every occurrence of any term replaced, ignoring case, in one left-to-right pass: at each
// position the first term (in list order) that matches wins, and the text put in is never
// looked at again. Empty or blank terms match nothing.
QString replaceTerms(const QString &text, const QVector<QString> &terms, const QString &replacement);
bool containsTerm(const QString &text, const QVector<QString> &terms);

// A line of a file read with the mark of bomRow (a g_bomTable row) as the index holds it
// (Windows-1252, "?" for what that cannot hold), at most its first 1024 bytes: what a hit's
// lineText was taken from.
QString indexLineText(const QString &line, int bomRow);

// An indexed file's path: its bytes, and as the file system names it.
QByteArray indexFilePathBytes(int fileIndex);
QString indexFilePath(int fileIndex);
