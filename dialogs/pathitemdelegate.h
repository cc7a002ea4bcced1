#pragma once

#include <QStyledItemDelegate>

// Inline editing on the path identifiers list. A double click is left to the dialog. With the
// single behaviour only the Select box of the current row takes events, so names and folders
// cannot be edited there.
class PathItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    PathItemDelegate(bool multi, QObject *parent);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

private:
    bool m_multi;
};
