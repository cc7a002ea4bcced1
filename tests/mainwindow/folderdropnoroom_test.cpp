// A folder dropped on the group bar when every search bit is taken: the user is told, and no
// group is made without a bit of its own.
#include "mainwindow/support/windowsandbox.h"
#include "settings/support/modal_answerer.h"

#include "mainwindow/groupboxscrollable_dragdrop.h"
#include "mainwindow/workwindow.h"
#include "settings/settings_registry.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QMessageBox>
#include <QMimeData>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// Each group as "name:bit".
QStringList groupsWithBits()
{
    QStringList names;
    for (const Settings_User::group_t &group : g_settings.groups())
        names << group.name + QLatin1Char(':') + QString::number(group.maskIndex);
    return names;
}

} // namespace

TEST(FolderDropNoRoom, TheUserIsToldInsteadOfAskedForAName)
{
    WindowSandbox box;
    box.storeSettings([] {
        for (int i = int(g_settings.groups().size()); i <= Settings_User::MaxMaskIndex; ++i)
            g_settings.addGroup(QStringLiteral("g%1").arg(i), -1, true, nullptr);
    });
    WorkWindow *window = box.start();
    const QString folder = box.sandbox.path(QStringLiteral("dropped"));
    QDir().mkpath(folder);
    const QStringList before = groupsWithBits();
    ASSERT_EQ(before.size(), Settings_User::MaxMaskIndex + 1);

    QStringList shown;
    ModalAnswerer answerer({[&](QWidget *modal) {
        shown << QLatin1String(modal->metaObject()->className());
        if (auto *message = qobject_cast<QMessageBox *>(modal)) {
            shown << message->text();
            QTest::keyClick(message, Qt::Key_Return);
        } else if (auto *dialog = qobject_cast<QDialog *>(modal)) {
            dialog->reject(); // a name prompt: asked for a group that cannot be made
        }
    }});
    // Dropped beside the group buttons: a new group is asked for.
    auto *bar = window->findChild<GroupBoxScrollable_DragDrop *>(QStringLiteral("group_groups"));
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(folder)});
    const QPoint beside(bar->width() - 2, bar->height() / 2);
    QDragEnterEvent enter(beside, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(bar, &enter);
    QDropEvent drop(beside, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(bar, &drop);
    ASSERT_TRUE(drop.isAccepted());
    ASSERT_TRUE(QTest::qWaitFor([&] { return answerer.answered() == 1; }, 10000));
    QTest::qWait(100);
    EXPECT_EQ(shown, (QStringList{QStringLiteral("QMessageBox"),
                                  QStringLiteral("Tarnelo holds at most %1 groups.").arg(Settings_User::MaxMaskIndex + 1)}));
    EXPECT_EQ(answerer.unexpected(), 0);
    EXPECT_EQ(groupsWithBits(), before);
}
