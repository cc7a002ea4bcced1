#pragma once

#include <QStringList>
#include <QWidget>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The "External Editors" page of the settings window: one row per external program with its
// executable, icon, argument templates (the selected one shown and editable) and checkout flag.
// The rows are read back by the settings window when it is accepted; only argument edits of a
// row made from a stored editor reach the settings at once.
class page_external : public QWidget
{
    Q_OBJECT
public:
    explicit page_external(QWidget *parent = nullptr);

    void addOrUpdateRow(int row, const QString &path, const QStringList &parameters, const QString &iconPath,
                        bool checkout, int pindex, bool loaded);
    void selectExecutable(int row);
    void selectIcon(int row);
    void editArguments(int row);
    void retranslate();

    int count() const;
    // Paths with "/", whichever separators the rows show.
    QString exePath(int row) const;
    QString iconPath(int row) const;
    int parameterIndex(int row) const;
    // The row's templates with the entry at index (when inside the list) replaced by the text
    // shown in the argument column; the row keeps the change.
    QStringList parameters(int row, int index);
    bool isCheckout(int row) const;

public slots:
    void showContextMenu(const QPoint &pos);
    void addEditor();
    void menuRemoveEditor();
    void menuSetExePath();
    void menuSetIconpath();
    void menuSetExtraArgs();
    void findInstalledEditors();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QStringList rowParameters(int row) const;
    void setRowParameters(int row, const QStringList &parameters);
    int currentRow() const;
    QString fromConfiguredSeparators(const QString &path) const;

    QTreeWidget *m_editors = nullptr;
    QLabel *m_label = nullptr;
    QPushButton *m_addButton = nullptr;
    QPushButton *m_findButton = nullptr;
    QAction *m_addAction = nullptr;
    QAction *m_removeAction = nullptr;
    QAction *m_exeAction = nullptr;
    QAction *m_iconAction = nullptr;
    QAction *m_argsAction = nullptr;
    QMenu *m_menu = nullptr;
};
