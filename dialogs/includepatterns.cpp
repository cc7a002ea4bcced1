/*
 * Rewrites each ";"-separated element that is a bare extension, such as " .cpp", into "*.cpp".
 * Elements with "*" or "?", a lone dot and any other text stay as typed.
 */
#include "dialogs/includepatterns.h"

#include <QStringList>

QString includeWithWildcards(const QString &include)
{
    QStringList elements = include.split(QLatin1Char(';'));
    for (QString &element : elements) {
        const QString bare = element.trimmed();
        if (bare.startsWith(QLatin1Char('.')) && bare.size() > 1 && !bare.contains(QLatin1Char('*')) &&
            !bare.contains(QLatin1Char('?')))
            element = QLatin1Char('*') + bare;
    }
    return elements.join(QLatin1Char(';'));
}
