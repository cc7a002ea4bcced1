/*
 * Checks that a text has the shape of Base64 and decodes it; decodeBase64Query does no check of
 * its own.
 */
#include "app/base64query.h"

#include <QByteArray>
#include <QRegularExpression>

bool isBase64(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^[a-zA-Z0-9+/]*={0,2}$"));
    const QString trimmed = text.trimmed();
    return trimmed.size() % 4 == 0 && pattern.match(trimmed).hasMatch();
}

QString decodeBase64Query(const QString &text)
{
    return QString::fromUtf8(QByteArray::fromBase64(text.toUtf8()));
}
