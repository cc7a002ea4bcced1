/*
 * A delegate for a two-level tree of top-level group rows and child location rows. A group row's
 * second column gets no editor, and a double-click on a location row opens no editor. Edited text
 * is written back only when a line edit was changed to non-blank text and, for location rows, only
 * while refuseWhileScanning does not refuse.
 */
#include "dialogs/groupitemdelegate.h"

#include "dialogs/scanrefusal.h"

#include <QEvent>
#include <QLineEdit>

bool editorTextWorthStoring(const QWidget *editor)
{
    const auto *line = qobject_cast<const QLineEdit *>(editor);
    // An editor that is not a line edit always stores its value. A line edit stores only modified,
    // non-blank text, so entering "  " keeps the old value.
    return !line || (line->isModified() && !line->text().trimmed().isEmpty());
}

QWidget *ItemDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                    const QModelIndex &index) const
{
    const bool groupRow = !index.parent().isValid();
    // Returning no editor leaves that cell read-only.
    if (groupRow && index.column() == 1)
        return nullptr;
    return QStyledItemDelegate::createEditor(parent, option, index);
}

bool ItemDelegate::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                               const QModelIndex &index)
{
    // Reporting the double-click as handled stops the view from opening an editor on a location
    // row.
    if (event->type() == QEvent::MouseButtonDblClick && index.parent().isValid())
        return true;
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

void ItemDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    if (!editorTextWorthStoring(editor))
        return;
    // A location's texts go straight into its record, which a queued scan reads.
    if (index.parent().isValid() && refuseWhileScanning())
        return;
    QStyledItemDelegate::setModelData(editor, model, index);
}
