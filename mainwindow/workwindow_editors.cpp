// The editor bar: a button per external program, their argument entries, and the launches
// that go through the program opener.
#include "mainwindow/workwindow.h"
#include "ui_workwindow.h"

#include "app/programlauncher.h"
#include "dialogs/findapplicationsdialog.h"
#include "dialogs/settingsdialog.h"
#include "mainwindow/groupbox_dragdrop.h"
#include "mainwindow/launchfailure.h"
#include "mainwindow/qbutton_dragdrop.h"
#include "mainwindow/searchtab.h"
#include "mainwindow/toolbox_applications.h"
#include "settings/settings_application.h"
#include "settings/settings_registry.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QMenu>

// The box is built in code, so its title comes from setBoxTitles, which the constructor calls
// after this; it is fixed-width and at least 150 by 55 pixels, and its right-click menu is shown
// by showEditorsContextMenu.
void WorkWindow::createEditorBar()
{
    group_external = new GroupBox_DragDrop(ui->centralWidget);
    group_external->setObjectName(QStringLiteral("group_external"));
    group_external->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    group_external->setMinimumSize(150, 55);
    group_external->setContextMenuPolicy(Qt::CustomContextMenu);
    group_external->setAutoFillBackground(false);
    group_external->setAlignment(Qt::AlignCenter);
    group_external->mode = GroupBox_DragDrop::MODE_PROGRAMS;
    auto *layout = new QHBoxLayout(group_external);
    layout->setSpacing(6);
    const QMargins margins = layout->contentsMargins();
    // The left margin becomes 9 and top and bottom 0; the right keeps the layout's own value.
    layout->setContentsMargins(9, 0, margins.right(), 0);
    box_applications = new Toolbox_applications(group_external);
    box_applications->setObjectName(QStringLiteral("box_applications"));
    layout->addWidget(box_applications);
    // After the bookmarks, before the closing spacer.
    ui->horizontalLayout_groupboxes->insertWidget(ui->horizontalLayout_groupboxes->count() - 1, group_external);

    connect(group_external, &GroupBox_DragDrop::newExeRequested, this, &WorkWindow::addSlotProgram);
    connect(group_external, &GroupBox_DragDrop::updateEditorData, this, &WorkWindow::updateEditorData);
    connect(group_external, &QWidget::customContextMenuRequested, this, &WorkWindow::showEditorsContextMenu);
    connect(box_applications, &Toolbox_applications::clickedApplication, this, &WorkWindow::onClickedToolbarButton);
    // Buttons are made only once the box's signals are connected.
    reloadEditors();
}

void WorkWindow::reloadEditors()
{
    box_applications->reloadButtons(true);
    // With a fixed horizontal size policy the box takes its size hint, so adjustSize fits its
    // width to the reloaded buttons.
    group_external->adjustSize();
}

// The path's stored arguments, icon and checkout flag are read before the button is added; when
// the toolbox refuses the button nothing is recorded, so no editor is stored without a button.
void WorkWindow::addSlotProgram(QString path)
{
    const QString arguments = g_settings.exeParmParameters(path);
    const QString icon = g_settings.exeParmIconPath(path);
    const bool checkout = g_settings.exeParmCheckout(path);
    if (!box_applications->addButton(path, icon, true))
        return;
    g_settings.addEditor(path, {arguments}, icon, checkout ? Settings_User::EDITOR_CHECKOUT : 0, 0);
}

void WorkWindow::onClickedToolbarButton(int index)
{
    // The current tab may be null when none is open; it is passed on as it is.
    box_applications->launchWithFile(index, currentSearchTab());
}

void WorkWindow::exeParmClicked()
{
    // Reached from the entries showEditorsContextMenu adds, each of which carries its template row
    // and editor index as properties.
    auto *action = qobject_cast<QAction *>(sender());
    if (!action)
        return;
    const int parm = action->property("parmid").toInt();
    const int button = action->property("buttonid").toInt();
    if (parm >= 0 && button >= 0)
        box_applications->launchWithArguments(button, parm, currentSearchTab());
}

void WorkWindow::showEditorsContextMenu(QPoint pos)
{
    const QPoint global = group_external->mapToGlobal(pos);
    // The menu keeps its own entries; what an earlier opening added for a button goes.
    for (QAction *action : editorParameterActions) {
        editorsMenu->removeAction(action);
        action->deleteLater();
    }
    editorParameterActions.clear();
    QButton_DragDrop *button = nullptr;
    // childAt gives the deepest widget under the click, possibly one inside a button; walking up
    // the parents finds the button, and a click on empty space finds none, so the menu shows only
    // its own entries.
    for (QWidget *child = group_external->childAt(pos); child && !button; child = child->parentWidget())
        button = qobject_cast<QButton_DragDrop *>(child);
    // Example: an editor with templates "a" and "b" and selected index 1 gets a separator and two
    // entries, of which only "b" is checkable and checked.
    if (button) {
        const int index = button->property("index").toInt();
        const QStringList templates = g_settings.editor(index).parms;
        const int selected = g_settings.editorParameterIndex(index);
        // The separator is kept in the list too, so the next opening removes it with the entries.
        editorParameterActions.append(editorsMenu->addSeparator());
        for (int i = 0; i < templates.size(); ++i) {
            auto *action = new QAction(templates.at(i), editorsMenu);
            action->setProperty("parmid", i);
            action->setProperty("buttonid", index);
            if (i == selected) {
                action->setCheckable(true);
                action->setChecked(true);
            }
            connect(action, &QAction::triggered, this, &WorkWindow::exeParmClicked);
            editorsMenu->addAction(action);
            editorParameterActions.append(action);
        }
    }
    editorsMenu->exec(global);
}

void WorkWindow::findInstalledEditors()
{
    FindApplicationsDialog dialog(this);
    if (dialog.exec() == QDialog::Accepted) {
        for (int row = 0; row < dialog.count(); ++row) {
            // Records hold "/" paths; the separator setting changes only what is shown.
            const QString path = dialog.exePath(row);
            // Unchecked rows and paths already stored as editors are skipped, so a repeated search
            // adds no duplicates.
            if (dialog.isChecked(row) && !g_settings.hasEditor(path))
                addSlotProgram(path);
        }
    }
    // Runs whether the dialog was accepted or not.
    reloadEditors();
}

void WorkWindow::on_actionEditors_triggered()
{
    openSettingsDialog(SettingsDialog::PageExternal, -1);
}

void WorkWindow::updateEditorData(int from, int to)
{
    box_applications->moveButton(from, to);
}

void WorkWindow::openDefaultExplorer()
{
    const SearchTab *tab = currentSearchTab();
    // With no tab the file is empty; decodeName turns the tab's 8-bit path into a QString.
    const QString file = tab ? QFile::decodeName(tab->openFilePath()) : QString();
    launchProgramOpener(QString(), QString(), file, 1, 1, true, g_settings.appBool(APP_DEVELOPER_MODE),
                        programOpenerPath(),
                        launchFailureWatch(this, tr("No program could open %1.").arg(QDir::toNativeSeparators(file))));
}

void WorkWindow::showFileInExplorer(QString file)
{
    launchProgramOpenerShowInFolder(
        file, g_settings.appBool(APP_DEVELOPER_MODE), programOpenerPath(),
        launchFailureWatch(this, tr("The folder of %1 could not be shown.").arg(QDir::toNativeSeparators(file))));
}
