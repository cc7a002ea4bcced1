/*
 * Tests for the settings dialog's groups page: group rows, their location rows, the edits made on
 * them, and what pressing Ok or cancelling leaves in the global settings. Each test first seeds
 * `g_settings` through the fixture's `addGroup`. It then builds a `SettingsDialog`, drives its
 * `page_groups` tree with mouse clicks, keys, menu actions or direct calls, and answers any modal
 * box through `ModalAnswerer` handlers, which are consumed in the order the boxes open. The last
 * tests hold a scan queued with `WorkerGate` and check that the page refuses writes that would
 * reach the registry at once until `filesLoaded` arrives.
 */
#include "app/support/workerfixture.h"
#include "app/textindexworker.h"
#include "dialogs/locationitem.h"
#include "dialogs/page_groups.h"
#include "dialogs/settingsdialog.h"
#include "dialogs/treewidget_custom.h"
#include "settings/settings_registry.h"
#include "settings/support/modal_answerer.h"
#include "support/dialog_support.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Fixture shared by every test here; the folders each test points its locations at are made under
// `T`.
class GroupsPage : public ::testing::Test
{
protected:
    // Each test starts from the built-in settings, with the state cache and search-folder
    // monitoring turned off.
    void SetUp() override
    {
        useBuiltInSettings();
        g_settings.setAppBool(APP_STATECACHE_ENABLE, false);
        g_settings.setAppBool(APP_MONITOR_SEARCH_FOLDERS, false);
        // `T` holds what `f.tree()` returns; `makeTree` must create every listed folder under it,
        // or SetUp fails and the test body is skipped.
        T = f.tree();
        ASSERT_TRUE(makeTree(T, {QStringLiteral("code/lib"), QStringLiteral("b"), QStringLiteral("c1"),
                                 QStringLiteral("c2"), QStringLiteral("new")}));
    }

    void TearDown() override
    {
        // Lets pending animations finish before the built-in settings are restored for the next
        // test.
        settleAnimations();
        useBuiltInSettings();
    }

    // Adds a group, then one location per folder, and returns the group's index. With an
    // identifier, each new location is the last one in the group, at index size minus one, and the
    // identifier is applied to it so that it is shown through that identifier.
    int addGroup(const QString &name, int mask, bool active, const QStringList &folders,
                 const Settings_User::pathIdentifier_t *identifier = nullptr)
    {
        const int g = g_settings.addGroup(name, mask, active, identifier);
        for (const QString &folder : folders) {
            Settings_User::location_t location;
            location.path = folder;
            g_settings.addLocation(g, location);
            if (identifier)
                g_settings.applyIdentifier(g_settings.location(g, static_cast<int>(g_settings.groups()[g].locations.size()) - 1),
                                           identifier);
        }
        return g;
    }

    static void clickOk(SettingsDialog &dialog)
    {
        // Presses Ok with a real mouse click, so the dialog goes through the same accept path a
        // user triggers.
        QTest::mouseClick(dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    }

    static bool showActive(QWidget &window)
    {
        window.show();
        QApplication::setActiveWindow(&window);
        // True only once the window is active; keyboard-driven steps such as F2 editing need an
        // active window with focus.
        return QTest::qWaitForWindowActive(&window);
    }

    static page_groups *pageOf(SettingsDialog &dialog) { return dialog.findChild<page_groups *>(); }

    WorkerFixture f;
    QString T;
};

// Every group searches by a bit of its own (sharing one would show a group's files in another's
// searches): the page makes no row beyond the groups the program holds, by the button or by
// pasting a copied group, and says why.
TEST_F(GroupsPage, NoGroupRowIsMadeBeyondTheGroupsTheProgramHolds)
{
    // Seeding `most - 1` groups uses mask indices 0 to `most - 2`, which leaves exactly one free
    // index for the page to hand out.
    const int most = Settings_User::MaxMaskIndex + 1;
    for (int g = 0; g < most - 1; ++g)
        addGroup(QStringLiteral("G%1").arg(g), g, true, {T + "/b"});
    SettingsDialog dialog;
    ASSERT_TRUE(showActive(dialog));
    TreeWidget_Custom *tree = pageOf(dialog)->tree();
    auto *add = dialog.findChild<QPushButton *>(QStringLiteral("addGroupButton"));
    QStringList said;
    const auto record = [&said](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        ASSERT_TRUE(box);
        said << box->text();
        box->accept();
    };
    // Two handlers answer the two refusals expected below, the second add and the paste, each
    // recording the box text and accepting it.
    ModalAnswerer answerer({record, record});
    QTest::mouseClick(add, Qt::LeftButton);
    // The first click takes the last free index, so the tree now holds `most` rows.
    ASSERT_EQ(tree->topLevelItemCount(), most);
    // A second click finds no free index and must show the refusal instead of adding a row.
    QTest::mouseClick(add, Qt::LeftButton);
    EXPECT_EQ(tree->topLevelItemCount(), most);
    tree->setCurrentItem(tree->topLevelItem(0));
    // Looks up a context-menu action among the page's children by its visible text, returning null
    // when none matches.
    const auto menuEntry = [&dialog](const char *text) {
        for (QAction *action : pageOf(dialog)->findChildren<QAction *>())
            if (action->text() == QLatin1String(text))
                return action;
        return static_cast<QAction *>(nullptr);
    };
    ASSERT_TRUE(menuEntry("Copy Group") && menuEntry("Paste Group"));
    // Copying and then pasting a group would make a row beyond `most`, so the paste is refused
    // with the same text.
    menuEntry("Copy Group")->trigger();
    menuEntry("Paste Group")->trigger();
    EXPECT_EQ(tree->topLevelItemCount(), most);
    const QString full = QStringLiteral("Tarnelo holds at most %1 groups.").arg(most);
    // The same refusal text is expected for both attempts, once for the button and once for the
    // paste.
    EXPECT_EQ(said, (QStringList{full, full}));
    EXPECT_EQ(answerer.unexpected(), 0);

    // What was made is stored, each group with a search bit of its own.
    clickOk(dialog);
    // Only the rows the page allowed are stored, and each one got a mask index of 0 or more.
    ASSERT_EQ(int(g_settings.groups().size()), most);
    for (const Settings_User::group_t &group : g_settings.groups())
        EXPECT_GE(group.maskIndex, 0) << group.name.toStdString();
}

TEST_F(GroupsPage, OkStoresTheTreeInOrderWithNamesTicksIdsAndMaskIndices)
{
    // Identifier `SRC` maps to `T/code`, so group A's location `T/code/lib` shows as `SRC/lib`.
    g_settings.addPathIdentifier(QStringLiteral("SRC"), T + "/code");
    addGroup(QStringLiteral("A"), 3, true, {T + "/code/lib"}, g_settings.findPathIdentifier(QStringLiteral("SRC")));
    addGroup(QStringLiteral("B"), 5, false, {T + "/b"});
    // C's third location has an empty path; after Ok it must not be stored.
    const int c = addGroup(QStringLiteral("C"), 0, true, {T + "/c1", T + "/c2", QString()});
    g_settings.groups()[c].locations[1].active = false;
    // No identifier named `GONE` exists, so storing C must clear its `idname`.
    g_settings.groups()[c].idname = QStringLiteral("GONE");

    SettingsDialog dialog;
    page_groups *page = pageOf(dialog);
    TreeWidget_Custom *tree = page->tree();
    ASSERT_EQ(tree->topLevelItemCount(), 3);
    EXPECT_FALSE(page->isModified());
    EXPECT_EQ(tree->topLevelItem(0)->child(0)->text(0), QStringLiteral("SRC/lib"));
    // The edits below untick A, remove B, tick C's second location, and add a new group that gets
    // a location.
    tree->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    // After B is removed, C moves up to row 1.
    page->RemoveNode(tree->topLevelItem(1));
    tree->topLevelItem(1)->child(1)->setCheckState(0, Qt::Checked);
    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("addGroupButton")), Qt::LeftButton);
    QTreeWidgetItem *made = tree->topLevelItem(2);
    // With two rows left, the added group is the third row and is named `Name 3`.
    EXPECT_EQ(made->text(0), QStringLiteral("Name 3"));
    // A record from `newOwnedLocation` is handed to the tree; after Ok the stored copy must no
    // longer be marked as editor-owned.
    Settings_User::location_t *fresh = TreeWidget_Custom::newOwnedLocation();
    fresh->path = T + "/new";
    tree->applyLocation(made, fresh, false);

    clickOk(dialog);
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(dialog.groupsChanged);
    EXPECT_TRUE(dialog.rescanNeeded);
    const std::vector<Settings_User::group_t> &groups = g_settings.groups();
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0].name, QStringLiteral("A"));
    // Unticking the group row is stored as the group's `active` flag.
    EXPECT_FALSE(groups[0].active);
    EXPECT_EQ(groups[0].maskIndex, 3);
    EXPECT_EQ(groups[0].idname, QStringLiteral("SRC"));
    ASSERT_EQ(groups[0].locations.size(), 1u);
    EXPECT_EQ(groups[0].locations[0].path, T + "/code/lib");
    EXPECT_EQ(groups[0].locations[0].uipath, QStringLiteral("SRC/lib"));

    EXPECT_EQ(groups[1].name, QStringLiteral("C"));
    EXPECT_EQ(groups[1].maskIndex, 0);
    EXPECT_EQ(groups[1].idname, QString()); // its identifier is gone
    ASSERT_EQ(groups[1].locations.size(), 2u); // the empty path is not stored
    EXPECT_TRUE(groups[1].locations[1].active);

    EXPECT_EQ(groups[2].name, QStringLiteral("Name 3"));
    EXPECT_TRUE(groups[2].active);
    // Lowest index free while the old groups (3, 5, 0) and the re-added ones are present.
    EXPECT_EQ(groups[2].maskIndex, 1);
    ASSERT_EQ(groups[2].locations.size(), 1u);
    EXPECT_EQ(groups[2].locations[0].path, T + "/new");
    EXPECT_FALSE(groups[2].locations[0].editorOwned);
}

// One row of the Ok-flags table: `name` becomes the test name, `edit` runs on the page before Ok,
// and the two booleans are the flags the dialog is expected to set.
struct FlagCase {
    const char *name;
    std::function<void(page_groups *)> edit;
    bool groupsChanged;
    bool rescanNeeded;
};

class OkFlags : public GroupsPage, public ::testing::WithParamInterface<FlagCase>
{
};

TEST_P(OkFlags, FollowTheEdits)
{
    // Group A has two locations, so `child(1)` exists for the untick case; B starts unticked, so
    // ticking it is a change.
    addGroup(QStringLiteral("A"), 0, true, {T + "/b", T + "/c1"});
    addGroup(QStringLiteral("B"), 1, false, {});
    SettingsDialog dialog;
    dialog.show();
    GetParam().edit(pageOf(dialog));
    clickOk(dialog);
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.groupsChanged, GetParam().groupsChanged);
    EXPECT_EQ(dialog.rescanNeeded, GetParam().rescanNeeded);
}

// As the table shows, structural edits (ticking, unticking, adding) set both flags, while
// `locationsEdited` alone asks only for a rescan and leaves `groupsChanged` false.
INSTANTIATE_TEST_SUITE_P(
    Table, OkFlags,
    ::testing::Values(
        FlagCase{"nothing", [](page_groups *) {}, false, false},
        FlagCase{"groupTicked", [](page_groups *p) { p->tree()->topLevelItem(1)->setCheckState(0, Qt::Checked); },
                 true, true},
        FlagCase{"locationUnticked",
                 [](page_groups *p) { p->tree()->topLevelItem(0)->child(1)->setCheckState(0, Qt::Unchecked); }, true,
                 true},
        FlagCase{"groupAdded", [](page_groups *p) { p->AddGroup(); }, true, true},
        FlagCase{"locationsEdited", [](page_groups *p) { p->locationsEdited = true; }, false, true}),
    [](const ::testing::TestParamInfo<FlagCase> &info) { return std::string(info.param.name); });

TEST_F(GroupsPage, SelectGroupSelectsThatGroupRow)
{
    addGroup(QStringLiteral("A"), 0, true, {});
    addGroup(QStringLiteral("B"), 1, true, {});
    SettingsDialog dialog;
    dialog.selectGroup(1);
    // Index 7 is beyond the two groups, and the check below shows it leaves the row 1 selection in
    // place.
    dialog.selectGroup(7);
    TreeWidget_Custom *tree = pageOf(dialog)->tree();
    EXPECT_EQ(tree->currentItem(), tree->topLevelItem(1));
    EXPECT_EQ(pageOf(dialog)->firstSelectedItem(), tree->topLevelItem(1));
}

TEST_F(GroupsPage, CancelAfterAddPasteAndDropFreesTheTreesRecordsAndStoresNothing)
{
    addGroup(QStringLiteral("A"), 0, true, {T + "/b"});
    {
        SettingsDialog dialog;
        dialog.show();
        page_groups *page = pageOf(dialog);
        TreeWidget_Custom *tree = page->tree();
        tree->setCurrentItem(tree->topLevelItem(0));
        {
            // Answers the add-location window by typing `T/c1` and pressing done, which gives
            // group 0 a second child.
            ModalAnswerer answerer({[&](QWidget *w) {
                w->findChild<QLineEdit *>(QStringLiteral("lineLocation"))->setText(T + "/c1");
                clickButton(w, "doneButton");
            }});
            QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("addLocationButton")), Qt::LeftButton);
        }
        ASSERT_EQ(tree->topLevelItem(0)->childCount(), 2);
        // Pasting a copied location into the same group makes a third child.
        tree->copiedLocation = tree->topLevelItem(0)->child(1);
        tree->pasteLocation(tree->topLevelItem(0));
        // Pasting the copied group adds row 1 holding the group's three children at that moment.
        tree->copiedGroup = tree->topLevelItem(0);
        tree->pasteGroup();
        {
            // A dropped folder URL opens the location window; answering done adds a fourth child
            // to group 0.
            ModalAnswerer answerer({[](QWidget *w) { clickButton(w, "doneButton"); }});
            std::unique_ptr<QMimeData> mime(urlMimeData({T + "/c2"}));
            sendDrop(tree->viewport(), tree->visualItemRect(tree->topLevelItem(0)).center(), mime.get());
        }
        EXPECT_EQ(tree->topLevelItem(0)->childCount(), 4);
        EXPECT_EQ(tree->topLevelItem(1)->childCount(), 3);
        // Escape rejects the dialog; none of the rows or records made above may reach
        // `g_settings`.
        QTest::keyClick(&dialog, Qt::Key_Escape);
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_FALSE(dialog.groupsChanged);
    }
    // Checked after the inner scope has destroyed the dialog and its tree, so the stored group
    // must still have only its one original location.
    ASSERT_EQ(g_settings.groups().size(), 1u);
    EXPECT_EQ(g_settings.groups()[0].locations.size(), 1u);
    // LeakSanitizer reports any record the tree made and did not free.
}

TEST_F(GroupsPage, RemovingTheLastLocationUnticksItsGroupAfterAYes)
{
    addGroup(QStringLiteral("A"), 0, true, {T + "/b"});
    SettingsDialog dialog;
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    page_groups *page = pageOf(dialog);
    TreeWidget_Custom *tree = page->tree();
    tree->setFocus();
    tree->setCurrentItem(tree->topLevelItem(0)->child(0));
    QStringList seen;
    {
        // The first Delete gets No, which must leave the location in place; only this box is
        // recorded.
        ModalAnswerer answerer({[&](QWidget *w) {
                                    seen << describeWindow(w);
                                    qobject_cast<QDialog *>(w)->done(QMessageBox::No);
                                },
                                [&](QWidget *w) { qobject_cast<QDialog *>(w)->done(QMessageBox::Yes); }});
        QTest::keyClick(tree, Qt::Key_Delete);
        EXPECT_EQ(tree->topLevelItem(0)->childCount(), 1);
        // The closed box can leave no window active, so focus is set again before the second
        // Delete.
        QApplication::setActiveWindow(&dialog);
        tree->setFocus();
        QTest::keyClick(tree, Qt::Key_Delete);
    }
    // The recorded description is the box title, its text and the location's path, joined with
    // `|`.
    EXPECT_EQ(seen, QStringList{QStringLiteral("Delete location|Are you sure you want to delete this location?|") + T +
                                "/b"});
    EXPECT_EQ(tree->topLevelItem(0)->childCount(), 0);
    EXPECT_EQ(tree->topLevelItem(0)->checkState(0), Qt::Unchecked);
    EXPECT_TRUE(page->isModified());
}

// Edits a cell in place as a user does: F2, the text, Return.
void typeIntoCell(QTreeWidget *tree, QTreeWidgetItem *row, int column, const QString &text)
{
    // A box closed before may have left no window active.
    QApplication::setActiveWindow(tree->window());
    // Selects the cell so that F2 opens an editor on that column.
    tree->setCurrentItem(row, column);
    tree->setFocus();
    QTest::keyClick(tree, Qt::Key_F2);
    QWidget *editor = QApplication::focusWidget();
    // If F2 opened no editor, focus stays on the tree and the helper stops here; the calling test
    // goes on and its later checks fail instead.
    ASSERT_NE(editor, tree);
    // Select-all and Delete clear the old text before typing, so the result is exactly `text`.
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_Delete);
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    // Processes the events the commit posts, so the tree and the records are updated before the
    // caller checks them.
    QCoreApplication::processEvents();
}

TEST_F(GroupsPage, InlineEditsKeepNamesOfBlanksAndReachALocationsRecord)
{
    addGroup(QStringLiteral("A"), 0, true, {T + "/b"});
    SettingsDialog dialog;
    ASSERT_TRUE(showActive(dialog));
    TreeWidget_Custom *tree = pageOf(dialog)->tree();
    // A name of only spaces is rejected and the name stays `A`; a name with surrounding spaces is
    // kept exactly as typed.
    typeIntoCell(tree, tree->topLevelItem(0), 0, QStringLiteral("   "));
    EXPECT_EQ(tree->topLevelItem(0)->text(0), QStringLiteral("A"));
    typeIntoCell(tree, tree->topLevelItem(0), 0, QStringLiteral(" Docs "));
    EXPECT_EQ(tree->topLevelItem(0)->text(0), QStringLiteral(" Docs "));
    // The identifier column of a group is not typed.
    tree->setCurrentItem(tree->topLevelItem(0), 1);
    QTest::keyClick(tree, Qt::Key_F2);
    EXPECT_EQ(QApplication::focusWidget(), tree);

    QTreeWidgetItem *row = tree->topLevelItem(0)->child(0);
    // Column 1 of a location row is its include filter, written straight into the stored record.
    typeIntoCell(tree, row, 1, QStringLiteral("*.h;"));
    EXPECT_EQ(g_settings.groups()[0].locations[0].include, QStringLiteral("*.h;"));
    // A bare extension is stored, and shown, as the pattern the scan matches files with.
    typeIntoCell(tree, row, 1, QStringLiteral(".c;.h"));
    EXPECT_EQ(g_settings.groups()[0].locations[0].include, QStringLiteral("*.c;*.h"));
    EXPECT_EQ(row->text(1), QStringLiteral("*.c;*.h"));
    // Editing column 0 of a location row changes the stored path.
    typeIntoCell(tree, row, 0, T + "/c1");
    EXPECT_EQ(g_settings.groups()[0].locations[0].path, T + "/c1");
}

TEST_F(GroupsPage, NewAndRenamedGroupsKeepTheirNamesWhole)
{
    addGroup(QStringLiteral("A"), 0, true, {});
    SettingsDialog dialog;
    ASSERT_TRUE(showActive(dialog));
    TreeWidget_Custom *tree = pageOf(dialog)->tree();
    // Checks that column 0 is wide enough for every text in it, both after adding a row and after
    // a long rename.
    auto whole = [tree] { return columnFitsItsTexts(tree, 0); };
    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("addGroupButton")), Qt::LeftButton);
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    EXPECT_TRUE(whole());
    typeIntoCell(tree, tree->topLevelItem(0), 0, QStringLiteral("Everything we ship to customers"));
    EXPECT_TRUE(whole());
}

TEST_F(GroupsPage, ARenamedLocationShownThroughAnIdentifierScansWhatWasTyped)
{
    // Each case gives the typed text, the path it must be stored as, and how the row must show it.
    // With `X` standing for `T/code`, typing `X/new` stores `T/code/new`. A full path under
    // `T/code` is shown back as `X/lib`. `Xtra/lib` starts with `X` without a separator after it,
    // so it is stored as typed and not expanded.
    const struct {
        QString typed;
        QString path;
        QString shown;
    } cases[] = {
        {QStringLiteral("X/new"), T + "/code/new", QStringLiteral("X/new")},
        {QStringLiteral("X"), T + "/code", QStringLiteral("X")},
        {T + "/code/lib", T + "/code/lib", QStringLiteral("X/lib")},
        {T + "/b", T + "/b", T + "/b"},
        {QStringLiteral("Xtra/lib"), QStringLiteral("Xtra/lib"), QStringLiteral("Xtra/lib")},
    };
    g_settings.addPathIdentifier(QStringLiteral("X"), T + "/code");
    addGroup(QStringLiteral("G"), 0, true, {T + "/code/b"}, g_settings.findPathIdentifier("X"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // Each case starts from a location shown through the identifier.
        g_settings.groups()[0].locations[0].path = T + "/code/b";
        g_settings.groups()[0].locations[0].uipath = QStringLiteral("X/b");
        SettingsDialog dialog;
        ASSERT_TRUE(showActive(dialog));
        TreeWidget_Custom *tree = pageOf(dialog)->tree();
        QTreeWidgetItem *row = tree->topLevelItem(0)->child(0);
        ASSERT_EQ(row->text(0), QStringLiteral("X/b"));
        // A fresh dialog for each case reads the record that was reset above, so one case's edit
        // cannot carry into the next.
        typeIntoCell(tree, row, 0, c.typed);
        EXPECT_EQ(g_settings.groups()[0].locations[0].path, c.path);
        EXPECT_EQ(row->text(0), c.shown);
    }
}

TEST_F(GroupsPage, AddFromFileKeepsThePagesEditsAndACancelledWindowKeepsNothingItLoaded)
{
    addGroup(QStringLiteral("A"), 0, true, {T + "/b"});
    // Builds a second settings file holding identifier `ID` for `T/code` and a group whose
    // location shows as `ID/lib`; loading it must bring the identifier along.
    Settings_User other;
    other.init();
    other.pathIdentifiers.push_back({QStringLiteral("ID"), T + "/code"});
    Settings_User::group_t extra;
    extra.name = QStringLiteral("FromFile");
    extra.active = true;
    extra.idname = QStringLiteral("ID");
    extra.idpath = T + "/code";
    Settings_User::location_t location;
    location.path = T + "/code/lib";
    location.uipath = QStringLiteral("ID/lib");
    extra.locations.push_back(location);
    other.groups.push_back(extra);
    const QString file = T + "/other.settings";
    ASSERT_TRUE(other.writeTo(file));
    // Answers the file chooser by selecting the written file and accepting it.
    auto chooseFile = [file](QWidget *w) {
        auto *chooser = qobject_cast<QFileDialog *>(w);
        chooser->selectFile(file);
        QMetaObject::invokeMethod(chooser, "accept");
    };

    auto storedGroups = [] {
        QStringList stored;
        for (const Settings_User::group_t &group : g_settings.groups())
            stored << group.name + "=" + group.idname;
        return stored;
    };
    // Runs cancel first and then Ok. The check at the top of the Ok pass shows the cancelled pass
    // left the stored groups and identifiers as they were.
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "ok" : "cancel");
        // Where the cancel left things: as they were.
        EXPECT_EQ(storedGroups(), QStringList{"A="});
        EXPECT_TRUE(g_settings.user.pathIdentifiers.empty());
        SettingsDialog dialog;
        ASSERT_TRUE(showActive(dialog));
        TreeWidget_Custom *tree = pageOf(dialog)->tree();
        // Unsaved edits, a rename and a new row, are made before loading, to show that loading
        // appends after them and does not reload the stored groups.
        typeIntoCell(tree, tree->topLevelItem(0), 0, QStringLiteral("Edited"));
        QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("addGroupButton")), Qt::LeftButton);
        {
            ModalAnswerer answerer({chooseFile});
            QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("addFromFile")), Qt::LeftButton);
        }
        QStringList names;
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            names << tree->topLevelItem(i)->text(0);
        // The loaded group comes after the page's own rows, and its location still shows through
        // `ID`.
        EXPECT_EQ(names, (QStringList{"Edited", "Name 2", "FromFile"}));
        ASSERT_EQ(tree->topLevelItemCount(), 3);
        EXPECT_EQ(tree->topLevelItem(2)->child(0)->text(0), QStringLiteral("ID/lib"));
        if (ok) {
            clickOk(dialog);
        } else {
            QTest::keyClick(&dialog, Qt::Key_Escape);
            EXPECT_EQ(dialog.result(), QDialog::Rejected);
        }
    }
    // After Ok the page's edits are stored along with the loaded group, which keeps its
    // identifier; `ID` now exists in the user's identifiers with its path.
    EXPECT_EQ(storedGroups(), (QStringList{"Edited=", "Name 2=", "FromFile=ID"}));
    ASSERT_EQ(g_settings.user.pathIdentifiers.size(), 1u);
    EXPECT_EQ(g_settings.user.pathIdentifiers[0].path, T + "/code");
    EXPECT_EQ(g_settings.groups()[2].locations[0].path, T + "/code/lib");
}

TEST_F(GroupsPage, ADoubleClickOnALocationOpensItsDialogAndNoInlineEditor)
{
    addGroup(QStringLiteral("A"), 0, true, {T + "/b"});
    SettingsDialog dialog;
    ASSERT_TRUE(showActive(dialog));
    page_groups *page = pageOf(dialog);
    TreeWidget_Custom *tree = page->tree();
    QTreeWidgetItem *row = tree->topLevelItem(0)->child(0);
    QStringList seen;
    {
        // Answers the location window opened by the double-click: typing a filter and pressing
        // Return there commits it.
        ModalAnswerer answerer({[&](QWidget *w) {
            seen << describeWindow(w);
            auto *filter = w->findChild<QLineEdit *>(QStringLiteral("lineFilter"));
            filter->setText(QStringLiteral("*.md;"));
            QTest::keyClick(filter, Qt::Key_Return);
        }});
        const QPoint at = tree->visualItemRect(row).center();
        // A single click comes first, so the double-click lands on the current row as it would for
        // a user.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
    }
    EXPECT_EQ(seen, QStringList{QStringLiteral("Setup Location")});
    EXPECT_EQ(g_settings.groups()[0].locations[0].include, QStringLiteral("*.md;"));
    EXPECT_EQ(row->text(1), QStringLiteral("*.md;"));
    EXPECT_TRUE(page->locationsEdited);
    // The double-click opens the location window, not an in-place editor.
    EXPECT_FALSE(tree->isPersistentEditorOpen(row, 0));
    // The row stays editable, so F2 editing still works; only the double-click is routed to the
    // window.
    EXPECT_TRUE(row->flags() & Qt::ItemIsEditable);
}

// Runs when a popup menu comes up: the texts of its entries, enabled ones marked with "+".
QStringList menuTexts(QMenu *menu)
{
    QStringList texts;
    for (QAction *action : menu->actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : (action->isEnabled() ? "+" : "") + action->text());
    return texts;
}

QStringList runContextMenu(TreeWidget_Custom *tree, QPoint at)
{
    QStringList texts;
    // The menu runs its own event loop while the signal is handled, so this timer fires inside
    // that loop every 5 ms. It copies the entries of the active popup and closes the popup, which
    // lets the emit return.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            texts = menuTexts(menu);
            menu->close();
        }
    });
    poll.start(5);
    emit tree->customContextMenuRequested(at);
    // If no popup ever appeared, the list comes back empty.
    return texts;
}

TEST_F(GroupsPage, ContextMenusFollowTheRowUnderThePointer)
{
    addGroup(QStringLiteral("A"), 0, true, {T + "/b"});
    SettingsDialog dialog;
    dialog.show();
    TreeWidget_Custom *tree = pageOf(dialog)->tree();
    tree->setCurrentItem(tree->topLevelItem(0));
    // A point near the bottom of the viewport is below the two rows, which gives the empty-area
    // menu; Paste Group is disabled because nothing has been copied yet.
    EXPECT_EQ(runContextMenu(tree, QPoint(5, tree->viewport()->height() - 3)),
              (QStringList{"+Add Group", "Paste Group"}));
    // Over the group row: the group menu. Both paste entries are disabled because nothing has been
    // copied yet.
    EXPECT_EQ(runContextMenu(tree, tree->visualItemRect(tree->topLevelItem(0)).center()),
              (QStringList{"+Rename", "+Copy Group", "Paste Group", "+Modify Locations", "-", "+Add Location",
                           "Paste Location", "-", "+Adjust Path", "-", "+Remove"}));
    // Marking a group as copied should enable Paste Group in the empty-area menu.
    tree->copiedGroup = tree->topLevelItem(0);
    tree->setCurrentItem(tree->topLevelItem(0)->child(0));
    EXPECT_EQ(runContextMenu(tree, tree->visualItemRect(tree->topLevelItem(0)->child(0)).center()),
              (QStringList{"+Modify Item", "+Copy Location", "-", "+Remove"}));
    // The current item is still the location row, yet the empty-area menu appears, showing that
    // the menu follows the pointer and not the selection.
    EXPECT_EQ(runContextMenu(tree, QPoint(5, tree->viewport()->height() - 3)),
              (QStringList{"+Add Group", "+Paste Group"}));
}

// ---- Writes that reach the registry at once wait for a queued scan ----------------------------

TEST_F(GroupsPage, WhileAScanIsQueuedDirectWritesAreRefusedAndChangeNothing)
{
    addGroup(QStringLiteral("A"), 0, true, {T + "/b"});
    Settings_User other;
    other.init();
    Settings_User::group_t extra;
    extra.name = QStringLiteral("FromFile");
    // Mask index 7 is set in the file, but the loaded row below shows -1, so the file's index is
    // not carried over.
    extra.maskIndex = 7;
    Settings_User::location_t location;
    location.path = T + "/c1";
    extra.locations.push_back(location);
    other.groups.push_back(extra);
    const QString file = T + "/other.settings";
    ASSERT_TRUE(other.writeTo(file));

    SettingsDialog dialog;
    ASSERT_TRUE(showActive(dialog));
    page_groups *page = pageOf(dialog);
    TreeWidget_Custom *tree = page->tree();
    QTreeWidgetItem *row = tree->topLevelItem(0)->child(0);
    const Settings_User::location_t before = g_settings.groups()[0].locations[0];
    const QString refused = QStringLiteral("Scanning||Please wait...");
    auto chooseFile = [file](QWidget *w) {
        auto *chooser = qobject_cast<QFileDialog *>(w);
        chooser->selectFile(file);
        QMetaObject::invokeMethod(chooser, "accept");
    };

    QSignalSpy loaded(f.worker(), &TextIndexWorker::filesLoaded);
    {
        // While the gate is held, the queued scan cannot finish, so every write that would go to
        // the registry at once is refused.
        WorkerGate gate(f.worker());
        f.worker()->scan();
        QStringList seen;
        auto note = [&](QWidget *w) {
            seen << describeWindow(w);
            qobject_cast<QDialog *>(w)->accept();
        };
        // Handlers in opening order: the location window (answered with a filter and done), then
        // its refusal, then the inline edit's refusal, then the file chooser, then the load's
        // refusal.
        ModalAnswerer answerer({[](QWidget *w) {
                                    w->findChild<QLineEdit *>(QStringLiteral("lineFilter"))->setText("*.x;");
                                    clickButton(w, "doneButton");
                                },
                                note, note, chooseFile, note});
        // The location window is filled in and closed with done, yet `editLocation` returns false
        // and stores nothing.
        EXPECT_FALSE(tree->editLocation(row, false));
        typeIntoCell(tree, row, 1, QStringLiteral("*.y;"));
        page->LoadFromFile();
        // One "Please wait" note for each of the three refused writes.
        EXPECT_EQ(seen, (QStringList{refused, refused, refused}));
    }
    // The stored record, the row's filter text, the group count and `locationsEdited` all stay as
    // they were before the refused writes.
    EXPECT_TRUE(g_settings.groups()[0].locations[0] == before);
    EXPECT_EQ(row->text(1), QString());
    EXPECT_EQ(g_settings.groups().size(), 1u);
    EXPECT_FALSE(page->locationsEdited);

    // Once the scan has finished, the same load goes through.
    ASSERT_TRUE(waitForSignal(loaded, 30000));
    {
        ModalAnswerer answerer({chooseFile});
        page->LoadFromFile();
    }
    EXPECT_TRUE(page->locationsEdited);
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    EXPECT_EQ(tree->topLevelItem(1)->text(0), QStringLiteral("FromFile"));
    // New to the stored list: it takes a free mask index when the window stores it.
    EXPECT_EQ(tree->topLevelItem(1)->data(2, Qt::UserRole).toInt(), -1);
}

TEST_F(GroupsPage, WhileAScanIsQueuedIdentifierRemapsMoveNoFolder)
{
    g_settings.addPathIdentifier(QStringLiteral("X"), T + "/code");
    g_settings.addPathIdentifier(QStringLiteral("Y"), T + "/b");
    addGroup(QStringLiteral("A"), 0, true, {T + "/code/lib"}, g_settings.findPathIdentifier(QStringLiteral("X")));
    SettingsDialog dialog;
    ASSERT_TRUE(showActive(dialog));
    page_groups *page = pageOf(dialog);
    QTreeWidgetItem *group = page->tree()->topLevelItem(0);
    page->tree()->setCurrentItem(group);
    QStringList seen;
    auto note = [&](QWidget *w) {
        seen << describeWindow(w);
        qobject_cast<QDialog *>(w)->done(QMessageBox::Yes);
    };
    QSignalSpy loaded(f.worker(), &TextIndexWorker::filesLoaded);
    {
        WorkerGate gate(f.worker());
        f.worker()->scan();
        // Selects the second identifier row in the path window; the remap button is then clicked
        // from the event loop.
        ModalAnswerer answerer({[](QWidget *w) {
                                    auto *rows = w->findChild<QTreeWidget *>(QStringLiteral("treeItems"));
                                    rows->topLevelItem(1)->setSelected(true);
                                    // Clicked once this step returned, so the boxes it opens are answered.
                                    QTimer::singleShot(0, w, [w] { clickButton(w, "btnRemapId"); });
                                },
                                note, note,
                                [](QWidget *w) { qobject_cast<QDialog *>(w)->reject(); }});
        // The path window's handler runs first. The remap click then opens two boxes, each
        // answered Yes, with the second one being the refusal; the last handler rejects the path
        // window.
        page->SetPath();
    }
    EXPECT_EQ(seen.size(), 2);
    EXPECT_EQ(seen.value(1), QStringLiteral("Scanning||Please wait..."));
    // The location's path and the group's identifier column are unchanged by the refused remap.
    EXPECT_EQ(g_settings.groups()[0].locations[0].path, T + "/code/lib");
    EXPECT_EQ(group->text(1), QStringLiteral("X"));
    // The test ends only after the queued scan has finished.
    ASSERT_TRUE(waitForSignal(loaded, 30000));
}

} // namespace
