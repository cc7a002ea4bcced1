/*
 * Splits an argument template into words, fills %FILE% and %LINE% in each, and repeats a %FILE%
 * word for each file. templateWords feeds templateArguments, which calls fillTemplateWord once for
 * each resulting argument.
 */
#include "argumenttemplate.h"

namespace {

const QString kFile = QStringLiteral("%FILE%");
const QString kLine = QStringLiteral("%LINE%");

} // namespace

QStringList templateWords(const QString &argumentTemplate, bool *ok)
{
    QStringList words;
    QString word;
    bool inWord = false;
    bool quoted = false;
    for (const QChar c : argumentTemplate) {
        // Quotes only toggle grouping and are dropped: a"b c"d gives the single word ab cd.
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
            // Marks a word even with nothing in it, so "" yields an empty word.
            inWord = true;
        } else if (!quoted && (c == QLatin1Char(' ') || c == QLatin1Char('\t'))) {
            if (inWord)
                words.append(word);
            word.clear();
            inWord = false;
        } else {
            word.append(c);
            inWord = true;
        }
    }
    if (inWord)
        words.append(word);
    *ok = !quoted;
    return words;
}

QString fillTemplateWord(const QString &word, const QString &file, const QString &line)
{
    QString filled;
    int at = 0;
    while (at < word.size()) {
        // Replacements are never scanned again: a file named x%LINE% stays x%LINE%.
        if (word.midRef(at, kFile.size()) == kFile) {
            filled += file;
            at += kFile.size();
        } else if (word.midRef(at, kLine.size()) == kLine) {
            filled += line;
            at += kLine.size();
        } else {
            filled += word.at(at++);
        }
    }
    return filled;
}

QStringList templateArguments(const QStringList &words, const QStringList &files, const QString &line)
{
    // No words: the files themselves are the arguments.
    if (words.isEmpty())
        return files;
    QStringList arguments;
    for (const QString &word : words) {
        // With words {-o, %FILE%} and files {a, b} the result is -o a b; with one file or none,
        // files.value(0) fills in that file or an empty string.
        if (!word.contains(kFile) || files.size() <= 1) {
            arguments.append(fillTemplateWord(word, files.value(0), line));
            continue;
        }
        for (const QString &file : files)
            arguments.append(fillTemplateWord(word, file, line));
    }
    return arguments;
}
