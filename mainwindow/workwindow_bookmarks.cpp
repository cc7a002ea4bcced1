// The bookmark bar: queries the tabs ask to remember, and the bar's requests to search them.
#include "mainwindow/workwindow.h"

#include "mainwindow/bookmarkwidget.h"
#include "mainwindow/searchtab.h"
#include "ui_workwindow.h"

// Each of the bar's three requests goes to a window slot: adding takes the current tab's title,
// searching opens a new tab, and relabelling changes the current tab's text.
void WorkWindow::connectBookmarkBar()
{
    connect(ui->bookmarkWidget, &bookmarkwidget::requestAddBookmark, this, &WorkWindow::addCurrentBookmark);
    connect(ui->bookmarkWidget, &bookmarkwidget::requestSearch, this, &WorkWindow::searchWithCurrentBookmark);
    connect(ui->bookmarkWidget, &bookmarkwidget::requestChangeTabLabel, this, &WorkWindow::setTabWithCurrentBookmark);
}

void WorkWindow::storeBookmarks()
{
    ui->bookmarkWidget->store();
}

void WorkWindow::addToBookmarkWidget(QString text)
{
    ui->bookmarkWidget->addText(text);
}

void WorkWindow::addCurrentBookmark()
{
    // With no current search tab, nothing is added.
    if (SearchTab *tab = currentSearchTab())
        ui->bookmarkWidget->addText(tab->title());
}

void WorkWindow::searchWithCurrentBookmark(QString text)
{
    addTabWithText(text);
}

void WorkWindow::setTabWithCurrentBookmark(QString text)
{
    // With no current tab to retarget, the text opens a new tab instead, as a bookmark search
    // does.
    if (SearchTab *tab = currentSearchTab())
        tab->setSearchText(text, true);
    else
        addTabWithText(text);
}
