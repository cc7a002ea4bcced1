#pragma once

#include "engine/textindexfile.h"
#include "mainwindow/tabwidget_custom.h"

#include <QDeadlineTimer>
#include <QList>
#include <QMainWindow>
#include <QPair>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

#include <memory>

namespace Ui {
class WorkWindow;
}

class FolderDropRequests;
class GroupChangeGate;
class GroupBoxScrollable_DragDrop;
class GroupBox_DragDrop;
class LocalServer;
class QAction;
class QButtonTriState;
class QLayout;
class QMenu;
class QMessageBox;
class Toolbox_applications;
class QPushButton;
class QTimer;
class SearchTab;
class SourceDocument2;
class TabStepWidget;
class TranslatorSet;
class statusWidget;

// The program's one main window: the search tabs, the bookmark bar and the commands around
// them, the status of scans, and the settings stored when it ends. Construction, menus, scanning
// and tabs live in files of their own (workwindow*.cpp).
class WorkWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit WorkWindow(QWidget *parent = nullptr);
    ~WorkWindow() override;

    void showWithSavedGeometry();
    void updateWindowTitle();
    // Stops the worker, then stores bookmarks, case mode and tabs and saves every settings
    // store; the destructor calls it when nobody did. Runs once; the result of saving.
    bool finish();
    // SIGTERM or SIGINT, most often a logout: nobody is there to answer. Ends every modal
    // window (the focused replace writes what the user confirmed, as its OK does), keeps unsaved
    // edits in a copy beside their file and leaves as Exit does; what still waits after a few
    // seconds is left without its answer.
    void quitFromSignal();

    bool eventFilter(QObject *watched, QEvent *event) override;

    SearchTab *createSearchTab(const QString &title, groupMask_t mask, int index);
    SearchTab *currentSearchTab() const;
    void applyTabSettings();
    void markTabsForResearch();

    // The group bar (workwindow_groups.cpp).
    void createGroupButtons();
    void fillGroupsMenu();
    void setGroupState(int groupIndex, int maskIndex, bool on, bool checked);
    // Switches the active groups whose mask index is not among known on in the current tab, when
    // that tab searches no active group (a newcomer's first group is searched at once).
    void switchOnNewGroups(const QSet<int> &known);

    // Made in code and connected by pointer: as plain functions, the form's by-name wiring
    // does not look for actions of these names.
    void on_actionSoak_Test_triggered();
    void on_actionGroupsHighlightThis_triggered();
    void on_actionGroupsHighlightNotThis_triggered();
    void on_actionGroups_triggered();
    void on_actionEditors_triggered();

public slots:
    void addTab();
    void addTabWithText(QString text);
    void tabEventFromSource(int add);
    void closeTab(int index);
    void closeTabIndexWithType(tabCloseType_t type, int tabIndex);
    void addToBookmarkWidget(QString text);
    void addCurrentBookmark();
    void searchWithCurrentBookmark(QString text);
    void setTabWithCurrentBookmark(QString text);
    void singleFileUpdate(int position, int flags);
    void notifyFocus(bool focused);
    void statusUpdateEdit(int line, int column, bool selection);
    void on_actionExit_triggered();
    void on_actionStepTab();
    void on_actionStepTabPrev();
    void on_actionRescan_triggered();
    void onFileScanComplete();
    void onFileScanAborted();
    void onFilesLoaded(int status);
    void onFilesCleared();
    void onOutOfMemory();
    void onFileReloaded(int fileIndex, int flags);
    void onTimerTick();
    void onTimerLoadSettings();
    void onTimerSoakTest();
    void closeTabRequested(int tabIndex);
    void on_actionPrevResult_triggered();
    void on_actionNextResult_triggered();
    void on_actionSkipTabs_triggered();
    void on_actionOnlyFilenames_triggered();
    void on_actionClose_Tab_triggered();
    void on_actionClose_All_Tabs_triggered();
    void on_actionReopen_Last_Tab_triggered();
    void on_actionExportFilenames_triggered();
    void Scan();
    void ExcludeFilenames();
    void DataMenuAboutToShow();
    void FileMenuAboutToShow();
    void onTextIndexFilesUpdated();
    void rescanButtonHighlight(bool on);
    void loadCSSAndStyle();
    void printStyles();
    void onSearchResults(int num, bool preview);
    void mapShortcuts();
    void onLocalServerGuiSearch(QString query);
    void onLocalServerGroupAdded(QVector<int> groupIndex, QVector<int> groupMaskIndex);
    void onHeldRequestFailed(const QString &message);
    void currentTabChanged(int index);
    void onGeneralSettingClicked();
    void on_actionAbortScan_triggered();
    void on_actionAbortLoad_triggered();
    void on_actionClearIndex_triggered();
    void on_actionSettings_triggered();
    void openSettingsDialog(int pageRow, int groupIndex);
    void langHasChanged(const char *code);
    void on_actionAbout_triggered();
    void on_actionIntroduction_triggered();
    void on_actionHowTo_triggered();
    void on_actionHelp_triggered();
    void on_actionStyleSettings_triggered();
    void openStyleDialog();
    void styleHasChanged(const char *fileName);
    void onImportSettings();
    void onSaveSettings();
    void onTimerTickUsing();
    void on_actionFocusedReplace_triggered();
    void openMultiReplaceDialog();
    void tabStepSelect();

    void onClickedGroupButton();
    void showGroupContextMenu(QPoint point);
    void unloadGroup();
    void removeGroup();
    void editGroup();
    void reloadGroupsFromDrop(bool existingGroup, int groupIndex, int groupMaskIndex);
    void onLocalServerGroupAndLocationAdded(int groupMaskIndex, QStringList locations);

    void addSlotProgram(QString path);
    void onClickedToolbarButton(int index);
    void exeParmClicked();
    void showEditorsContextMenu(QPoint pos);
    void updateEditorData(int from, int to);
    void findInstalledEditors();
    void openDefaultExplorer();
    void showFileInExplorer(QString file);
    void reloadEditors();

protected:
    void keyReleaseEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    enum CloseResult { Closed, CloseRefused, CloseCancelled };

    void createDebugMenu();
    void enableReopenTab();
    void openTutorial(int mode);
    // The current theme on the current tab and on every other titled tab.
    void restyleTabs();
    void applyThemeIcons();
    void createGroupBar();
    void createEditorBar();
    void createFolderDrops();
    void setBoxTitles();
    void createContextMenus();
    void showTabGroups(SearchTab *tab);
    void checkGroupsWhere(const std::function<bool(int position)> &checked);
    // Switches a group off and takes it out of the list once no scan is pending.
    void removeGroupWithMask(int maskIndex);
    void createCommandButtons(bool clear);
    void startLocalServer();
    // One step of the quit on a signal, every few milliseconds until the window is gone.
    void quitStep();
    void storeGeometry();
    // The general bindings wherever the focus is (workwindow_keys.cpp).
    void createKeyStandIns();
    void mapKeyStandIns();
    void updateKeyStandIns(QWidget *focus);
    // A key a focused text field would take for itself that a general binding names.
    bool leavesKeyToBinding(QObject *watched, QKeyEvent *event) const;
    void searchSelectionInCurrentTab();
    void searchSelectionInNewTab();
    void showOpenFileInExplorer();
    void reportMalformedSettings();
    // Bookmarks, case mode and open tabs into the settings stores.
    void storeWindowState();
    // Saves the stores that changed, now; a failure is shown. Another instance's changes that
    // the save took in show on the group bar.
    void saveChangedSettings();
    // Saves the settings as the window closes; when that fails, asks whether to close anyway.
    bool settingsSavedOrLeft();
    void reportSettingsNotSaved(const QStringList &failures);
    void onStateFileNotSaved(const QString &folder);
    // A box that does not block: nothing waits for it, and scans and scripts go on meanwhile.
    void showNotice(QPointer<QMessageBox> &box, const QString &title, const QString &text, const QString &details);
    void researchAfterIndexChange();
    int searchTabCount() const;
    CloseResult tryCloseTab(int index, bool keepRecord);
    bool closeTabsDownTo(int from, int to);
    // Save, Discard or Cancel for a tab whose source view holds unsaved edits; true when the
    // tab may go (saved or discarded; kept in a copy, unasked, after a quit signal).
    bool settleUnsavedEdits(SearchTab *tab);
    bool settleAllUnsavedEdits();
    // Edits nobody could be asked about: a copy beside the file (which stays as it is) and a
    // line on stderr that says where.
    void keepUnsavedEdits(SourceDocument2 *view);
    void connectBookmarkBar();
    void storeBookmarks();
    void restoreTabs();
    void storeTabs();
    void cancelTabSearches();
    // While the window shuts down the worker may still deliver signals: they change nothing.
    bool closing() const { return m_finished; }

    std::unique_ptr<Ui::WorkWindow> ui;
    statusWidget *statusBarWidget = nullptr;
    std::unique_ptr<TranslatorSet> translator;
    QTimer *tickTimer = nullptr;
    QMenu *debugMenu = nullptr;
    QTimer *startupTimer = nullptr;
    QTimer *hourlyTimer = nullptr;
    QTimer *soakTimer = nullptr;
    TabStepWidget *tabStepper = nullptr;
    QPushButton *rescanButton = nullptr;
    QButtonTriState *caseButton = nullptr;
    QPushButton *excludeButton = nullptr;
    bool startupDone = false;
    bool deactivated = true;
    bool soakClearNext = true;
    LocalServer *localServer = nullptr;
    GroupBoxScrollable_DragDrop *group_groups = nullptr;
    QLayout *group_horizontal = nullptr;
    GroupBox_DragDrop *group_external = nullptr;
    Toolbox_applications *box_applications = nullptr;
    QMenu *groupsMenu = nullptr;
    QMenu *groupContextMenu = nullptr;
    QAction *unloadGroupAction = nullptr;
    QAction *editGroupAction = nullptr;
    QAction *editGroupsAction = nullptr;
    QAction *checkOnlyThisAction = nullptr;
    QAction *checkAllButThisAction = nullptr;
    QMenu *editorsMenu = nullptr;
    QList<QAction *> editorParameterActions;
    FolderDropRequests *folderDrops = nullptr;
    // Held while the settings window refers into the group list.
    GroupChangeGate *groupChanges = nullptr;

    // Settings files that could not be read whole at start and their copies, told once the
    // window shows.
    QList<QPair<QString, QString>> m_malformedSettings;
    // Notices still open when the window ends go first: a visible box among the children
    // destroyed with the window would activate the half-destroyed window.
    QPointer<QMessageBox> m_malformedSettingsBox;
    QPointer<QMessageBox> m_settingsNotSavedBox;
    QPointer<QMessageBox> m_stateFileNotSavedBox;
    QPointer<QMessageBox> m_heldRequestFailedBox;
    bool m_finished = false;
    bool m_saved = false;
    // A quit signal came: no more questions, unsaved edits are kept in copies.
    bool m_quitBySignal = false;
    bool m_quitExitStarted = false;
    QTimer *m_quitTimer = nullptr;
    QDeadlineTimer m_quitDeadline;
    QSet<SourceDocument2 *> m_keptEdits; // each view once, however often it is settled
    // Window-wide stand-ins of the bindings the source view takes only while it has the focus.
    QList<QAction *> m_keyStandIns;
};
