#pragma once

#include <QString>

// The built-in filter presets are stored under their English titles. They are shown in the
// user's language, and a shown title that was left as it is goes back under the English one,
// so a language switch later still finds it.
QString shownPresetTitle(const QString &stored);
QString storedPresetTitle(const QString &shown);
