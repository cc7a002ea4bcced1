/*
 * Expands %NAME% references in a text from the process environment, scanning once from left to
 * right.
 */
#include "settings/envexpand.h"

#include <QByteArray>

QString expandEnvironmentStrings(const QString &text)
{
    QString result;
    result.reserve(text.size());
    int pos = 0;
    while (pos < text.size()) {
        const int open = text.indexOf(QLatin1Char('%'), pos);
        // Percent signs are paired in order. With only Y set, "%X%Y%" keeps "%X%" as written and
        // resumes after its closing sign, so "Y%" has no partner and the text stays "%X%Y%".
        const int close = open < 0 ? -1 : text.indexOf(QLatin1Char('%'), open + 1);
        if (close < 0) {
            result += text.midRef(pos);
            break;
        }
        result += text.midRef(pos, open - pos);
        const QString name = text.mid(open + 1, close - open - 1);
        const QByteArray key = name.toLocal8Bit();
        // A name containing '=' is refused because an environment variable name cannot hold one.
        if (!name.isEmpty() && !key.contains('=') && qEnvironmentVariableIsSet(key.constData())) {
            result += qEnvironmentVariable(key.constData());
        } else {
            result += text.midRef(open, close - open + 1);
        }
        // Scanning resumes after the closing sign, so an inserted value is never scanned again.
        pos = close + 1;
    }
    return result;
}
