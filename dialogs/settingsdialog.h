#pragma once

#include <QDialog>

#include <memory>

class QEvent;
class QListWidgetItem;
class page_external;
class page_groups;
class page_settings;
class page_shortcuts;

namespace Ui {
class SettingsDialog;
}

// The modal settings window: pages behind a list of entries. Nothing is stored before OK, which
// writes the pages back into the settings, saves every store and leaves flags that tell the
// main window what to apply again. A language choice is passed on at once.
class SettingsDialog : public QDialog
{
    Q_OBJECT
public:
    // Pages by the row the main window names them with; an entry's row is its page's position.
    enum Page { PageGroups = 0, PageExternal = 1, PageGeneral = 2, PageShortcuts = 3 };

    explicit SettingsDialog(QWidget *parent = nullptr);
    ~SettingsDialog() override;

    // Makes the entry of that page current; a page the window does not have changes nothing.
    void setCurrentPage(int row);
    // Selects a group on the groups page.
    void selectGroup(int index);

    bool rescanNeeded = false;
    bool groupsChanged = false;
    bool keyBindingsChanged = false;

signals:
    void requestChangeLang(const char *code);

public slots:
    void changePage(QListWidgetItem *current, QListWidgetItem *previous);
    void settingsOkClicked();

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void addPage(Page page, QWidget *widget);
    void tabThroughPagesBeforeButtons();
    // Grows the window until the page list shows every entry whole.
    void fitPageList();
    void storeGroups();
    bool askToDropMissingEditors() const;
    void storeEditors(bool dropMissing);
    void storeKeyBindings();

    std::unique_ptr<Ui::SettingsDialog> ui;
    page_external *m_pageExternal = nullptr;
    page_groups *m_pageGroups = nullptr;
    page_settings *m_pageSettings = nullptr;
    page_shortcuts *m_pageShortcuts = nullptr;
};
