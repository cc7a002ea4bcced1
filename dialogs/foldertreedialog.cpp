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

const QString kSeparator = QStringLiteral("; ");


bool folderId(const QString &path, std::pair<unsigned long long, unsigned long long> *id)
{
    struct stat info;
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    *id = {static_cast<unsigned long long>(info.st_dev), static_cast<unsigned long long>(info.st_ino)};
    return true;
}

void expandTicked(QTreeWidgetItem *item)
{
    // An item is expanded when it or anything below it is ticked, so every tick is visible.
    for (int i = 0; i < item->childCount(); ++i)
        expandTicked(item->child(i));
    bool show = item->checkState(0) == Qt::Checked;
    for (int i = 0; i < item->childCount() && !show; ++i)
        show = item->child(i)->isExpanded() || item->child(i)->checkState(0) == Qt::Checked;
    if (show && item->childCount() > 0)
        item->setExpanded(true);
}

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
    m_loadTimer = new QTimer(this);
    m_loadTimer->setInterval(120);
    connect(m_loadTimer, &QTimer::timeout, this, &FolderTreeDialog::onTimerTickFolderLoadDelayed);
    m_loadTimer->start();
}

FolderTreeDialog::~FolderTreeDialog() = default;

void FolderTreeDialog::onTimerTickFolderLoadDelayed()
{
    // An empty root names no folder here; the tree stays empty rather than showing the
    // working folder's.
    if (m_root.isEmpty() || !QFileInfo(m_root).isDir())
        return;
    const QDir root(m_root);
    m_rootPath = root.absolutePath();
    m_excluded = m_excludeText.split(kSeparator, Qt::SkipEmptyParts);

    auto *rootItem = new QTreeWidgetItem({m_rootPath});
    rootItem->setFlags(Qt::ItemIsEnabled);
    rootItem->setCheckState(0, Qt::Checked);
    rootItem->setData(1, Qt::UserRole, true);
    std::set<fileId_t> visited;
    fileId_t id;
    if (folderId(m_rootPath, &id))
        visited.insert(id);
    loadFolders(root, rootItem, 0, visited);

    // Added whole, so the ticks made while loading report no change.
    ui->treeWidget->addTopLevelItem(rootItem);
    expandTicked(rootItem);
    ui->treeWidget->adjustSize();
    ui->lblLoading->hide();
    m_loadTimer->stop();
}

void FolderTreeDialog::loadFolders(const QDir &folder, QTreeWidgetItem *parent, int depth,
                                   std::set<fileId_t> &visited)
{
    // Symlinked folders are not entered, and a folder met before (a bind mount) not twice.
    const QFileInfoList entries = folder.entryInfoList(QDir::AllDirs | QDir::NoSymLinks);
    for (const QFileInfo &entry : entries) {
        if (!entry.isDir() || entry.baseName().isEmpty())
            continue;
        fileId_t id;
        if (!folderId(entry.absoluteFilePath(), &id) || !visited.insert(id).second)
            continue;
        auto *item = new QTreeWidgetItem(parent, {entry.baseName()});
        item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        QString relative = entry.absoluteFilePath().mid(m_rootPath.size());
        if (relative.startsWith(QLatin1Char('/')))
            relative.remove(0, 1);
        item->setData(0, Qt::UserRole, relative);
        item->setData(1, Qt::UserRole, false);
        bool ticked = m_excluded.contains(relative, Qt::CaseSensitive);
        if (depth >= 1 && parent->checkState(0) == Qt::Checked)
            ticked = true;
        item->setCheckState(0, ticked ? Qt::Checked : Qt::Unchecked);
        loadFolders(QDir(entry.absoluteFilePath()), item, depth + 1, visited);
    }
}

void FolderTreeDialog::onTreeItemChanged(QTreeWidgetItem *item, int column)
{
    Q_UNUSED(column);
    if (item->data(1, Qt::UserRole).toBool())
        return;
    const Qt::CheckState state = item->checkState(0) == Qt::Checked ? Qt::Checked : Qt::Unchecked;
    for (int i = 0; i < item->childCount(); ++i)
        item->child(i)->setCheckState(0, state);
}

void FolderTreeDialog::settingsOkClicked()
{
    QString text;
    if (QTreeWidgetItem *root = ui->treeWidget->topLevelItem(0))
        collectTicked(root, &text);
    selectedFolders = text;
    accept();
}
