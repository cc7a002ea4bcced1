#include "mainwindow/replacemodel.h"

#include "app/enginecodec.h"
#include "engine/chartables.h"
#include "engine/textdecoder.h"
#include "engine/textindex.h"

#include <QFile>
#include <QTextCodec>

#include <algorithm>
#include <cstring>

namespace {

constexpr int kMaxLineBytes = 1024;

bool usableTerm(const QString &term)
{
    return !term.trimmed().isEmpty();
}

// The position of the earliest match at or after from, and which term made it; -1 for none.
int nextMatch(const QString &text, const QVector<QString> &terms, Qt::CaseSensitivity cs, int from, int *termIndex)
{
    int best = -1;
    for (int t = 0; t < terms.size(); ++t) {
        if (!usableTerm(terms[t]))
            continue;
        const int at = text.indexOf(terms[t], from, cs);
        if (at >= 0 && (best < 0 || at < best)) {
            best = at;
            *termIndex = t;
        }
    }
    return best;
}

// The whole line, as the index holds it: a line it keeps in pieces runs on to its line end.
QByteArray lineOf(int fileIndex, int line)
{
    // A reload on the worker may replace the text until it is copied.
    const auto hold = g_textIndex.holdRecords();
    const TextSpan span = g_textIndex.lineText(fileIndex, line);
    if (!span.data)
        return QByteArray();
    const TextSpan content = g_textIndex.fileContent(fileIndex);
    const char *end = content.data + content.length;
    if (!content.data || span.data < content.data || span.data + span.length > end)
        return QByteArray(span.data, span.length);
    const void *lineEnd = std::memchr(span.data, '\n', size_t(end - span.data));
    return QByteArray(span.data, int((lineEnd ? static_cast<const char *>(lineEnd) : end) - span.data));
}

// Whether the engine's automatic mode would search the text case-sensitively.
bool holdsUpperCase(const QString &text)
{
    const QByteArray bytes = engineCodec()->fromUnicode(text);
    return std::any_of(bytes.begin(), bytes.end(), [](char c) { return isUpperCaseChar(uint8_t(c)); });
}

} // namespace

QString replaceTerms(const QString &text, const QVector<QString> &terms, const QString &replacement,
                     Qt::CaseSensitivity cs)
{
    QString out;
    int from = 0;
    int termIndex = 0;
    for (int at = nextMatch(text, terms, cs, 0, &termIndex); at >= 0;
         at = nextMatch(text, terms, cs, from, &termIndex)) {
        out += QStringRef(&text, from, at - from);
        out += replacement;
        from = at + terms[termIndex].size();
    }
    if (from == 0)
        return text;
    out += QStringRef(&text, from, text.size() - from);
    return out;
}

QByteArray indexLineBytes(const QString &line, int bomRow)
{
    QByteArray bytes;
    bytes.reserve(line.size());
    if (bomRow == BomUtf16BE || bomRow == BomUtf16LE) {
        // The index reads UTF-16 one unit at a time: a pair stands for two characters there.
        for (const QChar unit : line)
            bytes.append(char(toWindows1252(int32_t(unit.unicode()))));
    } else {
        for (const uint codePoint : line.toUcs4())
            bytes.append(char(toWindows1252(int32_t(codePoint))));
    }
    return bytes;
}

QString indexLineText(const QByteArray &indexed)
{
    return engineCodec()->toUnicode(indexed.constData(), std::min(indexed.size(), kMaxLineBytes));
}

QByteArray indexFilePathBytes(int fileIndex)
{
    const TextSpan span = g_textIndex.filePath(fileIndex);
    return QByteArray(span.data, span.length);
}

QString indexFilePath(int fileIndex)
{
    return QFile::decodeName(indexFilePathBytes(fileIndex));
}

bool containsTerm(const QString &text, const QVector<QString> &terms, Qt::CaseSensitivity cs)
{
    int termIndex = 0;
    return nextMatch(text, terms, cs, 0, &termIndex) >= 0;
}

QString replaceModel_t::replaceIn(const QString &text) const
{
    return replaceTerms(text, terms, replacement, termCase);
}

bool replaceModel_t::holdsTerm(const QString &text) const
{
    return containsTerm(text, terms, termCase);
}

bool replaceModel_t::hitHoldsTerm(const replaceHit_t &hit) const
{
    if (hit.indexedLine.size() > hit.lineText.size())
        return holdsTerm(engineCodec()->toUnicode(hit.indexedLine));
    return holdsTerm(hit.lineText);
}

void replaceModel_t::makeSearchTermVariants(const QString &text)
{
    terms.clear();
    terms.append(text);
    if (text.contains(QLatin1Char('\\')))
        terms.append(QString(text).replace(QLatin1Char('\\'), QLatin1Char('/')));
    else if (text.contains(QLatin1Char('/')))
        terms.append(QString(text).replace(QLatin1Char('/'), QLatin1Char('\\')));
    const bool sensitive = searchCaseMode == CASE_ON || (searchCaseMode == CASE_AUTO && holdsUpperCase(text));
    termCase = sensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
}

void replaceModel_t::buildHits(const std::vector<resultLine_t> &lines, bool grouped)
{
    int lastFile = -1;
    bool skip = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        const resultLine_t &entry = lines[i];
        // A record that went since the list was made has nothing to offer.
        if (entry.fileIndex != lastFile)
            skip = readOnlyFiles.contains(entry.fileIndex)
                   || (entry.fileIndex >= 0 && !g_textIndex.isValidFile(entry.fileIndex));
        // A grouped list heads each file with its path on line 0; a header with no hit line after
        // it (the file's hits are in its path) has nothing to step to. A flat list has no headers:
        // its line 0 is a hit on the file's first line.
        const bool header = isFileHeading(grouped, entry, i == 0 ? -1 : lines[i - 1].fileIndex);
        if (header && (i + 1 == lines.size() || lines[i + 1].fileIndex != entry.fileIndex))
            skip = true;
        if (skip)
            continue;
        replaceHit_t hit;
        hit.fileIndex = entry.fileIndex;
        hit.line = entry.line;
        if (entry.fileIndex >= 0) {
            hit.path = indexFilePath(entry.fileIndex);
            if (entry.line >= 0) {
                hit.indexedLine = lineOf(entry.fileIndex, entry.line);
                hit.lineText = indexLineText(hit.indexedLine);
            }
        }
        hits.append(hit);
        lastFile = entry.fileIndex;
    }
}
