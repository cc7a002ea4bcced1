/*
 * Tests the filter presets dialog against the built-in settings, which are restored before and
 * after each test. The rows mirror g_settings.user.filterBoxes as "title=data". Adding appends a
 * placeholder row, renaming keeps the name column wide enough, removing asks first, and adding
 * from a file appends the file's presets. Message boxes and file choosers are answered by
 * ModalAnswerer callbacks, one for each modal a test expects, in the order they appear.
 */
#include "dialogs/filterdialog.h"
#include "settings/settings_registry.h"
#include "settings/support/modal_answerer.h"
#include "support/dialog_support.h"

#include <QApplication>
#include <QHeaderView>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

class FilterPresets : public ::testing::Test
{
protected:
    void SetUp() override { useBuiltInSettings(); }
    void TearDown() override { useBuiltInSettings(); }

    // Each row as its name column and filter column joined by "=".
    static QStringList rows(const filterDialog &dialog)
    {
        QStringList texts;
        const QTreeWidget *tree = dialog.filterTree();
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            texts << tree->topLevelItem(i)->text(0) + QLatin1Char('=') + tree->topLevelItem(i)->text(1);
        return texts;
    }
};

TEST_F(FilterPresets, RowsStartAsTheListAndAddGivesNameAndFilter)
{
    filterDialog dialog;
    dialog.reloadFilters();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Filters"));
    ASSERT_EQ(dialog.filterTree()->topLevelItemCount(), g_settings.user.filterBoxes.size());
    EXPECT_EQ(rows(dialog).first(), g_settings.user.filterBoxes.first().title + QLatin1Char('=') +
                                        g_settings.user.filterBoxes.first().data);
    dialog.show();
    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("btnAdd")), Qt::LeftButton);
    // A new row gets the placeholder name "Name" and filter "Filter".
    EXPECT_EQ(rows(dialog).last(), QStringLiteral("Name=Filter"));
    // Rows are editable in place, which the rename test below relies on.
    EXPECT_EQ(dialog.filterTree()->topLevelItem(0)->flags(),
              Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled);
    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("btnOk")), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(FilterPresets, NamesStayWholeWhenOneIsRenamedLonger)
{
    filterDialog dialog;
    dialog.reloadFilters();
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    QTreeWidget *tree = dialog.filterTree();
    EXPECT_TRUE(columnFitsItsTexts(tree, 0));
    tree->setCurrentItem(tree->topLevelItem(0), 0);
    tree->setFocus();
    // F2 opens an in-place editor, which takes the focus; that is why the focus widget must differ
    // from the tree.
    QTest::keyClick(tree, Qt::Key_F2);
    QWidget *editor = QApplication::focusWidget();
    ASSERT_NE(editor, tree);
    // Ctrl+A selects the old name so that the typed text replaces it.
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, QStringLiteral("Sources of every language we build"));
    QTest::keyClick(editor, Qt::Key_Return);
    // The editor hands its text over once the event loop runs.
    QCoreApplication::processEvents();
    ASSERT_EQ(tree->topLevelItem(0)->text(0), QStringLiteral("Sources of every language we build"));
    EXPECT_TRUE(columnFitsItsTexts(tree, 0));
}

TEST_F(FilterPresets, RemoveAsksAndTakesOnlyTheCurrentRowOnYes)
{
    filterDialog dialog;
    dialog.reloadFilters();
    const QStringList before = rows(dialog);
    dialog.filterTree()->setCurrentItem(dialog.filterTree()->topLevelItem(1));
    QStringList seen;
    // The first question is answered No and the second Yes. Only the first answer records what the
    // box showed.
    ModalAnswerer answerer({[&](QWidget *w) {
                                seen << describeWindow(w);
                                qobject_cast<QMessageBox *>(w)->done(QMessageBox::No);
                            },
                            [](QWidget *w) { qobject_cast<QMessageBox *>(w)->done(QMessageBox::Yes); }});
    dialog.onRemoveSelected();
    // After No, every row is still there.
    EXPECT_EQ(rows(dialog), before);
    dialog.onRemoveSelected();
    QStringList expected = before;
    expected.removeAt(1);
    EXPECT_EQ(rows(dialog), expected);
    // The message box shows its title and question, then the row's name, which is the part of
    // before[1] before "=".
    EXPECT_EQ(seen, QStringList{QStringLiteral("Delete filter|Are you sure you want to delete this filter?|") +
                                before[1].section(QLatin1Char('='), 0, 0)});
}

TEST_F(FilterPresets, AddFromFileAppendsItsPresetsAndReplacesUnacceptedRows)
{
    QTemporaryDir dir;
    Settings_User other;
    other.init();
    const QString file = dir.path() + QStringLiteral("/user.settings");
    ASSERT_TRUE(other.writeTo(file));
    const int builtIn = g_settings.user.filterBoxes.size();

    filterDialog dialog;
    dialog.reloadFilters();
    // A rename and an added row that were never accepted; the rebuild must drop both.
    dialog.filterTree()->topLevelItem(0)->setText(0, QStringLiteral("Renamed"));
    dialog.onAddClicked();
    {
        // A cancelled chooser still rebuilds the rows from the list.
        ModalAnswerer answerer({[](QWidget *w) { qobject_cast<QDialog *>(w)->reject(); }});
        dialog.onAddFromFileClicked();
    }
    // Back to the built-in count, with the first row showing its original title.
    EXPECT_EQ(dialog.filterTree()->topLevelItemCount(), builtIn);
    EXPECT_EQ(dialog.filterTree()->topLevelItem(0)->text(0), g_settings.user.filterBoxes.first().title);
    {
        ModalAnswerer answerer({[file](QWidget *w) {
            auto *chooser = qobject_cast<QFileDialog *>(w);
            chooser->selectFile(file);
            // accept is invoked by name, as a slot.
            QMetaObject::invokeMethod(chooser, "accept");
        }});
        dialog.onAddFromFileClicked();
    }
    // Each built-in preset twice: no duplicate test is made.
    EXPECT_EQ(g_settings.user.filterBoxes.size(), 2 * builtIn);
    EXPECT_EQ(dialog.filterTree()->topLevelItemCount(), 2 * builtIn);
}

} // namespace
