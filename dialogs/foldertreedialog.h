#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

#include <memory>
#include <set>
#include <utility>

class QTimer;
class QTreeWidgetItem;

namespace Ui {
class FolderTreeDialog;
}

// The sub-folders of a location's folder with check boxes, ticked where its exclude list names
// them; a folder's sub-folders are read when it is expanded. Accept yields the topmost ticked
// folders, relative to the root, joined with "; ".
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
    void readSubFolders(QTreeWidgetItem *parent);

private:
    using fileId_t = std::pair<unsigned long long, unsigned long long>;

    std::unique_ptr<Ui::FolderTreeDialog> ui;
    QString m_root;
    QString m_excludeText;
    QStringList m_excluded;
    QString m_rootPath;
    QTimer *m_loadTimer = nullptr;
    std::set<fileId_t> m_visited;
};
