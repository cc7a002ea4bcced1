/*
 * Edits filter presets as two-column rows, holding a title and a pattern, with add, remove, rename
 * and edit-pattern actions reached from buttons and a context menu. Nothing fills the rows until
 * reloadFilters is called, and it reads them from g_settings.user.filterBoxes. The dialog writes
 * to the global settings only when adding from a file: it loads the chosen file's filters section
 * and then rebuilds every row from the result. Ok only accepts, and callers read the rows through
 * filterTree.
 */
#include "dialogs/filterdialog.h"
#include "ui_filterdialog.h"

#include "settings/actions.h"
#include "settings/messageboxes.h"
#include "settings/presettitle.h"
#include "settings/settings_registry.h"

#include <QFileDialog>
#include <QHeaderView>
#include <QMenu>

namespace {

// Rows are editable so that the edit actions and the view's own triggers can change either column.
constexpr Qt::ItemFlags kRowFlags = Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled;

QTreeWidgetItem *appendRow(QTreeWidget *tree, const QString &title, const QString &data)
{
    auto *row = new QTreeWidgetItem({title, data});
    row->setFlags(kRowFlags);
    tree->addTopLevelItem(row);
    return row;
}

} // namespace

filterDialog::filterDialog(QWidget *parent) : QDialog(parent), ui(new Ui::filterDialog), m_menu(new QMenu)
{
    ui->setupUi(this);
    // Names stay whole, also when one is renamed or added.
    ui->treeFilters->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    setWindowTitle(tr("Filters"));
    m_add = createAction(this, "Add Filter", SLOT(onAddClicked()), QKeySequence(), nullptr);
    m_remove = createAction(this, "Remove Filter", SLOT(onRemoveSelected()), QKeySequence(Qt::Key_Delete), nullptr);
    m_editName = createAction(this, "Edit Name", SLOT(onEditNameSelected()), QKeySequence(), nullptr);
    m_editFilter = createAction(this, "Edit Filter", SLOT(onEditFilterSelected()), QKeySequence(), nullptr);
    connect(ui->btnAdd, &QPushButton::clicked, this, &filterDialog::onAddClicked);
    connect(ui->btnAddFromFile, &QPushButton::clicked, this, &filterDialog::onAddFromFileClicked);
    connect(ui->btnOk, &QPushButton::clicked, this, &filterDialog::onOkClicked);
    connect(ui->treeFilters, &QWidget::customContextMenuRequested, this, &filterDialog::showContextMenu);
}

filterDialog::~filterDialog() = default;

QTreeWidget *filterDialog::filterTree() const
{
    return ui->treeFilters;
}

void filterDialog::reloadFilters()
{
    // Rows are reused by index and missing ones appended, so rows past the preset count are left
    // as they are. Only onAddFromFileClicked empties the tree first.
    const QList<Settings_User::filterBox_t> &presets = g_settings.user.filterBoxes;
    for (int i = 0; i < presets.size(); ++i) {
        QTreeWidgetItem *row = ui->treeFilters->topLevelItem(i);
        if (!row)
            row = appendRow(ui->treeFilters, QString(), QString());
        row->setText(0, shownPresetTitle(presets[i].title));
        row->setText(1, presets[i].data);
    }
}

void filterDialog::showContextMenu(QPoint pos)
{
    // The menu is rebuilt on each request; edit and remove are offered only when the click lands
    // on a row.
    m_menu->clear();
    m_menu->addAction(m_add);
    if (ui->treeFilters->itemAt(pos)) {
        m_menu->addSeparator();
        m_menu->addAction(m_editName);
        m_menu->addAction(m_editFilter);
        m_menu->addSeparator();
        m_menu->addAction(m_remove);
    }
    // The position arrives in the viewport's coordinates, so it is mapped from the viewport and
    // not from the tree.
    m_menu->exec(ui->treeFilters->viewport()->mapToGlobal(pos));
}

void filterDialog::onAddClicked()
{
    // The new row carries placeholder texts and exists only in the dialog until the caller copies
    // the rows back.
    appendRow(ui->treeFilters, tr("Name"), tr("Filter"));
}

void filterDialog::onAddFromFileClicked()
{
    const QString file = QFileDialog::getOpenFileName(this, tr("Select File"), QString(),
                                                      QStringLiteral("Tarnelo (user.settings)"));
    if (!file.isEmpty())
        g_settings.user.load(file, Settings_User::SECTION_FILTERS);
    // Rows not yet accepted give way to the global list, chosen file or not.
    while (ui->treeFilters->topLevelItemCount() > 0)
        delete ui->treeFilters->takeTopLevelItem(ui->treeFilters->topLevelItemCount() - 1);
    reloadFilters();
}

void filterDialog::onRemoveSelected()
{
    QTreeWidgetItem *row = ui->treeFilters->currentItem();
    if (!row)
        return;
    // The row's title goes to the question as its detail text. Deleting the item also removes it
    // from the tree.
    if (askYesNo(tr("Delete filter"), tr("Are you sure you want to delete this filter?"), row->text(0)))
        delete row;
}

void filterDialog::editFirstSelected(int column)
{
    // With nothing selected, nothing is edited.
    const QList<QTreeWidgetItem *> selected = ui->treeFilters->selectedItems();
    if (!selected.isEmpty())
        ui->treeFilters->editItem(selected.first(), column);
}

void filterDialog::onEditNameSelected()
{
    editFirstSelected(0);
}

void filterDialog::onEditFilterSelected()
{
    editFirstSelected(1);
}

void filterDialog::onOkClicked()
{
    // Only closes with Accepted; the rows stay for the caller to read.
    accept();
}
