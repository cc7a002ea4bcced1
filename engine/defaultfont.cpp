/*
 * Turns point sizes into font metrics for measuring text width, keeping one QFontMetrics per size
 * in a cache that the destructor frees. setSize switches the current metrics and builds them only
 * when a QGuiApplication exists. width uses those metrics, or estimates from the character count
 * when there are none.
 */
#include "engine/defaultfont.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QStringList>

#include <algorithm>

namespace {

// Calibri is rarely installed here; Carlito has the same metrics.
const QStringList& families()
{
    static const QStringList kFamilies{QStringLiteral("Calibri"), QStringLiteral("Carlito")};
    return kFamilies;
}

bool canMeasure()
{
    // qobject_cast gives null for a plain QCoreApplication, and also when no application exists.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

} // namespace

defaultFont::defaultFont()
    : family(QStringLiteral("Calibri")), size(0), current(nullptr)
{
    font.setFamilies(families());
    setSize(kDefaultSize);
}

defaultFont::~defaultFont()
{
    qDeleteAll(cache);
}

void defaultFont::setSize(int points)
{
    points = std::clamp(points, 1, kMaxSize);
    if (points == size)
        return;
    size = points;
    const auto cached = cache.constFind(points);
    if (cached != cache.constEnd()) {
        current = cached.value();
        return;
    }
    font.setPointSize(points);
    // Without metrics the size is still stored, because the estimate in width uses it.
    if (!canMeasure()) {
        current = nullptr;
        return;
    }
    current = new QFontMetrics(font);
    cache.insert(points, current);
}

int defaultFont::width(const char* utf8, int length) const
{
    if (length <= 0)
        return 0;
    if (current != nullptr)
        return current->horizontalAdvance(QString::fromUtf8(utf8, length));
    // About half an em per character, at 96 pixels per inch: two thirds of the point size.
    int64_t characters = 0;
    for (int i = 0; i < length; ++i)
        characters += (static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80;
    // For 6 characters at 11 points this is 6 * 11 * 2 / 3 = 44 pixels.
    return int(std::min<int64_t>(characters * size * 2 / 3, INT32_MAX));
}
