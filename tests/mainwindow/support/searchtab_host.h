#pragma once

#include "app/support/workerfixture.h"
#include "settings/support/modal_answerer.h"
#include "settings/support/temp_config.h"

#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

class SearchTab;
class TabWidget_Custom;

// Loads every settings store once from a fresh temporary configuration with the embedded themes.
void ensureWindowSettings();

// True when running as root, for whom file permissions do not hold.
bool runningAsRoot();

// Search tabs in a tab bar over the real worker and engine, with the window's part of a
// single-file update (the reload of the open file and its single-file search) done here.
class SearchTabHost
{
    // Settings are loaded before the worker fixture sets its own.
    struct SettingsLoaded {
        SettingsLoaded() { ensureWindowSettings(); }
    } m_settingsLoaded;

public:
    SearchTabHost();
    ~SearchTabHost();

    // A new tab before the New-tab page, searching every group.
    SearchTab *addTab(const QString &title = QStringLiteral("Tab"));
    // Types text into the tab's field with real key events and waits for the answer.
    bool type(SearchTab *tab, const QString &text);
    // Waits until the tab reported one more result set than when `before` was taken.
    bool waitForResults(SearchTab *tab, int before, int timeoutMs = 30000);
    int resultsSeen(SearchTab *tab) const;
    // Searches text over all files and waits for the answer.
    bool searchAll(SearchTab *tab, const QString &text, bool limited = true);

    WorkerFixture worker;
    TabWidget_Custom *bar = nullptr;

private:
    void connectSingleFileSteps(SearchTab *tab);
};

// The settings tests change; each test starts from these.
void resetSearchSettings();

// A step that records the box's title and answers it with button.
ModalAnswerer::Step answerWith(QStringList &titles, QMessageBox::StandardButton button);

// The text lines of a tab's results list.
QStringList resultTexts(SearchTab *tab);
