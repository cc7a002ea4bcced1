#pragma once

#include "mainwindow/resultline.h"
#include "settings/casemode.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVector>

#include <cstdint>
#include <vector>

// What became of a hit. Replaced and skipped are final for the dialog's run: nothing changes
// such a hit again, and the counters, the panes and Replace all all read it here.
enum HitState : int32_t { HIT_UNTOUCHED, HIT_PREVIEWED, HIT_REPLACED, HIT_SKIPPED };

// One entry of the focused replace's hit list; it mirrors one line of the tab's result list
// (a hit, a file header or a blank separator of a grouped list).
struct replaceHit_t {
    int32_t fileIndex = -1;
    int32_t line = -1;
    int32_t lineShift = 0;  // lines removed above it in the edited copy, not yet accounted for
    QString path;
    QString lineText;       // at most the line's first 1024 bytes
    QByteArray indexedLine; // the whole line as the index holds it (Windows-1252)
    QString pendingText;    // the line once replaced (or as previewed)
    int32_t state = HIT_UNTOUCHED;
    int32_t modeAtReplace = 0;

    bool decided() const { return state == HIT_REPLACED || state == HIT_SKIPPED; }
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
    // The case mode the tab searched with (settings/casemode.h), and what it makes of the terms.
    int searchCaseMode = CASE_OFF;
    Qt::CaseSensitivity termCase = Qt::CaseInsensitive;

    // The whole text, plus a copy with the other path separator when it holds one; the terms
    // match with the case sensitivity the search gave the text.
    void makeSearchTermVariants(const QString &text);
    QString replaceIn(const QString &text) const;
    bool holdsTerm(const QString &text) const;
    // Looks at the whole line, also where lineText shows only its start.
    bool hitHoldsTerm(const replaceHit_t &hit) const;
    // Appends the hits of a tab's result list, grouped by file or flat, leaving out read-only
    // files and file headers that have no hit line of their own.
    void buildHits(const std::vector<resultLine_t> &lines, bool grouped);
};

// Every occurrence of any term replaced in one left-to-right pass: at each position the first
// term (in list order) that matches wins, and the text put in is never looked at again. Empty
// or blank terms match nothing.
QString replaceTerms(const QString &text, const QVector<QString> &terms, const QString &replacement,
                     Qt::CaseSensitivity cs);
bool containsTerm(const QString &text, const QVector<QString> &terms, Qt::CaseSensitivity cs);

// A line of a file read with the mark of bomRow (a g_bomTable row) as the index holds it
// (Windows-1252, "?" for what that cannot hold): whole, and as a hit's lineText shows it (at most
// its first 1024 bytes).
QByteArray indexLineBytes(const QString &line, int bomRow);
QString indexLineText(const QByteArray &indexed);

// An indexed file's path: its bytes, and as the file system names it.
QByteArray indexFilePathBytes(int fileIndex);
QString indexFilePath(int fileIndex);
