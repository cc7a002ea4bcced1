/*
 * Gives a binding row's key cell its line editor, and writes back only a changed text that parses
 * as a key sequence.
 */
#include "dialogs/shortcutitemdelegate.h"

#include "dialogs/keysequencetext.h"

#include <QLineEdit>

QWidget *ShortcutItemDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                            const QModelIndex &index) const
{
    if (index.column() == 0)
        return nullptr;
    return QStyledItemDelegate::createEditor(parent, option, index);
}

void ShortcutItemDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    auto *line = qobject_cast<QLineEdit *>(editor);
    if (!line) {
        QStyledItemDelegate::setModelData(editor, model, index);
        return;
    }
    // An editor closed without typing writes nothing, so merely visiting a cell never rewrites its
    // stored text.
    if (!line->isModified())
        return;
    const QString text = line->text().trimmed();
    if (keySequenceFromText(text).isEmpty())
        return;
    model->setData(index, text, Qt::EditRole);
}
