#pragma once

#include <QDialog>
#include <QStringList>
#include <QTreeWidgetItem>

#include <functional>

class QMenu;
class QPushButton;
class QTreeWidget;
class QAction;

// The argument templates of one external editor, one row each, with at most one ticked: the
// ticked row's position becomes the editor's selected template. Filled from a stored editor or
// from a settings-page row's own list, and written back the same way after OK.
class TreeWidgetDialog : public QDialog
{
    Q_OBJECT
public:
    TreeWidgetDialog(QWidget *parent, const QStringList &headerLabels);

    void fillParameters(int editorIndex);
    void fillFromList(const QStringList &list, int selected);
    // Write the rows back; the page row's argument column and its index data follow the tick.
    void storeParameters(QTreeWidgetItem *pageRow);
    void storeToList(QTreeWidgetItem *pageRow, QStringList &list);

signals:
    void checkStateChanged(QTreeWidgetItem *item, bool ticked);

public slots:
    void showContextMenuArgs(const QPoint &pos);
    void CloseDialogOk();
    void CloseDialogCancel();
    void checkStateHasChanged(QTreeWidgetItem *item, bool ticked);
    void AddNewArg();
    void RemoveArg();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fillRows(const QStringList &texts, int selected);
    // Hands each row's text to append; the page row takes the ticked one, whose position is
    // returned (-1 for none).
    int storeRows(QTreeWidgetItem *pageRow, const std::function<void(const QString &)> &append);

    QTreeWidget *m_list = nullptr;
    QPushButton *m_add = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
    int m_editorIndex = -1;
    QStringList m_texts;
    QMenu *m_menu = nullptr;
    QAction *m_removeAction = nullptr;
    QAction *m_addAction = nullptr;
};

// A template row: a change of its tick tells the dialog it belongs to, so that only one stays
// ticked. The first tick state given to a new row tells nobody.
class QTreeWidgetTreeItem_SingleChecked : public QTreeWidgetItem
{
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    void setData(int column, int role, const QVariant &value) override;
};
