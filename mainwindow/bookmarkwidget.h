#pragma once

#include <QWidget>

namespace Ui {
class bookmarkwidget;
}

// The bar of remembered queries: a list of query texts, with buttons to search the chosen one
// in a new tab and to delete it. Choosing a query makes the current tab search it. The list
// comes from the user settings when the bar is built and goes back there through store().
class bookmarkwidget : public QWidget
{
    Q_OBJECT

public:
    explicit bookmarkwidget(QWidget *parent = nullptr);
    ~bookmarkwidget() override;

    // Puts a query at the top and makes it current, unless bookmarks are off or the exact text
    // (letter case included) is already listed. Never makes a tab search.
    void addText(QString text);
    // Replaces the stored list with the bar's, top first.
    void store();

signals:
    void requestChangeTabLabel(QString text);
    void requestAddBookmark();
    void requestSearch(QString text);

public slots:
    void addBookmark();
    void removeFromBookmarks();
    void search();
    void indexChanged(int index);

private:
    Ui::bookmarkwidget *ui;
    // True while the bar changes its own list, whose index changes are then not the user's choice.
    bool updating = false;
};
