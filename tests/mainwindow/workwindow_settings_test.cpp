// The settings window and the About box as the window's menus open them.
#include "mainwindow/support/windowsandbox.h"
#include "settings/support/modal_answerer.h"

#include "app/support/socketexchange.h"
#include "dialogs/settingsdialog.h"
#include "mainwindow/workwindow.h"
#include "settings/settings_registry.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

QAction *action(WorkWindow *window, const char *name)
{
    return window->findChild<QAction *>(QLatin1String(name));
}

QStringList groupNames()
{
    QStringList names;
    for (const Settings_User::group_t &group : g_settings.groups())
        names << group.name;
    return names;
}

// A script's group requests as the command-line client sends them, each over folder.
QJsonObject setupGroupsRequest(const QString &name, const QString &folder)
{
    const QJsonObject project{{"Name", name}, {"Locations", QJsonArray{QJsonObject{{"Path", folder}}}}};
    return {{"op", "setupgroups"},
            {"data", QString::fromUtf8("{Projects:" + QJsonDocument(QJsonArray{project}).toJson(QJsonDocument::Compact) + "}")}};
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

// A script changes the groups while the settings window is open; the user then closes the window
// without keeping its changes. The window lives on with the script's groups and without the
// user's cancelled ones.
TEST(WorkWindowSettings, AScriptsGroupChangeWhileTheSettingsWindowIsOpenOutlivesItsEnd)
{
    struct Case {
        const char *name;
        QJsonObject request;
        const char *dialogButton; // how the user ends the settings window
        QStringList expected;     // the groups afterwards
    };
    WindowSandbox box;
    WorkWindow *window = box.start();
    const QString tree = box.tree();
    const Case cases[] = {
        {"set up a group, then Cancel", setupGroupsRequest(QStringLiteral("scripted"), tree), "cancel",
         {"tree", "scripted"}},
        {"set up a group, then close the window", setupGroupsRequest(QStringLiteral("scripted2"), tree), "close",
         {"tree", "scripted", "scripted2"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<OpenExchange> script;
        ModalAnswerer answerer({[&](QWidget *dialog) {
            // The user adds a group of their own, which the cancel throws away.
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("addGroupButton")), Qt::LeftButton);
            script = std::make_unique<OpenExchange>(requestBytes(c.request));
            // Time for the window to take the request in and hold it back.
            QTest::qWait(500);
            if (QLatin1String(c.dialogButton) == QLatin1String("cancel"))
                QTest::mouseClick(dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Cancel), Qt::LeftButton);
            else
                dialog->close();
        }});
        QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("settings")), Qt::LeftButton);
        ASSERT_EQ(answerer.answered(), 1);
        ASSERT_TRUE(script && script->waitUntilClosed());
        EXPECT_TRUE(QTest::qWaitFor([&] { return groupNames() == c.expected; }, 30000)) << groupNames().join(QLatin1Char(',')).toStdString();
    }
    EXPECT_TRUE(box.close());
}
