#pragma once
#include "settings/support/modal_answerer.h"
#include "settings/support/temp_config.h"

#include <QByteArray>
#include <QString>
#include <utility>
#include <vector>

// Loads every settings store once from a fresh temporary configuration with the embedded themes.
void ensureEditorSettings();

#include <gtest/gtest.h>

// A fixture whose settings are loaded before the members of a derived fixture are constructed.
class EditorSettingsTest : public ::testing::Test
{
protected:
    EditorSettingsTest() { ensureEditorSettings(); }
};

// The ranges [start, end) that carry an indicator of a Scintilla editor.
class QsciScintillaBase;
std::vector<std::pair<int, int>> indicatorRanges(const QsciScintillaBase &editor, int indicator);

// True when running as root, for whom file permissions do not hold.
bool runningAsRoot();
