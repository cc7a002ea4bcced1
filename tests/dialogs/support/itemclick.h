#pragma once

#include <QHeaderView>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTreeWidget>

// Where a row's cell of that column lies in the view's viewport.
inline QRect cellRect(QTreeWidget *view, QTreeWidgetItem *item, int column)
{
    const QRect row = view->visualItemRect(item);
    return QRect(view->header()->sectionViewportPosition(column), row.y(), view->header()->sectionSize(column),
                 row.height());
}

// Clicks the tick box of that cell as a user does.
inline void clickCheckBox(QTreeWidget *view, QTreeWidgetItem *item, int column)
{
    QStyleOptionViewItem option;
    option.initFrom(view->viewport());
    option.rect = cellRect(view, item, column);
    option.features = QStyleOptionViewItem::HasCheckIndicator;
    if (!item->text(column).isEmpty())
        option.features |= QStyleOptionViewItem::HasDisplay;
    if (!item->icon(column).isNull())
        option.features |= QStyleOptionViewItem::HasDecoration;
    const QRect box = view->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, view);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, box.center());
}

// A double-click as the window system delivers it: press, release, double-click, release.
inline void doubleClick(QWidget *viewport, const QPoint &pos)
{
    QTest::mousePress(viewport, Qt::LeftButton, {}, pos);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, pos);
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, pos);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, pos);
}
