#pragma once

#include "settings/settings_user.h"

#include <QDialog>
#include <QString>

#include <memory>

class QSignalMapper;
class QTimer;
class QTreeWidgetItem;

namespace Ui {
class locationdialog;
}

// "Setup Location": one location's folder, include patterns (typed or through the filter
// preset boxes), exclude filters, flags and size limit. It edits the caller's record in place,
// and only when the user confirms with Done or Return.
class locationdialog : public QDialog
{
    Q_OBJECT
public:
    explicit locationdialog(QWidget *parent = nullptr);
    ~locationdialog() override;

    // target takes the include, exclude, flags and size limit of the template, when given,
    // and is loaded into the form.
    void setLocation(Settings_User::location_t *target, const Settings_User::location_t *templateLocation);
    // With editAll the search path box is hidden: the record stands for all locations of a group.
    void setup(QTreeWidgetItem *item, Settings_User::location_t *record, bool editAll);
    void load(const Settings_User::location_t *record);
    void setBrowseFolder(const QString &folder);

    Settings_User::location_t *location = nullptr;
    bool editAll = false;

public slots:
    void onTimerPostSetup();
    void onToggleFilterCheckbox(int checkboxIndex);
    void on_selectLocationBtn_clicked();
    void on_btn_excludeFolder_clicked();
    void on_doneButton_clicked();
    void onFilterChanged(QString text);
    void onSizeLimitToggled(bool checked);
    void onAddFilterClicked();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void store(Settings_User::location_t *record) const;

    std::unique_ptr<Ui::locationdialog> ui;
    QTreeWidgetItem *m_item = nullptr;
    QSignalMapper *m_mapper = nullptr;
    QTimer *m_postSetup = nullptr;
    QString m_browseFolder;
    bool m_loaded = false;
};
