/*
 * Runs the Ctrl+Tab switcher over the search tabs. When the list opens, step takes a snapshot of
 * the tabs sorted by last focus, fills the list with one button row per tab, and then moves a
 * marked row; selectCurrent makes that row's tab current and hides the list. While the list is
 * shown its rows stay as taken, apart from rows removed with their delete button. chosenRow keeps
 * which row carries the "chosen" text property, so that the next step can clear it.
 */
#include "mainwindow/tabstepwidget.h"

#include "mainwindow/qlistitem_button.h"
#include "mainwindow/searchtab.h"
#include "mainwindow/tabwidget_custom.h"
#include "ui_tabstepwidget.h"

#include <QPushButton>
#include <QSignalMapper>
#include <QTabBar>

#include <algorithm>

TabStepWidget::TabStepWidget(TabWidget_Custom *tabs, QWidget *window)
    : QWidget(window), tabWidget(tabs), ui(new Ui::TabStepWidget)
{
    ui->setupUi(this);
    hide();
    // Focus times count from here on.
    SearchTab::focusClockMs();
    deleteMapper = new QSignalMapper(this);
    // The mapper turns a click on any row's delete button into that row's tab id, so the slot gets
    // an id rather than a row.
    connect(deleteMapper, &QSignalMapper::mappedInt, this, &TabStepWidget::onClickedTabDeleteButton);
    connect(ui->listTabStep, &QListWidget::itemClicked, this, &TabStepWidget::onItemClicked);
}

TabStepWidget::~TabStepWidget()
{
    delete ui;
}

void TabStepWidget::rebuildEntries()
{
    entries.clear();
    for (int i = 0; i < tabWidget->tabCount(); ++i) {
        if (const SearchTab *tab = tabWidget->searchTabAt(i))
            entries.push_back({tab->lastFocusMs, tab->tabTitle(), tab->tabId});
    }
    // Latest focus first; the sort is stable, so tabs with equal times keep their bar order. Times
    // 50, -1, 80 at positions 0, 1, 2 give the order 80, 50, -1, with never-focused tabs last.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const TabStepEntry &a, const TabStepEntry &b) { return a.focusTime > b.focusTime; });
}

void TabStepWidget::fillList()
{
    QListWidget *list = ui->listTabStep;
    list->clear();
    for (const TabStepEntry &entry : entries) {
        auto *row = new QListItem_Button(entry.title, entry.tabId, width());
        row->setFixedSize(row->sizeHint());
        row->setObjectName(QStringLiteral("tabstepBtn"));
        auto *item = new QListWidgetItem;
        item->setSizeHint(row->sizeHint());
        connect(row->closeButton, &QPushButton::clicked, deleteMapper, qOverload<>(&QSignalMapper::map));
        deleteMapper->setMapping(row->closeButton, entry.tabId);
        list->addItem(item);
        list->setItemWidget(item, row);
    }
}

void TabStepWidget::step(bool forward)
{
    QListWidget *list = ui->listTabStep;
    // Hidden means a new press: the snapshot is taken again, and with no search tabs the list is
    // not shown at all.
    if (isHidden()) {
        rebuildEntries();
        if (entries.empty())
            return;
        fillList();
        // Starting on row 0, the first step forward lands on row 1, the second most recently
        // focused tab.
        list->setCurrentRow(0);
        // The tab widget sits in a layout of its own, not straight in the window.
        move(tabWidget->mapTo(parentWidget(), QPoint(0, tabWidget->tabBar()->height() + 20)));
        show();
        raise();
    }
    const int count = list->count();
    if (count == 0)
        return;
    // The selection wraps: with 3 rows, forward from row 2 goes to 0 and back from row 0 goes to
    // 2.
    int next = list->currentRow() + (forward ? 1 : -1);
    if (next >= count)
        next = 0;
    else if (next < 0)
        next = count - 1;

    QListItem_Button::setTextProperty(static_cast<QListItem_Button *>(list->itemWidget(list->item(next))), "chosen", 1);
    // The previous row loses its mark; the bound guards against an index left over from an
    // earlier, longer list.
    if (chosenRow != -1 && chosenRow < count && chosenRow != next)
        QListItem_Button::setTextProperty(static_cast<QListItem_Button *>(list->itemWidget(list->item(chosenRow))),
                                          "chosen", 0);
    chosenRow = next;
    list->setCurrentRow(next);
}

void TabStepWidget::selectCurrent()
{
    if (isHidden())
        return;
    QListWidget *list = ui->listTabStep;
    auto *row = static_cast<QListItem_Button *>(list->itemWidget(list->currentItem()));
    // A row without a tab id switches to nothing, and the list stays open.
    if (!row || row->tabId == -1)
        return;
    tabWidget->selectTabById(row->tabId);
    hide();
}

void TabStepWidget::onItemClicked(QListWidgetItem *)
{
    // The click has already made the row current.
    selectCurrent();
}

void TabStepWidget::onClickedTabDeleteButton(int tabId)
{
    QListWidget *list = ui->listTabStep;
    // With fewer than two rows the button does nothing, so the last tab is kept.
    if (list->count() < 2)
        return;
    for (int i = 0; i < list->count(); ++i) {
        auto *row = static_cast<QListItem_Button *>(list->itemWidget(list->item(i)));
        if (row && row->tabId == tabId) {
            // The row leaves the list first; the tab itself is then removed by its id.
            delete list->takeItem(i);
            break;
        }
    }
    tabWidget->removeTabById(tabId);
}
