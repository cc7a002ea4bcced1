#pragma once
#include <QMenu>
#include <QWidget>

class QAction;
class QGroupBox;
class QHBoxLayout;
class QLineEdit;
class QPushButton;

// The bar above the source view: the shown file's path and the Reload, Save, Edit and read-only
// buttons, shown according to the view's packed state.
class Source_FileInformation : public QWidget
{
    Q_OBJECT
public:
    struct form_t {
        QHBoxLayout *horizontalLayout_2 = nullptr;
        QGroupBox *groupBox_fileinfo = nullptr;
        QHBoxLayout *horizontalLayout = nullptr;
        QPushButton *btnReadonly = nullptr;
        QPushButton *btnSave = nullptr;
        QLineEdit *lineSourceFile = nullptr;
        QPushButton *btnReload = nullptr;
        QPushButton *btnEdit = nullptr;
    };

    explicit Source_FileInformation(QWidget *parent = nullptr);
    ~Source_FileInformation() override;

    void setPath(const QByteArray &utf8);
    void setState(int packed);
    void setReloadEnabled(bool enabled);
    bool isEditHidden() const;

    form_t *form = nullptr;
    int shownState = -1;
    QMenu pathMenu;
    QAction *actionCopy = nullptr;
    QAction *actionSelectAll = nullptr;
    QAction *actionFindCurrent = nullptr;
    QAction *actionFindNewTab = nullptr;
    QAction *actionOpenFolder = nullptr;

signals:
    void onReloadClicked();
    void onSaveClicked();
    void onEditClicked();
    void onShowFileInExplorer();
    void onFindInCurrentTab(QString);
    void onFindInNewTab(QString);

public slots:
    void showContextMenu(const QPoint &point);
    void OnCopy();
    void OnSelectAll();
    void OnOpenFolder();
    void OnFindNewTab();
    void OnFindCurrent();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void setupForm();
    void showStandardIcons();
    // A padlock in the bar's text colour, the same when the button is disabled (as it always is).
    QIcon readOnlyIcon() const;
    // Refills the path menu; the search items only while part of the path is selected.
    void fillPathMenu();
};
