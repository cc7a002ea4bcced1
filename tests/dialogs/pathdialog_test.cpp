/*
 * Exercises the path-identifier dialog in its Multi and Single modes, both directly and as opened
 * from page_groups by AddPath and SetPath. Each test gets a scratch folder tree under T and
 * built-in settings. Modal windows opened by the code under test, such as folder choosers, message
 * boxes and the path dialog itself, are answered in order by a ModalAnswerer given a list of
 * steps; chooseFolder and answer build the common steps. rows flattens the dialog's tree into
 * name=path strings so that a whole dialog state compares as one list. PathsOnThePage adds a group
 * G whose location is shown through identifier X, to check what remapping or retagging changes in
 * the shown text and in the stored records.
 */
#include "dialogs/locationitem.h"
#include "dialogs/page_groups.h"
#include "dialogs/pathdialog.h"
#include "dialogs/treewidget_custom.h"
#include "settings/settings_registry.h"
#include "settings/support/modal_answerer.h"
#include "support/dialog_support.h"

#include <QApplication>
#include <QFileDialog>
#include <QHeaderView>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <functional>

#include <memory>

namespace {

class PathIdentifiers : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Starting and ending on built-in settings keeps identifiers added in one test out of the
        // next.
        useBuiltInSettings();
        ASSERT_TRUE(dir.isValid());
        // T is the root every expected path is built on; the tree gives existing folders code/lib,
        // w/lib and other, plus a plain file under f.
        T = dir.path();
        ASSERT_TRUE(makeTree(T, {QStringLiteral("code/lib"), QStringLiteral("w/lib"), QStringLiteral("other"),
                                 QStringLiteral("f/file.txt")}));
    }
    void TearDown() override
    {
        settleAnimations();
        useBuiltInSettings();
    }

    static QStringList rows(const pathDialog &dialog)
    {
        QStringList texts;
        for (int i = 0; i < dialog.tree()->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *row = dialog.tree()->topLevelItem(i);
            // Column 2 holds the Select box only in Single mode, so the star is added only there;
            // for example, SRC at T/code, ticked, becomes SRC=T/code*.
            texts << row->text(0) + QLatin1Char('=') + row->text(1) +
                         (dialog.mode == pathDialog::Single && row->checkState(2) == Qt::Checked ? "*" : "");
        }
        return texts;
    }

    static ModalAnswerer::Step chooseFolder(const QString &folder)
    {
        // The step treats the window as a QFileDialog, selects folder both as the directory and as
        // the file, and then invokes accept so the opener receives that folder.
        return [folder](QWidget *w) {
            auto *chooser = qobject_cast<QFileDialog *>(w);
            chooser->setDirectory(folder);
            chooser->selectFile(folder);
            QMetaObject::invokeMethod(chooser, "accept");
        };
    }

    static ModalAnswerer::Step answer(QStringList *seen, int button)
    {
        // The description is recorded before the dialog is closed with the given button code; the
        // expectations below compare it as title|text|detail.
        return [seen, button](QWidget *w) {
            *seen << describeWindow(w);
            qobject_cast<QDialog *>(w)->done(button);
        };
    }

    QTemporaryDir dir;
    QString T;
};

TEST_F(PathIdentifiers, ModesShowTheirTitlesColumnsAndButtons)
{
    // Multi lists the identifiers in two columns and hides Remap ID; Single adds the Select column
    // and hides New.
    g_settings.addPathIdentifier(QStringLiteral("SRC"), T + "/code");
    pathDialog multi(nullptr, pathDialog::Multi, nullptr, nullptr);
    EXPECT_EQ(multi.windowTitle(), QStringLiteral("Adjust Paths - Multi"));
    EXPECT_EQ(multi.tree()->columnCount(), 2);
    EXPECT_FALSE(multi.findChild<QPushButton *>(QStringLiteral("btnRemapId"))->isVisibleTo(&multi));
    EXPECT_EQ(multi.findChild<QPushButton *>(QStringLiteral("btnRemapPath"))->text(), QStringLiteral("REMAP PATH ALL"));
    EXPECT_EQ(rows(multi), QStringList{QStringLiteral("SRC=") + T + "/code"});

    // The group's identifier is ticked when its name is still in the list, in any letter case.
    Settings_User::pathIdentifier_t current{QStringLiteral("src"), T + "/code"};
    pathDialog single(nullptr, pathDialog::Single, &current, nullptr);
    EXPECT_EQ(single.windowTitle(), QStringLiteral("Adjust Paths - Single"));
    EXPECT_EQ(single.tree()->columnCount(), 3);
    EXPECT_FALSE(single.findChild<QPushButton *>(QStringLiteral("btnNew"))->isVisibleTo(&single));
    // Lower-case src still ticks SRC.
    EXPECT_EQ(rows(single), QStringList{QStringLiteral("SRC=") + T + "/code*"});
    Settings_User::pathIdentifier_t gone{QStringLiteral("GONE"), T + "/code"};
    // An identifier that is no longer in the list ticks nothing.
    pathDialog forGone(nullptr, pathDialog::Single, &gone, nullptr);
    EXPECT_EQ(rows(forGone), QStringList{QStringLiteral("SRC=") + T + "/code"});
}

TEST_F(PathIdentifiers, NewTakesTheFirstFreeNameAndAddsNothingWithoutAFolder)
{
    g_settings.addPathIdentifier(QStringLiteral("Name 1"), T);
    g_settings.addPathIdentifier(QStringLiteral("name 2"), T);
    pathDialog dialog(nullptr, pathDialog::Multi, nullptr, nullptr);
    {
        // The first New has its chooser cancelled, so nothing is added; the second picks T/w.
        // Because Name 1 and name 2 are taken, the new row is Name 3, so taken names are matched
        // regardless of letter case.
        ModalAnswerer answerer({[](QWidget *w) { qobject_cast<QDialog *>(w)->reject(); }, chooseFolder(T + "/w")});
        clickButton(&dialog, "btnNew");
        clickButton(&dialog, "btnNew");
    }
    // mid(2) skips the two rows that were already there.
    EXPECT_EQ(rows(dialog).mid(2), QStringList{QStringLiteral("Name 3=") + T + "/w"});

    // Ok after a cancelled chooser stores the identifiers as they were.
    {
        // The first window is the path dialog opened by AddPath. New is clicked from a zero timer
        // so this step can return and the answerer can reach the chooser; the second step cancels
        // the chooser, and the third clicks Ok on the path dialog.
        ModalAnswerer answerer({[](QWidget *w) {
            QTimer::singleShot(0, w, [w] { clickButton(w, "btnNew"); });
        },
                                [](QWidget *w) { qobject_cast<QDialog *>(w)->reject(); },
                                [](QWidget *w) { clickButton(w, "btnOk"); }});
        page_groups page;
        page.AddPath();
    }
    // Still two identifiers, and the second keeps the spelling name 2 as entered.
    ASSERT_EQ(g_settings.user.pathIdentifiers.size(), 2u);
    EXPECT_EQ(g_settings.user.pathIdentifiers[1].id, QStringLiteral("name 2"));

    g_settings.user.pathIdentifiers.clear();
    for (int n = 1; n <= 20; ++n)
        g_settings.addPathIdentifier(QStringLiteral("Name %1").arg(n), T);
    g_settings.addPathIdentifier(QStringLiteral("Name 128"), T);
    pathDialog full(nullptr, pathDialog::Multi, nullptr, nullptr);
    ModalAnswerer answerer({chooseFolder(T + "/other")});
    clickButton(&full, "btnNew");
    EXPECT_EQ(rows(full).last(), QStringLiteral("Name 128=") + T + "/other");
}

TEST_F(PathIdentifiers, NamesAndTheSelectBoxesAreShownWhole)
{
    g_settings.addPathIdentifier(QStringLiteral("AVeryLongIdentifierNameIndeed"), T + "/code");
    g_settings.addPathIdentifier(QStringLiteral("W"), T + "/w");
    // Both modes are checked, since Single adds a Select column that must also fit.
    for (const int mode : {int(pathDialog::Multi), int(pathDialog::Single)}) {
        SCOPED_TRACE(mode);
        pathDialog dialog(nullptr, mode, nullptr, nullptr);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        QTreeWidget *tree = dialog.tree();
        QHeaderView *header = tree->header();
        const int last = tree->columnCount() - 1;
        // Nothing reaches past the visible width.
        EXPECT_LE(header->sectionViewportPosition(last) + header->sectionSize(last), tree->viewport()->width());
        // Column 0 must fit the 29-letter name; the last column is the path in Multi and the
        // Select box in Single.
        EXPECT_TRUE(columnFitsItsTexts(tree, 0));
        EXPECT_TRUE(columnFitsItsTexts(tree, last));
    }
}

TEST_F(PathIdentifiers, DropsAddNumberedRowsForExistingEntriesInMultiModeOnly)
{
    g_settings.addPathIdentifier(QStringLiteral("A"), T);
    g_settings.addPathIdentifier(QStringLiteral("B"), T);
    pathDialog dialog(nullptr, pathDialog::Multi, nullptr, nullptr);
    dialog.show();
    // A web URL and a missing local path give nothing to add, so the drop is refused and the two
    // rows stay.
    std::unique_ptr<QMimeData> web(urlMimeData({QStringLiteral("http://example.org/x"), T + "/missing"}));
    EXPECT_FALSE(sendDrop(&dialog, QPoint(20, 20), web.get()));
    EXPECT_EQ(dialog.tree()->topLevelItemCount(), 2);
    std::unique_ptr<QMimeData> mime(urlMimeData({T + "/other", T + "/f/file.txt"}));
    // One existing folder and one existing file are offered; the file yields a row for the folder
    // holding it, T/f, and the two rows take consecutive Name numbers.
    EXPECT_TRUE(sendDragOver(&dialog, QPoint(20, 20), mime.get()));
    // The drop itself stays unaccepted: the source keeps what it dragged.
    EXPECT_FALSE(sendDrop(&dialog, QPoint(20, 20), mime.get()));
    EXPECT_EQ(rows(dialog).mid(2), (QStringList{QStringLiteral("Name 2=") + T + "/other", QStringLiteral("Name 3=") + T + "/f"}));

    pathDialog single(nullptr, pathDialog::Single, nullptr, nullptr);
    single.show();
    // Single mode refuses the drag already at drag-over.
    EXPECT_FALSE(sendDragOver(&single, QPoint(20, 20), mime.get()));
}

TEST_F(PathIdentifiers, SingleModeTicksAtMostOneRow)
{
    g_settings.addPathIdentifier(QStringLiteral("A"), T);
    g_settings.addPathIdentifier(QStringLiteral("B"), T + "/w");
    Settings_User::pathIdentifier_t current{QStringLiteral("A"), T};
    pathDialog dialog(nullptr, pathDialog::Single, &current, nullptr);
    dialog.show();
    QTreeWidget *tree = dialog.tree();
    // Ticking B in code unticks A, so at most one star shows.
    tree->topLevelItem(1)->setCheckState(2, Qt::Checked);
    EXPECT_EQ(rows(dialog), (QStringList{QStringLiteral("A=") + T, QStringLiteral("B=") + T + "/w*"}));
    const QPoint b = tree->visualItemRect(tree->topLevelItem(1)).center();
    // A click and then a double click on B's row clear its tick, leaving no selected row as the
    // result.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, b);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, b);
    EXPECT_EQ(rows(dialog), (QStringList{QStringLiteral("A=") + T, QStringLiteral("B=") + T + "/w"}));
    EXPECT_EQ(dialog.selectedRow(), nullptr);
    // Names cannot be typed in this mode.
    QApplication::setActiveWindow(&dialog);
    tree->setCurrentItem(tree->topLevelItem(0), 0);
    tree->setFocus();
    QTest::keyClick(tree, Qt::Key_F2);
    // F2 on the name column opens no persistent editor, and focus stays on the tree.
    EXPECT_FALSE(tree->isPersistentEditorOpen(tree->topLevelItem(0), 0));
    EXPECT_EQ(QApplication::focusWidget(), tree);
}

TEST_F(PathIdentifiers, RemapIdReportsMissingPreconditionsAndMovesTheGroupsLocations)
{
    g_settings.addPathIdentifier(QStringLiteral("OLD"), T + "/code");
    g_settings.addPathIdentifier(QStringLiteral("NEW"), T + "/w");
    // Group G is built by hand: column 1 names OLD, and OLD's folder sits under UserRole in that
    // column, which is where the remap reads the group's identifier and folder.
    TreeWidget_Custom tree;
    QTreeWidgetItem *group = tree.addGroupItem(QStringLiteral("G"));
    group->setText(1, QStringLiteral("OLD"));
    group->setData(1, Qt::UserRole, T + "/code");
    Settings_User::location_t *record = TreeWidget_Custom::newOwnedLocation();
    record->path = T + "/code/lib";
    QTreeWidgetItem *row = tree.applyLocation(group, record, false);
    // Showing the location through OLD turns T/code/lib into OLD/lib, while record->path keeps the
    // full folder.
    applyIdentifierToLocationItem(row, g_settings.findPathIdentifier(QStringLiteral("OLD")), false);
    ASSERT_EQ(row->text(0), QStringLiteral("OLD/lib"));

    QStringList seen;
    {
        // Without a current identifier, Remap ID only reports that the group had no path.
        pathDialog without(nullptr, pathDialog::Single, nullptr, group);
        ModalAnswerer answerer({answer(&seen, QMessageBox::Ok)});
        without.onRemapIdClicked();
    }
    pathDialog dialog(nullptr, pathDialog::Single, g_settings.findPathIdentifier(QStringLiteral("OLD")), group);
    {
        // Three calls on one dialog hit three checks in turn: nothing selected, then OLD itself
        // selected, then NEW selected with the confirmation answered No.
        ModalAnswerer answerer({answer(&seen, QMessageBox::Ok), answer(&seen, QMessageBox::Ok),
                                answer(&seen, QMessageBox::No)});
        dialog.onRemapIdClicked();
        dialog.tree()->topLevelItem(0)->setSelected(true);
        dialog.onRemapIdClicked();
        dialog.tree()->clearSelection();
        dialog.tree()->topLevelItem(1)->setSelected(true);
        dialog.onRemapIdClicked();
    }
    EXPECT_EQ(seen, (QStringList{
                        QStringLiteral("Invalid action|There was no 'Path' set for this group when opening dialog.|"),
                        QStringLiteral("No item selected|No ID selected, please select the ID you want to remap to.|"),
                        QStringLiteral("Invalid action|Can't remap to the same path.|Please select another one"),
                        QStringLiteral("Remap path|All the paths of the children below Group 'G' will be remapped to "
                                       "the new one. Are you sure?|From:\tOLD'") +
                            T + "/code'\nTo:\tNEW'" + T + "/w'"}));
    // After No, the record has not moved and the result code is still Plain.
    EXPECT_EQ(record->path, T + "/code/lib");
    EXPECT_EQ(dialog.resultCode, pathDialog::Plain);
    {
        ModalAnswerer answerer({answer(&seen, QMessageBox::Yes)});
        // Answering Yes accepts the dialog and swaps the prefix: T/code/lib becomes T/w/lib, shown
        // as NEW/lib, and the group now names NEW with NEW's folder.
        dialog.onRemapIdClicked();
    }
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.resultCode, pathDialog::RemappedId);
    EXPECT_EQ(row->text(0), QStringLiteral("NEW/lib"));
    EXPECT_EQ(record->path, T + "/w/lib");
    EXPECT_EQ(group->text(1), QStringLiteral("NEW"));
    EXPECT_EQ(group->data(1, Qt::UserRole).toString(), T + "/w");
    // NEW, in row 1, is now the ticked one.
    EXPECT_EQ(rows(dialog)[1], QStringLiteral("NEW=") + T + "/w*");
}

// ---- Through the groups page ------------------------------------------------------------------

class PathsOnThePage : public PathIdentifiers
{
protected:
    void SetUp() override
    {
        PathIdentifiers::SetUp();
        g_settings.addPathIdentifier(QStringLiteral("X"), T + "/code");
        // Group G at position 0 uses X, so its one location T/code/lib shows as X/lib, which the
        // assertion below confirms.
        const int g = g_settings.addGroup(QStringLiteral("G"), 0, true, g_settings.findPathIdentifier("X"));
        Settings_User::location_t location;
        location.path = T + "/code/lib";
        g_settings.addLocation(g, location);
        g_settings.applyIdentifier(g_settings.location(g, 0), g_settings.findPathIdentifier("X"));
        page = std::make_unique<page_groups>();
        page->show();
        group = page->tree()->topLevelItem(0);
        ASSERT_EQ(group->child(0)->text(0), QStringLiteral("X/lib"));
    }
    void TearDown() override
    {
        // The page is destroyed first; the base class then settles animations and restores the
        // built-in settings.
        page.reset();
        PathIdentifiers::TearDown();
    }

    std::unique_ptr<page_groups> page;
    QTreeWidgetItem *group = nullptr;
};

TEST_F(PathsOnThePage, RemapPathAllMovesEveryLocationShownThroughTheIdentifier)
{
    QStringList seen;
    {
        ModalAnswerer answerer({[](QWidget *w) {
                                    auto *dialog = qobject_cast<pathDialog *>(w);
                                    dialog->tree()->topLevelItem(0)->setSelected(true);
                                    // Clicked after this step returns, so the answerer can answer
                                    // the windows the click opens.
                                    QTimer::singleShot(0, w, [w] { clickButton(w, "btnRemapPath"); });
                                },
                                chooseFolder(T + "/w"), answer(&seen, QMessageBox::Yes)});
        // Steps: select X in the path dialog, click Remap Path All, pick T/w in the chooser, then
        // confirm with Yes.
        page->AddPath();
    }
    ASSERT_EQ(seen.size(), 1);
    // Only the confirmation passes through answer, so seen holds exactly one entry.
    EXPECT_TRUE(seen[0].startsWith(QStringLiteral("Change ID path|All 'Groups' using ID 'X' will change")));
    // X is moved, not copied: there is still one identifier, now at T/w. The record follows to
    // T/w/lib, while its shown text stays X/lib.
    EXPECT_EQ(g_settings.user.pathIdentifiers.size(), 1u);
    EXPECT_EQ(g_settings.user.pathIdentifiers[0].path, T + "/w");
    Settings_User::location_t *record = locationOf(group->child(0));
    EXPECT_EQ(record->path, T + "/w/lib");
    EXPECT_EQ(group->child(0)->text(0), QStringLiteral("X/lib"));
    EXPECT_EQ(group->data(1, Qt::UserRole).toString(), T + "/w");
}

// Whatever road shows a location through another identifier or another folder of its identifier,
// its record keeps the real folder; only the shown text takes the id.
TEST_F(PathsOnThePage, ShowingALocationThroughAnIdentifierKeepsItsFolder)
{
    g_settings.addPathIdentifier(QStringLiteral("Y"), T);
    // Each case runs on the page state that the case before it left.
    const struct {
        const char *name;
        std::function<void()> run;
        QString shown;
        QString id;
    } cases[] = {
        {"PATHS: the identifier's folder becomes the one above",
         [this] {
             ModalAnswerer answerer({[this](QWidget *w) {
                 // Setting X's folder to T, the folder above T/code, makes the location read
                 // X/code/lib.
                 qobject_cast<pathDialog *>(w)->tree()->topLevelItem(0)->setText(1, T);
                 clickButton(w, "btnOk");
             }});
             page->AddPath();
         },
         QStringLiteral("X/code/lib"), QStringLiteral("X")},
        {"Adjust Path: another identifier ticked",
         [this] {
             page->tree()->setCurrentItem(group);
             ModalAnswerer answerer({[](QWidget *w) {
                 // Row 1 is Y at T, so ticking it shows Y/code/lib and the group names Y.
                 qobject_cast<pathDialog *>(w)->tree()->topLevelItem(1)->setCheckState(2, Qt::Checked);
                 clickButton(w, "btnOk");
             }});
             page->SetPath();
         },
         QStringLiteral("Y/code/lib"), QStringLiteral("Y")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        c.run();
        Settings_User::location_t *record = locationOf(group->child(0));
        ASSERT_NE(record, nullptr);
        // In both cases record->path is unchanged; only uipath and the row text carry the
        // identifier.
        EXPECT_EQ(record->path, T + "/code/lib");
        EXPECT_EQ(record->uipath, c.shown);
        EXPECT_EQ(group->child(0)->text(0), c.shown);
        EXPECT_EQ(group->text(1), c.id);
    }
}

TEST_F(PathsOnThePage, RenamingAnIdentifierOrTickingNoneTakesItFromTheGroup)
{
    {
        ModalAnswerer answerer({[](QWidget *w) {
            // Renaming X to Y leaves the group without an identifier, so its location shows the
            // full path.
            qobject_cast<pathDialog *>(w)->tree()->topLevelItem(0)->setText(0, QStringLiteral("Y"));
            clickButton(w, "btnOk");
        }});
        page->AddPath();
    }
    EXPECT_EQ(group->text(1), QString());
    EXPECT_EQ(group->child(0)->text(0), T + "/code/lib");

    // Adjust Path on a group, Ok with no Select box ticked.
    group->setText(1, QStringLiteral("Y"));
    group->setData(1, Qt::UserRole, T + "/code");
    applyIdentifierToLocationItem(group->child(0), g_settings.findPathIdentifier("Y"), false);
    ASSERT_EQ(group->child(0)->text(0), QStringLiteral("Y/lib"));
    page->tree()->setCurrentItem(group);
    QStringList ticked;
    {
        // The step records whether Y came up ticked, then unticks it before Ok.
        ModalAnswerer answerer({[&](QWidget *w) {
            QTreeWidget *rows = qobject_cast<pathDialog *>(w)->tree();
            ticked << (rows->topLevelItem(0)->checkState(2) == Qt::Checked ? "ticked" : "not ticked");
            rows->topLevelItem(0)->setCheckState(2, Qt::Unchecked);
            clickButton(w, "btnOk");
        }});
        page->SetPath();
    }
    EXPECT_EQ(ticked, QStringList{QStringLiteral("ticked")});
    EXPECT_EQ(group->text(1), QString());
    EXPECT_EQ(group->child(0)->text(0), T + "/code/lib");
    // The shown path reaches the stored location at once, with no OK of the settings window.
    ASSERT_EQ(locationOf(group->child(0)), g_settings.location(0, 0));
    EXPECT_EQ(g_settings.location(0, 0)->uipath, T + "/code/lib");
}

} // namespace
