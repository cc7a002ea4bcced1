/*
 * Checks that createAction and createActionWithToolTip make an action parented to the given
 * object, with its text and shortcut and with the shortcut shown in context menus. The action is
 * added to the given widget or menu and, when a slot is named, fires that slot. Null slots and
 * targets are tried too: the action then joins no widget, and triggering it calls nothing.
 */
#include "settings/actions.h"

#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// Counts the calls of its slot, so a test can tell how often an action fired.
class Receiver : public QObject
{
    Q_OBJECT
public:
    int stepped = 0;
public slots:
    void onStepNext() { ++stepped; }
};

TEST(Actions, CreateActionConnectsSetsShortcutAndAddsToTheWidget)
{
    Receiver receiver;
    QWidget host;
    QAction *action = createAction(&receiver, "Next hit", SLOT(onStepNext()), QKeySequence(QStringLiteral("F4")), &host);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->parent(), &receiver);
    EXPECT_EQ(action->text(), QStringLiteral("Next hit"));
    EXPECT_EQ(action->shortcut(), QKeySequence(QStringLiteral("F4")));
    EXPECT_TRUE(action->isShortcutVisibleInContextMenu());
    EXPECT_TRUE(host.actions().contains(action));
    action->trigger();
    action->trigger();
    EXPECT_EQ(receiver.stepped, 2);

    QAction *loose = createAction(&receiver, "Loose", nullptr, QKeySequence(), nullptr);
    EXPECT_TRUE(host.actions().size() == 1);
    loose->trigger();
    EXPECT_EQ(receiver.stepped, 2);
}

TEST(Actions, CreateActionWithToolTipShowsTipsInTheMenu)
{
    Receiver receiver;
    QMenu menu;
    QAction *action = createActionWithToolTip(&receiver, "Open", SLOT(onStepNext()), QKeySequence(QStringLiteral("Ctrl+O")),
                                              &menu, "Öppna filen");
    EXPECT_EQ(action->toolTip(), QStringLiteral("Öppna filen"));
    EXPECT_TRUE(menu.actions().contains(action));
    // Passing a menu also turns on tooltips for that menu, not only for the action.
    EXPECT_TRUE(menu.toolTipsVisible());
    EXPECT_TRUE(action->isShortcutVisibleInContextMenu());
    action->trigger();
    EXPECT_EQ(receiver.stepped, 1);

    QAction *noMenu = createActionWithToolTip(&receiver, "Tip", nullptr, QKeySequence(), nullptr, "tip");
    EXPECT_EQ(noMenu->toolTip(), QStringLiteral("tip"));
}

} // namespace

#include "actions_test.moc"
