/*
 * Manages the bar of search tabs, which is followed by a New-tab page. Search tabs sit at
 * positions 0 to count()-2; the last page is never a search tab, and tabCount and searchTabAt
 * leave it out. initTabs must run before any tab is added, since it installs that page, its button
 * and the context menu. Clicks, middle clicks, menu choices and close buttons become signals
 * carrying a position. The widget removes a tab itself only in removeTabById, and only when the
 * close guard agrees. Closed tabs are kept on a stack for reopening, and the close buttons follow
 * a setting.
 */
#include "mainwindow/tabwidget_custom.h"

#include "mainwindow/searchtab.h"
#include "settings/actions.h"
#include "settings/settings_registry.h"

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabBar>

TabWidget_Custom::TabWidget_Custom(QWidget *parent) : QTabWidget(parent)
{
    // The registration lets tabCloseType_t travel through queued signal connections.
    qRegisterMetaType<tabCloseType_t>("tabCloseType_t");
    closable = g_settings.appBool(APP_SHOW_TAB_CLOSE_BUTTONS);
    setTabsClosable(closable);
}

TabWidget_Custom::~TabWidget_Custom() = default;

void TabWidget_Custom::initTabs()
{
    // The form's placeholder page is only taken out; the form owns it.
    while (count() > 0)
        removeTab(0);

    newTabPage = new QWidget(this);
    auto *newTabButton = new QPushButton(newTabPage);
    newTabButton->setText(QString());
    newTabButton->setToolTip(tr("New tab"));
    newTabButton->setFlat(true);
    newTabButton->setObjectName(QStringLiteral("lastTabButton"));
    connect(this, &QTabWidget::currentChanged, this, &TabWidget_Custom::currentTabChanged);
    connect(this, &QTabWidget::tabBarClicked, this, &TabWidget_Custom::tabBarClicked);
    // All pages were removed above, so the New-tab page gets position 0.
    const int position = addTab(newTabPage, QString());
    connect(newTabButton, &QPushButton::clicked, this, &TabWidget_Custom::tabNewClicked);
    // The close button that Qt puts on a closable tab is taken off the New-tab tab, which cannot
    // be closed; its own button goes on the left side.
    if (QWidget *right = tabBar()->tabButton(position, QTabBar::RightSide)) {
        tabBar()->setTabButton(position, QTabBar::RightSide, nullptr);
        right->deleteLater();
    }
    tabBar()->setTabButton(position, QTabBar::LeftSide, newTabButton);

    actionCloseThis = createAction(this, QT_TRANSLATE_NOOP("QWidget", "Close this"), SLOT(closeThis()),
                                   QKeySequence(), &tabMenu);
    actionCloseOthers = createAction(this, QT_TRANSLATE_NOOP("QWidget", "Close others"), SLOT(closeAllButThis()),
                                     QKeySequence(), &tabMenu);
    actionCloseLeft = createAction(this, QT_TRANSLATE_NOOP("QWidget", "Close All to the left"), SLOT(closeLeft()),
                                   QKeySequence(), &tabMenu);
    actionCloseRight = createAction(this, QT_TRANSLATE_NOOP("QWidget", "Close All to the right"),
                                    SLOT(closeRight()), QKeySequence(), &tabMenu);
    // Reopen has no slot: its trigger is passed on as the signal reopenLastClosedTab, and the
    // window does the reopening.
    actionReopen = createAction(this, QT_TRANSLATE_NOOP("QWidget", "Reopen last closed tab"), nullptr,
                                QKeySequence(), &tabMenu);
    connect(actionReopen, &QAction::triggered, this, &TabWidget_Custom::reopenLastClosedTab);

    // With the setting unchanged since the constructor, this only shrinks the New-tab page's close
    // button; search tabs get their buttons as they are inserted.
    applyCloseButtons();
}

void TabWidget_Custom::giveCloseButton(int position)
{
    // This own button takes the place of Qt's close button on the right side. tabCloseClicked
    // later finds its tab by comparing buttons, because positions shift as tabs are moved or
    // closed.
    auto *button = new QPushButton(QString(), this);
    button->setObjectName(QStringLiteral("closeTabButton"));
    button->setMaximumSize(16, 16);
    button->setFlat(true);
    button->setToolTip(tr("Close tab"));
    connect(button, &QPushButton::clicked, this, &TabWidget_Custom::tabCloseClicked);
    tabBar()->setTabButton(position, QTabBar::RightSide, button);
    tabBar()->setTabButton(position, QTabBar::LeftSide, nullptr);
}

void TabWidget_Custom::shrinkNewTabCloseButton()
{
    // The last page is the New-tab page; shrinking its right-side button to zero size hides the
    // close button it gets while tabs are closable.
    const int last = count() - 1;
    if (last < 0)
        return;
    if (QWidget *right = tabBar()->tabButton(last, QTabBar::RightSide))
        right->resize(0, 0);
}

int TabWidget_Custom::addSearchTab(QWidget *page, const QString &title)
{
    // The tab goes just before the New-tab page: with 3 search tabs count() is 4, so the tab is
    // inserted at 3 and the New-tab page moves to 4.
    return insertSearchTab(count() - 1, page, title);
}

int TabWidget_Custom::insertSearchTab(int position, QWidget *page, const QString &title)
{
    // The clamp keeps a search tab from landing after the New-tab page: position 10 with count() 4
    // becomes 3. qMax covers a widget that has no pages yet.
    const int last = qMax(0, count() - 1);
    const int used = insertTab(qBound(0, position, last), page, title);
    if (closable) {
        giveCloseButton(used);
        shrinkNewTabCloseButton();
    }
    return used;
}

int TabWidget_Custom::tabCount() const
{
    // This leaves out the New-tab page, giving 0 when only that page, or no page at all, is
    // present.
    return qMax(0, count() - 1);
}

SearchTab *TabWidget_Custom::searchTabAt(int position) const
{
    if (position < 0 || position >= tabCount())
        return nullptr;
    // qobject_cast gives null for a page that is not a SearchTab.
    return qobject_cast<SearchTab *>(widget(position));
}

SearchTab *TabWidget_Custom::currentSearchTab() const
{
    return searchTabAt(currentIndex());
}

void TabWidget_Custom::pushClosedTab(const QString &title, int tabId, int index, groupMask_t mask)
{
    // Used as a stack: popClosedTab returns the most recently pushed tab.
    closedTabs.push_back(closedTab_t{index, tabId, mask, title});
}

closedTab_t TabWidget_Custom::popClosedTab()
{
    // An empty stack gives a default entry, whose index and tab id are both -1.
    if (closedTabs.empty())
        return closedTab_t();
    closedTab_t top = closedTabs.back();
    closedTabs.pop_back();
    return top;
}

int TabWidget_Custom::positionOfTabId(int tabId) const
{
    for (int i = 0; i < tabCount(); ++i) {
        const SearchTab *tab = searchTabAt(i);
        if (tab && tab->tabId == tabId)
            return i;
    }
    return -1;
}

void TabWidget_Custom::removeTabById(int tabId)
{
    const int position = positionOfTabId(tabId);
    if (position < 0)
        return;
    SearchTab *tab = searchTabAt(position);
    // Without a guard every tab may close; a guard returning false keeps the tab and its search.
    if (closeGuard && !closeGuard(tab))
        return;
    // The tab's search is stopped before it leaves the bar; deleteLater deletes the tab only after
    // control returns to the event loop.
    tab->cancelOwnSearch();
    removeTab(position);
    tab->deleteLater();
}

void TabWidget_Custom::selectTabById(int tabId)
{
    const int position = positionOfTabId(tabId);
    if (position >= 0)
        setCurrentIndex(position);
}

void TabWidget_Custom::applyCloseButtons()
{
    const bool wasClosable = closable;
    closable = g_settings.appBool(APP_SHOW_TAB_CLOSE_BUTTONS);
    setTabsClosable(closable);
    if (closable)
        shrinkNewTabCloseButton();
    // Own close buttons are handed to the search tabs only when the setting turns from off to on;
    // in every other case setTabsClosable alone decides.
    if (wasClosable || !closable)
        return;
    for (int i = 0; i < tabCount(); ++i)
        giveCloseButton(i);
    shrinkNewTabCloseButton();
}

void TabWidget_Custom::applySourceWidth()
{
    // The width is stored as text, and toInt gives 0 for text that is not a number.
    const int percent = g_settings.appString(APP_SOURCEWIDTH).toInt();
    for (int i = 0; i < tabCount(); ++i) {
        if (SearchTab *tab = searchTabAt(i))
            tab->applySplitterPercent(percent);
    }
}

void TabWidget_Custom::tabCloseClicked()
{
    auto *button = qobject_cast<QWidget *>(sender());
    if (!button)
        return;
    // Only search tabs are compared, so a click on the New-tab page's button never requests a
    // close.
    for (int i = 0; i < tabCount(); ++i) {
        if (tabBar()->tabButton(i, QTabBar::RightSide) == button) {
            emit tabCloseRequested(i);
            return;
        }
    }
}

void TabWidget_Custom::tabNewClicked()
{
    emit newTabRequested();
}

void TabWidget_Custom::tabBarClicked(int index)
{
    // Clicking the New-tab tab itself, with only the left button down, also asks for a new tab.
    if (index >= 0 && index == count() - 1 && QApplication::mouseButtons() == Qt::LeftButton)
        emit newTabRequested();
}

void TabWidget_Custom::currentTabChanged(int index)
{
    // When the New-tab page becomes current, the search tab before it is selected instead: with 3
    // search tabs, index 3 becomes 2. If the New-tab page is the only page, it stays current.
    if (index >= 0 && index == count() - 1 && index > 0) {
        index -= 1;
        // Runs this handler for that tab at once; the rest below still runs for it.
        setCurrentIndex(index);
    }
    if (SearchTab *tab = currentSearchTab()) {
        // Only the first pending kind of refresh is run, in the order re-search, show result,
        // reload source; with none pending, the tab reports its result count again.
        tab->noteUse();
        if (tab->hasPending(SearchTab::REFRESH_RESEARCH))
            tab->researchCurrent();
        else if (tab->hasPending(SearchTab::REFRESH_SHOW))
            tab->showResult(tab->selectedLine());
        else if (tab->hasPending(SearchTab::REFRESH_SOURCE))
            tab->refreshSourceText();
        else
            tab->reemitResultCount();
    }
    if (index >= 0)
        emit validTabChanged(index);
}

void TabWidget_Custom::mousePressEvent(QMouseEvent *event)
{
    // tabAt gives -1 where no tab is under the pointer.
    const int position = tabBar()->tabAt(tabBar()->mapFrom(this, event->pos()));
    const bool onSearchTab = position >= 0 && position < count() - 1;
    if (event->button() == Qt::MiddleButton) {
        // A middle click is accepted only when the setting is on, and it never closes the New-tab
        // tab.
        if (g_settings.appBool(APP_MIDDLE_BUTTON_CLOSE_TAB)) {
            if (position != count() - 1)
                emit tabCloseRequested(position);
            event->accept();
        }
        return;
    }
    // The menu opens only for a right click on a search tab.
    if (event->button() != Qt::RightButton || !onSearchTab)
        return;
    // The menu is rebuilt on each opening, with Reopen enabled only when the stack holds a closed
    // tab.
    tabMenu.clear();
    tabMenu.addAction(actionCloseThis);
    tabMenu.addAction(actionCloseOthers);
    tabMenu.addAction(actionCloseLeft);
    tabMenu.addAction(actionCloseRight);
    actionReopen->setEnabled(closedTabCount() > 0);
    tabMenu.addAction(actionReopen);
    // The clicked position is kept on the menu itself, and emitMenuClose reads it back once an
    // action is chosen.
    tabMenu.setProperty("index", position);
    tabMenu.exec(mapToGlobal(event->pos()));
}

void TabWidget_Custom::emitMenuClose(tabCloseType_t type)
{
    emit closeTabWithType(type, tabMenu.property("index").toInt());
}

void TabWidget_Custom::closeThis()
{
    emitMenuClose(TABCLOSE_THIS);
}

void TabWidget_Custom::closeLeft()
{
    emitMenuClose(TABCLOSE_LEFT);
}

void TabWidget_Custom::closeRight()
{
    emitMenuClose(TABCLOSE_RIGHT);
}

void TabWidget_Custom::closeAllButThis()
{
    emitMenuClose(TABCLOSE_OTHERS);
}
