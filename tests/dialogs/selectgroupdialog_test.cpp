/*
 * Runs the group-selection dialog over three groups added to the built-in settings and reads the
 * row it reports in selectedRow. Rows are clicked through the tree's viewport, optionally with a
 * modifier, and OK or Cancel is clicked through the button box. The tests check that the row list
 * keeps the registry's order, that no selection gives -1, and that a deselection or a Cancel keeps
 * the last row. They also check that an empty group list yields no rows.
 */
#include "dialogs/selectgroupdialog.h"
#include "settings/settings_registry.h"
#include "support/dialog_support.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

class SelectGroup : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Settings are reset before the groups are added, so every test sees exactly Alpha, Beta
        // and Gamma. TearDown resets them again so the groups do not leak into later tests.
        useBuiltInSettings();
        g_settings.addGroup(QStringLiteral("Alpha"), 0, true, nullptr);
        g_settings.addGroup(QStringLiteral("Beta"), 1, false, nullptr);
        g_settings.addGroup(QStringLiteral("Gamma"), 2, true, nullptr);
    }
    void TearDown() override { useBuiltInSettings(); }

    static QTreeWidget *list(selectgroupdialog &dialog) { return dialog.findChild<QTreeWidget *>(); }

    // Clicks the centre of the row's rectangle inside the viewport. With Ctrl the click toggles
    // the row, which is how the deselection test clears it.
    static void clickRow(selectgroupdialog &dialog, int row, Qt::KeyboardModifiers modifiers = {})
    {
        QTreeWidget *tree = list(dialog);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, modifiers,
                          tree->visualItemRect(tree->topLevelItem(row)).center());
    }

    // Clicks OK, expects Accepted, and returns the row the dialog kept.
    static int ok(selectgroupdialog &dialog)
    {
        QTest::mouseClick(dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        return dialog.selectedRow;
    }
};

TEST_F(SelectGroup, ListsEveryGroupInOrderWithNoneSelected)
{
    selectgroupdialog dialog;
    dialog.show();
    QStringList names;
    for (int i = 0; i < list(dialog)->topLevelItemCount(); ++i)
        names << list(dialog)->topLevelItem(i)->text(0);
    EXPECT_EQ(names, (QStringList{"Alpha", "Beta", "Gamma"}));
    EXPECT_TRUE(list(dialog)->selectedItems().isEmpty());
    EXPECT_EQ(ok(dialog), -1);
}

TEST_F(SelectGroup, TheLastSelectedRowStaysThroughADeselection)
{
    selectgroupdialog dialog;
    dialog.show();
    clickRow(dialog, 1);
    EXPECT_EQ(dialog.selectedRow, 1);
    // The Ctrl-click leaves nothing selected, yet selectedRow still holds 1 and OK reports it.
    clickRow(dialog, 1, Qt::ControlModifier);
    EXPECT_TRUE(list(dialog)->selectedItems().isEmpty());
    EXPECT_EQ(ok(dialog), 1);
}

TEST_F(SelectGroup, CancelLeavesTheRowAndNoGroupsGiveAnEmptyList)
{
    {
        // Kept in its own scope so this dialog is gone before the group list is cleared below.
        selectgroupdialog dialog;
        dialog.show();
        clickRow(dialog, 2);
        QTest::mouseClick(dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Cancel), Qt::LeftButton);
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_EQ(dialog.selectedRow, 2);
    }
    // With the registry's groups emptied, a new dialog lists no rows and OK reports -1.
    g_settings.groups().clear();
    selectgroupdialog dialog;
    dialog.show();
    EXPECT_EQ(list(dialog)->topLevelItemCount(), 0);
    EXPECT_EQ(ok(dialog), -1);
}

} // namespace
