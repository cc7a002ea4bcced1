#pragma once

#include <QString>
#include <QWidget>

#include <cstdint>
#include <vector>

class QListWidgetItem;
class QSignalMapper;
class TabWidget_Custom;

namespace Ui {
class TabStepWidget;
}

// One search tab as the stepper saw it when it opened.
struct TabStepEntry {
    // The tab's last focus in milliseconds of the focus clock, -1 if never focused. All 64 bits:
    // a process that runs for weeks passes 2^31 ms.
    int64_t focusTime = -1;
    QString title;
    int32_t tabId = -1;
};

// The Ctrl+Tab switcher: the search tabs, most recently focused first, shown over the window
// while Ctrl is held. Each step moves the selection one row; releasing Ctrl or clicking a row
// makes that tab current. A row's delete button removes its tab.
class TabStepWidget : public QWidget
{
    Q_OBJECT

public:
    TabStepWidget(TabWidget_Custom *tabs, QWidget *window);
    ~TabStepWidget() override;

    // Opens the list on a fresh snapshot when hidden, then selects the next (or previous) row,
    // wrapping at both ends.
    void step(bool forward);
    void selectCurrent();
    void rebuildEntries();

private slots:
    void onItemClicked(QListWidgetItem *item);
    void onClickedTabDeleteButton(int tabId);

private:
    void fillList();

    TabWidget_Custom *tabWidget;
    QSignalMapper *deleteMapper;
    std::vector<TabStepEntry> entries;
    Ui::TabStepWidget *ui;
    int32_t chosenRow = -1;
};
