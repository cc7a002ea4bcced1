#pragma once

#include <QString>
#include <QStringList>

// The words of an argument template: blanks separate them, double quotes group blanks into a
// word and are dropped ("" is an empty word). An unbalanced quote makes *ok false.
QStringList templateWords(const QString &argumentTemplate, bool *ok);

// The word with every "%FILE%" and "%LINE%" replaced in one pass, so that a file name holding
// "%LINE%" stays as it is.
QString fillTemplateWord(const QString &word, const QString &file, const QString &line);

// The arguments for a program: each word filled with the file and the line. A word holding
// "%FILE%" stands once for each file when several are given. A template without words passes
// the files alone.
QStringList templateArguments(const QStringList &words, const QStringList &files, const QString &line);
