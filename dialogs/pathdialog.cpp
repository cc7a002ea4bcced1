/*
 * Runs the Adjust Paths dialog over a tree of name and folder rows loaded from
 * g_settings.user.pathIdentifiers. In Multi mode the user adds rows by button, context menu or
 * drop, edits names in place, picks folders through chooseFolder, and can give one identifier a
 * new folder for all groups. In Single mode a third Select column with check boxes appears, and
 * treeItemDataChanged unticks the other rows whenever one is ticked. REMAP ID then rewrites the
 * children of groupItem to the chosen identifier. Both remap slots set resultCode before accept,
 * so the caller can tell how the dialog ended and read the rows back through tree().
 */
#include "dialogs/pathdialog.h"
#include "ui_pathdialog.h"

#include "dialogs/droppedpaths.h"
#include "dialogs/locationitem.h"
#include "dialogs/pathitemdelegate.h"
#include "dialogs/scanrefusal.h"
#include "settings/actions.h"
#include "settings/messageboxes.h"
#include "settings/settings_registry.h"

#include <QDragEnterEvent>
#include <QFileDialog>
#include <QHeaderView>
#include <QMimeData>


namespace {

// Every row is editable and checkable, but only Single-mode rows get a check state, and with it a
// visible box.
constexpr Qt::ItemFlags kRowFlags =
    Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled;
// Exists only in Single mode, where the tree is given three columns.
constexpr int kSelectColumn = 2;

} // namespace

pathDialog::pathDialog(QWidget *parent, int dialogMode, const Settings_User::pathIdentifier_t *identifier,
                       QTreeWidgetItem *group)
    : QDialog(parent), mode(dialogMode), currentIdentifier(identifier), groupItem(group), ui(new Ui::pathDialog)
{
    ui->setupUi(this);
    const bool multi = mode == Multi;
    m_new = createAction(this, "New Path", SLOT(onNewClicked()), QKeySequence(), nullptr);
    // Only Remove gets a key, Delete, and only in Multi mode.
    m_remove = createAction(this, "Remove Path", SLOT(onRemoveSelected()),
                            multi ? QKeySequence(Qt::Key_Delete) : QKeySequence(), multi ? this : nullptr);
    m_editName = createAction(this, "Edit Name", SLOT(onEditFirstColumnSelected()), QKeySequence(), nullptr);
    m_editPath = createAction(this, "Edit Path", SLOT(onEditSecondColumnSelected()), QKeySequence(), nullptr);

    // The delegate is told the mode: in Single mode it lets events through only on the current
    // row's Select box.
    ui->treeItems->setItemDelegate(new PathItemDelegate(multi, ui->treeItems));
    ui->treeItems->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                                   QAbstractItemView::EditKeyPressed);
    if (multi) {
        setWindowTitle(tr("Adjust Paths - Multi"));
        ui->btnRemapId->hide();
        ui->btnRemapPath->setText(tr("REMAP PATH ALL"));
        ui->btnRemapPath->setToolTip(tr("Remaps this ID with another folder for all groups."));
        connect(ui->btnRemapPath, &QPushButton::clicked, this, &pathDialog::onRemapPathAllClicked);
    } else {
        setWindowTitle(tr("Adjust Paths - Single"));
        ui->treeItems->setColumnCount(3);
        ui->treeItems->setHeaderLabels({tr("Name"), tr("Path"), tr("Select")});
        ui->btnNew->hide();
        ui->btnRemapPath->hide();
        ui->btnRemapId->setToolTip(tr("Remaps folders and ID to a new ID of your choice."));
        connect(ui->btnRemapId, &QPushButton::clicked, this, &pathDialog::onRemapIdClicked);
    }
    // Names and the Select box keep their whole width; the folders take the room left.
    QHeaderView *header = ui->treeItems->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(1, QHeaderView::Stretch);
    if (!multi)
        header->setSectionResizeMode(kSelectColumn, QHeaderView::ResizeToContents);
    connect(ui->btnNew, &QPushButton::clicked, this, &pathDialog::onNewClicked);
    connect(ui->btnOk, &QPushButton::clicked, this, &pathDialog::onOkClicked);

    // -1 means no row is ticked.
    int currentRow = -1;
    const std::vector<Settings_User::pathIdentifier_t> &identifiers = g_settings.user.pathIdentifiers;
    // An identifier with an empty path ticks nothing. Ids match case-insensitively, and the loop
    // stops at the first match.
    if (currentIdentifier && !currentIdentifier->path.isEmpty()) {
        for (size_t i = 0; i < identifiers.size() && currentRow < 0; ++i)
            if (identifiers[i].id.compare(currentIdentifier->id, Qt::CaseInsensitive) == 0)
                currentRow = static_cast<int>(i);
    }
    // Rows are created in list order, so row i shows identifier i. These ticks happen before
    // itemChanged is connected, so no unticking runs here.
    for (size_t i = 0; i < identifiers.size(); ++i)
        setRow(static_cast<int>(i), static_cast<int>(i) == currentRow, identifiers[i].id, identifiers[i].path);

    connect(ui->treeItems, &QWidget::customContextMenuRequested, this, &pathDialog::showContextMenu);
    connect(ui->treeItems, &QTreeWidget::itemDoubleClicked, this, &pathDialog::treeDoubleClicked);
    connect(ui->treeItems, &QTreeWidget::itemChanged, this, &pathDialog::treeItemDataChanged);
}

pathDialog::~pathDialog() = default;

QTreeWidget *pathDialog::tree() const
{
    return ui->treeItems;
}

QTreeWidgetItem *pathDialog::selectedRow() const
{
    for (int i = 0; i < ui->treeItems->topLevelItemCount(); ++i) {
        QTreeWidgetItem *row = ui->treeItems->topLevelItem(i);
        // In Multi mode no row qualifies, so the result is always null there.
        if (mode == Single && row->checkState(kSelectColumn) == Qt::Checked)
            return row;
    }
    return nullptr;
}

QTreeWidgetItem *pathDialog::firstSelected() const
{
    const QList<QTreeWidgetItem *> selected = ui->treeItems->selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

QTreeWidgetItem *pathDialog::appendRow(const QString &name, const QString &folder)
{
    auto *row = new QTreeWidgetItem({name, folder});
    row->setFlags(kRowFlags);
    // Setting a check state is what makes the Select box appear; Multi-mode rows have none.
    if (mode == Single)
        row->setCheckState(kSelectColumn, Qt::Unchecked);
    ui->treeItems->addTopLevelItem(row);
    return row;
}

void pathDialog::setRow(int index, bool ticked, const QString &name, const QString &folder)
{
    QTreeWidgetItem *row = ui->treeItems->topLevelItem(index);
    // An index past the last row appends a blank row, which is then filled in.
    if (!row)
        row = appendRow(QString(), QString());
    row->setText(0, name);
    // Folders are shown with the configured separators; code that reads them back converts them
    // with fromConfiguredSeparators.
    row->setText(1, toConfiguredSeparators(folder));
    if (mode == Single)
        row->setCheckState(kSelectColumn, ticked ? Qt::Checked : Qt::Unchecked);
}

bool pathDialog::isNameFree(const QString &name) const
{
    // The comparison ignores case, so "name 1" blocks "Name 1".
    for (int i = 0; i < ui->treeItems->topLevelItemCount(); ++i)
        if (ui->treeItems->topLevelItem(i)->text(0).compare(name, Qt::CaseInsensitive) == 0)
            return false;
    return true;
}

QString pathDialog::uniqueName(const QString &base, int first) const
{
    // Example: base "Name", first 1 tries "Name 1" up to "Name 20". If all are taken, it returns
    // "Name 128" without checking that name.
    for (int n = first; n <= 20; ++n) {
        const QString name = QStringLiteral("%1 %2").arg(base).arg(n);
        if (isNameFree(name))
            return name;
    }
    return QStringLiteral("%1 %2").arg(base).arg(128);
}

QString pathDialog::chooseFolder(QTreeWidgetItem *row, int kind)
{
    // With no row, or an empty folder, the chooser opens at its default directory.
    const QString start = row ? row->text(1) : QString();
    QFileDialog chooser;
    chooser.setFileMode(QFileDialog::Directory);
    chooser.setOption(QFileDialog::ShowDirsOnly);
    if (!start.isEmpty())
        chooser.setDirectory(fromConfiguredSeparators(start));
    if (chooser.exec() != QDialog::Accepted)
        return QString();
    const QStringList chosen = chooser.selectedFiles();
    // If the chooser reports no selected file, its current directory is used.
    const QString folder = chosen.isEmpty() ? chooser.directory().absolutePath() : chosen.first();
    // A kind of 1 or 2 with a null row only returns the folder.
    if (kind == 1 && row) {
        row->setText(1, toConfiguredSeparators(folder));
    } else if (kind == 2 && row) {
        // If the user answers No, the row keeps its old folder, but the chosen folder is still
        // returned.
        if (askYesNo(tr("Change ID path"),
                     tr("'Groups' with this path ID set clears the ID if the new folder doesn't match their folder "
                        "path. Are you sure you want to continue?\nFrom: \t'%1' \nTo: \t'%2'")
                         .arg(start, folder),
                     QString()))
            row->setText(1, toConfiguredSeparators(folder));
    }
    return folder;
}

void pathDialog::showContextMenu(QPoint pos)
{
    // The menu is cleared even in Single mode, which then shows no menu at all.
    m_menu.clear();
    if (mode != Multi)
        return;
    m_menu.addAction(m_new);
    // The edit and remove actions are offered only when the click landed on a row.
    if (ui->treeItems->itemAt(pos)) {
        m_menu.addSeparator();
        m_menu.addAction(m_editName);
        m_menu.addAction(m_editPath);
        m_menu.addSeparator();
        m_menu.addAction(m_remove);
    }
    // pos is in viewport coordinates, so it is mapped from the viewport, not the tree.
    m_menu.exec(ui->treeItems->viewport()->mapToGlobal(pos));
}

void pathDialog::onNewClicked()
{
    // The row comes only with a folder: without one it would store its placeholder as a path.
    const QString folder = chooseFolder(nullptr, 0);
    if (!folder.isEmpty())
        appendRow(uniqueName(tr("Name"), 1), toConfiguredSeparators(folder));
}

void pathDialog::onRemoveSelected()
{
    // The current item is used, which can differ from the selection.
    QTreeWidgetItem *row = ui->treeItems->currentItem();
    if (!row)
        return;
    if (askYesNo(tr("Delete path ID"), tr("Are you sure you want to delete this ID?"), row->text(0)))
        delete row;
}

void pathDialog::onEditFirstColumnSelected()
{
    if (QTreeWidgetItem *row = firstSelected())
        ui->treeItems->editItem(row, 0);
}

void pathDialog::onEditSecondColumnSelected()
{
    // A null row makes chooseFolder only ask; nothing is changed.
    chooseFolder(firstSelected(), 2);
}

void pathDialog::treeDoubleClicked(QTreeWidgetItem *row, int column)
{
    if (!row)
        return;
    // In Single mode a double click anywhere on a row flips its Select box; treeItemDataChanged
    // then unticks any other row.
    if (mode == Single) {
        row->setCheckState(kSelectColumn,
                           row->checkState(kSelectColumn) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        return;
    }
    if (column == 0) {
        ui->treeItems->editItem(row, 0);
    } else if (column == 1) {
        // The row is read-only only while the chooser runs, and is made editable again whatever
        // the user chose.
        row->setFlags(row->flags() & ~Qt::ItemIsEditable);
        chooseFolder(row, 2);
        row->setFlags(row->flags() | Qt::ItemIsEditable);
    }
}

void pathDialog::treeItemDataChanged(QTreeWidgetItem *row, int column)
{
    // Only a Select box becoming ticked matters. Unticking, including the unticks made below,
    // returns here, so the loop does not recurse.
    if (mode != Single || column != kSelectColumn || row->checkState(kSelectColumn) != Qt::Checked)
        return;
    for (int i = 0; i < ui->treeItems->topLevelItemCount(); ++i) {
        QTreeWidgetItem *other = ui->treeItems->topLevelItem(i);
        if (other != row && other->checkState(kSelectColumn) == Qt::Checked)
            other->setCheckState(kSelectColumn, Qt::Unchecked);
    }
}

void pathDialog::onOkClicked()
{
    accept();
}

void pathDialog::onRemapIdClicked()
{
    // Without an identifier there is no old path to move the locations from.
    if (!currentIdentifier) {
        showInformation(tr("Invalid action"), tr("There was no 'Path' set for this group when opening dialog."),
                        QString());
        return;
    }
    if (!groupItem)
        return;
    QTreeWidgetItem *row = firstSelected();
    if (!row) {
        showInformation(tr("No item selected"), tr("No ID selected, please select the ID you want to remap to."),
                        QString());
        return;
    }
    const QString newId = row->text(0);
    const QString newPath = fromConfiguredSeparators(row->text(1));
    // A row with an empty name or folder is ignored without a message.
    if (newId.isEmpty() || newPath.isEmpty())
        return;
    // Ids are compared ignoring case, as in the constructor.
    if (newId.compare(currentIdentifier->id, Qt::CaseInsensitive) == 0) {
        showInformation(tr("Invalid action"), tr("Can't remap to the same path."), tr("Please select another one"));
        return;
    }
    if (!askYesNo(tr("Remap path"),
                  tr("All the paths of the children below Group '%1' will be remapped to the new one. Are you sure?")
                      .arg(groupItem->text(0)),
                  tr("%1:\t%2'%3'\n%4:\t%5'%6'")
                      .arg(tr("From"), currentIdentifier->id, currentIdentifier->path, tr("To"), newId, newPath)))
        return;
    // The group's locations may be the registry's own, whose folders a queued scan reads.
    if (refuseWhileScanning())
        return;
    // The old identifier is taken from the group row itself, not from currentIdentifier, and
    // before the group row is overwritten below.
    const Settings_User::pathIdentifier_t oldIdentifier{groupItem->text(1),
                                                        groupItem->data(1, locationitem::Role).toString()};
    const Settings_User::pathIdentifier_t newIdentifier{newId, newPath};
    // Only direct children of the group are remapped.
    for (int i = 0; i < groupItem->childCount(); ++i)
        remapLocationItem(groupItem->child(i), newIdentifier, oldIdentifier);
    groupItem->setData(1, locationitem::Role, newPath);
    groupItem->setText(1, newId);
    // Ticking the chosen row unticks the others through treeItemDataChanged.
    row->setCheckState(kSelectColumn, Qt::Checked);
    row->setSelected(true);
    // Set before accept so the caller sees it once exec returns.
    resultCode = RemappedId;
    accept();
}

void pathDialog::onRemapPathAllClicked()
{
    QTreeWidgetItem *row = firstSelected();
    if (!row) {
        showInformation(tr("Invalid action"), tr("No 'Path' selected, please select the path you want to remap"),
                        QString());
        return;
    }
    // The old folder is kept for the confirmation, since the row is only changed after the user
    // says Yes.
    const QString old = row->text(1);
    // Kind 0 leaves the row untouched; the confirmation below decides instead.
    const QString folder = chooseFolder(row, 0);
    if (folder.isEmpty())
        return;
    if (!askYesNo(tr("Change ID path"),
                  tr("All 'Groups' using ID '%1' will change their paths for their 'Locations' to the new one. This "
                     "is a destructive action. Do you want to continue?")
                      .arg(row->text(0)),
                  tr("%1:'%2'\n%3:'%4'").arg(tr("Old Path"), old, tr("New Path"), folder)))
        return;
    row->setText(1, folder);
    resultCode = RemappedAll;
    accept();
}

void pathDialog::dragEnterEvent(QDragEnterEvent *event)
{
    // Without accepting in Single mode, the drag shows that dropping is not allowed.
    if (mode != Multi)
        return;
    // The highlight marks the dialog as a drop target until the drag leaves or drops.
    setBackgroundRole(QPalette::Highlight);
    event->acceptProposedAction();
}

void pathDialog::dragMoveEvent(QDragMoveEvent *event)
{
    if (mode == Multi)
        event->acceptProposedAction();
}

void pathDialog::dragLeaveEvent(QDragLeaveEvent *event)
{
    setBackgroundRole(QPalette::Window);
    event->accept();
}

void pathDialog::dropEvent(QDropEvent *event)
{
    // Left unaccepted: the source is told nothing was taken.
    setBackgroundRole(QPalette::Window);
    if (mode != Multi)
        return;
    const QStringList paths = droppedPaths(event->mimeData());
    // Names are numbered from the row count without isNameFree. Example: with 3 rows and 2 dropped
    // paths, the new rows are "Name 3" and "Name 4".
    const int count = ui->treeItems->topLevelItemCount();
    for (int i = 0; i < paths.size(); ++i)
        appendRow(QStringLiteral("Name %1").arg(count + i), toConfiguredSeparators(droppedFolder(paths[i])));
}
