// The settings window and the About box as the window's menus open them.
#include "mainwindow/support/windowsandbox.h"
#include "settings/support/modal_answerer.h"

#include "dialogs/settingsdialog.h"
#include "mainwindow/workwindow.h"
#include "settings/settings_registry.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QAction *action(WorkWindow *window, const char *name)
{
    return window->findChild<QAction *>(QLatin1String(name));
}

} // namespace

TEST(WorkWindowSettings, MenusOpenTheirDialogsOnTheirPages)
{
    WindowSandbox box;
    WorkWindow *window = box.open();
    struct Case {
        const char *action;
        const char *dialog;
        int row; // the settings window's page, -1 for other dialogs
    };
    for (const Case &c : {Case{"actionSettings", "SettingsDialog", SettingsDialog::PageGeneral},
                          Case{"actionAbout", "AboutDialog", -1}}) {
        SCOPED_TRACE(c.action);
        int row = -2;
        QString className;
        ModalAnswerer answerer({[&](QWidget *dialog) {
            className = QLatin1String(dialog->metaObject()->className());
            if (auto *list = dialog->findChild<QListWidget *>(QStringLiteral("contents")))
                row = list->currentItem() ? list->currentItem()->data(Qt::UserRole).toInt() : list->currentRow();
            static_cast<QDialog *>(dialog)->reject();
        }});
        action(window, c.action)->trigger();
        EXPECT_EQ(answerer.answered(), 1);
        EXPECT_EQ(className, QLatin1String(c.dialog));
        if (c.row != -1) {
            EXPECT_EQ(row, c.row);
        }
    }
    box.close();
}

TEST(WorkWindowSettings, AcceptedGroupChangesRebuildTheGroupBar)
{
    WindowSandbox box;
    WorkWindow *window = box.open();
    ModalAnswerer answerer({[](QWidget *dialog) {
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("addGroupButton")), Qt::LeftButton);
        QTest::mouseClick(dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    }});
    action(window, "actionSettings")->trigger();
    ASSERT_EQ(answerer.answered(), 1);
    QStringList names;
    for (const Settings_User::group_t &group : g_settings.groups())
        names << group.name;
    ASSERT_EQ(names.size(), 2);
    QStringList buttons;
    for (QPushButton *button : window->findChild<QWidget *>(QStringLiteral("group_groups"))->findChildren<QPushButton *>())
        if (button->property("group_index").isValid())
            buttons << button->text();
    EXPECT_EQ(buttons, names);
    box.close();
}
