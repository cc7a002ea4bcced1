/*
 * Shows a tree of folders below a root, with check boxes, and reads each folder's sub-folders only
 * when the folder is first expanded. The constructor starts a timer so the dialog can appear
 * before the root is touched. On its first tick the root item is built, and the paths to folders
 * already excluded are expanded, which reads them through readSubFolders. Every folder seen is
 * recorded by device and inode in m_visited, so a folder reached by a second route is not shown
 * again. Ticking a folder ticks its loaded descendants, and Accept collects the topmost ticked
 * folders.
 */
#include "dialogs/foldertreedialog.h"
#include "ui_foldertreedialog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidgetItem>

#include <sys/stat.h>

namespace {

// The same separator splits the incoming exclude text and joins the result, so "a; b/c" comes back
// in the same form.
const QString kSeparator = QStringLiteral("; ");
// Column 1 user role: the root item; column 2 user role: the item's sub-folders were read.
constexpr int kRootRole = Qt::UserRole;
// Column 0's UserRole holds each folder's path relative to the root, such as "a/b".
constexpr int kReadRole = Qt::UserRole + 1;

// stat follows symlinks; the pair of device and inode names one folder, however many paths lead to
// it. On failure it returns false and leaves id unchanged.
bool folderId(const QString &path, std::pair<unsigned long long, unsigned long long> *id)
{
    struct stat info;
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    *id = {static_cast<unsigned long long>(info.st_dev), static_cast<unsigned long long>(info.st_ino)};
    return true;
}

// Walks depth-first and does not descend into a ticked folder. If "a" and "a/b" are both ticked,
// only "a" is written. Only children that have been read are seen, and the root itself is never
// listed.
void collectTicked(const QTreeWidgetItem *item, QString *text)
{
    for (int i = 0; i < item->childCount(); ++i) {
        const QTreeWidgetItem *child = item->child(i);
        if (child->checkState(0) == Qt::Checked) {
            if (!text->isEmpty())
                *text += kSeparator;
            *text += child->data(0, Qt::UserRole).toString();
        } else {
            collectTicked(child, text);
        }
    }
}

// Linear search by relative path among the children already read.
QTreeWidgetItem *childNamed(QTreeWidgetItem *parent, const QString &relative)
{
    for (int i = 0; i < parent->childCount(); ++i)
        if (parent->child(i)->data(0, Qt::UserRole).toString() == relative)
            return parent->child(i);
    return nullptr;
}

} // namespace

FolderTreeDialog::FolderTreeDialog(const QString &rootFolder, const QString &excludeText, QWidget *parent)
    : QDialog(parent), ui(new Ui::FolderTreeDialog), m_root(rootFolder), m_excludeText(excludeText)
{
    ui->setupUi(this);
    ui->lblLoading->setText(tr("Loading - %1").arg(rootFolder));
    ui->buttonBox->button(QDialogButtonBox::Ok)->setText(tr("Accept"));
    ui->buttonBox->button(QDialogButtonBox::Cancel)->setText(tr("Cancel"));
    connect(ui->buttonBox, &QDialogButtonBox::accepted, this, &FolderTreeDialog::settingsOkClicked);
    connect(ui->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(ui->treeWidget, &QTreeWidget::itemChanged, this, &FolderTreeDialog::onTreeItemChanged);
    // A folder's sub-folders are read when it is first expanded: a large root never freezes
    // the window with a walk of everything below it.
    connect(ui->treeWidget, &QTreeWidget::itemExpanded, this, &FolderTreeDialog::readSubFolders);
    m_loadTimer = new QTimer(this);
    // The timer is stopped at its first timeout, so the load runs only once.
    m_loadTimer->setInterval(120);
    connect(m_loadTimer, &QTimer::timeout, this, &FolderTreeDialog::onTimerTickFolderLoadDelayed);
    m_loadTimer->start();
}

FolderTreeDialog::~FolderTreeDialog() = default;

void FolderTreeDialog::onTimerTickFolderLoadDelayed()
{
    m_loadTimer->stop();
    if (m_root.isEmpty() || !QFileInfo(m_root).isDir()) {
        // Nothing to choose from: Accept would only empty the exclude list.
        ui->lblLoading->setText(m_root.isEmpty() ? tr("The location has no folder yet.")
                                                 : tr("The folder %1 does not exist.").arg(m_root));
        ui->buttonBox->button(QDialogButtonBox::Ok)->setEnabled(false);
        return;
    }
    const QDir root(m_root);
    m_rootPath = root.absolutePath();
    // Empty parts are dropped; each entry is taken as a root-relative path with "/" between names.
    m_excluded = m_excludeText.split(kSeparator, Qt::SkipEmptyParts);
    fileId_t id;
    // The root is marked as seen, so a bind mount of the root found below it is skipped.
    if (folderId(m_rootPath, &id))
        m_visited.insert(id);

    auto *rootItem = new QTreeWidgetItem({m_rootPath});
    // The root cannot be ticked by the user. Its own tick is ignored: onTreeItemChanged returns
    // for it, and readSubFolders does not pass it down.
    rootItem->setFlags(Qt::ItemIsEnabled);
    rootItem->setCheckState(0, Qt::Checked);
    rootItem->setData(1, kRootRole, true);
    ui->treeWidget->addTopLevelItem(rootItem);
    // The item is added before it is expanded, because only an item in the tree emits
    // itemExpanded; that signal reads the root's children immediately.
    rootItem->setExpanded(true);
    // Every ticked folder is shown: the folders on its way are read and opened.
    for (const QString &excluded : m_excluded) {
        QTreeWidgetItem *at = rootItem;
        QString relative;
        // For "a/b/c" this looks up "a", then "a/b", then "a/b/c". It stops at a missing level or
        // at a ticked folder, so the excluded folder itself is shown but left closed.
        for (const QString &name : excluded.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
            relative += (relative.isEmpty() ? QString() : QStringLiteral("/")) + name;
            QTreeWidgetItem *next = childNamed(at, relative);
            if (!next)
                break;
            if (next->checkState(0) == Qt::Checked)
                break;
            at = next;
            // Expanding reads the next level so that childNamed can find the next part.
            at->setExpanded(true);
        }
    }
    ui->lblLoading->hide();
}

void FolderTreeDialog::readSubFolders(QTreeWidgetItem *parent)
{
    // Each item's folder is read at most once.
    if (parent->data(2, kReadRole).toBool())
        return;
    parent->setData(2, kReadRole, true);
    const bool isRoot = parent->data(1, kRootRole).toBool();
    const QString relativeParent = isRoot ? QString() : parent->data(0, Qt::UserRole).toString();
    const QDir folder(isRoot ? m_rootPath : m_rootPath + QLatin1Char('/') + relativeParent);
    // Symlinked folders are not entered, and a folder met before (a bind mount) not twice.
    const QFileInfoList entries = folder.entryInfoList(QDir::AllDirs | QDir::NoSymLinks, QDir::Name);
    QList<QTreeWidgetItem *> children;
    for (const QFileInfo &entry : entries) {
        if (!entry.isDir() || entry.baseName().isEmpty())
            continue;
        fileId_t id;
        // A failed stat, or an id already in m_visited (insert's second is false), skips the
        // entry.
        if (!folderId(entry.absoluteFilePath(), &id) || !m_visited.insert(id).second)
            continue;
        auto *item = new QTreeWidgetItem({entry.baseName()});
        item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        // The indicator is shown before the folder is read so that the folder can be expanded; it
        // is removed below if the folder turns out to have no sub-folders.
        item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
        const QString relative = relativeParent.isEmpty() ? entry.fileName() : relativeParent + '/' + entry.fileName();
        item->setData(0, Qt::UserRole, relative);
        item->setData(1, kRootRole, false);
        // A folder is ticked when the exclude list names its exact path, case-sensitively, or when
        // its parent is ticked. The root's tick is ignored for this.
        const bool ticked = m_excluded.contains(relative, Qt::CaseSensitive) ||
                            (!isRoot && parent->checkState(0) == Qt::Checked);
        item->setCheckState(0, ticked ? Qt::Checked : Qt::Unchecked);
        children << item;
    }
    // Added whole, so the ticks made here report no change.
    parent->addChildren(children);
    if (children.isEmpty())
        parent->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

void FolderTreeDialog::onTreeItemChanged(QTreeWidgetItem *item, int column)
{
    Q_UNUSED(column);
    if (item->data(1, kRootRole).toBool())
        return;
    // A partial state counts as unticked. Each child's setCheckState fires this handler again, so
    // the tick runs down through every loaded descendant.
    const Qt::CheckState state = item->checkState(0) == Qt::Checked ? Qt::Checked : Qt::Unchecked;
    for (int i = 0; i < item->childCount(); ++i)
        item->child(i)->setCheckState(0, state);
}

void FolderTreeDialog::settingsOkClicked()
{
    QTreeWidgetItem *root = ui->treeWidget->topLevelItem(0);
    if (!root) {
        // No tree was shown: the list stays as it was.
        selectedFolders = m_excludeText;
        accept();
        return;
    }
    QString text;
    // The result starts at the root's children, so the root is never part of it.
    collectTicked(root, &text);
    selectedFolders = text;
    accept();
}
