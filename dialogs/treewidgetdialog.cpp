/*
 * Builds the argument-template dialog: a list with a tick column and a text column, buttons to
 * add, accept or cancel, a context menu and key actions. Rows are filled from a stored editor's
 * parameters or from a given list, edited in place, and written back through storeRows, which both
 * paths share. Ticking a row goes through QTreeWidgetTreeItem_SingleChecked::setData, which emits
 * checkStateChanged on the dialog; checkStateHasChanged then unticks every other row.
 * fillParameters sets m_editorIndex, which storeParameters needs; after fillFromList it is -1 and
 * storeParameters writes nothing.
 */
#include "dialogs/treewidgetdialog.h"

#include "dialogs/decorationselectedstyle.h"
#include "dialogs/editcolumnkey.h"
#include "settings/actions.h"
#include "settings/settings_registry.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpacerItem>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Used for the tick column: with no editor created, a double-click or F2 there opens no text
// field, while the check box still toggles.
class NoEditorDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget *createEditor(QWidget *, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        return nullptr;
    }
};

} // namespace

TreeWidgetDialog::TreeWidgetDialog(QWidget *parent, const QStringList &headerLabels) : QDialog(parent)
{
    setObjectName(QStringLiteral("TreeWidgetDialog"));
    resize(400, 300);
    auto *outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout_2"));
    auto *inner = new QVBoxLayout;
    inner->setObjectName(QStringLiteral("verticalLayout"));
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("treeWidget"));
    m_list->setProperty("showDropIndicator", true);
    m_list->setAlternatingRowColors(false);
    m_list->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setRootIsDecorated(false);
    m_list->setItemsExpandable(false);
    m_list->setExpandsOnDoubleClick(false);
    m_list->setUniformRowHeights(true);
    inner->addWidget(m_list);
    outer->addLayout(inner);
    auto *buttons = new QHBoxLayout;
    buttons->setObjectName(QStringLiteral("horizontalLayout"));
    m_add = new QPushButton(this);
    m_add->setObjectName(QStringLiteral("btn0"));
    m_ok = new QPushButton(this);
    m_ok->setObjectName(QStringLiteral("btn1"));
    m_cancel = new QPushButton(this);
    m_cancel->setObjectName(QStringLiteral("btn2"));
    buttons->addWidget(m_add);
    buttons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    outer->addLayout(buttons);

    setWindowTitle(tr("Command line arguments"));
    // setStyle does not take ownership of a style, so parenting it to the list frees it with the
    // list.
    auto *style = new CustomStyleForArgs;
    style->setParent(m_list);
    m_list->setStyle(style);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    // The rest of the dialog reads column 0 as the tick and column 1 as the text, so headerLabels
    // needs at least two entries.
    m_list->setColumnCount(headerLabels.size());
    m_list->setHeaderLabels(headerLabels);
    // The tick column is as wide as its header, which a translation may make longer; the
    // arguments take the rest.
    m_list->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    // Only the arguments are typed: the tick column opens no empty editor beside its box.
    m_list->setItemDelegateForColumn(0, new NoEditorDelegate(m_list));
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);

    m_add->setText(tr("ADD"));
    m_ok->setText(tr("Ok"));
    m_cancel->setText(tr("Cancel"));
    m_ok->setDefault(true);
    connect(m_add, &QPushButton::clicked, this, &TreeWidgetDialog::AddNewArg);
    connect(m_ok, &QPushButton::clicked, this, &TreeWidgetDialog::CloseDialogOk);
    connect(m_cancel, &QPushButton::clicked, this, &TreeWidgetDialog::CloseDialogCancel);

    m_menu = new QMenu(this);
    // The list's own keys, shown in its menu: Insert adds, Delete removes, F2 edits.
    m_removeAction = createAction(this, QT_TRANSLATE_NOOP("QWidget", "Remove"), SLOT(RemoveArg()),
                                  QKeySequence(Qt::Key_Delete), m_list);
    m_addAction = createAction(this, QT_TRANSLATE_NOOP("QWidget", "Add"), SLOT(AddNewArg()), QKeySequence(Qt::Key_Insert),
                               m_list);
    for (QAction *action : {m_removeAction, m_addAction})
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(m_list, &QWidget::customContextMenuRequested, this, &TreeWidgetDialog::showContextMenuArgs);
    connect(this, &TreeWidgetDialog::checkStateChanged, this, &TreeWidgetDialog::checkStateHasChanged);
    // Double-clicks arrive at the viewport, while key presses such as F2 arrive at the list
    // itself, so both need the filter.
    m_list->viewport()->installEventFilter(this);
    m_list->installEventFilter(this);
}

void TreeWidgetDialog::fillRows(const QStringList &texts, int selected)
{
    m_texts = texts;
    for (int i = 0; i < texts.size(); ++i) {
        // The row is not yet in a tree when its first tick state is set, so it emits nothing. For
        // example, three texts with selected 2 tick only the third row; selected -1 ticks none.
        auto *item = new QTreeWidgetTreeItem_SingleChecked;
        item->setFlags(item->flags() | Qt::ItemIsEditable | Qt::ItemIsUserCheckable);
        item->setCheckState(0, i == selected ? Qt::Checked : Qt::Unchecked);
        item->setText(1, texts.at(i));
        m_list->addTopLevelItem(item);
    }
}

void TreeWidgetDialog::fillParameters(int editorIndex)
{
    m_editorIndex = editorIndex;
    fillRows(g_settings.editor(editorIndex).parms, g_settings.editorParameterIndex(editorIndex));
}

void TreeWidgetDialog::fillFromList(const QStringList &list, int selected)
{
    m_editorIndex = -1;
    fillRows(list, selected);
}

// If several rows were ticked, the last one sets the page row; if none is, the page row keeps its
// old text and data.
int TreeWidgetDialog::storeRows(QTreeWidgetItem *pageRow, const std::function<void(const QString &)> &append)
{
    int ticked = -1;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = m_list->topLevelItem(i);
        append(row->text(1));
        if (row->checkState(0) == Qt::Checked) {
            pageRow->setText(1, row->text(1));
            pageRow->setData(1, Qt::UserRole, i);
            ticked = i;
        }
    }
    return ticked;
}

void TreeWidgetDialog::storeParameters(QTreeWidgetItem *pageRow)
{
    if (m_editorIndex == -1)
        return;
    // Cleared first so the rows replace the stored list rather than add to it.
    g_settings.editor(m_editorIndex).parms.clear();
    const int ticked =
        storeRows(pageRow, [&](const QString &text) { g_settings.addEditorParameter(m_editorIndex, text); });
    g_settings.setEditorParameterIndex(m_editorIndex, ticked);
}

void TreeWidgetDialog::storeToList(QTreeWidgetItem *pageRow, QStringList &list)
{
    list.clear();
    storeRows(pageRow, [&](const QString &text) { list.append(text); });
}

void TreeWidgetDialog::showContextMenuArgs(const QPoint &pos)
{
    m_menu->clear();
    // The menu opens only over a row; a click on empty space shows nothing.
    if (!m_list->itemAt(pos))
        return;
    m_menu->addAction(m_removeAction);
    m_menu->addAction(m_addAction);
    m_menu->popup(m_list->viewport()->mapToGlobal(pos));
}

void TreeWidgetDialog::CloseDialogOk()
{
    accept();
}

void TreeWidgetDialog::CloseDialogCancel()
{
    reject();
}

void TreeWidgetDialog::checkStateHasChanged(QTreeWidgetItem *item, bool ticked)
{
    // Unticking needs no action. Each row unticked below re-enters setData and emits with ticked
    // false, which returns here at once, so there is no loop.
    if (!ticked)
        return;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        QTreeWidgetItem *other = m_list->topLevelItem(i);
        if (other != item && other->checkState(0) == Qt::Checked)
            other->setCheckState(0, Qt::Unchecked);
    }
}

void TreeWidgetDialog::AddNewArg()
{
    auto *item = new QTreeWidgetTreeItem_SingleChecked;
    item->setFlags(item->flags() | Qt::ItemIsEditable | Qt::ItemIsUserCheckable);
    item->setCheckState(0, Qt::Unchecked);
    // The number is the count before adding: with two rows, the new one is "New arg 2".
    item->setText(1, QStringLiteral("New arg %1").arg(m_list->topLevelItemCount()));
    m_list->addTopLevelItem(item);
    // The new row is typed into at once, whether it was added by the button, the menu or Insert.
    m_list->setCurrentItem(item);
    m_list->setFocus();
    m_list->editItem(item, 1);
}

void TreeWidgetDialog::RemoveArg()
{
    QTreeWidgetItem *current = m_list->currentItem();
    // At least one row always stays; with a single row Remove does nothing. Deleting a
    // QTreeWidgetItem also takes it out of its tree.
    if (m_list->topLevelItemCount() > 1 && current)
        delete current;
}

bool TreeWidgetDialog::eventFilter(QObject *watched, QEvent *event)
{
    // When the F2 helper handles the event, it is consumed here.
    if (watched == m_list && editColumnOnF2(m_list, event, 1))
        return true;
    if (watched == m_list->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        // A double-click anywhere on a row, the tick column included, edits its text column.
        if (QTreeWidgetItem *item = m_list->itemAt(static_cast<QMouseEvent *>(event)->pos()))
            m_list->editItem(item, 1);
    }
    // The double-click is not consumed, so the view still sees it.
    return QDialog::eventFilter(watched, event);
}

void QTreeWidgetTreeItem_SingleChecked::setData(int column, int role, const QVariant &value)
{
    // Read before the base setData so the old and new states can be compared.
    const QVariant before = data(column, role);
    QTreeWidgetItem::setData(column, role, value);
    // Only a real change of the tick in column 0 reports: an invalid previous value is the first
    // tick state a new row gets, and setting the same state again tells nobody.
    if (column != 0 || role != Qt::CheckStateRole || !before.isValid() || before.toInt() == value.toInt())
        return;
    QTreeWidget *tree = treeWidget();
    // The dialog is found as the tree's parent widget; a row outside a tree, or in a tree not
    // placed directly in this dialog, reports to nobody.
    if (auto *dialog = qobject_cast<TreeWidgetDialog *>(tree ? tree->parentWidget() : nullptr))
        emit dialog->checkStateChanged(this, value.toInt() == Qt::Checked);
}
