#pragma once

#include "dialogs/applocation.h"

#include <QDialog>
#include <QString>

#include <vector>

class QItemSelection;
class QTreeWidget;
class QTreeWidgetItem;

// "Choose External Editors": finds the known programs installed here while it is made and
// shows one ticked, selected row per program found, sorted by name. Callers read the ticked
// rows' paths after OK.
class FindApplicationsDialog : public QDialog
{
    Q_OBJECT
public:
    using application_t = ::application_t;

    // listPath: the list of known programs.
    explicit FindApplicationsDialog(QWidget *parent = nullptr,
                                    const QString &listPath = QStringLiteral(":/resources/applocation.xml"));

    int count() const;
    QString exePath(int row) const;
    bool isChecked(int row) const;

private:
    void fillRows();
    // Says, instead of an empty list, that nothing was found and where discovery looked.
    void showNothingFound();
    void selectionChanged(const QItemSelection &selected, const QItemSelection &deselected);
    void itemChanged(QTreeWidgetItem *item);

    std::vector<application_t> m_apps;
    QTreeWidget *m_list = nullptr;
    // Set while one of the two mirroring handlers runs, so the other ignores its changes.
    bool m_mirroring = false;
};
