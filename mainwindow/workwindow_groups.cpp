// The group bar: one button per group, the groups menu, the group context menu, and the
// groups that folder drops and clients add.
#include "mainwindow/workwindow.h"
#include "ui_workwindow.h"

#include "dialogs/settingsdialog.h"
#include "mainwindow/afterscan.h"
#include "mainwindow/folderdroprequests.h"
#include "mainwindow/groupboxscrollable_dragdrop.h"
#include "mainwindow/groupbuttonindex.h"
#include "mainwindow/qwidgetresizesender.h"
#include "mainwindow/searchtab.h"
#include "settings/clearlayout.h"
#include "settings/messageboxes.h"
#include "settings/settings_registry.h"
#include "settings/windowfront.h"

#include <QAction>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>

namespace {

// Builds one scroll arrow for the group bar: a flat 24×24 button with a 16×16 icon from the
// parent's style. Its fixed size leaves the scroll area beside it the rest of the width, and style
// sheets and lookups can match it by the object name set here.
QPushButton *makeArrow(const char *name, QStyle::StandardPixmap icon, QWidget *parent)
{
    auto *arrow = new QPushButton(parent);
    arrow->setObjectName(QLatin1String(name));
    arrow->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    arrow->setFixedSize(24, 24);
    arrow->setAutoFillBackground(false);
    arrow->setIcon(parent->style()->standardIcon(icon));
    arrow->setIconSize(QSize(16, 16));
    arrow->setFlat(true);
    return arrow;
}

} // namespace

// Builds the bar from the outside in: group_groups holds the left arrow, a frameless scroll area
// and the right arrow, and the scroll area holds a contents widget whose column layout carries the
// row of group buttons. groupChanges, group_groups and groupsMenu are all set here, so this must
// run before createFolderDrops or any group action that uses them.
void WorkWindow::createGroupBar()
{
    groupChanges = new GroupChangeGate(this);
    group_groups = new GroupBoxScrollable_DragDrop(ui->centralWidget);
    group_groups->setObjectName(QStringLiteral("group_groups"));
    group_groups->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The row scrolls, so the bar may shrink to its arrows and a button on a small screen.
    group_groups->setMinimumSize(150, 55);
    group_groups->setContextMenuPolicy(Qt::CustomContextMenu);
    group_groups->setAlignment(Qt::AlignCenter);
    group_groups->mode = GroupBox_DragDrop::MODE_FOLDERS;
    auto *outer = new QHBoxLayout(group_groups);
    outer->setSpacing(0);
    outer->setContentsMargins(9, 4, 9, 0);
    QPushButton *left = makeArrow("btnScrollLeft", QStyle::SP_ArrowLeft, group_groups);
    auto *scrollArea = new QScrollArea(group_groups);
    scrollArea->setObjectName(QStringLiteral("scrollArea"));
    scrollArea->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    scrollArea->setMinimumSize(0, 32);
    scrollArea->setFrameShape(QFrame::NoFrame);
    scrollArea->setLineWidth(0);
    // Neither bar shows; the row is moved through the arrows handed to setScrollControls below.
    scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With a resizable widget the contents follow the viewport's size, so the row's alignment has
    // the whole visible width to work in.
    scrollArea->setWidgetResizable(true);
    // Its onResize is connected to Evaluate below, so the bar checks its arrows again whenever the
    // contents change size.
    auto *contents = new QWidgetResizeSender;
    contents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    contents->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    contents->setMinimumSize(0, 32);
    auto *column = new QVBoxLayout(contents);
    column->setContentsMargins(0, 0, 0, 0);
    auto *row = new QHBoxLayout;
    row->setObjectName(QStringLiteral("group_horizontal"));
    row->setSpacing(6);
    // The buttons keep their own widths side by side; the room the row does not need stays right.
    row->setAlignment(Qt::AlignLeft);
    column->addLayout(row);
    scrollArea->setWidget(contents);
    QPushButton *right = makeArrow("btnScrollRight", QStyle::SP_ArrowRight, group_groups);
    outer->addWidget(left);
    outer->addWidget(scrollArea);
    outer->addWidget(right);
    // From here on, item i of group_horizontal must be the button of group i in
    // g_settings.groups(), because setGroupState finds buttons by that position.
    group_horizontal = row;
    group_groups->setScrollControls(row, scrollArea->horizontalScrollBar(), left, right);
    connect(contents, &QWidgetResizeSender::onResize, group_groups, &GroupBoxScrollable_DragDrop::Evaluate);
    // Placed at index 1 of horizontalLayout_groupboxes, after whatever the form puts first.
    ui->horizontalLayout_groupboxes->insertWidget(1, group_groups);

    connect(group_groups, &QWidget::customContextMenuRequested, this, &WorkWindow::showGroupContextMenu);
    // Made before createGroupButtons, which ends by filling this menu.
    groupsMenu = new QMenu(this);
    groupsMenu->setObjectName(QStringLiteral("groupsMenu"));
    createGroupButtons();
}

// Rebuilds the row from g_settings.groups() in order, and each button carries its position and
// mask index as properties. It then sets the checked states from the current tab and refills the
// groups menu. The import, drop and removal paths call it after they change the group list.
void WorkWindow::createGroupButtons()
{
    clearLayout(group_horizontal);
    const auto &groups = g_settings.groups();
    for (size_t i = 0; i < groups.size(); ++i) {
        auto *button = new QPushButton(groups[i].name);
        button->setObjectName(QStringLiteral("groupButton"));
        button->setToolTip(tr("Switches the group on or off for this tab's searches"));
        button->setCheckable(true);
        // Checked by default only until showTabGroups below sets the real state; with no tab open
        // they stay checked.
        button->setChecked(true);
        button->setFlat(true);
        button->setProperty("group_index", int(i));
        button->setProperty("group_mask_index", groups[i].maskIndex);
        // adjustSize gives the width the name needs, and fixing it keeps the button at that width
        // whatever the row's size.
        button->adjustSize();
        button->setFixedWidth(button->width());
        connect(button, &QPushButton::clicked, this, &WorkWindow::onClickedGroupButton);
        group_horizontal->addWidget(button);
        // An inactive group's button is hidden, not left out, so layout positions still match
        // group positions.
        button->setVisible(groups[i].active);
    }
    // New buttons show what the tab searches, not a pressed state it never had.
    if (SearchTab *tab = currentSearchTab())
        showTabGroups(tab);
    fillGroupsMenu();
}

// Adds one checkable entry per group, checked when the group is active, and then the Edit Groups
// entry. The toggle handler captures the mask index, not the position, because it may run after a
// queued scan, and by then a removal can have shifted positions. groupWithMaskIndex finds the
// group again, or gives a negative value if it is gone, and then nothing happens.
void WorkWindow::fillGroupsMenu()
{
    groupsMenu->clear();
    const auto &groups = g_settings.groups();
    for (size_t i = 0; i < groups.size(); ++i) {
        QAction *action = groupsMenu->addAction(groups[i].name);
        action->setCheckable(true);
        action->setChecked(groups[i].active);
        action->setProperty("group_index", int(i));
        const int mask = groups[i].maskIndex;
        action->setProperty("group_mask_index", mask);
        connect(action, &QAction::toggled, this, [this, mask](bool on) {
            // The active flag is read by a queued scan: it changes once that has ended.
            runWhenNoScanPending(
                this,
                [this, mask, on] {
                    const int group = groupWithMaskIndex(mask);
                    if (group < 0)
                        return;
                    // Active and checked move together: switching a group on from the menu also
                    // selects it for the current tab, and switching it off deselects it.
                    setGroupState(group, mask, on, on);
                    Scan();
                },
                groupChanges);
        });
    }
    groupsMenu->addSeparator();
    groupsMenu->addAction(tr("Edit Groups..."), this, &WorkWindow::on_actionGroups_triggered);
}

// Keeps four views of one group in step: the settings' active flag (written only when groupIndex
// is in range), the button at that layout position (shown when on, checked when checked), the
// current tab's bit for maskIndex, and every menu entry with that mask index (checked when on).
// For example, unloadGroup passes false, false, which hides the button, clears the tab's bit and
// unchecks the entry.
void WorkWindow::setGroupState(int groupIndex, int maskIndex, bool on, bool checked)
{
    if (groupIndex >= 0 && size_t(groupIndex) < g_settings.groups().size())
        g_settings.groups()[size_t(groupIndex)].active = on;
    // itemAt yields null past the end, and a negative index is never passed to it, so an index
    // that matches no button just skips this part.
    if (QLayoutItem *item = groupIndex >= 0 ? group_horizontal->itemAt(groupIndex) : nullptr) {
        if (auto *button = qobject_cast<QPushButton *>(item->widget())) {
            button->setVisible(on);
            // setChecked emits toggled, not clicked, so onClickedGroupButton is not entered again
            // from here.
            button->setChecked(checked);
            // Showing or hiding a button changes the row's width, so the arrows are evaluated
            // again.
            group_groups->Evaluate();
        }
    }
    if (SearchTab *tab = currentSearchTab())
        tab->setGroupBit(maskIndex, checked);
    // Checking or unchecking a menu entry emits toggled when its state changes, and that queues
    // the entry's handler and a rescan; removeGroupWithMask blocks these signals for that reason.
    for (QAction *action : groupsMenu->actions()) {
        const QVariant mask = action->property("group_mask_index");
        if (mask.isValid() && mask.toInt() == maskIndex)
            action->setChecked(on);
    }
}

// When the current tab searches no active group, every active group whose mask index is not in
// known is switched on and checked. For example, with known {0, 1}, active groups with mask
// indices 0, 1 and 4, and a tab searching none of them, only the group with mask index 4 is
// switched on. A tab that searches any active group is left alone.
void WorkWindow::switchOnNewGroups(const QSet<int> &known)
{
    SearchTab *tab = currentSearchTab();
    if (!tab || tab->searchesAnActiveGroup())
        return;
    const auto &groups = g_settings.groups();
    for (size_t i = 0; i < groups.size(); ++i) {
        if (groups[i].active && !known.contains(groups[i].maskIndex))
            setGroupState(int(i), groups[i].maskIndex, true, true);
    }
}

// A plain click sets only this group's state for the current tab. Ctrl also gives every other
// active group the same checked state as this button, and Alt gives every other active group the
// opposite state, so an Alt-click that checks a button leaves it the only one checked. With both
// held, Ctrl wins because all is then true. The current search runs again afterwards.
void WorkWindow::onClickedGroupButton()
{
    QObject *button = sender();
    const int groupIndex = groupIndexOfButton(button);
    if (groupIndex < 0)
        return;
    // The mask index comes from settings by position, which the layout keeps equal to the button's
    // group position.
    const int maskIndex = g_settings.groupMaskIndex(groupIndex);
    const bool checked = static_cast<QPushButton *>(button)->isChecked();
    const Qt::KeyboardModifiers modifiers = QGuiApplication::keyboardModifiers();
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier)) {
        const bool all = modifiers & Qt::ControlModifier;
        const auto &groups = g_settings.groups();
        for (size_t i = 0; i < groups.size(); ++i) {
            if (!groups[i].active || (!all && groups[i].maskIndex == maskIndex))
                continue;
            setGroupState(int(i), groups[i].maskIndex, true, all ? checked : !checked);
        }
    }
    setGroupState(groupIndex, maskIndex, true, checked);
    if (SearchTab *tab = currentSearchTab())
        tab->researchCurrent();
}

// Sets each group button's check from the tab's mask: a button with mask index 5 is checked when
// bit 1 << 5 is set, and the & 63 keeps the shift within 0 to 63.
void WorkWindow::showTabGroups(SearchTab *tab)
{
    const groupMask_t mask = tab->groupMask();
    for (QPushButton *button : group_groups->findChildren<QPushButton *>()) {
        if (groupIndexOfButton(button) < 0)
            continue; // the scroll arrows
        // Blocks the button's signals while its state is set from the tab, so nothing reacts as it
        // would to a user's change.
        const QSignalBlocker blocker(button);
        button->setChecked(mask & (groupMask_t(1) << (button->property("group_mask_index").toInt() & 63)));
    }
}

// The five shared actions are parented to the window, not the menu, so clearing the menu would not
// free them. They are deleted here before new ones with freshly translated texts take their place.
void WorkWindow::createContextMenus()
{
    // Called again on a language change: the menus stay, their entries are made anew.
    if (!groupContextMenu) {
        groupContextMenu = new QMenu(this);
        groupContextMenu->setObjectName(QStringLiteral("groupContextMenu"));
        groupContextMenu->setToolTipsVisible(true);
        editorsMenu = new QMenu(this);
        editorsMenu->setObjectName(QStringLiteral("editorsMenu"));
    }
    groupContextMenu->clear();
    for (QAction *old : {unloadGroupAction, editGroupAction, editGroupsAction, checkOnlyThisAction,
                         checkAllButThisAction})
        delete old;
    // Each action is owned by the window and calls one slot when triggered.
    const auto makeAction = [this](const QString &text, void (WorkWindow::*slot)()) {
        auto *action = new QAction(text, this);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    unloadGroupAction = makeAction(tr("Unload"), &WorkWindow::unloadGroup);
    unloadGroupAction->setToolTip(tr("Unload the memory for this Group"));
    editGroupAction = makeAction(tr("Edit Group..."), &WorkWindow::editGroup);
    editGroupsAction = makeAction(tr("Edit Groups..."), &WorkWindow::on_actionGroups_triggered);
    checkOnlyThisAction = makeAction(tr("Check Only This"), &WorkWindow::on_actionGroupsHighlightThis_triggered);
    checkAllButThisAction = makeAction(tr("Check All But This"), &WorkWindow::on_actionGroupsHighlightNotThis_triggered);

    // The argument entries of an earlier opening go with the menu's other entries.
    editorParameterActions.clear();
    editorsMenu->clear();
    editorsMenu->addAction(tr("Find Installed"), this, &WorkWindow::findInstalledEditors);
    editorsMenu->addAction(tr("Edit Editors..."), this, &WorkWindow::on_actionEditors_triggered);
}

// Walks up from the widget under the point to the first push button inside the bar. A group button
// opens that group's own menu. Empty space, or a button with no group index such as a scroll
// arrow, opens the groups menu instead.
void WorkWindow::showGroupContextMenu(QPoint point)
{
    const QPoint global = group_groups->mapToGlobal(point);
    int groupIndex = -1;
    for (QWidget *child = group_groups->childAt(point); child && child != group_groups; child = child->parentWidget()) {
        if (qobject_cast<QPushButton *>(child)) {
            groupIndex = groupIndexOfButton(child);
            break;
        }
    }
    if (groupIndex < 0) {
        groupsMenu->exec(global);
        return;
    }
    // The chosen group is stored on the menu itself. The action slots read it there when an entry
    // is triggered: the check and edit entries by position, and unload by mask index.
    groupContextMenu->setProperty("group_index", groupIndex);
    groupContextMenu->setProperty("group_mask_index", g_settings.groupMaskIndex(groupIndex));
    // The entries are added again each time. Clearing here does not delete them, since they belong
    // to the window.
    groupContextMenu->clear();
    groupContextMenu->addAction(unloadGroupAction);
    groupContextMenu->addAction(editGroupAction);
    groupContextMenu->addAction(editGroupsAction);
    groupContextMenu->addSeparator();
    groupContextMenu->addAction(checkOnlyThisAction);
    groupContextMenu->addAction(checkAllButThisAction);
    groupContextMenu->exec(global);
}

// Sets the checked state of every active group by its position in g_settings.groups() and leaves
// inactive ones alone. For example, Check Only This on position 2 of four active groups leaves
// only that one checked.
void WorkWindow::checkGroupsWhere(const std::function<bool(int position)> &checked)
{
    const auto &groups = g_settings.groups();
    for (size_t i = 0; i < groups.size(); ++i)
        if (groups[i].active)
            setGroupState(int(i), groups[i].maskIndex, true, checked(int(i)));
}

void WorkWindow::on_actionGroupsHighlightThis_triggered()
{
    const int g = groupContextMenu->property("group_index").toInt();
    checkGroupsWhere([g](int position) { return position == g; });
}

void WorkWindow::on_actionGroupsHighlightNotThis_triggered()
{
    const int g = groupContextMenu->property("group_index").toInt();
    checkGroupsWhere([g](int position) { return position != g; });
}

// Opens the groups page of the settings dialog at the clicked group; the Edit Groups entry passes
// -1 instead.
void WorkWindow::editGroup()
{
    const int g = groupContextMenu->property("group_index").toInt();
    if (g != -1)
        openSettingsDialog(SettingsDialog::PageGroups, g);
}

void WorkWindow::on_actionGroups_triggered()
{
    openSettingsDialog(SettingsDialog::PageGroups, -1);
}

// A negative stored position means no group was clicked, and nothing is queued. Otherwise the mask
// index is captured, not the position, because the change may wait for a queued scan.
void WorkWindow::unloadGroup()
{
    if (groupContextMenu->property("group_index").toInt() < 0)
        return;
    const int mask = groupContextMenu->property("group_mask_index").toInt();
    runWhenNoScanPending(
        this,
        [this, mask] {
            const int group = groupWithMaskIndex(mask);
            if (group >= 0)
                setGroupState(group, mask, false, false); // its menu entry's toggle asks for the scan
        },
        groupChanges);
}

// Asks before deleting, and the question names the group. The group is passed on by mask index
// because the removal itself may wait for a scan.
void WorkWindow::removeGroup()
{
    const int g = groupContextMenu->property("group_index").toInt();
    if (g < 0 || size_t(g) >= g_settings.groups().size())
        return;
    if (!askYesNo(tr("Delete group"), tr("Are you sure you want to delete this Group?"), g_settings.groupName(g)))
        return;
    removeGroupWithMask(g_settings.groupMaskIndex(g));
}

void WorkWindow::removeGroupWithMask(int maskIndex)
{
    runWhenNoScanPending(
        this,
        [this, maskIndex] {
            const int group = groupWithMaskIndex(maskIndex);
            if (group < 0)
                return;
            // Read before removal: a rescan is needed only if the removed group was active and so
            // part of what was searched.
            const bool wasOn = g_settings.groups()[size_t(group)].active;
            // Switched off without the menu's rescan: the scan comes once the group is gone.
            for (QAction *action : groupsMenu->actions())
                action->blockSignals(true);
            setGroupState(group, maskIndex, false, false);
            g_settings.removeGroup(group);
            createGroupButtons();
            if (wasOn)
                Scan();
        },
        groupChanges);
}

// Rebuilds the group row, which a drop may have made longer. When a group index is given, it
// switches that group on and checks it for the current tab.
void WorkWindow::reloadGroupsFromDrop(bool existingGroup, int groupIndex, int groupMaskIndex)
{
    Q_UNUSED(existingGroup)
    bringWindowToFront(this);
    createGroupButtons();
    rescanButtonHighlight(true);
    update();
    if (groupIndex >= 0)
        setGroupState(groupIndex, groupMaskIndex, true, true);
}
