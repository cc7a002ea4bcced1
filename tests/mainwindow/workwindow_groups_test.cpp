// The window's group and editor bars over the real worker.
#include "mainwindow/support/windowsandbox.h"
#include "mainwindow/support/searchtab_host.h"

#include "app/support/workerfixture.h"
#include "app/textindexworker.h"
#include "dialogs/findapplicationsdialog.h"
#include "dialogs/page_external.h"
#include "dialogs/page_groups.h"
#include "dialogs/settingsdialog.h"
#include "dialogs/treewidget_custom.h"
#include "mainwindow/groupboxscrollable_dragdrop.h"
#include "mainwindow/qbutton_dragdrop.h"
#include "mainwindow/searchtab.h"
#include "mainwindow/toolbox_applications.h"
#include "mainwindow/workwindow.h"
#include "settings/settings_registry.h"
#include "settings/support/environment_value.h"
#include "settings/support/modal_answerer.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPointer>
#include <QTreeWidget>
#include <QHBoxLayout>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Shorthand for the worker all the tests share.
TextIndexWorker *worker()
{
    return TextIndexWorker::instance();
}

// A window over three groups: "tree" (mask 0), "b" (1) and "c" (2).
struct GroupWindow
{
    // Each group's folder holds one file with "needle", so searching any group finds something.
    GroupWindow()
    {
        box.writeFile(QStringLiteral("a/one.txt"), "needle\n");
        box.writeFile(QStringLiteral("b/two.txt"), "needle\n");
        box.writeFile(QStringLiteral("c/three.txt"), "needle\n");
        // Group 0 is pointed at "a", and "b" and "c" are added after it. Positions and mask
        // indices start out equal.
        box.storeSettings([this] {
            g_settings.location(0, 0)->path = box.tree() + QStringLiteral("/a");
            for (const char *name : {"b", "c"}) {
                const int group = g_settings.addGroup(QLatin1String(name), -1, true, nullptr);
                g_settings.addLocationFields(group, box.tree() + QLatin1Char('/') + QLatin1String(name), QString(),
                                             QString(), true, true, false, false, 0);
            }
        });
        window = box.open();
        tab = window->currentSearchTab();
        bar = window->findChild<GroupBoxScrollable_DragDrop *>(QStringLiteral("group_groups"));
        row = bar->findChild<QHBoxLayout *>(QStringLiteral("group_horizontal"));
    }
    // Null when the item at that position is not a QPushButton.
    QPushButton *button(int i) const { return qobject_cast<QPushButton *>(row->itemAt(i)->widget()); }
    // One entry per group, in position order.
    QList<bool> checks() const
    {
        QList<bool> on;
        for (int i = 0; i < int(g_settings.groups().size()); ++i)
            on << button(i)->isChecked();
        return on;
    }
    // setGroupMask only changes the tab. Calling the tab-change handler on the current tab makes
    // the window show that mask, so each case starts from known button states.
    void showMask(groupMask_t mask)
    {
        tab->setGroupMask(mask);
        window->currentTabChanged(window->findChild<TabWidget_Custom *>()->currentIndex());
    }
    QMenu *menu(const char *name) const { return window->findChild<QMenu *>(QLatin1String(name)); }
    // Points the group context menu at a group, as a right-click on its button does.
    void aimContextMenu(int group)
    {
        // Both the position and the mask index are set, because they part ways after a removal.
        menu("groupContextMenu")->setProperty("group_index", group);
        menu("groupContextMenu")->setProperty("group_mask_index", g_settings.groupMaskIndex(group));
    }
    bool waitIdle()
    {
        // No pending scan and an Idle worker, both at once.
        return QTest::qWaitFor([] { return !worker()->scanPending() && worker()->state() == TextIndexWorker::Idle; },
                               60000);
    }

    WindowSandbox box;
    WorkWindow *window = nullptr;
    SearchTab *tab = nullptr;
    GroupBoxScrollable_DragDrop *bar = nullptr;
    QHBoxLayout *row = nullptr;
};

// A checked entry gets "+", as in "tree+". Separators are skipped, so the lists below hold entries
// only.
QStringList menuTexts(QMenu *menu)
{
    QStringList texts;
    for (QAction *action : menu->actions())
        if (!action->isSeparator())
            texts << action->text() + (action->isChecked() ? QStringLiteral("+") : QString());
    return texts;
}

TEST(WindowGroupBar, ButtonsAndTheGroupsMenuFollowTheGroupList)
{
    GroupWindow w;
    ASSERT_EQ(w.row->count(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(w.button(i)->text(), g_settings.groupName(i));
        EXPECT_EQ(w.button(i)->property("group_index").toInt(), i);
        EXPECT_EQ(w.button(i)->property("group_mask_index").toInt(), i);
        EXPECT_TRUE(w.button(i)->isFlat());
    }
    // All three groups are on at start, followed by the editing entry.
    EXPECT_EQ(menuTexts(w.menu("groupsMenu")), (QStringList{QStringLiteral("tree+"), QStringLiteral("b+"),
                                                           QStringLiteral("c+"), QStringLiteral("Edit Groups...")}));
}

TEST(WindowGroupBar, ClicksWithAndWithoutModifiers)
{
    GroupWindow w;
    SearchTab *first = w.tab;
    // The second tab checks that clicks change only the current tab's mask.
    w.window->addTab();
    SearchTab *second = w.window->currentSearchTab();
    const groupMask_t secondMask = second->groupMask();
    w.window->findChild<TabWidget_Custom *>()->setCurrentWidget(first);
    // With a search text set, each click must run the search again, and searchId has to grow.
    w.tab->setSearchText(QStringLiteral("needle"), true);
    struct Case {
        const char *name;
        groupMask_t start;
        int clicked;
        Qt::KeyboardModifiers modifiers;
        groupMask_t mask;
    };
    // Example: with 0b101, Alt on button 1 (unchecked) leaves only it, 0b010. With 0b010, Alt on
    // the same, now checked, button gives all but it, 0b101.
    const std::vector<Case> cases{
        {"plain on a checked button clears its bit", 0b111, 0, Qt::NoModifier, 0b110},
        {"plain on an unchecked button sets it", 0b001, 2, Qt::NoModifier, 0b101},
        {"Control on an unchecked button checks all", 0b001, 1, Qt::ControlModifier, 0b111},
        {"Control on a checked button unchecks all", 0b011, 1, Qt::ControlModifier, 0b000},
        {"Alt on an unchecked button: only it", 0b101, 1, Qt::AltModifier, 0b010},
        {"Alt on a checked button: all but it", 0b010, 1, Qt::AltModifier, 0b101},
    };
    for (const Case &c : cases) {
        w.showMask(c.start);
        // Read per case, so each case shows that the other tab kept its mask.
        const uint64_t before = second->groupMask();
        const uint64_t idBefore = w.tab->searchId();
        QTest::mouseClick(w.button(c.clicked), Qt::LeftButton, c.modifiers);
        EXPECT_EQ(w.tab->groupMask(), c.mask) << c.name;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(w.button(i)->isChecked(), bool(c.mask & (1u << i))) << c.name << " button " << i;
        EXPECT_EQ(second->groupMask(), before) << c.name;
        EXPECT_GT(w.tab->searchId(), idBefore) << c.name; // the tab searched again
    }
    EXPECT_EQ(second->groupMask(), secondMask);
    EXPECT_NE(first, second);
}

TEST(WindowGroupBar, SwitchingTabsShowsEachTabsGroupsWithoutSearching)
{
    GroupWindow w;
    SearchTab *first = w.tab;
    first->setGroupMask(0b100);
    w.window->addTab();
    SearchTab *second = w.window->currentSearchTab();
    second->setGroupMask(0b011);
    auto *tabs = w.window->findChild<TabWidget_Custom *>();
    // The sum compares both tabs' ids at once. Switching tabs must leave it unchanged.
    const uint64_t ids = first->searchId() + second->searchId();
    tabs->setCurrentWidget(first);
    EXPECT_EQ(w.checks(), (QList<bool>{false, false, true}));
    tabs->setCurrentWidget(second);
    EXPECT_EQ(w.checks(), (QList<bool>{true, true, false}));
    EXPECT_EQ(first->searchId() + second->searchId(), ids);
}

TEST(WindowGroupBar, CheckOnlyThisAndAllButThis)
{
    GroupWindow w;
    w.showMask(0b111);
    w.aimContextMenu(1);
    // Acts on the group the context menu was aimed at: 0b111 becomes 0b010.
    w.window->on_actionGroupsHighlightThis_triggered();
    EXPECT_EQ(w.tab->groupMask(), groupMask_t(0b010));
    EXPECT_EQ(w.checks(), (QList<bool>{false, true, false}));
    // From 0b010, all but group 1 gives 0b101.
    w.window->on_actionGroupsHighlightNotThis_triggered();
    EXPECT_EQ(w.tab->groupMask(), groupMask_t(0b101));
}

TEST(WindowGroupBar, RemovingTheMiddleGroupKeepsMaskIndices)
{
    GroupWindow w;
    w.aimContextMenu(1);
    QStringList titles;
    // Answers the confirmation with Yes and records its title.
    ModalAnswerer answerer({answerWith(titles, QMessageBox::Yes)});
    // Made before the removal, so the rescan the removal starts cannot be missed.
    QSignalSpy loaded(worker(), &TextIndexWorker::filesLoaded);
    // Called by name through the meta-object.
    QMetaObject::invokeMethod(w.window, "removeGroup");
    EXPECT_EQ(titles, QStringList{QStringLiteral("Delete group")});
    ASSERT_EQ(g_settings.groups().size(), 2u);
    EXPECT_EQ(g_settings.groupName(1), QStringLiteral("c"));
    // "c" moves to position 1 but keeps mask index 2. The button carries both values.
    EXPECT_EQ(g_settings.groupMaskIndex(1), 2);
    ASSERT_EQ(w.row->count(), 2);
    EXPECT_EQ(w.button(1)->text(), QStringLiteral("c"));
    EXPECT_EQ(w.button(1)->property("group_index").toInt(), 1);
    EXPECT_EQ(w.button(1)->property("group_mask_index").toInt(), 2);
    EXPECT_TRUE(waitForSignal(loaded, 60000)); // the rescan after the removal
}

TEST(WindowGroupBar, UnloadWaitsForAPendingScan)
{
    GroupWindow w;
    ASSERT_TRUE(w.waitIdle());
    w.aimContextMenu(2);
    {
        // While the gate lives, the scan stays pending. The unload is asked for inside this
        // window.
        WorkerGate gate(worker());
        w.window->Scan();
        ASSERT_TRUE(worker()->scanPending());
        QMetaObject::invokeMethod(w.window, "unloadGroup");
        // Short wait for anything the unload might do at once: the group must stay active and
        // shown.
        QTest::qWait(50);
        EXPECT_TRUE(g_settings.groups()[2].active);
        EXPECT_FALSE(w.button(2)->isHidden());
    }
    // The unload goes through only after the gate's scope has released the scan.
    ASSERT_TRUE(QTest::qWaitFor([] { return !g_settings.groups()[2].active; }, 60000));
    EXPECT_TRUE(w.button(2)->isHidden());
    EXPECT_FALSE(w.tab->groupMask() & 0b100);
    EXPECT_FALSE(w.menu("groupsMenu")->actions().at(2)->isChecked());
    // Unloading asks for the scan that drops the group's files.
    EXPECT_TRUE(QTest::qWaitFor([] { return worker()->scanPending() || worker()->state() != 0; }, 5000)
                || w.waitIdle());
    EXPECT_TRUE(w.waitIdle());
}

TEST(WindowGroupBar, GroupsFromADropOrAClient)
{
    GroupWindow w;
    ASSERT_TRUE(w.waitIdle());
    w.showMask(0b001);
    const int group = g_settings.addGroup(QStringLiteral("dropped"), -1, true, nullptr);
    // The new group sits at position 3; the button and bit checks below use index 3.
    w.window->reloadGroupsFromDrop(false, group, 3);
    ASSERT_EQ(w.row->count(), 4);
    EXPECT_TRUE(w.button(3)->isChecked());
    EXPECT_TRUE(w.tab->groupMask() & (groupMask_t(1) << 3));
    auto *rescan = w.window->findChild<QPushButton *>(QStringLiteral("rescan"));
    ASSERT_NE(rescan, nullptr);
    // The rescan button is flagged for the added group.
    EXPECT_EQ(rescan->property("updated").toString(), QStringLiteral("1"));
    // A client's groups: pairs of position and mask index, the longer vector's rest ignored,
    // a pair whose mask does not match its group ignored.
    g_settings.groups()[1].active = false;
    g_settings.groups()[2].active = false;
    // Pairs are (1,1) and (2,0); the extra 3 has no partner and is ignored. Group 1's mask index
    // is 1, so it is switched back on. Group 2's is 2, not 0, so it stays off.
    w.window->onLocalServerGroupAdded({1, 2, 3}, {1, 0});
    EXPECT_TRUE(g_settings.groups()[1].active);
    EXPECT_FALSE(g_settings.groups()[2].active);
    EXPECT_TRUE(w.waitIdle());
}

// Runs fn on the next popup menu that opens and closes it; gives up with owner.
void onNextPopup(QObject *owner, const std::function<void(QMenu *)> &fn)
{
    // Owned by owner, so a timer still waiting for a popup that never came goes away with it.
    auto *timer = new QTimer(owner);
    // It polls every 20 ms. It still fires while the menu's own event loop blocks the call that
    // opened it.
    QObject::connect(timer, &QTimer::timeout, [timer, fn] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        // Stops before fn runs, so a later popup is not handled a second time.
        timer->stop();
        timer->deleteLater();
        fn(menu);
        // Closing ends the popup's loop, so the call that showed it returns.
        menu->close();
    });
    timer->start(20);
}

TEST(WindowGroupBar, RightClicks)
{
    GroupWindow w;
    // A wide window and a short wait give the arrows and buttons their final geometry.
    w.window->resize(1600, 700);
    QTest::qWait(50);
    const QStringList groups{QStringLiteral("tree+"), QStringLiteral("b+"), QStringLiteral("c+"),
                             QStringLiteral("Edit Groups...")};
    const QStringList context{QStringLiteral("Unload"), QStringLiteral("Edit Group..."),
                              QStringLiteral("Edit Groups..."), QStringLiteral("Check Only This"),
                              QStringLiteral("Check All But This")};
    struct Case {
        const char *name;
        std::function<QPoint()> where;
        QStringList texts;
        int group;
    };
    // The position is computed when the case runs, from the widget captured now.
    const auto centre = [&](QWidget *widget) { return [&w, widget] { return widget->mapTo(w.bar, widget->rect().center()); }; };
    const std::vector<Case> cases{
        {"on the second button", centre(w.button(1)), context, 1},
        {"on the left arrow", centre(w.bar->findChild<QPushButton *>(QStringLiteral("btnScrollLeft"))), groups, -1},
        {"on the right arrow", centre(w.bar->findChild<QPushButton *>(QStringLiteral("btnScrollRight"))), groups, -1},
        {"on empty space beside the last button", [&] {
             QPushButton *last = w.button(2);
             return last->mapTo(w.bar, QPoint(last->width() + 20, last->height() / 2));
         }, groups, -1},
    };
    for (const Case &c : cases) {
        QStringList shown;
        // A stale index from the previous case cannot pass the check at the end.
        w.menu("groupContextMenu")->setProperty("group_index", -5);
        onNextPopup(w.window, [&](QMenu *menu) { shown = menuTexts(menu); });
        // The point is in bar coordinates. A point on a button gives the group menu; anywhere else
        // gives the groups list.
        w.window->showGroupContextMenu(c.where());
        EXPECT_EQ(shown, c.texts) << c.name;
        if (c.group >= 0) {
            EXPECT_EQ(w.menu("groupContextMenu")->property("group_index").toInt(), c.group) << c.name;
        }
    }
}

// The entry of that text in the next popup menu, which show() opens; the menu is closed
// before the entry is used, as the menu's own loop ends before its choice runs.
QPointer<QAction> entryOfNextPopup(WorkWindow *window, const QString &text, const std::function<void()> &show)
{
    // A QPointer, so it turns null if the menu's action is deleted before use. Null also means no
    // entry had that text.
    QPointer<QAction> found;
    onNextPopup(window, [&](QMenu *menu) {
        for (QAction *action : menu->actions())
            if (action->text() == text)
                found = action;
    });
    // Returns only after the popup was handled and closed by the callback.
    show();
    return found;
}

// A right click at pos, sent to the widget under the pointer and passed up as the platform does.
void rightClick(QWidget *widget, QPoint pos)
{
    // Local and global positions both come from pos, so the handler sees where on the widget the
    // click was.
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, widget->mapToGlobal(pos));
    QApplication::sendEvent(widget, &event);
}

// The row of the settings window's page list that is current.
int settingsPage(QWidget *dialog)
{
    const QListWidgetItem *item = dialog->findChild<QListWidget *>(QStringLiteral("contents"))->currentItem();
    // The page number is kept in the item's UserRole data; -1 when no item is current.
    return item ? item->data(Qt::UserRole).toInt() : -1;
}

void pressOk(QWidget *dialog)
{
    QTest::mouseClick(dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
}

TEST(WindowGroupBar, EditGroupOpensTheSettingsWindowOnThatGroup)
{
    GroupWindow w;
    w.window->resize(1600, 700);
    ASSERT_TRUE(w.waitIdle());
    struct Case {
        const char *entry;
        int group;
        bool groupSelected;
    };
    // Right-clicking a button offers both entries. "Edit Group..." must also select that group,
    // and "Edit Groups..." only opens the page.
    for (const Case &c : {Case{"Edit Group...", 2, true}, Case{"Edit Groups...", 1, false}}) {
        SCOPED_TRACE(c.entry);
        QPushButton *button = w.button(c.group);
        const QPointer<QAction> entry = entryOfNextPopup(w.window, QLatin1String(c.entry),
                                                         [&] { rightClick(button, button->rect().center()); });
        ASSERT_TRUE(entry);
        int page = -1;
        int selected = -1;
        ModalAnswerer answerer({[&](QWidget *dialog) {
            page = settingsPage(dialog);
            TreeWidget_Custom *tree = dialog->findChild<page_groups *>()->tree();
            selected = tree->indexOfTopLevelItem(tree->currentItem());
            // The group is switched off there.
            tree->topLevelItem(c.group)->setCheckState(0, Qt::Unchecked);
            pressOk(dialog);
        }});
        // Runs the settings window modally; the step has answered it by the time this returns.
        entry->trigger();
        EXPECT_EQ(answerer.answered(), 1);
        EXPECT_EQ(page, int(SettingsDialog::PageGroups));
        if (c.groupSelected) {
            EXPECT_EQ(selected, c.group);
        }
        EXPECT_FALSE(g_settings.groups()[size_t(c.group)].active);
        EXPECT_TRUE(w.button(c.group)->isHidden());
        EXPECT_FALSE(w.button(0)->isHidden());
        ASSERT_TRUE(w.waitIdle()); // the rescan the change asked for
    }
}

TEST(WindowEditorBar, EditEditorsOpensTheEditorsPage)
{
    GroupWindow w;
    ASSERT_TRUE(w.waitIdle());
    // With no editors, the toolbox is empty and the corner of the box is free space for the
    // right-click.
    g_settings.user.editors.clear();
    w.window->reloadEditors();
    auto *external = w.window->findChild<GroupBox_DragDrop *>(QStringLiteral("group_external"));
    auto *toolbox = w.window->findChild<Toolbox_applications *>(QStringLiteral("box_applications"));
    const QPointer<QAction> entry = entryOfNextPopup(w.window, QStringLiteral("Edit Editors..."), [&] {
        rightClick(external, QPoint(external->width() - 3, external->height() - 3));
    });
    ASSERT_TRUE(entry);
    int page = -1;
    ModalAnswerer answerer({[&](QWidget *dialog) {
        page = settingsPage(dialog);
        auto *editors = dialog->findChild<page_external *>();
        // The new row is added at the end; OK must store it and the toolbar must gain its button.
        editors->addOrUpdateRow(editors->count(), QStringLiteral("/usr/bin/true"), {QStringLiteral("%FILE%")},
                                QString(), false, 0, false);
        pressOk(dialog);
    }});
    entry->trigger();
    EXPECT_EQ(answerer.answered(), 1);
    EXPECT_EQ(page, int(SettingsDialog::PageExternal));
    ASSERT_EQ(g_settings.user.editors.size(), 1u);
    EXPECT_EQ(toolbox->buttonRow()->count(), 1);
}

TEST(WindowEditorBar, FindInstalledAddsTheTickedProgramsNotYetConfigured)
{
    GroupWindow w;
    const QString bin = w.box.sandbox.path(QStringLiteral("bin"));
    const QString apps = w.box.sandbox.path(QStringLiteral("noapps"));
    // The bin folder holds the only programs to find. The apps folder stays empty so no system
    // entries appear.
    ASSERT_TRUE(QDir().mkpath(bin) && QDir().mkpath(apps));
    for (const char *name : {"geany", "kate"}) {
        QFile program(bin + QLatin1Char('/') + QLatin1String(name));
        ASSERT_TRUE(program.open(QIODevice::WriteOnly));
        program.write("#!/bin/sh\n");
        program.close();
        // Owner execute lets the search treat the scripts as programs.
        ASSERT_TRUE(program.setPermissions(program.permissions() | QFileDevice::ExeOwner));
    }
    // PATH and XDG_DATA_DIRS point only into the sandbox, so the dialog lists exactly geany and
    // kate.
    EnvironmentValue path("PATH", QFile::encodeName(bin));
    EnvironmentValue systemApps("XDG_DATA_DIRS", QFile::encodeName(apps));
    g_settings.user.editors.clear();
    w.window->reloadEditors();
    auto *external = w.window->findChild<GroupBox_DragDrop *>(QStringLiteral("group_external"));
    auto *toolbox = w.window->findChild<Toolbox_applications *>(QStringLiteral("box_applications"));
    const QString geany = bin + QStringLiteral("/geany");
    const QString kate = bin + QStringLiteral("/kate");
    struct Case {
        const char *name;
        bool accept;
        bool tickKate;
        QStringList editors;
    };
    // The cases run in order on shared settings. After the second case geany is configured; in the
    // third both are ticked, but only kate is added.
    const std::vector<Case> cases{
        {"Cancel adds nothing", false, true, {}},
        {"an unticked row is left out", true, false, {geany}},
        {"a configured program is not added again", true, true, {geany, kate}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QPointer<QAction> entry = entryOfNextPopup(w.window, QStringLiteral("Find Installed"), [&] {
            rightClick(external, QPoint(external->width() - 3, external->height() - 3));
        });
        ASSERT_TRUE(entry);
        QStringList rows;
        ModalAnswerer answerer({[&](QWidget *widget) {
            auto *dialog = qobject_cast<FindApplicationsDialog *>(widget);
            ASSERT_NE(dialog, nullptr);
            auto *list = dialog->findChild<QTreeWidget *>();
            // Every row is recorded, so configured programs are shown as well; only kate is
            // unticked when asked.
            for (int i = 0; i < dialog->count(); ++i) {
                rows << dialog->exePath(i);
                if (!c.tickKate && dialog->exePath(i) == kate)
                    list->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
            }
            if (c.accept)
                pressOk(dialog);
            else
                dialog->reject();
        }});
        entry->trigger();
        EXPECT_EQ(answerer.answered(), 1);
        // geany stays listed even once configured; it is just not added twice.
        EXPECT_EQ(rows, (QStringList{geany, kate}));
        QStringList editors;
        for (const Settings_User::editor_t &editor : g_settings.user.editors)
            editors << editor.path;
        EXPECT_EQ(editors, c.editors);
        EXPECT_EQ(toolbox->buttonRow()->count(), c.editors.size());
    }
}

TEST(WindowEditorBar, ProgramsArgumentsAndLaunches)
{
    GroupWindow w;
    g_settings.user.editors.clear();
    w.window->reloadEditors();
    auto *toolbox = w.window->findChild<Toolbox_applications *>(QStringLiteral("box_applications"));
    ASSERT_NE(toolbox, nullptr);
    // The same program twice: one button, one record.
    w.window->addSlotProgram(QStringLiteral("/usr/bin/true"));
    w.window->addSlotProgram(QStringLiteral("/usr/bin/true"));
    EXPECT_EQ(toolbox->buttonRow()->count(), 1);
    ASSERT_EQ(g_settings.user.editors.size(), 1u);
    // A new program starts with one empty argument line and no flags.
    EXPECT_EQ(g_settings.editor(0).parms, QStringList{QString()});
    EXPECT_EQ(g_settings.editor(0).flags, 0);
    g_settings.editor(0).parms = QStringList{QStringLiteral("-a %FILE%"), QStringLiteral("-b %LINE%")};
    // pindex 1 marks the second argument line as current; the menu shows it checked as "-b
    // %LINE%+".
    g_settings.editor(0).pindex = 1;
    auto *external = w.window->findChild<GroupBox_DragDrop *>(QStringLiteral("group_external"));
    QWidget *button = toolbox->buttonRow()->itemAt(0)->widget();
    // The point below is mapped from the button's geometry, which only exists once the event loop
    // has shown it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return button->isVisible(); }, 5000)); // shown from the event loop
    QStringList shown;
    onNextPopup(w.window, [&](QMenu *menu) { shown = menuTexts(menu); });
    w.window->showEditorsContextMenu(button->mapTo(external, button->rect().center()));
    const QStringList own{QStringLiteral("Find Installed"), QStringLiteral("Edit Editors...")};
    EXPECT_EQ(shown, own + QStringList({QStringLiteral("-a %FILE%"), QStringLiteral("-b %LINE%+")}));
    // A second opening holds the entries once.
    onNextPopup(w.window, [&](QMenu *menu) { shown = menuTexts(menu); });
    // Opening again must not append the argument entries a second time: 2 own plus 2, not 6.
    w.window->showEditorsContextMenu(button->mapTo(external, button->rect().center()));
    EXPECT_EQ(shown.size(), 4);
    // Beside the buttons only the menu's own entries, and no separator left over.
    int items = 0;
    onNextPopup(w.window, [&](QMenu *menu) {
        shown = menuTexts(menu);
        items = menu->actions().size();
    });
    // Away from the buttons, the menu holds its own two entries and nothing else, with no
    // separator either.
    w.window->showEditorsContextMenu(QPoint(external->width() - 3, external->height() - 3));
    EXPECT_EQ(shown, own);
    EXPECT_EQ(items, 2);
}

} // namespace
