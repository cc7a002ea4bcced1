/*
 * Builds the text that one results-list line shows, and decides whether an entry of a grouped list
 * opens a new file. Both are pure functions of their arguments.
 */
#include "mainwindow/resultline.h"

bool isFileHeading(bool grouped, const resultLine_t &entry, int previousFile)
{
    return grouped && entry.fileIndex >= 0 && entry.line == 0 && entry.fileIndex != previousFile;
}

QString resultLineText(bool grouped, bool removeTabs, const QString &path, int line, const QString &text)
{
    QString out;
    if (line < 0) {
        out = path;
    } else {
        const QString shown = removeTabs ? text.trimmed() : text;
        const QString number = QString::number(line + 1);
        // Line index 4 with text x shows as " 5: x" in a grouped list and as "a.c(5): x" in a flat
        // list for path a.c.
        out = grouped ? QLatin1Char(' ') + number + QLatin1String(": ") + shown
                      : path + QLatin1Char('(') + number + QLatin1String("): ") + shown;
    }
    if (removeTabs)
        out.remove(QLatin1Char('\t'));
    return out;
}
