#pragma once

#include "engine/textindexfile.h"

#include <QMenu>
#include <QString>
#include <QTabWidget>

#include <cstdint>
#include <functional>
#include <vector>

class QAction;
class QMouseEvent;
class SearchTab;

// The kind of a multiple close, passed with a tab position.
enum tabCloseType_t : int { TABCLOSE_LEFT = 0, TABCLOSE_RIGHT = 1, TABCLOSE_THIS = 2, TABCLOSE_OTHERS = 3 };

// One closed search tab, kept so that it can be reopened.
struct closedTab_t {
    int32_t index = -1;
    int32_t tabId = -1;
    groupMask_t mask = 0;
    QString title;
};

// The window's bar of search tabs. It always ends with a page that is not a search tab, whose
// tab carries the New-tab button. It turns every user action into a signal; the window decides
// which tabs are closed, created and reopened.
class TabWidget_Custom : public QTabWidget
{
    Q_OBJECT
public:
    explicit TabWidget_Custom(QWidget *parent = nullptr);
    ~TabWidget_Custom() override;

    void initTabs();
    void setup() { initTabs(); }
    int addSearchTab(QWidget *page, const QString &title);
    int insertSearchTab(int position, QWidget *page, const QString &title);
    int tabCount() const;
    // The search tab at a position; null for the New-tab page or a position without a tab.
    SearchTab *searchTabAt(int position) const;
    SearchTab *currentSearchTab() const;

    int closedTabCount() const { return static_cast<int>(closedTabs.size()); }
    void pushClosedTab(const QString &title, int tabId, int index, groupMask_t mask);
    closedTab_t popClosedTab();

    void removeTabById(int tabId);
    // Asked before removeTabById lets a tab go; false keeps it (the window asks about unsaved edits).
    void setCloseGuard(std::function<bool(SearchTab *)> guard) { closeGuard = std::move(guard); }
    void selectTabById(int tabId);
    void applyCloseButtons();
    void applySourceWidth();

    QWidget *newTabPageWidget() const { return newTabPage; }

signals:
    void reopenLastClosedTab();
    void newTabRequested();
    void validTabChanged(int);
    void closeTabWithType(tabCloseType_t, int);

public slots:
    void tabCloseClicked();
    void tabNewClicked();
    void tabBarClicked(int index);
    void currentTabChanged(int index);
    void closeThis();
    void closeLeft();
    void closeRight();
    void closeAllButThis();

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    void giveCloseButton(int position);
    void shrinkNewTabCloseButton();
    int positionOfTabId(int tabId) const;
    void emitMenuClose(tabCloseType_t type);

    QMenu tabMenu;
    QAction *actionCloseThis = nullptr;
    QAction *actionCloseOthers = nullptr;
    QAction *actionCloseLeft = nullptr;
    QAction *actionCloseRight = nullptr;
    QAction *actionReopen = nullptr;
    std::vector<closedTab_t> closedTabs;
    QWidget *newTabPage = nullptr;
    bool closable = false;
    std::function<bool(SearchTab *)> closeGuard;
};

Q_DECLARE_METATYPE(tabCloseType_t)
