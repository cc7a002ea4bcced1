/*
 * A settings page that lists external editors in a three-column tree: the executable, with its
 * icon and icon path kept in column 0, the shown arguments in column 1, and a checkout check in
 * column 2. The constructor builds the rows once from g_settings.user.editors. Later rows are
 * added or changed through file dialogs, the find-installed dialog, the context menu and double
 * clicks. Callers read rows back by index through exePath, iconPath, parameterIndex, parameters
 * and isCheckout. Each row keeps its own list of argument templates and the chosen index in column
 * 1, and in column 2 whether it was loaded from settings and from which stored editor.
 */
#include "dialogs/page_external.h"

#include "dialogs/editcolumnkey.h"

#include "dialogs/decorationselectedstyle.h"
#include "dialogs/findapplicationsdialog.h"
#include "dialogs/treewidgetdialog.h"
#include "settings/actions.h"
#include "settings/icons.h"
#include "settings/messageboxes.h"
#include "settings/settings_registry.h"

#include <QAction>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpacerItem>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Column 1: the row's own template list. Column 2: the index of the stored editor a loaded row
// was made from, which removing rows above it does not change.
constexpr int kParametersRole = Qt::UserRole + 1;
// This has the same value as kParametersRole but is used only on column 2, while that one is used
// only on column 1, so the two do not meet.
constexpr int kStoredIndexRole = Qt::UserRole + 1;
// A double-click left of this (the icon) chooses the icon, right of it the executable.
constexpr int kIconAreaWidth = 40;

} // namespace

page_external::page_external(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("page_external"));
    resize(468, 411);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *inner = new QVBoxLayout;
    m_editors = new QTreeWidget(this);
    m_editors->setObjectName(QStringLiteral("editors"));
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("label"));
    QFont italic = m_label->font();
    italic.setItalic(true);
    m_label->setFont(italic);
    m_label->setWordWrap(true);
    inner->addWidget(m_editors);
    inner->addWidget(m_label);
    outer->addLayout(inner);
    auto *buttons = new QHBoxLayout;
    m_addButton = new QPushButton(this);
    m_addButton->setObjectName(QStringLiteral("addEditorButton"));
    m_addButton->setMaximumWidth(65);
    m_findButton = new QPushButton(this);
    m_findButton->setObjectName(QStringLiteral("findInstalledButton"));
    buttons->addWidget(m_addButton);
    buttons->addWidget(m_findButton);
    buttons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    outer->addLayout(buttons);

    // Only the remove and arguments actions carry shortcuts, Delete and Shift+F2.
    m_addAction = createAction(this, "", SLOT(addEditor()), QKeySequence(), nullptr);
    m_removeAction = createAction(this, "", SLOT(menuRemoveEditor()), QKeySequence(Qt::Key_Delete), this);
    m_exeAction = createAction(this, "", SLOT(menuSetExePath()), QKeySequence(), nullptr);
    m_iconAction = createAction(this, "", SLOT(menuSetIconpath()), QKeySequence(), nullptr);
    m_argsAction = createAction(this, "", SLOT(menuSetExtraArgs()), QKeySequence(Qt::SHIFT | Qt::Key_F2), this);
    m_menu = new QMenu(this);

    m_editors->setIconSize(QSize(32, 32));
    // The style is parented to the tree so that it is deleted with it, because QWidget::setStyle
    // does not take ownership.
    auto *style = new CustomStyleForEditors;
    style->setParent(m_editors);
    m_editors->setStyle(style);
    m_editors->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_editors->setSelectionMode(QAbstractItemView::SingleSelection);
    m_editors->setContextMenuPolicy(Qt::CustomContextMenu);
    m_editors->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_editors->setRootIsDecorated(false);
    m_editors->setItemsExpandable(false);
    m_editors->setExpandsOnDoubleClick(false);
    m_editors->setUniformRowHeights(true);
    connect(m_editors, &QWidget::customContextMenuRequested, this, &page_external::showContextMenu);
    connect(m_addButton, &QPushButton::clicked, this, &page_external::addEditor);
    connect(m_findButton, &QPushButton::clicked, this, &page_external::findInstalledEditors);
    // Both filters are needed: double clicks arrive at the viewport, while key presses such as F2
    // arrive at the tree itself.
    m_editors->viewport()->installEventFilter(this);
    m_editors->installEventFilter(this);
    m_editors->setColumnCount(3);
    m_editors->setHeaderLabels({tr("Executable"), tr("Command line arguments"), tr("Checkout")});
    m_editors->clear();

    // The tree is empty here, so addOrUpdateRow finds no item at row i and appends one, and stored
    // editor i becomes row i. The stored index written next stays with the row even after rows
    // above it are removed.
    const int stored = static_cast<int>(g_settings.user.editors.size());
    for (int i = 0; i < stored; ++i) {
        const Settings_User::editor_t &editor = g_settings.user.editors[static_cast<size_t>(i)];
        addOrUpdateRow(i, editor.path, editor.parms, editor.customIcon, editor.flags & Settings_User::EDITOR_CHECKOUT,
                       editor.pindex, true);
        m_editors->topLevelItem(i)->setData(2, kStoredIndexRole, i);
    }
    m_editors->setColumnWidth(0, 350);
    m_editors->setColumnWidth(1, 200);
    m_editors->setColumnWidth(2, 30);
    retranslate();
}

// Sets every visible text, so it can run again after a language change. It widens columns 1 and 2
// to their header hints but never narrows them.
void page_external::retranslate()
{
    m_label->setText(tr("Tip: Use %FILE% for current file, and %LINE% for current line number."));
    m_addButton->setText(tr("ADD"));
    // Narrow, but never narrower than its text: "LÄGG TILL" does not fit in 65 pixels.
    m_addButton->setMaximumWidth(qMax(65, m_addButton->sizeHint().width()));
    m_findButton->setText(tr("FIND INSTALLED"));
    m_editors->headerItem()->setText(0, tr("Executable"));
    m_editors->headerItem()->setText(1, tr("Command line arguments"));
    m_editors->headerItem()->setText(2, tr("Checkout"));
    // The headers are not cut off in any language.
    for (int column : {1, 2})
        m_editors->setColumnWidth(column, qMax(m_editors->columnWidth(column), m_editors->header()->sectionSizeHint(column)));
    m_addAction->setText(tr("Add Editor"));
    m_removeAction->setText(tr("Remove Editor"));
    m_exeAction->setText(tr("Select Executable..."));
    m_iconAction->setText(tr("Select Icon..."));
    m_argsAction->setText(tr("Arguments..."));
    m_editors->setToolTip(tr("F2 edits the selected program's arguments, Shift+F2 opens all of them."));
}

// row names an existing item to update. A row with no item, such as count() or -1, appends a new
// one, and row becomes its index for setRowParameters below. For an existing item, the loaded flag
// it already holds wins over the argument, so a stored editor stays marked as stored after its
// executable or icon changes.
void page_external::addOrUpdateRow(int row, const QString &path, const QStringList &parameters, const QString &iconPath,
                                   bool checkout, int pindex, bool loaded)
{
    QTreeWidgetItem *item = m_editors->topLevelItem(row);
    if (item && row >= 0) {
        loaded = item->data(2, Qt::UserRole).toBool();
    } else {
        item = new QTreeWidgetItem(m_editors);
        item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        row = m_editors->indexOfTopLevelItem(item);
    }
    item->setData(0, Qt::UserRole, iconPath);
    item->setIcon(0, iconFromFile(iconPath));
    item->setText(0, toConfiguredSeparators(path));
    // pindex picks the argument shown in column 1. With -1, no index is written, so an updated row
    // keeps its earlier choice, and the first given parameter is shown once the list is extended.
    if (pindex >= 0 && pindex < parameters.size())
        item->setText(1, parameters.at(pindex));
    if (pindex != -1)
        item->setData(1, Qt::UserRole, pindex);
    item->setToolTip(2, tr("Checkout tooltip"));
    item->setCheckState(2, checkout ? Qt::Checked : Qt::Unchecked);
    item->setData(2, Qt::UserRole, loaded);
    // The given parameters are appended to the row's existing template list rather than replacing
    // it. A new row starts with an empty list.
    setRowParameters(row, rowParameters(row) + parameters);
    if (pindex == -1 && !parameters.isEmpty())
        item->setText(1, parameters.first());
}

QStringList page_external::rowParameters(int row) const
{
    const QTreeWidgetItem *item = m_editors->topLevelItem(row);
    return item ? item->data(1, kParametersRole).toStringList() : QStringList();
}

void page_external::setRowParameters(int row, const QStringList &parameters)
{
    if (QTreeWidgetItem *item = m_editors->topLevelItem(row))
        item->setData(1, kParametersRole, parameters);
}

int page_external::count() const
{
    return m_editors->topLevelItemCount();
}

QString page_external::fromConfiguredSeparators(const QString &path) const
{
    // The rows show "\" for "/" when so configured; a "\" that a Linux name holds shows alike
    // only then.
    if (!g_settings.application.useWindowsSeparators())
        return path;
    return QString(path).replace(QLatin1Char('\\'), QLatin1Char('/'));
}

QString page_external::exePath(int row) const
{
    const QTreeWidgetItem *item = m_editors->topLevelItem(row);
    return item ? fromConfiguredSeparators(item->text(0)) : QString();
}

QString page_external::iconPath(int row) const
{
    const QTreeWidgetItem *item = m_editors->topLevelItem(row);
    return item ? fromConfiguredSeparators(item->data(0, Qt::UserRole).toString()) : QString();
}

// A row whose index was never written, as after selectExecutable's -1, reads as 0.
int page_external::parameterIndex(int row) const
{
    const QTreeWidgetItem *item = m_editors->topLevelItem(row);
    return item ? item->data(1, Qt::UserRole).toInt() : 0;
}

// Writes column 1's current text into the list at index before returning it, so an inline edit of
// the arguments cell lands in the template it was shown for. For example, list {"a","b"}, index 1
// and cell "c" give {"a","c"}, which is also stored on the row. An out-of-range index returns the
// list unchanged.
QStringList page_external::parameters(int row, int index)
{
    QStringList list = rowParameters(row);
    if (index >= 0 && index < list.size()) {
        list[index] = m_editors->topLevelItem(row)->text(1);
        setRowParameters(row, list);
    }
    return list;
}

bool page_external::isCheckout(int row) const
{
    const QTreeWidgetItem *item = m_editors->topLevelItem(row);
    return item && item->checkState(2) == Qt::Checked;
}

void page_external::addEditor()
{
    // count() names no existing row, so a chosen file appends a new row.
    selectExecutable(count());
}

void page_external::selectExecutable(int row)
{
    QFileDialog dialog(this, tr("Select executable"), exePath(row), tr("All files (*)"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setLabelText(QFileDialog::Accept, tr("Select"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString file = dialog.selectedFiles().first();
    // Arguments, icon and checkout come from g_settings' entries for that executable. pindex -1
    // shows the first argument and leaves the index unset.
    addOrUpdateRow(row, file, {g_settings.exeParmParameters(file)}, g_settings.exeParmIconPath(file),
                   g_settings.exeParmCheckout(file), -1, false);
}

void page_external::selectIcon(int row)
{
    QTreeWidgetItem *item = m_editors->topLevelItem(row);
    if (!item)
        return;
    QFileDialog dialog(this, tr("Select Icon"), iconPath(row),
                       tr("Icons (*.png *.svg *.svgz *.xpm *.ico *.desktop);;All files (*)"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setLabelText(QFileDialog::Accept, tr("Select Icon"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    // Passes the row's own path, shown argument and checkout again with the new icon.
    // addOrUpdateRow appends the shown argument to the row's template list.
    addOrUpdateRow(row, item->text(0), {item->text(1)}, dialog.selectedFiles().first(),
                   item->checkState(2) == Qt::Checked, -1, false);
}

void page_external::editArguments(int row)
{
    QTreeWidgetItem *item = m_editors->topLevelItem(row);
    if (!item)
        return;
    // A row loaded from settings with a recorded stored index edits that stored editor's argument
    // list through fillParameters and storeParameters. Rows added on this page, and stored editors
    // with no arguments, edit the row's own template list instead. storedParameters is read again
    // after the dialog closes, and that result becomes the row's list.
    const bool loaded = item->data(2, Qt::UserRole).toBool();
    const QVariant storedData = item->data(2, kStoredIndexRole);
    const int storedIndex = loaded && storedData.isValid() ? storedData.toInt() : -1;
    auto storedParameters = [storedIndex] {
        return storedIndex >= 0 ? g_settings.editor(storedIndex).parms : QStringList();
    };

    TreeWidgetDialog dialog(this, {tr("Default"), tr("Args")});
    if (!storedParameters().isEmpty())
        dialog.fillParameters(storedIndex);
    else
        dialog.fillFromList(rowParameters(row), item->data(1, Qt::UserRole).toInt());
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (!storedParameters().isEmpty()) {
        dialog.storeParameters(item);
        setRowParameters(row, storedParameters());
    } else {
        QStringList list = rowParameters(row);
        dialog.storeToList(item, list);
        setRowParameters(row, list);
    }
}

// Returns -1 when nothing is current. Rows are never given children, so every item is at the top
// level.
int page_external::currentRow() const
{
    QTreeWidgetItem *item = m_editors->currentItem();
    return item ? m_editors->indexOfTopLevelItem(item) : -1;
}

void page_external::menuSetExePath()
{
    if (currentRow() >= 0)
        selectExecutable(currentRow());
}

void page_external::menuSetIconpath()
{
    if (currentRow() >= 0)
        selectIcon(currentRow());
}

void page_external::menuSetExtraArgs()
{
    if (currentRow() >= 0)
        editArguments(currentRow());
}

void page_external::menuRemoveEditor()
{
    const int row = currentRow();
    if (row < 0)
        return;
    // The confirmation names only the last path component. With Windows separators configured,
    // "C:\Tools\ed.exe" gives "ed.exe"; with no separator in the text, lastIndexOf returns -1 and
    // the whole text is used.
    const QString text = m_editors->topLevelItem(row)->text(0);
    const QChar separator = g_settings.application.useWindowsSeparators() ? QLatin1Char('\\') : QLatin1Char('/');
    const QString name = text.mid(text.lastIndexOf(separator) + 1);
    if (!askYesNo(tr("Delete editor"), tr("Are you sure you want to delete this editor?"), name))
        return;
    setRowParameters(row, QStringList());
    // Rows below move up, and their stored-index data still names their own stored editor.
    delete m_editors->takeTopLevelItem(row);
}

void page_external::showContextMenu(const QPoint &pos)
{
    // The menu is rebuilt each time: the executable, icon, arguments and remove entries appear
    // only when the click lands on a row.
    m_menu->clear();
    m_menu->addAction(m_addAction);
    if (m_editors->itemAt(pos)) {
        m_menu->addSeparator();
        m_menu->addAction(m_exeAction);
        m_menu->addAction(m_iconAction);
        m_menu->addAction(m_argsAction);
        m_menu->addSeparator();
        m_menu->addAction(m_removeAction);
    }
    m_menu->popup(m_editors->viewport()->mapToGlobal(pos));
}

void page_external::findInstalledEditors()
{
    FindApplicationsDialog dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Checked results whose path, in configured separators, already matches a row's column 0
    // exactly and case-sensitively are skipped, so repeating the search adds no duplicates.
    for (int i = 0; i < dialog.count(); ++i) {
        if (!dialog.isChecked(i))
            continue;
        const QString path = toConfiguredSeparators(dialog.exePath(i));
        if (!m_editors->findItems(path, Qt::MatchExactly | Qt::MatchCaseSensitive, 0).isEmpty())
            continue;
        // pindex 0 both shows the first argument and records index 0, whereas selectExecutable
        // passes -1 and leaves the index unset.
        addOrUpdateRow(count(), path, {g_settings.exeParmParameters(path)}, g_settings.exeParmIconPath(path),
                       g_settings.exeParmCheckout(path), 0, false);
    }
}

bool page_external::eventFilter(QObject *watched, QEvent *event)
{
    // F2 on the tree goes to editColumnOnF2 for column 1, and the event stops here when that
    // function handles it.
    if (watched == m_editors && editColumnOnF2(m_editors, event, 1))
        return true;
    if (watched == m_editors->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        const QPoint pos = static_cast<QMouseEvent *>(event)->pos();
        QTreeWidgetItem *item = m_editors->itemAt(pos);
        if (item && m_editors->columnAt(pos.x()) == 0) {
            const int row = m_editors->indexOfTopLevelItem(item);
            // Within column 0, a double click in the first 40 pixels of the viewport chooses the
            // icon and anywhere else the executable. Both keep this row, and the event is
            // consumed.
            if (pos.x() < kIconAreaWidth)
                selectIcon(row);
            else
                selectExecutable(row);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
