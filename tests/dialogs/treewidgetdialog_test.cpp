/*
 * Tests the argument-template dialog through its own widgets, starting every test from a config
 * that holds exactly one editor with the templates "a %FILE%" and "b %LINE%" and a dialog that is
 * already shown. The fixture reads each row's template from column 1 and its tick from column 0,
 * and ticked() flags any state with more than one tick. Rows come either from the stored editor
 * through fillParameters or from a plain list through fillFromList. The tests then tick, add,
 * remove or retype rows and check what storeParameters and storeToList write back to the settings
 * and to a page row.
 */
#include "dialogs/treewidgetdialog.h"

#include "dialogs/support/itemclick.h"
#include "settings/settings_registry.h"
#include "settings/support/temp_config.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

std::string text(const QStringList &list)
{
    // Joining with '|' lets a whole list be compared as one string, so {"x", "y"} becomes "x|y"
    // and an empty list becomes "".
    return list.join(QLatin1Char('|')).toStdString();
}

class ArgumentEditor : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The editor list is cleared after init so editor 0 is the only one; the test for a stored
        // index past the list checks that the count stays at 1.
        g_settings.user.init();
        g_settings.user.editors.clear();
        // The trailing 1 is the selected template: after fillParameters(0) the second row is the
        // ticked one, and editorParameterIndex(0) still reads 1 when the dialog was filled from a
        // list.
        g_settings.addEditor(QStringLiteral("/usr/bin/one"), {QStringLiteral("a %FILE%"), QStringLiteral("b %LINE%")},
                             QString(), 0, 1);
        dialog.show();
        // Clicks, double-clicks and focus checks depend on the window being mapped, so every test
        // waits for it here.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    }

    QTreeWidgetItem *row(int i) { return list()->topLevelItem(i); }
    QTreeWidget *list() { return dialog.findChild<QTreeWidget *>(QStringLiteral("treeWidget")); }
    QStringList texts()
    {
        QStringList out;
        for (int i = 0; i < list()->topLevelItemCount(); ++i)
            out << row(i)->text(1);
        return out;
    }
    // Returns the index of the ticked row or -1 when no row is ticked; a second tick fails the
    // test and the last ticked index is returned.
    int ticked()
    {
        int found = -1;
        for (int i = 0; i < list()->topLevelItemCount(); ++i) {
            if (row(i)->checkState(0) == Qt::Checked) {
                EXPECT_EQ(found, -1) << "two rows ticked";
                found = i;
            }
        }
        return found;
    }
    void click(const char *button)
    {
        QTest::mouseClick(dialog.findChild<QPushButton *>(QLatin1String(button)), Qt::LeftButton);
    }
    // Double-clicks a row and types over its template.
    void retype(int i, const QString &newText)
    {
        // The double-click lands in the tick column, yet the editor opens on the arguments column,
        // as the F2 test shows; selectAll makes the typing replace the template and Return commits
        // it.
        doubleClick(list()->viewport(), cellRect(list(), row(i), 0).center());
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, newText);
        QTest::keyClick(editor, Qt::Key_Return);
    }

    TempConfig config;
    // The two strings become the column headers, tick column first.
    TreeWidgetDialog dialog{nullptr, {QStringLiteral("Default"), QStringLiteral("Args")}};
    // A loose item whose column 0 holds the editor path and column 1 holds "shown";
    // storeParameters may replace that text and set column 1's UserRole to the ticked index.
    QTreeWidgetItem pageRow{QStringList{QStringLiteral("/usr/bin/one"), QStringLiteral("shown")}};
};

TEST_F(ArgumentEditor, FormAndRowsFilledFromAStoredEditor)
{
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Command line arguments"));
    EXPECT_EQ(list()->headerItem()->text(0), QStringLiteral("Default"));
    EXPECT_EQ(list()->headerItem()->text(1), QStringLiteral("Args"));
    dialog.fillParameters(0);
    EXPECT_EQ(text(texts()), "a %FILE%|b %LINE%");
    EXPECT_EQ(ticked(), 1);
    EXPECT_TRUE(row(0)->flags() & Qt::ItemIsEditable);
}

TEST_F(ArgumentEditor, TheTickColumnOpensNoEmptyCellAndADoubleClickEditsTheArguments)
{
    dialog.fillFromList({QStringLiteral("x"), QStringLiteral("y")}, 0);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // "column:text" of each open editor.
    auto editors = [this] {
        QStringList open;
        for (const QLineEdit *editor : list()->viewport()->findChildren<QLineEdit *>())
            if (editor->isVisible())
                open << QStringLiteral("%1:%2").arg(list()->columnAt(editor->geometry().center().x())).arg(editor->text());
        return open;
    };
    list()->setCurrentItem(row(0), 0);
    list()->setFocus();
    // F2 on a row types its arguments, never into the tick column.
    QTest::keyClick(list(), Qt::Key_F2);
    EXPECT_EQ(editors(), QStringList{QStringLiteral("1:x")});
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(editors(), QStringList());
    doubleClick(list()->viewport(), cellRect(list(), row(1), 0).center());
    EXPECT_EQ(editors(), QStringList{QStringLiteral("1:y")});
    // The tick column is as wide as its header.
    EXPECT_GE(list()->header()->sectionSize(0), list()->header()->sectionSizeHint(0));
}

struct FillCase {
    const char *name;
    int selected;
    int ticked;
};

class ArgumentEditorFill : public ArgumentEditor, public ::testing::WithParamInterface<FillCase>
{
};

TEST_P(ArgumentEditorFill, TicksTheSelectedTemplateOnlyWhenItExists)
{
    dialog.fillFromList({QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z")}, GetParam().selected);
    EXPECT_EQ(text(texts()), "x|y|z");
    EXPECT_EQ(ticked(), GetParam().ticked);
}

// Out-of-range selections give no tick: -1 gives none, and 3 and 5 are past the three rows; each
// case's name becomes the test-name suffix.
INSTANTIATE_TEST_SUITE_P(Indices, ArgumentEditorFill, ::testing::Values(
    FillCase{"None", -1, -1}, FillCase{"First", 0, 0}, FillCase{"Last", 2, 2}, FillCase{"Five", 5, -1},
    FillCase{"JustPast", 3, -1}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(ArgumentEditor, OneTickAtMostAddAndRemove)
{
    dialog.fillFromList({QStringLiteral("x"), QStringLiteral("y")}, 0);
    // Row 0 starts ticked, so ticking row 1 has to move the single tick.
    clickCheckBox(list(), row(1), 0);
    EXPECT_EQ(ticked(), 1);
    // Unticking ticks nothing else.
    clickCheckBox(list(), row(1), 0);
    EXPECT_EQ(ticked(), -1);

    // An added row is appended unticked, and with two rows already present it reads "New arg 2".
    click("btn0");
    EXPECT_EQ(text(texts()), "x|y|New arg 2");
    EXPECT_EQ(ticked(), -1);

    // Remove works on the current row and never on the last one.
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, cellRect(list(), row(0), 1).center());
    dialog.RemoveArg();
    EXPECT_EQ(text(texts()), "y|New arg 2");
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, cellRect(list(), row(0), 1).center());
    dialog.RemoveArg();
    // Only "New arg 2" is left at this point, so this second removal must leave it in place.
    dialog.RemoveArg();
    EXPECT_EQ(text(texts()), "New arg 2");
}

TEST_F(ArgumentEditor, TheContextMenuOffersRemoveAndAddOnARowOnly)
{
    dialog.fillFromList({QStringLiteral("x")}, 0);
    // The menu is a child of the dialog; its actions are rebuilt for each request.
    auto *menu = dialog.findChild<QMenu *>();
    ASSERT_NE(menu, nullptr);
    const QPoint onRow = cellRect(list(), row(0), 1).center();
    // The signal is emitted directly, so the test needs no real right-click and no popup timing.
    emit list()->customContextMenuRequested(onRow);
    QStringList seen;
    for (QAction *action : menu->actions())
        seen << action->text();
    EXPECT_EQ(text(seen), "Remove|Add");
    menu->hide();
    // A point just above the bottom of the viewport lies below the single row, and there the menu
    // is left with no actions.
    emit list()->customContextMenuRequested(QPoint(5, list()->viewport()->height() - 3));
    EXPECT_TRUE(menu->actions().isEmpty());
}

TEST_F(ArgumentEditor, StoringIntoTheStoredEditorAndThePageRow)
{
    dialog.fillParameters(0);
    retype(0, QStringLiteral("-n%LINE% %FILE%"));
    clickCheckBox(list(), row(0), 0);
    // btn0 adds a template and btn1 accepts the dialog, so the stored list gains "New arg 2" after
    // the two existing rows.
    click("btn0");
    click("btn1");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    dialog.storeParameters(&pageRow);
    EXPECT_EQ(text(g_settings.editor(0).parms), "-n%LINE% %FILE%|b %LINE%|New arg 2");
    EXPECT_EQ(g_settings.editorParameterIndex(0), 0);
    EXPECT_EQ(pageRow.text(1), QStringLiteral("-n%LINE% %FILE%"));
    EXPECT_EQ(pageRow.data(1, Qt::UserRole), QVariant(0));
}

TEST_F(ArgumentEditor, NoTickStoresSelectedIndexMinusOneAndLeavesThePageRow)
{
    dialog.fillParameters(0);
    // Row 1 starts ticked, so this click removes the only tick.
    clickCheckBox(list(), row(1), 0);
    dialog.storeParameters(&pageRow);
    EXPECT_EQ(text(g_settings.editor(0).parms), "a %FILE%|b %LINE%");
    EXPECT_EQ(g_settings.editorParameterIndex(0), -1);
    EXPECT_EQ(pageRow.text(1), QStringLiteral("shown"));
    EXPECT_FALSE(pageRow.data(1, Qt::UserRole).isValid());
}

TEST_F(ArgumentEditor, StoringToAListTouchesNoStoredEditor)
{
    dialog.fillFromList({QStringLiteral("x"), QStringLiteral("y")}, -1);
    clickCheckBox(list(), row(1), 0);
    QStringList target{QStringLiteral("old")};
    // A dialog filled from a list does not change the stored editor here; storeToList replaces the
    // target and writes the ticked row's text and index into the page row.
    dialog.storeParameters(&pageRow); // filled from a list: writes nothing
    dialog.storeToList(&pageRow, target);
    EXPECT_EQ(text(target), "x|y");
    EXPECT_EQ(pageRow.text(1), QStringLiteral("y"));
    EXPECT_EQ(pageRow.data(1, Qt::UserRole), QVariant(1));
    EXPECT_EQ(text(g_settings.editor(0).parms), "a %FILE%|b %LINE%");
    EXPECT_EQ(g_settings.editorParameterIndex(0), 1);
}

TEST_F(ArgumentEditor, AStoredIndexPastTheListGivesNoRowsAndStoresNothing)
{
    // Stored index 5 matches no editor, so no rows appear, and even after a row is added, storing
    // creates no editor and changes no templates.
    dialog.fillParameters(5);
    EXPECT_EQ(list()->topLevelItemCount(), 0);
    click("btn0");
    dialog.storeParameters(&pageRow);
    EXPECT_EQ(g_settings.user.editors.size(), 1u);
    EXPECT_EQ(text(g_settings.editor(0).parms), "a %FILE%|b %LINE%");
}

} // namespace
