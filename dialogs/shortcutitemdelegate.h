#pragma once

#include <QStyledItemDelegate>

// Edits the key text of a binding row. Only the sequence column is editable, and a text that
// names no key sequence (blank, or a key the toolkit does not know) keeps the row's old text, so
// no edit ever clears or breaks a binding.
class ShortcutItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    ~ShortcutItemDelegate() override = default;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
};
