/*
 * Builds the settings window's Groups page: a tree of groups with their locations, filled from the
 * stored groups, with buttons, a context menu and window-wide shortcuts that call the tree's own
 * editing methods. Rows made by ReloadGroups point at the stored location records, while rows from
 * a loaded file get editor-owned copies. Path identifiers are written straight into
 * g_settings.user by the path dialog and by LoadFromFile; loaded identifiers are recorded so the
 * destructor takes them out unless keepLoadedIdentifiers emptied the list first. The modified and
 * locationsEdited flags tell the window what changed.
 */
#include "dialogs/page_groups.h"
#include "ui_page_groups.h"

#include "dialogs/groupitemdelegate.h"
#include "dialogs/includepatterns.h"
#include "dialogs/locationitem.h"
#include "dialogs/pathdialog.h"
#include "dialogs/scanrefusal.h"
#include "dialogs/treewidget_custom.h"
#include "settings/actions.h"
#include "settings/messageboxes.h"
#include "settings/settings_registry.h"

#include <QDir>
#include <QFileDialog>

#include <algorithm>

page_groups::page_groups(QWidget *parent) : QWidget(parent), ui(new Ui::page_groups)
{
    ui->setupUi(this);
    m_addGroup = createAction(this, "Add Group", SLOT(AddGroup()), QKeySequence(), nullptr);
    m_rename = createAction(this, "Rename", SLOT(RenameGroup()), QKeySequence(), nullptr);
    m_adjustPath = createAction(this, "Adjust Path", SLOT(SetPath()), QKeySequence(), nullptr);
    m_addLocation = createAction(this, "Add Location", SLOT(ShowLocationPage()), QKeySequence(), nullptr);
    m_pasteLocation = createAction(this, "Paste Location", SLOT(PasteLocation()), QKeySequence(Qt::CTRL | Qt::Key_F), this);
    m_modifyLocations =
        createAction(this, "Modify Locations", SLOT(ShowLocationPageEditAll()), QKeySequence(), nullptr);
    m_copyLocation = createAction(this, "Copy Location", SLOT(CopyLocation()), QKeySequence(Qt::CTRL | Qt::Key_D), this);
    m_modifyItem = createAction(this, "Modify Item", SLOT(ShowLocationPage()), QKeySequence(), nullptr);
    m_remove = createAction(this, "Remove", SLOT(RemoveNodeFromAction()), QKeySequence(Qt::Key_Delete), this);
    m_copyGroup = createAction(this, "Copy Group", SLOT(CopyGroup()), QKeySequence(Qt::CTRL | Qt::Key_C), this);
    m_pasteGroup = createAction(this, "Paste Group", SLOT(PasteGroup()), QKeySequence(Qt::CTRL | Qt::Key_V), this);
    // The shortcuts answer while the settings window is active.
    for (QAction *action : {m_pasteLocation, m_copyLocation, m_remove, m_copyGroup, m_pasteGroup})
        action->setShortcutContext(Qt::WindowShortcut);

    connect(ui->addGroupButton, &QPushButton::clicked, this, &page_groups::AddGroup);
    connect(ui->addLocationButton, &QPushButton::clicked, this, &page_groups::AddLocation);
    connect(ui->addPath, &QPushButton::clicked, this, &page_groups::AddPath);
    connect(ui->addFromFile, &QPushButton::clicked, this, &page_groups::LoadFromFile);

    ui->groups->setItemDelegate(new ItemDelegate(ui->groups));
    ui->groups->setRootIsDecorated(true);
    connect(ui->groups, &QWidget::customContextMenuRequested, this, &page_groups::ShowContextMenu);
    connect(ui->groups, &QTreeWidget::itemChanged, this, &page_groups::onItemChanged);
    ui->groups->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                                QAbstractItemView::EditKeyPressed);
    // Double-clicks open the location editor or, on a group's second column, the path dialog, so
    // they do not also fold the group.
    ui->groups->setExpandsOnDoubleClick(false);
    // itemChanged is already connected, but appendGroupRow sets each row's values before the row
    // joins the tree, so the fill emits no itemChanged.
    ReloadGroups();
    connect(ui->groups, &QTreeWidget::itemDoubleClicked, this, &page_groups::treeDoubleClicked);
    applyTexts();
}

page_groups::~page_groups()
{
    // Removes every entry equal to an identifier LoadFromFile added; after keepLoadedIdentifiers
    // the list is empty and nothing is removed.
    std::vector<Settings_User::pathIdentifier_t> &identifiers = g_settings.user.pathIdentifiers;
    for (const Settings_User::pathIdentifier_t &loaded : m_loadedIdentifiers)
        identifiers.erase(std::remove(identifiers.begin(), identifiers.end(), loaded), identifiers.end());
}

TreeWidget_Custom *page_groups::tree() const
{
    return ui->groups;
}

bool page_groups::isModified() const
{
    return modified || ui->groups->modified;
}

QTreeWidgetItem *page_groups::firstSelectedItem() const
{
    const QList<QTreeWidgetItem *> selected = ui->groups->selectedItems();
    // Null when nothing is selected.
    return selected.isEmpty() ? nullptr : selected.first();
}

void page_groups::selectGroup(int index)
{
    // An index past the last group gives null and leaves the selection unchanged.
    QTreeWidgetItem *row = ui->groups->topLevelItem(index);
    if (!row)
        return;
    ui->groups->setCurrentItem(row);
    ui->groups->scrollToItem(row);
}

void page_groups::applyTexts()
{
    ui->addGroupButton->setText(tr("ADD GROUP"));
    ui->addLocationButton->setText(tr("ADD LOCATION"));
    ui->addFromFile->setText(tr("ADD FROM FILE"));
    ui->addPath->setText(tr("PATHS"));
    m_addGroup->setText(tr("Add Group"));
    m_rename->setText(tr("Rename"));
    m_adjustPath->setText(tr("Adjust Path"));
    m_addLocation->setText(tr("Add Location"));
    m_pasteLocation->setText(tr("Paste Location"));
    m_modifyLocations->setText(tr("Modify Locations"));
    m_copyLocation->setText(tr("Copy Location"));
    m_modifyItem->setText(tr("Modify Item"));
    m_remove->setText(tr("Remove"));
    m_copyGroup->setText(tr("Copy Group"));
    m_pasteGroup->setText(tr("Paste Group"));
}

// Column roles carry the stored values: column 0 the active flag, column 1 the identifier path,
// column 2 the mask index (-1 for copies). Without copyRecords each child points into
// group.locations, so that vector must not grow or shrink while the rows exist.
void page_groups::appendGroupRow(Settings_User::group_t &group, bool copyRecords)
{
    QTreeWidgetItem *row = TreeWidget_Custom::newGroupRow(group.name);
    row->setCheckState(0, group.active ? Qt::Checked : Qt::Unchecked);
    row->setData(0, locationitem::Role, group.active);
    row->setText(1, group.idname);
    row->setData(1, locationitem::Role, group.idpath);
    // A copied group is new to the stored list and takes a free mask index when stored.
    row->setData(2, locationitem::Role, copyRecords ? -1 : group.maskIndex);
    for (Settings_User::location_t &location : group.locations) {
        Settings_User::location_t *record = &location;
        if (copyRecords) {
            record = TreeWidget_Custom::newOwnedLocation();
            *record = location;
            record->editorOwned = true;
        }
        QTreeWidgetItem *child = TreeWidget_Custom::newLocationRow(record);
        child->setData(1, locationitem::Role, location.active);
        // Only a location shown under a path other than its own records the group's identifier
        // name.
        if (!location.uipath.isEmpty() && location.uipath != location.path)
            child->setData(2, locationitem::Role, group.idname);
        child->setCheckState(0, location.active ? Qt::Checked : Qt::Unchecked);
        row->addChild(child);
    }
    // Added to the tree only after its children, and expanded afterwards, since an item outside a
    // tree cannot be expanded.
    ui->groups->addTopLevelItem(row);
    row->setExpanded(true);
}

void page_groups::ReloadGroups()
{
    TreeWidget_Custom *tree = ui->groups;
    // Counting down keeps the indices of the groups not yet removed valid; each RemoveNode call
    // also sets modified.
    for (int i = tree->topLevelItemCount() - 1; i >= 0; --i)
        RemoveNode(tree->topLevelItem(i));
    for (Settings_User::group_t &group : g_settings.groups())
        appendGroupRow(group, false);
    if (tree->topLevelItemCount() > 0)
        tree->resizeColumnToContents(0);
}

void page_groups::ShowContextMenu(QPoint pos)
{
    m_menu.clear();
    // The menu is picked by the first selected row, while the click position only decides between
    // empty space and a row; a click on a row with nothing selected shows no menu.
    QTreeWidgetItem *row = firstSelectedItem();
    if (!ui->groups->itemAt(pos)) {
        m_menu.addAction(m_addGroup);
        m_menu.addAction(m_pasteGroup);
        // Paste is offered only while a copied group is held.
        m_pasteGroup->setEnabled(ui->groups->copiedGroup);
    } else if (row && row->parent()) {
        m_menu.addAction(m_modifyItem);
        m_menu.addAction(m_copyLocation);
        m_menu.addSeparator();
        m_menu.addAction(m_remove);
    } else if (row) {
        m_menu.addAction(m_rename);
        m_menu.addAction(m_copyGroup);
        m_menu.addAction(m_pasteGroup);
        m_pasteGroup->setEnabled(ui->groups->copiedGroup);
        m_menu.addAction(m_modifyLocations);
        m_menu.addSeparator();
        m_menu.addAction(m_addLocation);
        m_menu.addAction(m_pasteLocation);
        m_pasteLocation->setEnabled(ui->groups->copiedLocation);
        m_menu.addSeparator();
        m_menu.addAction(m_adjustPath);
        m_menu.addSeparator();
        m_menu.addAction(m_remove);
    }
    if (!m_menu.isEmpty())
        m_menu.exec(ui->groups->viewport()->mapToGlobal(pos));
}

void page_groups::RenameGroup()
{
    if (QTreeWidgetItem *row = firstSelectedItem())
        ui->groups->editItem(row, 0);
}

void page_groups::storePathIdentifiers(const pathDialog &dialog)
{
    // The dialog's list replaces the stored one whole: column 0 is the id, column 1 the displayed
    // path, passed through fromConfiguredSeparators.
    g_settings.user.pathIdentifiers.clear();
    const QTreeWidget *rows = dialog.tree();
    for (int i = 0; i < rows->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = rows->topLevelItem(i);
        g_settings.addPathIdentifier(row->text(0), fromConfiguredSeparators(row->text(1)));
    }
}

void page_groups::SetPath()
{
    QTreeWidgetItem *row = groupRowOf(firstSelectedItem());
    const Settings_User::pathIdentifier_t *identifier = nullptr;
    // The dialog opens on the group's current identifier, looked up by the id shown in column 1.
    if (row && !row->text(1).isEmpty())
        identifier = g_settings.findPathIdentifier(row->text(1));
    pathDialog dialog(this, pathDialog::Single, identifier, row);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Identifiers are stored even when no group is selected; only the group update below needs
    // one.
    storePathIdentifiers(dialog);
    Settings_User::pathIdentifier_t chosen;
    // With no ticked row, chosen stays empty, so the group's locations and its id and path are
    // cleared.
    if (const QTreeWidgetItem *ticked = dialog.selectedRow())
        chosen = {ticked->text(0), fromConfiguredSeparators(ticked->text(1))};
    if (!row)
        return;
    for (int i = 0; i < row->childCount(); ++i)
        applyIdentifierToLocationItem(row->child(i), &chosen, false);
    row->setData(1, locationitem::Role, chosen.path);
    row->setText(1, chosen.id);
}

void page_groups::AddPath()
{
    pathDialog dialog(this, pathDialog::Multi, nullptr, nullptr);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The refusal check comes before storing, so a refused remap leaves the stored identifiers
    // unchanged.
    const int code = dialog.resultCode;
    // Moving locations rewrites the folders a queued scan reads.
    if (code == pathDialog::RemappedAll && refuseWhileScanning())
        return;
    storePathIdentifiers(dialog);
    // Locations are relocated only when the dialog reports a full remap; otherwise the groups are
    // just matched again.
    VerifyPaths(code == pathDialog::RemappedAll);
}

void page_groups::VerifyPaths(bool relocate)
{
    for (int g = 0; g < ui->groups->topLevelItemCount(); ++g) {
        QTreeWidgetItem *row = ui->groups->topLevelItem(g);
        // Groups without an identifier are left alone.
        if (row->text(1).isEmpty())
            continue;
        const Settings_User::pathIdentifier_t *identifier = g_settings.findPathIdentifier(row->text(1));
        // An identifier that no longer exists is passed as null to each location and clears the
        // group's id and path; locations move only when the identifier exists and relocate is set.
        for (int i = 0; i < row->childCount(); ++i)
            applyIdentifierToLocationItem(row->child(i), identifier, identifier && relocate);
        row->setData(1, locationitem::Role, identifier ? identifier->path : QString());
        row->setText(1, identifier ? identifier->id : QString());
    }
}

void page_groups::CopyLocation()
{
    QTreeWidgetItem *row = firstSelectedItem();
    if (row && row->parent()) {
        // Only the row pointer is kept, so the paste reads the row as it is then; only location
        // rows qualify, as CopyGroup below takes only top-level rows.
        ui->groups->copiedLocation = row;
        m_pasteLocation->setEnabled(true);
    }
}

void page_groups::PasteLocation()
{
    ui->groups->pasteLocation(firstSelectedItem());
}

void page_groups::CopyGroup()
{
    QTreeWidgetItem *row = firstSelectedItem();
    if (row && !row->parent()) {
        ui->groups->copiedGroup = row;
        m_pasteGroup->setEnabled(true);
    }
}

void page_groups::PasteGroup()
{
    ui->groups->pasteGroup();
}

void page_groups::AddGroup()
{
    // The page counts as modified only when the tree reports that a group was added.
    if (ui->groups->addGroupItem(QString()))
        modified = true;
}

void page_groups::AddLocation()
{
    ui->groups->addLocation();
    modified = true;
}

void page_groups::LoadFromFile()
{
    // The variable serves both as the filter list and as the chosen filter the dialog writes back.
    QString filter = QStringLiteral("Tarnelo (*.settings)");
    const QString file = QFileDialog::getOpenFileName(this, tr("Select File"), QString(), filter, &filter);
    if (file.isEmpty())
        return;
    // The loaded identifiers join the list a queued scan reads.
    if (refuseWhileScanning())
        return;
    // Read beside the stored groups, so groups and identifiers already there are not added twice.
    Settings_User incoming(g_settings.user);
    // The counts mark where the newly read entries start in incoming: with 3 stored groups and a
    // file adding 2, indices 3 and 4 become rows.
    const size_t knownGroups = incoming.groups.size();
    const size_t knownIdentifiers = incoming.pathIdentifiers.size();
    if (!incoming.load(file, Settings_User::SECTION_GROUPS)) {
        showInformation(tr("Add from file"), tr("The file could not be read."), QDir::toNativeSeparators(file));
        return;
    }
    // When the tree refuses the added count, nothing from the file is taken.
    if (!ui->groups->roomForGroups(int(incoming.groups.size() - knownGroups)))
        return;
    // The groups join the tree as new rows: the edits made on the page stay, and a cancelled
    // settings window stores none of them.
    for (size_t i = knownGroups; i < incoming.groups.size(); ++i)
        appendGroupRow(incoming.groups[i], true);
    // The rows need the identifiers to be known; a cancelled window takes them back.
    for (size_t i = knownIdentifiers; i < incoming.pathIdentifiers.size(); ++i) {
        const Settings_User::pathIdentifier_t &identifier = incoming.pathIdentifiers[i];
        g_settings.addPathIdentifier(identifier.id, identifier.path);
        m_loadedIdentifiers.push_back(identifier);
    }
    if (incoming.groups.size() > knownGroups) {
        ui->groups->resizeColumnToContents(0);
        modified = true;
    }
    // Set whenever the file was read and accepted, even when it brought no groups.
    locationsEdited = true;
}

void page_groups::keepLoadedIdentifiers()
{
    m_loadedIdentifiers.clear();
}

void page_groups::treeDoubleClicked(QTreeWidgetItem *row, int column)
{
    if (!row)
        return;
    if (row->parent()) {
        // The row is kept non-editable while the location editor is open and made editable again
        // afterwards.
        row->setFlags(row->flags() & ~Qt::ItemIsEditable);
        if (ui->groups->editLocation(row, false))
            locationsEdited = true;
        row->setFlags(row->flags() | Qt::ItemIsEditable);
    } else if (column == 1) {
        // Other columns of a group row have no double-click action here.
        SetPath();
    }
}

void page_groups::ShowLocationPage()
{
    if (ui->groups->editLocation(firstSelectedItem(), false))
        locationsEdited = true;
}

void page_groups::ShowLocationPageEditAll()
{
    if (ui->groups->editLocation(firstSelectedItem(), true))
        locationsEdited = true;
}

void page_groups::onItemChanged(QTreeWidgetItem *row, int column)
{
    // Only location rows have a record; for a group row just the name column is resized.
    if (Settings_User::location_t *location = locationOf(row)) {
        if (column == 0) {
            takeTypedPath(row);
        } else if (column == 1) {
            location->include = includeWithWildcards(row->text(1));
            // Shown as stored; the change this makes comes back here once with the same text.
            row->setText(1, location->include);
        }
    }
    // A renamed group or location keeps its name whole.
    if (column == 0)
        ui->groups->resizeColumnToContents(0);
    modified = true;
}

void page_groups::RemoveNodeFromAction()
{
    QTreeWidgetItem *row = firstSelectedItem();
    if (!row)
        return;
    // The question and title name a location or a group by the row's level, with the row's name as
    // detail.
    const QString kind = row->parent() ? tr("location") : tr("group");
    const QString title = row->parent() ? tr("Delete location") : tr("Delete group");
    if (askYesNo(title, tr("Are you sure you want to delete this %1?").arg(kind), row->text(0)))
        RemoveNode(row);
}

void page_groups::RemoveNode(QTreeWidgetItem *row)
{
    if (!row)
        return;
    // The parent is read before the row is discarded; a group left with no locations is then
    // unchecked.
    QTreeWidgetItem *group = row->parent();
    ui->groups->discardRow(row);
    if (group && group->childCount() == 0)
        group->setCheckState(0, Qt::Unchecked);
    modified = true;
}
