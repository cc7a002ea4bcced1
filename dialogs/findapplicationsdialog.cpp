/*
 * Builds the editor-choice dialog in code and then runs discovery in a fixed order. It loads the
 * list, resolves records through shortcuts and then by program search, appends the locator's
 * installations, and sorts everything by name. fillRows shows only the records that have a
 * resolved path. It then keeps each row's tick and its selection in step through two handlers
 * guarded by m_mirroring. Callers read count, exePath and isChecked by row number.
 */
#include "dialogs/findapplicationsdialog.h"

#include "dialogs/editordiscovery.h"
#include "settings/icons.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

FindApplicationsDialog::FindApplicationsDialog(QWidget *parent, const QString &listPath) : QDialog(parent)
{
    // Registers the applocation resource so that the default list path in the resource system can
    // be opened.
    Q_INIT_RESOURCE(applocation);
    setObjectName(QStringLiteral("FindApplicationsDialog"));
    setWindowTitle(tr("Choose External Editors"));
    resize(459, 319);
    auto *layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("treeWidget"));
    m_list->setHeaderHidden(true);
    m_list->setRootIsDecorated(false);
    m_list->setItemsExpandable(false);
    m_list->setExpandsOnDoubleClick(false);
    m_list->setUniformRowHeights(true);
    m_list->setIconSize(QSize(32, 32));
    // MultiSelection makes each click toggle one row without clearing the others, just as a tick
    // box does.
    m_list->setSelectionMode(QAbstractItemView::MultiSelection);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(m_list);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    buttons->setObjectName(QStringLiteral("buttonBox"));
    buttons->button(QDialogButtonBox::Ok)->setText(tr("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(tr("Cancel"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    m_apps = loadAppLocations(listPath);
    findShortcutLinks(m_apps);
    // Runs after findShortcutLinks because it skips records that already have a path, so a
    // shortcut match takes precedence.
    findUnresolvedPrograms(m_apps);
    // These records are appended as they are and do not go through the two resolving steps.
    const std::vector<application_t> installed = findLocatorInstallations();
    m_apps.insert(m_apps.end(), installed.begin(), installed.end());
    // A stable sort keeps list order among names that compare equal, as with "Editor" and
    // "editor".
    std::stable_sort(m_apps.begin(), m_apps.end(), [](const application_t &a, const application_t &b) {
        return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
    });
    fillRows();
}

void FindApplicationsDialog::fillRows()
{
    for (const application_t &app : m_apps) {
        // Unresolved records get no row, so row numbers need not match indices into m_apps; the
        // path kept in UserRole is what exePath returns.
        if (app.resolvedPath.isEmpty())
            continue;
        auto *item = new QTreeWidgetItem(m_list);
        item->setText(0, app.name);
        item->setIcon(0, iconFromFile(app.resolvedPath));
        item->setCheckState(0, Qt::Checked);
        item->setData(0, Qt::UserRole, app.resolvedPath);
        item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
    }
    if (m_list->topLevelItemCount() == 0)
        showNothingFound();
    // Ticks and selection are both set before the handlers are connected, so setting them up
    // triggers no mirroring.
    m_list->selectAll();
    m_list->resizeColumnToContents(0);
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &FindApplicationsDialog::selectionChanged);
    connect(m_list, &QTreeWidget::itemChanged, this, &FindApplicationsDialog::itemChanged);
}

void FindApplicationsDialog::showNothingFound()
{
    // An empty list would look like a list still being filled.
    auto *notice = new QLabel(this);
    notice->setObjectName(QStringLiteral("nothingFound"));
    notice->setWordWrap(true);
    notice->setTextInteractionFlags(Qt::TextSelectableByMouse);
    notice->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    notice->setText(tr("No known editor was found.") + QStringLiteral("\n\n") + tr("Looked for their desktop files in:")
                    + QStringLiteral("\n") + shortcutFolders().join(QLatin1Char('\n')) + QStringLiteral("\n\n")
                    + tr("and for their programs in the folders of PATH:") + QStringLiteral("\n")
                    + programFolders().join(QLatin1Char('\n')));
    m_list->hide();
    // The notice goes above the hidden list with stretch 1 and so takes the list's place. layout()
    // is the QVBoxLayout made in the constructor.
    static_cast<QVBoxLayout *>(layout())->insertWidget(0, notice, 1);
}

int FindApplicationsDialog::count() const
{
    // This is 0 when nothing was found.
    return m_list->topLevelItemCount();
}

QString FindApplicationsDialog::exePath(int row) const
{
    const QTreeWidgetItem *item = m_list->topLevelItem(row);
    // A row out of range gives an empty path, and isChecked gives false for it.
    return item ? item->data(0, Qt::UserRole).toString() : QString();
}

bool FindApplicationsDialog::isChecked(int row) const
{
    const QTreeWidgetItem *item = m_list->topLevelItem(row);
    return item && item->checkState(0) == Qt::Checked;
}

void FindApplicationsDialog::selectionChanged(const QItemSelection &selected, const QItemSelection &deselected)
{
    if (m_mirroring)
        return;
    m_mirroring = true;
    // The list has one column, so each row yields one index; the rows are top-level because the
    // list is flat.
    for (const QModelIndex &index : selected.indexes())
        m_list->topLevelItem(index.row())->setCheckState(0, Qt::Checked);
    for (const QModelIndex &index : deselected.indexes())
        m_list->topLevelItem(index.row())->setCheckState(0, Qt::Unchecked);
    m_mirroring = false;
}

void FindApplicationsDialog::itemChanged(QTreeWidgetItem *item)
{
    if (m_mirroring)
        return;
    m_mirroring = true;
    // setSelected fires selectionChanged, which returns at once while the flag is set.
    item->setSelected(item->checkState(0) == Qt::Checked);
    m_mirroring = false;
}
