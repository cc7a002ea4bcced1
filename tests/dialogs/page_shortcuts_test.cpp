/*
 * Drives the shortcuts settings page through its tree widget. The tests check that rows mirror the
 * key-binding table, that only the binding cell of a command row opens an editor, and that a key
 * held by two rows is marked on both. They also check that typed binding text is either stored on
 * OK or leaves the row's previous key. Each test starts from freshly initialised application, user
 * and key-binding settings. The parameterised cases run the page inside the full SettingsDialog,
 * so OK's write-back to g_settings can be checked.
 */
#include "dialogs/page_shortcuts.h"

#include "dialogs/settingsdialog.h"
#include "dialogs/support/bindingedit.h"
#include "settings/settings_registry.h"
#include "settings/support/temp_config.h"

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

class BindingsPage : public ::testing::Test
{
protected:
    // Every page is built after this runs, so it starts from initialised settings rather than
    // whatever an earlier test left behind.
    void SetUp() override
    {
        g_settings.application.init();
        g_settings.user.init();
        g_settings.keyBinds.init();
    }
    // Bindings stored through OK in the parameterised cases are put back to the defaults here, so
    // the next test again finds F4 on Next result.
    void TearDown() override { g_settings.keyBinds.buildDefaults(); }

    TempConfig config; // OK saves the settings

    // findChild searches all descendants, so this works on the bare page and on a whole
    // SettingsDialog alike.
    static QTreeWidget *tree(QWidget *parent) { return parent->findChild<QTreeWidget *>(QStringLiteral("shortcuts")); }
};

TEST_F(BindingsPage, RowsFollowTheBindingTable)
{
    page_shortcuts page;
    QTreeWidget *view = tree(&page);
    // There is one row per binding index, so row numbers in these tests double as binding indices;
    // KB_NEXT_RESULT is row 1.
    ASSERT_EQ(view->topLevelItemCount(), KB_COUNT);
    EXPECT_EQ(view->headerItem()->text(0), QStringLiteral("Shortcut"));
    EXPECT_EQ(view->headerItem()->text(1), QStringLiteral("Binding"));
    // Rows 0 and 30 are section headings and row 29 is an empty row between the sections.
    EXPECT_EQ(view->topLevelItem(0)->text(0), QStringLiteral("General"));
    EXPECT_EQ(view->topLevelItem(30)->text(0), QStringLiteral("Editing"));
    EXPECT_EQ(view->topLevelItem(29)->text(0), QString());
    EXPECT_EQ(view->topLevelItem(1)->text(0), QStringLiteral("Next result"));
    EXPECT_EQ(page.bindingText(1), QStringLiteral("F4"));
    // The first editor commands are shown like every other.
    EXPECT_EQ(view->topLevelItem(31)->text(0), QStringLiteral("Cut selection"));
    EXPECT_EQ(page.bindingText(31), QStringLiteral("Ctrl+X"));
    EXPECT_EQ(page.bindingText(101), QStringLiteral("Ctrl+-"));
    // Asking for the row one past the end yields an empty string rather than failing.
    EXPECT_EQ(page.bindingText(KB_COUNT), QString());
    // Heading and spacer rows carry only ItemIsEnabled, so they can be neither selected nor
    // edited; command rows also get Selectable and Editable.
    for (int row : {0, 29, 30})
        EXPECT_EQ(view->topLevelItem(row)->flags(), Qt::ItemIsEnabled) << row;
    for (int row : {1, 28, 31, 101})
        EXPECT_EQ(view->topLevelItem(row)->flags(), Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled) << row;
}

TEST_F(BindingsPage, HeaderRowsAndDescriptionsCannotBeEdited)
{
    page_shortcuts page;
    page.resize(800, 600); // the sequence column stands right of the longest description
    page.show();
    QApplication::setActiveWindow(&page);
    // Mouse and key events reach only an active window, so the test waits for activation before
    // clicking.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
    QTreeWidget *view = tree(&page);
    // A click followed by a double click on each non-command row must neither select it nor leave
    // a QLineEdit inside the view.
    for (int row : {0, 29, 30}) {
        const QRect rect = view->visualItemRect(view->topLevelItem(row));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, rect.center());
        EXPECT_TRUE(view->selectedItems().isEmpty()) << row;
        EXPECT_EQ(view->findChild<QLineEdit *>(), nullptr) << row;
    }
    // F2 on the description column of a command row opens nothing, because only column 1 is
    // editable.
    view->setCurrentItem(view->topLevelItem(1), 0);
    QTest::keyClick(view, Qt::Key_F2);
    EXPECT_EQ(view->findChild<QLineEdit *>(), nullptr);
    // A double click on the sequence opens a line edit holding it.
    const QRect sequence = view->visualRect(view->model()->index(1, 1));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, sequence.center());
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, sequence.center());
    auto *editor = view->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    // The editor opens pre-filled with the row's current binding text.
    EXPECT_EQ(editor->text(), QStringLiteral("F4"));
}

// The default table binds Ctrl+T, Ctrl+Shift+T and Esc twice; the page marks those rows, and
// follows a key typed onto another command's or taken off it.
TEST_F(BindingsPage, AKeyBoundTwiceIsMarkedOnBothRows)
{
    page_shortcuts page;
    page.resize(800, 600);
    page.show();
    QApplication::setActiveWindow(&page);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
    QTreeWidget *view = tree(&page);
    // These are the rows the page itself reports as bound twice.
    const auto marked = [&] {
        QList<int> rows;
        for (int row = 0; row < view->topLevelItemCount(); ++row) {
            if (page.isBoundTwice(row))
                rows << row;
        }
        return rows;
    };
    // Rows whose key another row holds, found from the texts as shown.
    const auto sharing = [&] {
        QList<int> rows;
        for (int row = 0; row < view->topLevelItemCount(); ++row) {
            const QString key = page.bindingText(row);
            // Empty texts are skipped, so headings and unbound rows never count as sharing.
            // Comparing parsed QKeySequence values lets different spellings of one key still
            // match.
            for (int other = 0; !key.isEmpty() && other < view->topLevelItemCount(); ++other) {
                if (other != row && QKeySequence(page.bindingText(other)) == QKeySequence(key)) {
                    rows << row;
                    break;
                }
            }
        }
        return rows;
    };
    // The steps run in order on one page, so each sees the edits before it. The second step puts
    // Close tab's Ctrl+W on Next result, and the third moves it to F8, after which the built-in
    // pairs remain marked.
    const struct {
        const char *name;
        int row;           // edited row, or 0 for none
        const char *typed;
        QList<int> newlyMarked;
    } steps[] = {
        {"the built-in table", 0, "", {KB_GOTO_SEARCH, KB_NEW_TAB, KB_REOPEN_TAB}},
        {"Next result given Close tab's key", KB_NEXT_RESULT, "Ctrl+W", {KB_NEXT_RESULT, KB_CLOSE_TAB}},
        {"and given a key of its own again", KB_NEXT_RESULT, "F8", {}},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.name);
        // Row 0 means no edit; it is a heading and never takes a binding.
        if (step.row) {
            ASSERT_TRUE(typeBinding(view, step.row, QString::fromLatin1(step.typed)));
        }
        const QList<int> rows = marked();
        // The page's own marking must equal, row for row and in order, the sharing computed from
        // the shown texts.
        EXPECT_EQ(rows, sharing());
        for (int row : step.newlyMarked)
            EXPECT_TRUE(rows.contains(row)) << row;
        for (int row : rows) {
            const QTreeWidgetItem *item = view->topLevelItem(row);
            // Each marked row shows its binding cell in bold, and that cell's tooltip names the
            // key.
            EXPECT_TRUE(item->font(1).bold()) << row;
            EXPECT_TRUE(item->toolTip(1).contains(page.bindingText(row))) << row;
        }
        auto *note = page.findChild<QLabel *>(QStringLiteral("doubleBindingNote"));
        ASSERT_TRUE(note);
        // The note label always exists and is visible exactly when at least one row is marked.
        EXPECT_EQ(note->isVisible(), !rows.isEmpty());
    }
}

struct KeyTextCase {
    const char *name;
    const char *typed;
    const char *rowAfter;     // the page's text after the edit
    QKeySequence stored;      // binding 1 after OK
};

// Reuses the fixture's settings setup and teardown, with one KeyTextCase per instance.
class BindingsKeyText : public BindingsPage, public ::testing::WithParamInterface<KeyTextCase> {};

TEST_P(BindingsKeyText, TypedTextIsStoredOrLeavesTheBinding)
{
    const KeyTextCase &c = GetParam();
    SettingsDialog dialog;
    dialog.setCurrentPage(SettingsDialog::PageShortcuts);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    auto *page = dialog.findChild<page_shortcuts *>();
    // The edit goes through the dialog's tree, so the page's own handling of the typed text is
    // what the checks below see.
    ASSERT_TRUE(typeBinding(tree(&dialog), KB_NEXT_RESULT, QString::fromLatin1(c.typed)));
    // Blank text, or text with any unparsable key (even only the second of two), leaves F4.
    // Accepted text is shown as typed apart from surrounding blanks: " Ctrl+K " shows as Ctrl+K,
    // while shift+f5 keeps its lower case.
    EXPECT_EQ(page->bindingText(KB_NEXT_RESULT), QString::fromLatin1(c.rowAfter));

    QTest::mouseClick(dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(g_settings.keySequence(KB_NEXT_RESULT), c.stored);
    // keyBindingsChanged is expected exactly when the stored sequence differs from the default F4,
    // so every rejected text leaves it false.
    EXPECT_EQ(dialog.keyBindingsChanged, c.stored != QKeySequence(Qt::Key_F4));
    // Shift+F4 stays on Previous result even in TakenByAnother, where Next result takes the same
    // sequence.
    EXPECT_EQ(g_settings.keySequence(KB_PREV_RESULT), QKeySequence(Qt::SHIFT | Qt::Key_F4));
}

const KeyTextCase keyTextCases[] = {
    {"Empty", "", "F4", QKeySequence(Qt::Key_F4)},
    {"Blanks", "   ", "F4", QKeySequence(Qt::Key_F4)},
    {"UnknownKey", "Ctrl+Foo", "F4", QKeySequence(Qt::Key_F4)},
    {"UnknownSecondKey", "Ctrl+K, Foo", "F4", QKeySequence(Qt::Key_F4)},
    {"BlanksAround", " Ctrl+K ", "Ctrl+K", QKeySequence(Qt::CTRL | Qt::Key_K)},
    {"TwoKeys", "Ctrl+K, x", "Ctrl+K, x", QKeySequence(Qt::CTRL | Qt::Key_K, Qt::Key_X)},
    {"Plus", "Ctrl++", "Ctrl++", QKeySequence(Qt::CTRL | Qt::Key_Plus)},
    {"LowerCase", "shift+f5", "shift+f5", QKeySequence(Qt::SHIFT | Qt::Key_F5)},
    // The same sequence as another command's is taken without a word.
    {"TakenByAnother", "Shift+F4", "Shift+F4", QKeySequence(Qt::SHIFT | Qt::Key_F4)},
};

// Each test name comes from the name field, so names must stay unique and usable as identifiers.
INSTANTIATE_TEST_SUITE_P(Texts, BindingsKeyText, ::testing::ValuesIn(keyTextCases),
                         [](const ::testing::TestParamInfo<KeyTextCase> &info) { return std::string(info.param.name); });

} // namespace
