/*
 * Exercises the external-editors settings page through its widgets. Each test seeds the global
 * settings, builds a page or a whole SettingsDialog, drives it with clicks, keys and context-menu
 * signals, then checks the rows, the page's accessors and the stored editor list. Modal dialogs
 * the page opens are answered by a ModalAnswerer built before the action that opens them, one step
 * per dialog in the order given. The steps made by choose and answerBox append what they saw to
 * seen, so one string comparison checks every caption in sequence.
 */
#include "dialogs/page_external.h"

#include "dialogs/findapplicationsdialog.h"
#include "dialogs/settingsdialog.h"
#include "dialogs/support/itemclick.h"
#include "dialogs/treewidgetdialog.h"
#include "settings/settings_registry.h"
#include "settings/support/activewindow.h"
#include "settings/support/environment_value.h"
#include "settings/support/modal_answerer.h"
#include "settings/support/temp_config.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QStyleFactory>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Joins with '|' so a whole list compares as one std::string in an expectation, e.g. {"a","b"}
// gives "a|b" and an empty list gives "".
std::string text(const QStringList &list)
{
    return list.join(QLatin1Char('|')).toStdString();
}

// A fresh configuration with a few programs: "kate" (a preset names its arguments), "tool",
// a file without the execute bit and a folder. PATH and the application folders hold only them.
class EditorsPage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // g_settings is global and outlives each test, so it is reset here and the editor list
        // emptied; otherwise editors stored by an earlier test would appear as rows.
        g_settings.application.init();
        g_settings.user.init();
        g_settings.user.editors.clear();
        g_settings.keyBinds.init();
        g_settings.style.currentName = QStringLiteral("default");
        // Unix separators are the default so shown paths keep forward slashes; the Windows tests
        // switch explicitly.
        useSeparators("unix");
        bin = config.root() + QStringLiteral("/bin");
        // mkpath also creates bin itself; ASSERT stops the test at once if the folder layout
        // cannot be made.
        ASSERT_TRUE(QDir().mkpath(bin + QStringLiteral("/folder")));
        kate = program(QStringLiteral("kate"));
        tool = program(QStringLiteral("tool"));
        plain = bin + QStringLiteral("/plain");
        ASSERT_TRUE(writeFileBytes(plain, "text"));
        // PATH names only bin, and XDG_DATA_DIRS names a folder this fixture never creates, so
        // discovery can only find the programs written above.
        path = std::make_unique<EnvironmentValue>("PATH", QFile::encodeName(bin));
        dataDirs = std::make_unique<EnvironmentValue>("XDG_DATA_DIRS",
                                                      QFile::encodeName(config.root() + QStringLiteral("/none")));
    }

    static void useSeparators(const char *value)
    {
        // The flag is refreshed right after the string is set, so a test that switches separators
        // part way through sees the new setting immediately.
        g_settings.setAppString(APP_PATH_SEPARATORS, QLatin1String(value));
        g_settings.application.updatePathSeparatorFlag();
    }

    QString program(const QString &name)
    {
        const QString file = bin + QLatin1Char('/') + name;
        // EXPECT rather than ASSERT because gtest's ASSERT macros only work in functions returning
        // void, and this one returns the path.
        EXPECT_TRUE(writeFileBytes(file, "#!/bin/sh\n"));
        // Adds the owner execute bit to whatever permissions the new file already has, which is
        // what separates these programs from the plain file.
        EXPECT_TRUE(QFile::setPermissions(file, QFile::permissions(file) | QFileDevice::ExeOwner));
        return file;
    }

    std::unique_ptr<page_external> makePage()
    {
        auto page = std::make_unique<page_external>();
        // A fixed size gives the columns room, so the cell rectangles the tests click into are not
        // empty.
        page->resize(700, 400);
        showActive(*page);
        return page;
    }

    // Keys and in-place editors need the active window.
    static void showActive(QWidget &widget)
    {
        widget.show();
        QApplication::setActiveWindow(&widget);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&widget));
    }

public:
    // Public so the style test outside the fixture can reach the page's list; it is found by its
    // object name "editors".
    static QTreeWidget *list(QWidget &page) { return page.findChild<QTreeWidget *>(QStringLiteral("editors")); }

protected:
    static QTreeWidgetItem *row(QWidget &page, int i) { return list(page)->topLevelItem(i); }
    static void click(QWidget &page, const char *button)
    {
        QTest::mouseClick(page.findChild<QPushButton *>(QLatin1String(button)), Qt::LeftButton);
    }
    static void selectRow(QWidget &page, int i)
    {
        // Clicks the centre of column 2, the Checkout column according to the header check in
        // StoredEditorsFillTheRows, to make row i current.
        QTest::mouseClick(list(page)->viewport(), Qt::LeftButton, {}, cellRect(list(page), row(page, i), 2).center());
    }

    // Modal steps: a chooser answered with a file (and its caption noted), a box answered.
    ModalAnswerer::Step choose(const QString &file)
    {
        // Captures this so the step can append to seen; the lambda runs later, while the page's
        // chooser is open.
        return [this, file](QWidget *w) {
            auto *dialog = qobject_cast<QFileDialog *>(w);
            ASSERT_NE(dialog, nullptr);
            // Records caption and filters, e.g. "Select executable:All files (*)", before
            // answering, so a cancelled chooser is still noted.
            seen << dialog->windowTitle() + QLatin1Char(':') + dialog->nameFilters().join(QLatin1String(";;"));
            // An empty file means the chooser is rejected, which stands for the user pressing
            // Cancel.
            if (file.isEmpty()) {
                dialog->reject();
                return;
            }
            dialog->selectFile(file);
            static_cast<QDialog *>(dialog)->accept();
        };
    }
    ModalAnswerer::Step answerBox(QMessageBox::StandardButton button)
    {
        return [this, button](QWidget *w) {
            auto *box = qobject_cast<QMessageBox *>(w);
            ASSERT_NE(box, nullptr);
            // Records title, text and informative text separated by '|', so a test can check the
            // file name shown in the informative part.
            seen << box->windowTitle() + QLatin1Char('|') + box->text() + QLatin1Char('|')
                                 + box->informativeText();
            box->button(button)->click();
        };
    }
    // Accepts the discovery dialog as it stands, taking whatever programs it found.
    static ModalAnswerer::Step okDiscovery()
    {
        return [](QWidget *w) {
            ASSERT_NE(qobject_cast<FindApplicationsDialog *>(w), nullptr);
            w->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
        };
    }

    TempConfig config;
    QString bin, kate, tool, plain;
    QStringList seen; // what the modal steps saw
    std::unique_ptr<EnvironmentValue> path, dataDirs;
};

TEST_F(EditorsPage, StoredEditorsFillTheRows)
{
    // tool gets two templates, the checkout flag and selected index 1; kate gets one template and
    // index -1.
    g_settings.addEditor(tool, {QStringLiteral("a"), QStringLiteral("b")}, QString(), Settings_User::EDITOR_CHECKOUT, 1);
    g_settings.addEditor(kate, {QStringLiteral("x")}, QString(), 0, -1);
    auto page = makePage();
    EXPECT_EQ(page->count(), 2);
    // Column 0 shows the executable path and column 1 the selected template, here "b" at index 1.
    EXPECT_EQ(row(*page, 0)->text(0), tool);
    EXPECT_EQ(row(*page, 0)->text(1), QStringLiteral("b"));
    EXPECT_TRUE(page->isCheckout(0));
    EXPECT_EQ(page->parameterIndex(0), 1);
    // A selected index of -1 shows the first template and reads as 0.
    EXPECT_EQ(row(*page, 1)->text(1), QStringLiteral("x"));
    EXPECT_EQ(page->parameterIndex(1), 0);
    EXPECT_FALSE(page->isCheckout(1));
    EXPECT_EQ(list(*page)->headerItem()->text(2), QStringLiteral("Checkout"));
    // A row index past the end yields an empty path rather than failing.
    EXPECT_EQ(page->exePath(5), QString());
}

TEST_F(EditorsPage, AddCancelledAddsNothingAddWithAFileAddsItsPreset)
{
    auto page = makePage();
    // The first chooser is cancelled, so the first click must add nothing; the second picks kate.
    ModalAnswerer answerer({choose(QString()), choose(kate)});
    click(*page, "addEditorButton");
    EXPECT_EQ(page->count(), 0);
    click(*page, "addEditorButton");
    ASSERT_EQ(page->count(), 1);
    EXPECT_EQ(page->exePath(0), kate);
    // kate's preset fills the argument column and is its only template.
    EXPECT_EQ(row(*page, 0)->text(1), QStringLiteral("--line %LINE% %FILE%"));
    EXPECT_EQ(text(page->parameters(0, -1)), "--line %LINE% %FILE%");
    // Both choosers carried the same caption and filter.
    EXPECT_EQ(text(seen), "Select executable:All files (*)|Select executable:All files (*)");
}

// Under a style that selects no icons, the editor and template lists still do; every other
// answer is the application style's.
TEST(DecorationSelectedStyle, SelectsTheIconsAndOtherwiseAnswersAsTheApplicationStyle)
{
    // The previous style name is saved so the application style can be restored at the end, since
    // it is shared by every later test.
    const QString previous = QApplication::style()->objectName();
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));
    const QStyle::StyleHint hint = QStyle::SH_ItemView_ShowDecorationSelected;
    // The Windows style answers 0 for this hint, so the 1 expected below must come from the views'
    // own style.
    ASSERT_EQ(QApplication::style()->styleHint(hint), 0);
    {
        // This test has no fixture, so editors left by other tests are cleared here before the
        // page fills its rows.
        g_settings.user.editors.clear();
        page_external page;
        TreeWidgetDialog dialog(nullptr, {QStringLiteral("a"), QStringLiteral("b")});
        // The same three checks run on the editor list and on the template list of a
        // TreeWidgetDialog.
        for (QTreeWidget *view : {EditorsPage::list(page), dialog.findChild<QTreeWidget *>()}) {
            EXPECT_EQ(view->style()->styleHint(hint, nullptr, view), 1);
            // Any hint or metric other than decoration-selected must match the application style.
            EXPECT_EQ(view->style()->styleHint(QStyle::SH_ItemView_ActivateItemOnSingleClick, nullptr, view),
                      QApplication::style()->styleHint(QStyle::SH_ItemView_ActivateItemOnSingleClick, nullptr, view));
            EXPECT_EQ(view->style()->pixelMetric(QStyle::PM_IndicatorWidth),
                      QApplication::style()->pixelMetric(QStyle::PM_IndicatorWidth));
        }
    }
    // Runs after the inner block has destroyed the page and dialog, so they are gone before the
    // style is swapped back.
    QApplication::setStyle(QStyleFactory::create(previous));
}

struct DoubleClickCase {
    const char *name;
    int column;
    // The pixel offset from the cell's left edge; 39 and 40 sit on either side of the boundary
    // between the icon and the path in column 0.
    int x; // within the column
    const char *chooser; // caption of the chooser that opens, "" when the argument text is edited
};

class EditorsPageDoubleClick : public EditorsPage, public ::testing::WithParamInterface<DoubleClickCase>
{
};

TEST_P(EditorsPageDoubleClick, OpensTheIconOrExecutableChooserOrEditsTheArguments)
{
    g_settings.addEditor(tool, {QStringLiteral("a")}, QString(), 0, 0);
    auto page = makePage();
    const DoubleClickCase c = GetParam();
    // One cancelling step: whichever chooser opens is closed unchanged, so the row count and path
    // checks below hold in every case.
    ModalAnswerer answerer({choose(QString())});
    const QRect cell = cellRect(list(*page), row(*page, 0), c.column);
    doubleClick(list(*page)->viewport(), QPoint(cell.x() + c.x, cell.center().y()));
    // A non-empty caption means a chooser was expected; startsWith is enough because seen also
    // holds the filters.
    if (*c.chooser) {
        ASSERT_EQ(seen.size(), 1);
        EXPECT_TRUE(seen.first().startsWith(QLatin1String(c.chooser))) << seen.first().toStdString();
    } else {
        EXPECT_TRUE(seen.isEmpty());
        // Otherwise the in-place editor should have focus and hold the selected template "a".
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->text(), QStringLiteral("a"));
    }
    EXPECT_EQ(page->count(), 1);
    EXPECT_EQ(page->exePath(0), tool);
}

// The lambda turns each case's name into the test name suffix, e.g.
// Positions/EditorsPageDoubleClick.Icon/Icon.
INSTANTIATE_TEST_SUITE_P(Positions, EditorsPageDoubleClick, ::testing::Values(
    DoubleClickCase{"Icon", 0, 39, "Select Icon:Icons (*.png *.svg *.svgz *.xpm *.ico *.desktop);;All files (*)"},
    DoubleClickCase{"Executable", 0, 40, "Select executable:All files (*)"},
    DoubleClickCase{"Arguments", 1, 20, ""}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(EditorsPage, ANewExecutableAppendsItsPresetAndANewIconChangesOnlyTheIcon)
{
    // The row starts with templates a and b, checkout set and index 1.
    g_settings.addEditor(tool, {QStringLiteral("a"), QStringLiteral("b")}, QString(), 1, 1);
    auto page = makePage();
    const QString icon = config.root() + QStringLiteral("/ed.png");
    // An 8x8 image is written so the icon file loads and the row's icon is not null.
    QImage(8, 8, QImage::Format_ARGB32).save(icon);
    ModalAnswerer answerer({choose(kate), choose(icon)});
    selectRow(*page, 0);
    // Choosing kate for an existing row appends kate's preset after a and b, shows it in the
    // argument column and clears checkout.
    page->menuSetExePath();
    EXPECT_EQ(page->exePath(0), kate);
    EXPECT_EQ(row(*page, 0)->text(1), QStringLiteral("--line %LINE% %FILE%"));
    EXPECT_EQ(page->parameterIndex(0), 1);
    EXPECT_FALSE(page->isCheckout(0));
    EXPECT_EQ(text(page->parameters(0, -1)), "a|b|--line %LINE% %FILE%");

    // The second chooser answers with the image; only the icon may change, so the path, argument
    // text and index are checked again.
    page->menuSetIconpath();
    EXPECT_EQ(page->iconPath(0), icon);
    EXPECT_FALSE(row(*page, 0)->icon(0).isNull());
    EXPECT_EQ(page->exePath(0), kate);
    EXPECT_EQ(row(*page, 0)->text(1), QStringLiteral("--line %LINE% %FILE%"));
    EXPECT_EQ(page->parameterIndex(0), 1);
    EXPECT_EQ(answerer.answered(), 2);
}

TEST_F(EditorsPage, RemovingAsksWithTheFileNameAlone)
{
    // Both separator modes are run; in each, the box's informative text must be the bare file name
    // "tool", not the full path.
    for (const char *separators : {"unix", "windows"}) {
        useSeparators(separators);
        g_settings.user.editors.clear();
        g_settings.addEditor(tool, {}, QString(), 0, 0);
        g_settings.addEditor(kate, {}, QString(), 0, 0);
        auto page = makePage();
        seen.clear();
        ModalAnswerer answerer({answerBox(QMessageBox::No), answerBox(QMessageBox::Yes)});
        // Each press re-activates the page and focuses the list, since keys need the active window
        // and a message box has just been open.
        auto pressDelete = [&] {
            showActive(*page);
            list(*page)->setFocus();
            QTest::keyClick(list(*page), Qt::Key_Delete);
        };
        selectRow(*page, 0);
        // The first box is answered No, so both rows remain; the second Yes removes the selected
        // tool row.
        pressDelete();
        EXPECT_EQ(page->count(), 2);
        pressDelete();
        ASSERT_EQ(page->count(), 1);
        EXPECT_EQ(page->exePath(0), kate);
        EXPECT_EQ(text(seen), "Delete editor|Are you sure you want to delete this editor?|tool|"
                              "Delete editor|Are you sure you want to delete this editor?|tool")
            << separators;
    }
}

TEST_F(EditorsPage, TheContextMenuOffersRowCommandsOnARowOnly)
{
    g_settings.addEditor(tool, {}, QString(), 0, 0);
    auto page = makePage();
    auto *menu = page->findChild<QMenu *>();
    ASSERT_NE(menu, nullptr);
    // Reads the menu's entries, with "-" for separators, then hides the menu so the next request
    // starts fresh.
    auto entries = [&] {
        QStringList out;
        for (QAction *action : menu->actions())
            out << (action->isSeparator() ? QStringLiteral("-") : action->text());
        menu->hide();
        return out;
    };
    // The signal is emitted directly with a point inside row 0, standing in for a right click.
    emit list(*page)->customContextMenuRequested(cellRect(list(*page), row(*page, 0), 0).center());
    EXPECT_EQ(text(entries()), "Add Editor|-|Select Executable...|Select Icon...|Arguments...|-|Remove Editor");
    // A point 3 pixels above the viewport's bottom lies below the only row, where only Add Editor
    // is offered.
    emit list(*page)->customContextMenuRequested(QPoint(5, list(*page)->viewport()->height() - 3));
    EXPECT_EQ(text(entries()), "Add Editor");
}

TEST_F(EditorsPage, DiscoveryTwiceAddsEachProgramOnceAndAnotherCaseAgain)
{
    // A copy named KATE differs from kate only in case and is stored before discovery runs.
    const QString otherCase = bin + QStringLiteral("/KATE");
    ASSERT_TRUE(QFile::copy(kate, otherCase));
    g_settings.addEditor(otherCase, {}, QString(), 0, 0);
    auto page = makePage();
    ModalAnswerer answerer({okDiscovery(), okDiscovery()});
    // Two discoveries yield two rows, the stored KATE and one kate: kate is added once, and KATE
    // did not count as kate.
    click(*page, "findInstalledButton");
    click(*page, "findInstalledButton");
    EXPECT_EQ(answerer.answered(), 2);
    ASSERT_EQ(page->count(), 2);
    EXPECT_EQ(page->exePath(1), kate);
    EXPECT_EQ(row(*page, 1)->text(1), QStringLiteral("--line %LINE% %FILE%"));
    // The discovered row shows kate's preset and selects index 0.
    EXPECT_EQ(page->parameterIndex(1), 0);
}

TEST_F(EditorsPage, ArgumentsOfARowAfterARemovedOneChangeItsOwnStoredEditor)
{
    g_settings.addEditor(tool, {QStringLiteral("zero")}, QString(), 0, 0);
    g_settings.addEditor(kate, {QStringLiteral("one")}, QString(), 0, 0);
    auto page = makePage();
    // The second step expects the arguments dialog for kate alone, adds a template with btn0,
    // ticks it and accepts with btn1.
    ModalAnswerer answerer({answerBox(QMessageBox::Yes), [](QWidget *w) {
                                auto *dialog = qobject_cast<TreeWidgetDialog *>(w);
                                ASSERT_NE(dialog, nullptr);
                                auto *view = dialog->findChild<QTreeWidget *>();
                                ASSERT_EQ(view->topLevelItemCount(), 1);
                                EXPECT_EQ(view->topLevelItem(0)->text(1), QStringLiteral("one"));
                                QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("btn0")),
                                                  Qt::LeftButton);
                                // Ticking the added item, which becomes item 1, makes it the
                                // selected template, hence stored index 1.
                                clickCheckBox(view, view->topLevelItem(1), 0);
                                QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("btn1")),
                                                  Qt::LeftButton);
                            }});
    selectRow(*page, 0);
    // After removing tool, row 0 is kate's, but the stored list still holds tool at 0 and kate at
    // 1.
    page->menuRemoveEditor();
    selectRow(*page, 0);
    page->menuSetExtraArgs();
    EXPECT_EQ(answerer.answered(), 2);
    // Editing row 0's arguments must change stored editor 1 (kate) and leave tool's "zero"
    // untouched.
    EXPECT_EQ(text(g_settings.editor(0).parms), "zero");
    EXPECT_EQ(g_settings.editorParameterIndex(0), 0);
    EXPECT_EQ(text(g_settings.editor(1).parms), "one|New arg 1");
    EXPECT_EQ(g_settings.editorParameterIndex(1), 1);
    EXPECT_EQ(row(*page, 0)->text(1), QStringLiteral("New arg 1"));
    EXPECT_EQ(text(page->parameters(0, -1)), "one|New arg 1");
}

TEST_F(EditorsPage, ArgumentsOfANewRowGoToItsListAndCancelChangesNothing)
{
    g_settings.addEditor(tool, {QStringLiteral("stored")}, QString(), 0, 0);
    auto page = makePage();
    // Adds a template with btn0 and ticks the last item, which is the one just added.
    auto addAndTick = [](QWidget *w) {
        auto *dialog = qobject_cast<TreeWidgetDialog *>(w);
        ASSERT_NE(dialog, nullptr);
        auto *view = dialog->findChild<QTreeWidget *>();
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("btn0")), Qt::LeftButton);
        clickCheckBox(view, view->topLevelItem(view->topLevelItemCount() - 1), 0);
    };
    auto cancel = [addAndTick](QWidget *w) {
        addAndTick(w);
        // btn2 cancels, so the added template must be dropped.
        QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("btn2")), Qt::LeftButton);
    };
    auto ok = [addAndTick](QWidget *w) {
        addAndTick(w);
        QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("btn1")), Qt::LeftButton);
    };
    // Steps in order: the chooser adding kate, a cancel for row 0, a cancel for row 1, then OK for
    // row 1.
    ModalAnswerer answerer({choose(kate), cancel, cancel, ok});
    click(*page, "addEditorButton");
    page->editArguments(0);
    page->editArguments(1);
    // Cancelling left the stored tool untouched, and the new row keeps only its preset.
    EXPECT_EQ(text(g_settings.editor(0).parms), "stored");
    EXPECT_EQ(text(page->parameters(1, -1)), "--line %LINE% %FILE%");
    EXPECT_EQ(row(*page, 1)->text(1), QStringLiteral("--line %LINE% %FILE%"));

    page->editArguments(1);
    EXPECT_EQ(answerer.answered(), 4);
    // The accepted template is kept only in the page for the new row; the stored list still holds
    // just tool.
    EXPECT_EQ(text(page->parameters(1, -1)), "--line %LINE% %FILE%|New arg 1");
    EXPECT_EQ(row(*page, 1)->text(1), QStringLiteral("New arg 1"));
    EXPECT_EQ(page->parameterIndex(1), 1);
    EXPECT_EQ(g_settings.user.editors.size(), 1u);
}

struct SelectedIndexCase {
    const char *name;
    int pindex;
    // The typed text replaces the selected template when that index exists; indexes past the end
    // leave a and b as they were.
    const char *stored; // the templates stored after OK, the argument column typed over first
    int storedIndex;
};

class EditorsPageOk : public EditorsPage, public ::testing::WithParamInterface<SelectedIndexCase>
{
protected:
    // A box the OK road should not show is closed and counted.
    static void clickOk(SettingsDialog &dialog)
    {
        // An answerer with no steps closes and counts any box that opens, so unexpected() must be
        // 0 on this path.
        ModalAnswerer unexpected({});
        QTest::mouseClick(dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
        EXPECT_EQ(unexpected.unexpected(), 0);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
};

TEST_P(EditorsPageOk, TheArgumentColumnReplacesTheSelectedTemplate)
{
    const SelectedIndexCase c = GetParam();
    // Stores templates a and b with the case's selected index.
    g_settings.addEditor(tool, {QStringLiteral("a"), QStringLiteral("b")}, QString(), 0, c.pindex);
    SettingsDialog dialog;
    dialog.setCurrentPage(SettingsDialog::PageExternal);
    showActive(dialog);
    auto *view = dialog.findChild<QTreeWidget *>(QStringLiteral("editors"));
    // Double-clicking the argument cell opens the in-place editor, whose selected text "typed"
    // replaces before Return commits it.
    doubleClick(view->viewport(), cellRect(view, view->topLevelItem(0), 1).center());
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("typed"));
    QTest::keyClick(editor, Qt::Key_Return);
    clickOk(dialog);
    ASSERT_EQ(g_settings.user.editors.size(), 1u);
    EXPECT_EQ(text(g_settings.editor(0).parms), c.stored);
    EXPECT_EQ(g_settings.editorParameterIndex(0), c.storedIndex);
}

// e.g. index -1 edits the first template and stores 0, while 5 and 2, both past the two templates,
// keep a and b and store the index as given.
INSTANTIATE_TEST_SUITE_P(Indices, EditorsPageOk, ::testing::Values(
    SelectedIndexCase{"Second", 1, "a|typed", 1},
    SelectedIndexCase{"MinusOneBecomesFirst", -1, "typed|b", 0},
    SelectedIndexCase{"Five", 5, "a|b", 5},
    SelectedIndexCase{"JustPast", 2, "a|b", 2}),
    [](const auto &info) { return std::string(info.param.name); });

// Stores six editors: tool with icon and checkout, a folder, a file without the execute bit, a
// missing path, and two names differing only in case.
TEST_F(EditorsPageOk, WindowsSeparatorsKeepEveryEditorFoldersAndPlainFilesAreDropped)
{
    useSeparators("windows");
    const QString explorer = program(QStringLiteral("explorer.exe"));
    const QString capital = program(QStringLiteral("Explorer.exe"));
    const QString icon = config.root() + QStringLiteral("/ed.png");
    g_settings.addEditor(tool, {QStringLiteral("t")}, icon, Settings_User::EDITOR_CHECKOUT, 0);
    g_settings.addEditor(bin + QStringLiteral("/folder"), {}, QString(), 0, 0);
    g_settings.addEditor(plain, {}, QString(), 0, 0);
    g_settings.addEditor(bin + QStringLiteral("/missing"), {}, QString(), 0, 0);
    g_settings.addEditor(explorer, {}, QString(), 0, 0);
    g_settings.addEditor(capital, {}, QString(), 0, 0);
    SettingsDialog dialog;
    auto *page = dialog.findChild<page_external *>();
    // Under Windows separators the shown path uses backslashes, while exePath keeps the stored
    // forward-slash form.
    EXPECT_EQ(row(*page, 0)->text(0), QDir::toNativeSeparators(tool).replace(QLatin1Char('/'), QLatin1Char('\\')));
    EXPECT_EQ(page->exePath(0), tool);
    EXPECT_EQ(page->iconPath(0), icon);
    // The programs that are not there are named and dropped only as the user says.
    ModalAnswerer answerer({answerBox(QMessageBox::Yes)});
    // One box is answered Yes; the stored list then keeps tool, explorer.exe and Explorer.exe,
    // with flags expected as 1, 4 and 0.
    clickOk(dialog);
    EXPECT_EQ(answerer.answered(), 1);
    QStringList stored;
    for (const Settings_User::editor_t &e : g_settings.user.editors)
        stored << e.path + QLatin1Char(':') + QString::number(e.flags);
    EXPECT_EQ(text(stored), text({tool + QStringLiteral(":1"), explorer + QStringLiteral(":4"),
                                  capital + QStringLiteral(":0")}));
    // The kept first editor retains its icon and its single template.
    EXPECT_EQ(g_settings.user.editors.front().customIcon, icon);
    EXPECT_EQ(text(g_settings.user.editors.front().parms), "t");
}

TEST_F(EditorsPage, WindowsSeparatorsShowAChosenPathWithBackslashes)
{
    useSeparators("windows");
    auto page = makePage();
    ModalAnswerer answerer({choose(kate)});
    // A path picked in the chooser is shown with backslashes but returned with forward slashes.
    click(*page, "addEditorButton");
    ASSERT_EQ(page->count(), 1);
    EXPECT_EQ(row(*page, 0)->text(0), QString(kate).replace(QLatin1Char('/'), QLatin1Char('\\')));
    EXPECT_EQ(page->exePath(0), kate);
}

} // namespace

TEST_F(EditorsPage, ArgumentsAreReachedAndTypedWithKeysAlone)
{
    g_settings.addEditor(tool, {QStringLiteral("one")}, QString(), 0, 0);
    auto page = makePage();
    auto *list = page->findChild<QTreeWidget *>();
    list->setFocus();
    // Row 0 is made current so F2 has an item to edit.
    list->setCurrentItem(list->topLevelItem(0));
    // Ctrl+A selects the editor's text so the typed text replaces it, and Return commits it.
    auto typeInto = [](QWidget *view, const QString &text) {
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr) << "nothing is typed into";
        ASSERT_TRUE(view->isAncestorOf(editor));
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        // The view takes the typed text in through a queued call.
        QTest::qWait(20);
    };

    // F2 types the arguments, not the program.
    QTest::keyClick(list, Qt::Key_F2);
    typeInto(list, QStringLiteral("--goto %LINE%"));
    // F2 must leave the program path as it was and put the typed text in the argument column.
    EXPECT_EQ(row(*page, 0)->text(0), tool);
    EXPECT_EQ(row(*page, 0)->text(1), QStringLiteral("--goto %LINE%"));

    // Shift+F2 opens all of them: Insert adds one that is typed at once, Space ticks it, Delete
    // removes the first, Return accepts.
    ModalAnswerer answerer({[&](QWidget *w) {
        // The dialog's keys need it active, so the step waits for that before pressing anything.
        ASSERT_TRUE(waitUntilActive(w));
        auto *view = w->findChild<QTreeWidget *>();
        view->setFocus();
        QTest::keyClick(view, Qt::Key_Insert);
        typeInto(view, QStringLiteral("-n %LINE% %FILE%"));
        QTest::keyClick(view, Qt::Key_Space);
        QTest::keyClick(view, Qt::Key_Home);
        // Home moves to the first template before Delete removes it, leaving only the one typed
        // after Insert.
        QTest::keyClick(view, Qt::Key_Delete);
        QTest::keyClick(view, Qt::Key_Return);
    }});
    list->setFocus();
    // Shift+F2 opens the arguments dialog for the current row; the answerer handles it before the
    // checks run.
    QTest::keyClick(list, Qt::Key_F2, Qt::ShiftModifier);
    EXPECT_EQ(answerer.answered(), 1);
    EXPECT_EQ(answerer.unexpected(), 0);
    // Only the inserted and ticked template remains stored and is shown in the argument column.
    EXPECT_EQ(text(g_settings.editor(0).parms), "-n %LINE% %FILE%");
    EXPECT_EQ(row(*page, 0)->text(1), QStringLiteral("-n %LINE% %FILE%"));
}
