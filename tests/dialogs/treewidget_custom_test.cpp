/*
 * Tests the groups-and-locations tree TreeWidget_Custom and the page_groups page that holds it.
 * Each test runs with built-in global settings and a fresh temporary folder T. Table-driven tests
 * cover how path identifiers change a location's shown and stored path, and where rows land when
 * dragged inside the tree. Other tests drop URLs from outside onto the page and answer its modal
 * dialogs in order through ModalAnswerer steps; the rest cover copy, paste and removal. In a row,
 * column 0 shows the path or group name, column 1 a location's include mask, and column 2's user
 * role an identifier or a group's mask index.
 */
#include "dialogs/locationitem.h"
#include "dialogs/page_groups.h"
#include "dialogs/treewidget_custom.h"
#include "settings/settings_registry.h"
#include "settings/support/modal_answerer.h"
#include "support/dialog_support.h"

#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

#include <sys/stat.h>

namespace {

// Stands in for a drag this tree started: offscreen, QDrag::exec returns before any drop.
class OwnDragTree : public TreeWidget_Custom
{
public:
    // The answer isOwnDrag gives. While true, every drop counts as one this tree began.
    bool own = true;

protected:
    bool isOwnDrag(const QDropEvent *) const override { return own; }
};

// Makes a fresh record from the tree's own factory with only its path set, so each test row has
// its own record.
Settings_User::location_t *owned(const QString &path)
{
    Settings_User::location_t *record = TreeWidget_Custom::newOwnedLocation();
    record->path = path;
    return record;
}

// "A:a1,a2 B:b1 C:" for the rows of a tree.
QString layout(const QTreeWidget &tree)
{
    // Only two levels are read, and an empty group ends in a bare colon, e.g. "C:".
    QStringList groups;
    for (int g = 0; g < tree.topLevelItemCount(); ++g) {
        const QTreeWidgetItem *group = tree.topLevelItem(g);
        QStringList locations;
        for (int l = 0; l < group->childCount(); ++l)
            locations << group->child(l)->text(0);
        groups << group->text(0) + QLatin1Char(':') + locations.join(QLatin1Char(','));
    }
    return groups.join(QLatin1Char(' '));
}

QTreeWidgetItem *findRow(const QTreeWidget &tree, const QString &text)
{
    // Matches column 0 exactly at any depth and returns the first hit, so row texts within one
    // test must be unique.
    const QList<QTreeWidgetItem *> found = tree.findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

QMimeData *internalMime()
{
    auto *mime = new QMimeData;
    // The mime data carries only the grp/drop_internal format; these tests never check its payload
    // bytes.
    mime->setData(QStringLiteral("grp/drop_internal"), QByteArrayLiteral("data"));
    return mime;
}

class GroupTree : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Settings are reset before the folder check, so a failing assert still leaves built-in
        // settings. TearDown resets them again for the next test.
        useBuiltInSettings();
        ASSERT_TRUE(dir.isValid());
        // QTemporaryDir removes this folder when the fixture is destroyed.
        T = dir.path();
    }

    void TearDown() override { useBuiltInSettings(); }

    QTemporaryDir dir;
    QString T;
};

// ---- Identifiers -------------------------------------------------------------------------

struct IdentifierCase {
    // This name becomes the test's suffix through the lambda given to INSTANTIATE_TEST_SUITE_P.
    const char *name;
    const char *id;
    const char *folder; // under T
    const char *path;   // under T
    const char *uipath; // as stored before; may start with an id
    // True lets the identifier's folder replace the leading folder of the stored path. False
    // changes only what the row shows.
    bool relocate;
    const char *shown;        // column 0 afterwards; "T" stands for the test folder
    const char *expectedPath; // under T
    const char *shownId;      // user role of column 2
};

class Identifiers : public GroupTree, public ::testing::WithParamInterface<IdentifierCase>
{
};

QString underT(const QString &T, const char *relative)
{
    // Only "T/" with its slash is replaced, so "" stays empty and "SRC/lib" stays as written. For
    // example, "T/code/lib" becomes "<tmp>/code/lib".
    return QString::fromUtf8(relative).replace(QStringLiteral("T/"), T + QLatin1Char('/'));
}

TEST_P(Identifiers, ShowAndRelocateOnlyThroughAWholeLeadingFolder)
{
    const IdentifierCase &c = GetParam();
    TreeWidget_Custom tree;
    QTreeWidgetItem *group = tree.addGroupItem(QStringLiteral("G"));
    Settings_User::location_t *record = owned(underT(T, c.path));
    record->uipath = underT(T, c.uipath);
    QTreeWidgetItem *row = tree.applyLocation(group, record, false);
    ASSERT_NE(row, nullptr);

    const Settings_User::pathIdentifier_t identifier{QString::fromUtf8(c.id), underT(T, c.folder)};
    applyIdentifierToLocationItem(row, &identifier, c.relocate);
    // The row text and the record's uipath must both equal the shown text, so applying an
    // identifier also writes the display back into the record.
    EXPECT_EQ(row->text(0), underT(T, c.shown));
    EXPECT_EQ(record->uipath, underT(T, c.shown));
    EXPECT_EQ(record->path, underT(T, c.expectedPath));
    // An empty string means the row shows no identifier.
    EXPECT_EQ(row->data(2, Qt::UserRole).toString(), QString::fromUtf8(c.shownId));
}

// The cases cover these rules. A folder with a trailing slash still matches. "T/src" does not
// match "T/srcfoo" or a deeper "T/a/src", and a folder differing in case does not match. Only the
// leading folder is replaced, so a later "src" in the path stays ("src/src/lib"). A uipath
// starting "SRCX" is not taken as starting with the id "SRC".
INSTANTIATE_TEST_SUITE_P(
    Table, Identifiers,
    ::testing::Values(
        IdentifierCase{"folder", "SRC", "T/code", "T/code/lib", "", false, "SRC/lib", "T/code/lib", "SRC"},
        IdentifierCase{"trailingSlash", "SRC", "T/code/", "T/code/lib", "", false, "SRC/lib", "T/code/lib", "SRC"},
        IdentifierCase{"relocated", "SRC", "T/w", "T/code/lib", "SRC/lib", true, "SRC/lib", "T/w/lib", "SRC"},
        IdentifierCase{"longerName", "SRC", "T/src", "T/srcfoo/x", "", true, "T/srcfoo/x", "T/srcfoo/x", ""},
        IdentifierCase{"deeperFolder", "SRC", "T/src", "T/a/src/x", "", false, "T/a/src/x", "T/a/src/x", ""},
        IdentifierCase{"otherCase", "SRC", "T/Code", "T/code/lib", "", false, "T/code/lib", "T/code/lib", ""},
        IdentifierCase{"idAgainLater", "src", "T/code", "T/code/src/lib", "", false, "src/src/lib", "T/code/src/lib",
                       "src"},
        IdentifierCase{"relocateIdAgainLater", "src", "T/w", "T/code/src/lib", "src/src/lib", true, "src/src/lib",
                       "T/w/src/lib", "src"},
        IdentifierCase{"idInsideAName", "SRC", "T/w", "T/code/lib", "SRCX/lib", true, "T/code/lib", "T/code/lib", ""},
        IdentifierCase{"noRelocation", "SRC", "T/w", "T/code/lib", "SRC/lib", false, "T/code/lib", "T/code/lib", ""}),
    [](const ::testing::TestParamInfo<IdentifierCase> &info) { return std::string(info.param.name); });

TEST_F(GroupTree, WithoutIdentifierOrWithAnEmptyFolderARowShowsItsRealFolder)
{
    TreeWidget_Custom tree;
    QTreeWidgetItem *row = tree.applyLocation(tree.addGroupItem(QStringLiteral("G")), owned(T + "/code/lib"), false);
    const Settings_User::pathIdentifier_t through{QStringLiteral("SRC"), T + "/code"};
    applyIdentifierToLocationItem(row, &through, false);
    ASSERT_EQ(row->text(0), QStringLiteral("SRC/lib"));
    // A null identifier returns the row to its real folder and empties column 2's user role.
    applyIdentifierToLocationItem(row, nullptr, false);
    EXPECT_EQ(row->text(0), T + "/code/lib");
    EXPECT_EQ(row->data(2, Qt::UserRole).toString(), QString());
    applyIdentifierToLocationItem(row, &through, false);
    const Settings_User::pathIdentifier_t empty{QStringLiteral("SRC"), QString()};
    // An identifier with an empty folder leaves the real folder shown, even with relocate set.
    applyIdentifierToLocationItem(row, &empty, true);
    EXPECT_EQ(row->text(0), T + "/code/lib");
}

TEST_F(GroupTree, WindowsSeparatorsShowBackslashesButPathsKeepSlashes)
{
    // Switches the separator setting and recomputes the flag derived from it. TearDown's reset
    // restores unix separators.
    g_settings.setAppString(APP_PATH_SEPARATORS, QStringLiteral("windows"));
    g_settings.application.updatePathSeparatorFlag();
    TreeWidget_Custom tree;
    Settings_User::location_t *record = owned(T + "/code/lib");
    QTreeWidgetItem *row = tree.applyLocation(tree.addGroupItem(QStringLiteral("G")), record, false);
    const Settings_User::pathIdentifier_t src{QStringLiteral("SRC"), T + "/code"};
    applyIdentifierToLocationItem(row, &src, false);
    // Only the display uses backslashes; record->path keeps forward slashes, as checked after
    // relocation.
    EXPECT_EQ(row->text(0), QStringLiteral("SRC\\lib"));
    const Settings_User::pathIdentifier_t moved{QStringLiteral("SRC"), T + "/w"};
    applyIdentifierToLocationItem(row, &moved, true);
    EXPECT_EQ(record->path, T + "/w/lib");
    EXPECT_EQ(row->text(0), QStringLiteral("SRC\\lib"));
}

TEST_F(GroupTree, RemapMovesOnlyLocationsInsideTheOldFolder)
{
    TreeWidget_Custom tree;
    QTreeWidgetItem *group = tree.addGroupItem(QStringLiteral("G"));
    Settings_User::location_t *inside = owned(T + "/code/lib");
    // "codex" starts with the text "code" but lies in a different folder, so it must not be
    // remapped.
    Settings_User::location_t *outside = owned(T + "/codex/lib");
    QTreeWidgetItem *in = tree.applyLocation(group, inside, false);
    QTreeWidgetItem *out = tree.applyLocation(group, outside, false);
    const Settings_User::pathIdentifier_t oldId{QStringLiteral("OLD"), T + "/code"};
    const Settings_User::pathIdentifier_t newId{QStringLiteral("NEW"), T + "/w"};
    // A row whose path lies under the old folder moves under the new folder and shows the new id.
    // Other rows are left as they are.
    remapLocationItem(in, newId, oldId);
    remapLocationItem(out, newId, oldId);
    EXPECT_EQ(in->text(0), QStringLiteral("NEW/lib"));
    EXPECT_EQ(inside->path, T + "/w/lib");
    EXPECT_EQ(in->data(2, Qt::UserRole).toString(), QStringLiteral("NEW"));
    EXPECT_EQ(out->text(0), T + "/codex/lib");
    EXPECT_EQ(outside->path, T + "/codex/lib");
    // Without an old folder the row shows its real folder.
    remapLocationItem(in, newId, {QStringLiteral("OLD"), QString()});
    EXPECT_EQ(in->text(0), T + "/w/lib");
}

// ---- Moving rows inside the tree ------------------------------------------------------------

struct MoveCase {
    const char *name;
    const char *source;
    const char *target; // "" for empty space below the rows
    // The expected tree after the move, written in layout's "A:/a1,/a2 B:/b1 C:" form.
    const char *after;
};

class InternalMoves : public GroupTree, public ::testing::WithParamInterface<MoveCase>
{
};

TEST_P(InternalMoves, LandWhereTheIndexesFoundBeforeTheMoveSay)
{
    const MoveCase &c = GetParam();
    // Uses the subclass so the drop counts as one this tree started, which a synthetic event could
    // not show otherwise.
    OwnDragTree tree;
    tree.setAcceptDrops(true);
    tree.resize(400, 400);
    tree.show();
    QTreeWidgetItem *a = tree.addGroupItem(QStringLiteral("A"));
    tree.applyLocation(a, owned(QStringLiteral("/a1")), false);
    tree.applyLocation(a, owned(QStringLiteral("/a2")), false);
    tree.applyLocation(tree.addGroupItem(QStringLiteral("B")), owned(QStringLiteral("/b1")), false);
    tree.addGroupItem(QStringLiteral("C"));
    tree.expandAll();
    // Cleared after the rows are built, so only the move can set it.
    tree.modified = false;

    const QPoint from = tree.visualItemRect(findRow(tree, QString::fromUtf8(c.source))).center();
    // Pressing and releasing on the source selects it and records where the press was. The tree
    // takes the row to move from that press, since no real drag runs.
    QTest::mousePress(tree.viewport(), Qt::LeftButton, {}, from);
    QTest::mouseRelease(tree.viewport(), Qt::LeftButton, {}, from);
    const QString targetText = QString::fromUtf8(c.target);
    // An empty target means a point 3 px above the viewport's bottom, below every row of the 400
    // px tree.
    const QPoint to = targetText.isEmpty() ? QPoint(10, tree.viewport()->height() - 3)
                                           : tree.visualItemRect(findRow(tree, targetText)).center();
    std::unique_ptr<QMimeData> mime(internalMime());
    Qt::DropAction taken = Qt::IgnoreAction;
    // Only a move is offered, and the tree must report taking it as a move.
    EXPECT_TRUE(sendDrop(tree.viewport(), to, mime.get(), Qt::MoveAction, &taken));
    EXPECT_EQ(taken, Qt::MoveAction);
    EXPECT_EQ(layout(tree), QString::fromUtf8(c.after));
    EXPECT_TRUE(tree.modified);
    // Afterwards the moved row is the only one selected.
    ASSERT_EQ(tree.selectedItems().size(), 1);
    EXPECT_EQ(tree.selectedItems().first()->text(0), QString::fromUtf8(c.source));
}

// The target's index is taken before the source is removed. For example, /a1 (index 0) dropped on
// /a2 (index 1) is removed and reinserted at 1, after /a2. Group A (index 0) dropped on C (index
// 2) ends last. A move up, or into another group, lands before the target. Dropping on a group
// appends there, and dropping on empty space goes to the last group or, for a group, to the end.
INSTANTIATE_TEST_SUITE_P(
    Table, InternalMoves,
    ::testing::Values(MoveCase{"locationOntoLocation", "/a2", "/b1", "A:/a1 B:/a2,/b1 C:"},
                      MoveCase{"locationOntoGroup", "/a2", "B", "A:/a1 B:/b1,/a2 C:"},
                      MoveCase{"locationDownInItsGroup", "/a1", "/a2", "A:/a2,/a1 B:/b1 C:"},
                      MoveCase{"locationUpInItsGroup", "/a2", "/a1", "A:/a2,/a1 B:/b1 C:"},
                      MoveCase{"locationOntoEmptySpace", "/a1", "", "A:/a2 B:/b1 C:/a1"},
                      MoveCase{"groupDown", "A", "C", "B:/b1 C: A:/a1,/a2"},
                      MoveCase{"groupUp", "C", "A", "C: A:/a1,/a2 B:/b1"},
                      MoveCase{"groupOntoEmptySpace", "A", "", "B:/b1 C: A:/a1,/a2"}),
    [](const ::testing::TestParamInfo<MoveCase> &info) { return std::string(info.param.name); });

TEST_F(GroupTree, ADragThisTreeDidNotStartMovesNothing)
{
    TreeWidget_Custom tree; // the real test: the event's source is not this tree
    tree.setAcceptDrops(true);
    tree.resize(400, 400);
    tree.show();
    tree.applyLocation(tree.addGroupItem(QStringLiteral("A")), owned(QStringLiteral("/a1")), false);
    tree.addGroupItem(QStringLiteral("B"));
    tree.expandAll();
    tree.modified = false;
    const QPoint from = tree.visualItemRect(findRow(tree, QStringLiteral("/a1"))).center();
    QTest::mousePress(tree.viewport(), Qt::LeftButton, {}, from);
    QTest::mouseRelease(tree.viewport(), Qt::LeftButton, {}, from);
    std::unique_ptr<QMimeData> mime(internalMime());
    // The drop must be refused, leaving the rows unchanged and modified still false.
    EXPECT_FALSE(sendDrop(tree.viewport(), tree.visualItemRect(findRow(tree, QStringLiteral("B"))).center(),
                          mime.get(), Qt::MoveAction));
    EXPECT_EQ(layout(tree), QStringLiteral("A:/a1 B:"));
    EXPECT_FALSE(tree.modified);
}

TEST_F(GroupTree, AnInternalDropWithOneGroupOrNoRowAtThePressChangesNothing)
{
    OwnDragTree tree;
    tree.setAcceptDrops(true);
    tree.resize(400, 400);
    tree.show();
    tree.applyLocation(tree.addGroupItem(QStringLiteral("A")), owned(QStringLiteral("/a1")), false);
    tree.applyLocation(findRow(tree, QStringLiteral("A")), owned(QStringLiteral("/a2")), false);
    tree.expandAll();
    std::unique_ptr<QMimeData> mime(internalMime());
    const QPoint a1 = tree.visualItemRect(findRow(tree, QStringLiteral("/a1"))).center();
    // Press only, with no release. With a single group, dropping /a1 on /a2 must leave the order
    // as it was.
    QTest::mousePress(tree.viewport(), Qt::LeftButton, {}, a1);
    sendDrop(tree.viewport(), tree.visualItemRect(findRow(tree, QStringLiteral("/a2"))).center(), mime.get());
    EXPECT_EQ(layout(tree), QStringLiteral("A:/a1,/a2"));

    tree.addGroupItem(QStringLiteral("B"));
    const QPoint empty(10, tree.viewport()->height() - 3);
    // The press lands on empty space below the rows, so no row is under it and the drop onto B
    // must change nothing.
    QTest::mousePress(tree.viewport(), Qt::LeftButton, {}, empty);
    sendDrop(tree.viewport(), tree.visualItemRect(findRow(tree, QStringLiteral("B"))).center(), mime.get());
    EXPECT_EQ(layout(tree), QStringLiteral("A:/a1,/a2 B:"));
}

// ---- Drops from outside, through the groups page --------------------------------------------

class OutsideDrops : public GroupTree
{
protected:
    void SetUp() override
    {
        GroupTree::SetUp();
        // Makes the folders and the file that the drops below refer to.
        ASSERT_TRUE(makeTree(T, {QStringLiteral("code/lib/file.txt"), QStringLiteral("one"), QStringLiteral("two"),
                                 QStringLiteral("three"), QStringLiteral("my.src")}));
        const int g = g_settings.addGroup(QStringLiteral("G"), 0, true, nullptr);
        Settings_User::location_t first;
        first.path = T + "/code";
        first.include = QStringLiteral("*.c;");
        // The group's first location has these include and size limit values, which later drops
        // copy.
        first.sizelimit = 77;
        g_settings.addLocation(g, first);
        // The page is built after the settings hold group G, and it shows G with its one location.
        page = std::make_unique<page_groups>();
        page->resize(500, 400);
        page->show();
        tree = page->tree();
    }

    void TearDown() override
    {
        // The page goes first so the deletions its closing queues run in settleAnimations, before
        // the settings are reset.
        page.reset();
        settleAnimations();
        GroupTree::TearDown();
    }

    QPoint groupPoint() const { return tree->visualItemRect(tree->topLevelItem(0)).center(); }
    // A point 3 px above the viewport's bottom, below every row.
    QPoint emptyPoint() const { return QPoint(10, tree->viewport()->height() - 3); }

    std::unique_ptr<page_groups> page;
    TreeWidget_Custom *tree = nullptr;
};

// Returns a step that replaces the text of the named line edit, if the dialog has one, and then
// clicks the named button.
ModalAnswerer::Step typeAndClick(const QString &objectName, const QString &text, const char *button)
{
    return [objectName, text, button](QWidget *w) {
        if (auto *line = w->findChild<QLineEdit *>(objectName)) {
            line->selectAll();
            QTest::keyClicks(line, text);
        }
        clickButton(w, button);
    };
}

// Returns a step that records the window as describeWindow gives it and rejects it; the window
// must be a QDialog.
ModalAnswerer::Step rejectWindow(QStringList *seen)
{
    return [seen](QWidget *w) {
        *seen << describeWindow(w);
        qobject_cast<QDialog *>(w)->reject();
    };
}

TEST_F(OutsideDrops, AFileAddsItsFolderWithTheGroupsFirstSettingsAfterTheDialog)
{
    QStringList seen;
    ModalAnswerer answerer({[&](QWidget *w) {
        // Records the dialog title and its filter field, which comes filled with the first
        // location's "*.c;".
        seen << describeWindow(w) << w->findChild<QLineEdit *>(QStringLiteral("lineFilter"))->text();
        clickButton(w, "doneButton");
    }});
    std::unique_ptr<QMimeData> mime(urlMimeData({T + "/code/lib/file.txt"}));
    Qt::DropAction taken = Qt::IgnoreAction;
    EXPECT_TRUE(sendDrop(tree->viewport(), groupPoint(), mime.get(), Qt::MoveAction | Qt::CopyAction, &taken));
    // A copy is taken even though a move was also offered.
    EXPECT_EQ(taken, Qt::CopyAction);
    EXPECT_EQ(seen, (QStringList{QStringLiteral("Setup Location"), QStringLiteral("*.c;")}));
    QTreeWidgetItem *group = tree->topLevelItem(0);
    ASSERT_EQ(group->childCount(), 2);
    // The new location comes after the existing one. Its path is the dropped file's folder, and
    // its size limit 77 comes from the first location.
    Settings_User::location_t *added = locationOf(group->child(1));
    EXPECT_EQ(added->path, T + "/code/lib");
    EXPECT_EQ(added->sizelimit, 77);
    EXPECT_TRUE(added->editorOwned);
    EXPECT_TRUE(page->isModified());
}

TEST_F(OutsideDrops, ThreeFoldersTakeTheFirstOnesEditedSettingsWithOneDialog)
{
    ModalAnswerer answerer({typeAndClick(QStringLiteral("lineFilter"), QStringLiteral("*.x;"), "doneButton")});
    std::unique_ptr<QMimeData> mime(urlMimeData({T + "/one", T + "/two", T + "/three"}));
    EXPECT_TRUE(sendDrop(tree->viewport(), groupPoint(), mime.get()));
    // Three folders bring a single dialog: one answer given, none unexpected.
    EXPECT_EQ(answerer.answered(), 1);
    EXPECT_EQ(answerer.unexpected(), 0);
    QTreeWidgetItem *group = tree->topLevelItem(0);
    ASSERT_EQ(group->childCount(), 4);
    for (int i = 1; i < 4; ++i) {
        EXPECT_EQ(locationOf(group->child(i))->include, QStringLiteral("*.x;"));
        EXPECT_EQ(locationOf(group->child(i))->sizelimit, 77);
        EXPECT_EQ(group->child(i)->text(1), QStringLiteral("*.x;"));
    }
    // The dropped order is kept, so the third folder ends last.
    EXPECT_EQ(locationOf(group->child(3))->path, T + "/three");
}

TEST_F(OutsideDrops, OnEmptySpaceANamedGroupComesAndGoesWithARejectedDialog)
{
    QStringList seen;
    std::unique_ptr<QMimeData> mime(urlMimeData({T + "/my.src"}));
    {
        ModalAnswerer answerer({[&](QWidget *w) {
                                    seen << describeWindow(w)
                                         << w->findChild<QLineEdit *>(QStringLiteral("lineName"))->text();
                                    qobject_cast<QDialog *>(w)->accept();
                                },
                                rejectWindow(&seen)});
        EXPECT_TRUE(sendDrop(tree->viewport(), emptyPoint(), mime.get()));
    }
    EXPECT_EQ(seen, (QStringList{QStringLiteral("Add group"), QStringLiteral("my"), QStringLiteral("Setup Location")}));
    // Rejecting the location dialog removed the new group again, leaving only G.
    EXPECT_EQ(layout(*tree), QStringLiteral("G:") + T + "/code");
    // Accepted, the group is new: no mask index of its own yet.
    ModalAnswerer accepting({[](QWidget *w) { qobject_cast<QDialog *>(w)->accept(); },
                             [](QWidget *w) { clickButton(w, "doneButton"); }});
    EXPECT_TRUE(sendDrop(tree->viewport(), emptyPoint(), mime.get()));
    // With both dialogs accepted, the new group stays as the second top-level row.
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    EXPECT_EQ(tree->topLevelItem(1)->text(0), QStringLiteral("my"));
    EXPECT_EQ(tree->topLevelItem(1)->data(2, Qt::UserRole).toInt(), -1);
    EXPECT_EQ(locationOf(tree->topLevelItem(1)->child(0))->path, T + "/my.src");
}

TEST_F(OutsideDrops, ARejectedDialogLeavesAnUntickedGroupTicked)
{
    // The group is unticked first. A rejected dialog adds no location, yet the group ends ticked.
    tree->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    QStringList seen;
    ModalAnswerer answerer({rejectWindow(&seen)});
    std::unique_ptr<QMimeData> mime(urlMimeData({T + "/one"}));
    sendDrop(tree->viewport(), groupPoint(), mime.get());
    EXPECT_EQ(tree->topLevelItem(0)->childCount(), 1);
    EXPECT_EQ(tree->topLevelItem(0)->checkState(0), Qt::Checked);
}

TEST_F(OutsideDrops, OnlyExistingLocalEntriesCountAndOddNamesStayWhole)
{
    const QStringList odd{QStringLiteral("with space"), QStringLiteral("per%20cent"), QStringLiteral("hash#mark"),
                          QStringLiteral("semi; colon")};
    ASSERT_TRUE(makeTree(T, odd));
    // A folder whose name bytes are not valid UTF-8, made with mkdir on raw bytes.
    const QByteArray raw = QFile::encodeName(T) + "/bad\xff\xfe";
    ASSERT_EQ(::mkdir(raw.constData(), 0700), 0);

    // Nothing that exists locally: not taken, no dialog.
    {
        ModalAnswerer answerer({});
        std::unique_ptr<QMimeData> web(urlMimeData({QStringLiteral("http://example.org/code"), T + "/missing"}));
        EXPECT_FALSE(sendDragOver(tree->viewport(), groupPoint(), web.get()));
        // A web URL plus a missing path give nothing to add, so both the drag-over and the drop
        // are refused.
        EXPECT_FALSE(sendDrop(tree->viewport(), groupPoint(), web.get()));
        // The short wait lets any dialog open, so unexpected() would count it.
        QTest::qWait(30);
        EXPECT_EQ(answerer.unexpected(), 0);
        EXPECT_EQ(tree->topLevelItem(0)->childCount(), 1);
    }

    // One answer for one dialog. The web URL is skipped, while "per%20cent" must not be decoded
    // and "semi; colon" must not be split at its semicolon.
    ModalAnswerer answerer({[](QWidget *w) { clickButton(w, "doneButton"); }});
    QStringList dropped{QStringLiteral("http://example.org/code")};
    for (const QString &name : odd)
        dropped << T + QLatin1Char('/') + name;
    dropped << QFile::decodeName(raw);
    std::unique_ptr<QMimeData> mime(urlMimeData(dropped));
    EXPECT_TRUE(sendDrop(tree->viewport(), groupPoint(), mime.get()));
    QStringList paths;
    QTreeWidgetItem *group = tree->topLevelItem(0);
    for (int i = 1; i < group->childCount(); ++i)
        paths << locationOf(group->child(i))->path;
    QStringList expected;
    for (const QString &name : odd)
        expected << T + QLatin1Char('/') + name;
    // A name that is not UTF-8 comes through whole or not at all, never as another folder.
    if (paths.size() == expected.size() + 1) {
        EXPECT_EQ(QFile::encodeName(paths.last()), raw);
        paths.removeLast();
    }
    EXPECT_EQ(paths, expected);
}

// ---- Copies, removal and the records the tree makes ----------------------------------------

TEST_F(OutsideDrops, PastingAfterTheCopiedRowsWereRemovedReadsNothingFreed)
{
    QTreeWidgetItem *group = tree->topLevelItem(0);
    tree->applyLocation(group, owned(T + "/one"), false);
    // Both copy pointers are set by hand before the rows they point at are removed.
    tree->copiedLocation = group->child(1);
    tree->copiedGroup = group;
    page->RemoveNode(group->child(1));
    // Removing the row through the page must clear the pointer, so the paste below adds nothing.
    EXPECT_EQ(tree->copiedLocation, nullptr);
    tree->pasteLocation(group);
    EXPECT_EQ(group->childCount(), 1);
    page->RemoveNode(group);
    // Removing the group likewise clears copiedGroup, and pasteGroup then adds no group.
    EXPECT_EQ(tree->copiedGroup, nullptr);
    tree->pasteGroup();
    EXPECT_EQ(tree->topLevelItemCount(), 0);
}

TEST_F(OutsideDrops, PastedGroupsAreCopiesNamedCopyAndTickedByTheirFirstLocation)
{
    // Registers SRC as an identifier for T, and the group shows SRC in column 1.
    g_settings.addPathIdentifier(QStringLiteral("SRC"), T);
    QTreeWidgetItem *group = tree->topLevelItem(0);
    group->setText(1, QStringLiteral("SRC"));
    tree->copiedGroup = group;
    tree->pasteGroup();
    // Both pastes copy G itself, so both copies are named "G-Copy".
    tree->pasteGroup();
    ASSERT_EQ(tree->topLevelItemCount(), 3);
    for (int i = 1; i < 3; ++i) {
        QTreeWidgetItem *copy = tree->topLevelItem(i);
        EXPECT_EQ(copy->text(0), QStringLiteral("G-Copy"));
        EXPECT_EQ(copy->text(1), QStringLiteral("SRC"));
        EXPECT_EQ(copy->data(2, Qt::UserRole).toInt(), -1);
        EXPECT_EQ(copy->checkState(0), Qt::Checked);
        ASSERT_EQ(copy->childCount(), 1);
        Settings_User::location_t *record = locationOf(copy->child(0));
        // Each copy gets its own record, made by the tree, with the same include mask.
        EXPECT_NE(record, locationOf(group->child(0)));
        EXPECT_TRUE(record->editorOwned);
        EXPECT_EQ(record->include, QStringLiteral("*.c;"));
    }
}

} // namespace

namespace {

TEST_F(GroupTree, AddLocationWithoutGroupsMakesOneAndModifyLocationsCopiesToAll)
{
    page_groups page;
    page.show();
    TreeWidget_Custom *tree = page.tree();
    // Built-in settings hold no groups, so AddLocation must first create one.
    ASSERT_EQ(tree->topLevelItemCount(), 0);
    {
        ModalAnswerer answerer({[this](QWidget *w) {
            w->findChild<QLineEdit *>(QStringLiteral("lineLocation"))->setText(T);
            clickButton(w, "doneButton");
        }});
        // The answerer fills the location field with T. The new group gets the name "Name 1".
        page.AddLocation();
    }
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    QTreeWidgetItem *group = tree->topLevelItem(0);
    EXPECT_EQ(group->text(0), QStringLiteral("Name 1"));
    ASSERT_EQ(group->childCount(), 1);
    EXPECT_EQ(locationOf(group->child(0))->path, T);
    tree->applyLocation(group, owned(T + "/other"), false);

    // ShowLocationPageEditAll works on the current group. The filter entered once is written to
    // each of its locations and shown in column 1.
    tree->setCurrentItem(group);
    {
        ModalAnswerer answerer({[](QWidget *w) {
            w->findChild<QLineEdit *>(QStringLiteral("lineFilter"))->setText(QStringLiteral("*.all"));
            clickButton(w, "doneButton");
        }});
        page.ShowLocationPageEditAll();
    }
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(locationOf(group->child(i))->include, QStringLiteral("*.all"));
        EXPECT_EQ(group->child(i)->text(1), QStringLiteral("*.all"));
    }
    EXPECT_EQ(locationOf(group->child(1))->path, T + "/other");
    EXPECT_TRUE(page.locationsEdited);

    QTreeWidgetItem *empty = tree->addGroupItem(QString());
    // Selects a new, empty-named group with no locations. Edit-all then shows only a message box,
    // which the step records and rejects.
    tree->setCurrentItem(empty);
    QStringList seen;
    {
        ModalAnswerer answerer({rejectWindow(&seen)});
        page.ShowLocationPageEditAll();
    }
    EXPECT_EQ(seen, QStringList{QStringLiteral("No locations|Group Name 2 has no locations to modify|")});
    // Lets the line edits' fade animations finish while the page still exists.
    settleAnimations();
}

} // namespace
