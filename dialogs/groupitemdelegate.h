#pragma once

#include <QStyledItemDelegate>

// Inline editing on the group tree: names of groups, and the shown path and patterns of
// locations. A group's identifier is set through its dialog, not typed; a double click on a
// location opens the location dialog instead; a blank or untouched edit stores nothing.
class ItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
};

// The part both inline-editing delegates share: whether an edit holds text worth storing.
bool editorTextWorthStoring(const QWidget *editor);
