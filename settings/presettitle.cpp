/*
 * Maps preset titles between their stored English form and their translated shown form by scanning
 * the built-in list in each direction. Any title not in the list passes through unchanged.
 */
#include "settings/presettitle.h"

#include <QCoreApplication>

namespace {

const char kContext[] = "FilterPresets";
const char *const kBuiltInTitles[] = {
    QT_TRANSLATE_NOOP("FilterPresets", "Source code"),    QT_TRANSLATE_NOOP("FilterPresets", "Project files"),
    QT_TRANSLATE_NOOP("FilterPresets", "Script files"),   QT_TRANSLATE_NOOP("FilterPresets", "Resource files"),
    QT_TRANSLATE_NOOP("FilterPresets", "Text files"),     QT_TRANSLATE_NOOP("FilterPresets", "Web files"),
};

} // namespace

QString shownPresetTitle(const QString &stored)
{
    for (const char *title : kBuiltInTitles) {
        if (stored == QLatin1String(title))
            return QCoreApplication::translate(kContext, title);
    }
    return stored;
}

QString storedPresetTitle(const QString &shown)
{
    // A user's own title that equals a built-in title's translation is also stored under the
    // English title.
    for (const char *title : kBuiltInTitles) {
        if (shown == QCoreApplication::translate(kContext, title))
            return QLatin1String(title);
    }
    return shown;
}
