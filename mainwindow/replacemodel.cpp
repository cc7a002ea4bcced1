#include "mainwindow/replacemodel.h"

#include "app/enginecodec.h"
#include "engine/textdecoder.h"
#include "engine/textindex.h"

#include <QFile>
#include <QTextCodec>

#include <algorithm>

namespace {

constexpr int kMaxLineBytes = 1024;

bool usableTerm(const QString &term)
{
    return !term.trimmed().isEmpty();
}

// The position of the earliest match at or after from, and which term made it; -1 for none.
int nextMatch(const QString &text, const QVector<QString> &terms, int from, int *termIndex)
{
    int best = -1;
    for (int t = 0; t < terms.size(); ++t) {
        if (!usableTerm(terms[t]))
            continue;
        const int at = text.indexOf(terms[t], from, Qt::CaseInsensitive);
        if (at >= 0 && (best < 0 || at < best)) {
            best = at;
            *termIndex = t;
        }
    }
    return best;
}

QString lineOf(int fileIndex, int line)
{
    const TextSpan span = g_textIndex.lineText(fileIndex, line);
    return engineCodec()->toUnicode(span.data, std::min<int>(span.length, kMaxLineBytes));
}

} // namespace

QString replaceTerms(const QString &text, const QVector<QString> &terms, const QString &replacement)
{
    QString out;
    int from = 0;
    int termIndex = 0;
    for (int at = nextMatch(text, terms, 0, &termIndex); at >= 0; at = nextMatch(text, terms, from, &termIndex)) {
        out += QStringRef(&text, from, at - from);
        out += replacement;
        from = at + terms[termIndex].size();
    }
    if (from == 0)
        return text;
    out += QStringRef(&text, from, text.size() - from);
    return out;
}

QString indexLineText(const QString &line, int bomRow)
{
    QByteArray bytes;
    bytes.reserve(std::min(line.size(), kMaxLineBytes));
    const auto add = [&bytes](uint codePoint) {
        bytes.append(char(toWindows1252(int32_t(codePoint))));
        return bytes.size() < kMaxLineBytes;
    };
    if (bomRow == BomUtf16BE || bomRow == BomUtf16LE) {
        // The index reads UTF-16 one unit at a time: a pair stands for two characters there.
        for (const QChar unit : line) {
            if (!add(unit.unicode()))
                break;
        }
    } else {
        for (const uint codePoint : line.toUcs4()) {
            if (!add(codePoint))
                break;
        }
    }
    return engineCodec()->toUnicode(bytes);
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

bool containsTerm(const QString &text, const QVector<QString> &terms)
{
    int termIndex = 0;
    return nextMatch(text, terms, 0, &termIndex) >= 0;
}

void replaceModel_t::makeSearchTermVariants(const QString &text)
{
    terms.clear();
    terms.append(text);
    if (text.contains(QLatin1Char('\\')))
        terms.append(QString(text).replace(QLatin1Char('\\'), QLatin1Char('/')));
    else if (text.contains(QLatin1Char('/')))
        terms.append(QString(text).replace(QLatin1Char('/'), QLatin1Char('\\')));
}

void replaceModel_t::buildHits(const std::vector<resultLine_t> &lines)
{
    int lastFile = -1;
    bool skip = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        const resultLine_t &entry = lines[i];
        // A record that went since the list was made has nothing to offer.
        if (entry.fileIndex != lastFile)
            skip = readOnlyFiles.contains(entry.fileIndex)
                   || (entry.fileIndex >= 0 && !g_textIndex.isValidFile(entry.fileIndex));
        // A file's header and a hit on its first line are both line 0; the hit follows its header.
        const bool firstLineHit = i > 0 && lines[i - 1].fileIndex == entry.fileIndex && lines[i - 1].line == 0;
        if (entry.line == 0 && !firstLineHit && (i + 1 == lines.size() || lines[i + 1].fileIndex != entry.fileIndex))
            skip = true;
        if (skip)
            continue;
        replaceHit_t hit;
        hit.fileIndex = entry.fileIndex;
        hit.line = entry.line;
        if (entry.fileIndex >= 0) {
            hit.path = indexFilePath(entry.fileIndex);
            if (entry.line >= 0)
                hit.lineText = lineOf(entry.fileIndex, entry.line);
        }
        hits.append(hit);
        lastFile = entry.fileIndex;
    }
}
