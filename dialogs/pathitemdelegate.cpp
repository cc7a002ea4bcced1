/*
 * Filters the path tree's inline editing. Every double click is swallowed, so the dialog's
 * double-click handler decides what happens. In single mode, events on rows other than the current
 * one are left unhandled, and on the current row only column 2 reaches the default handling.
 * setModelData writes back an edit only when editorTextWorthStoring accepts the editor.
 */
#include "dialogs/pathitemdelegate.h"

#include "dialogs/groupitemdelegate.h"

#include <QAbstractItemView>
#include <QEvent>

PathItemDelegate::PathItemDelegate(bool multi, QObject *parent) : QStyledItemDelegate(parent), m_multi(multi)
{
}

QWidget *PathItemDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                        const QModelIndex &index) const
{
    return QStyledItemDelegate::createEditor(parent, option, index);
}

bool PathItemDelegate::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                                   const QModelIndex &index)
{
    if (event->type() == QEvent::MouseButtonDblClick)
        return true;
    if (!m_multi) {
        const auto *view = qobject_cast<const QAbstractItemView *>(option.widget);
        if (!view || view->currentIndex() != index)
            return false;
        if (index.column() != 2)
            return true;
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

void PathItemDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    if (editorTextWorthStoring(editor))
        QStyledItemDelegate::setModelData(editor, model, index);
}
