#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

#include <memory>
#include <set>
#include <utility>

class QDir;
class QTimer;
class QTreeWidgetItem;

namespace Ui {
class FolderTreeDialog;
}

// The sub-folders of a location's folder with check boxes, ticked where its exclude list names
// them. Accept yields the topmost ticked folders, relative to the root, joined with "; ".
class FolderTreeDialog : public QDialog
{
    Q_OBJECT
public:
    FolderTreeDialog(const QString &rootFolder, const QString &excludeText, QWidget *parent = nullptr);
    ~FolderTreeDialog() override;

    QString selectedFolders;

public slots:
    void settingsOkClicked();
    void onTreeItemChanged(QTreeWidgetItem *item, int column);
    void onTimerTickFolderLoadDelayed();

private:
    using fileId_t = std::pair<unsigned long long, unsigned long long>;
    void loadFolders(const QDir &folder, QTreeWidgetItem *parent, int depth, std::set<fileId_t> &visited);

    std::unique_ptr<Ui::FolderTreeDialog> ui;
    QString m_root;
    QString m_excludeText;
    QStringList m_excluded;
    QString m_rootPath;
    QTimer *m_loadTimer = nullptr;
};
