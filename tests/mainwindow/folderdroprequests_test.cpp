/*
 * Tests FolderDropRequests, which adds dropped or requested folders as locations, either to an
 * existing group given by index or, for index -1, to a new group that is first named in a prompt.
 * For each request, the location dialog function given at construction is shown once, and its
 * choices are applied to every folder in the batch. After each request that is kept, groupsChanged
 * is emitted once. Requests run one at a time and wait for a pending scan to finish. The group
 * list is global settings state, and ModalAnswerer answers the modal prompts the requests open.
 */
#include "app/textindexworker.h"
#include "mainwindow/folderdroprequests.h"
#include "mainwindow/groupboxscrollable_dragdrop.h"
#include "mainwindow/support/searchtab_host.h"
#include "settings/getlinedialog.h"
#include "settings/settings_registry.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>

namespace {

using Location = Settings_User::location_t;

// Answers the group-name prompt.
ModalAnswerer::Step typeName(const QString &name)
{
    // Runs when the name prompt is shown modally; it fills the prompt's only line edit and presses
    // Ok, so the group takes the name exactly as typed.
    return [name](QWidget *w) {
        auto *dialog = qobject_cast<getlinedialog *>(w);
        ASSERT_NE(dialog, nullptr);
        dialog->findChild<QLineEdit *>()->setText(name);
        dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
    };
}

// Records the name the prompt proposed before cancelling, so a test can check the default; for a
// folder ending in "docs" the tests expect "docs".
ModalAnswerer::Step cancelName(QStringList *proposed)
{
    return [proposed](QWidget *w) {
        auto *dialog = qobject_cast<getlinedialog *>(w);
        ASSERT_NE(dialog, nullptr);
        *proposed << dialog->findChild<QLineEdit *>()->text();
        dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Cancel)->click();
    };
}

// Each test starts with an empty group list and a temporary tree: src, src/lib, docs, a folder
// whose name holds a percent sign, tools, and the file src/main.c.
class FolderDrops : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ensureWindowSettings();
        // Groups left over from earlier tests would shift the group indexes and mask bits that the
        // tests expect.
        g_settings.user.groups.clear();
        ASSERT_TRUE(dir.isValid());
        // The percent sign shows whether a path is unescaped more than once, which would change
        // the name.
        for (const char *name : {"src", "src/lib", "docs", "100%41", "tools"})
            QDir(dir.path()).mkpath(QString::fromUtf8(name));
        // A file, not a folder; dropping it adds its folder, so the first test expects src for it.
        QFile file(folder(QStringLiteral("src/main.c")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
    }
    // cleanPath keeps the expected paths free of doubled or trailing separators, so they compare
    // equal to the stored ones.
    QString folder(const QString &name) const { return QDir::cleanPath(dir.filePath(name)); }
    // A group with one location that later drops take their filters from.
    int groupWithTemplate(const QString &name)
    {
        const int group = g_settings.addGroup(name, -1, true, nullptr);
        // The template location: later drops on this group are preset from it, and the first test
        // reads these flags back as not recursive and file names only, with a 4096 limit.
        g_settings.addLocationFields(group, folder(QStringLiteral("tools")), QStringLiteral("*.h;*.c;"),
                                     QStringLiteral("build"), true, false, false, true, 4096);
        // dotdir is set on the stored location, and the first test expects the dialog to be handed
        // it.
        g_settings.location(group, 0)->dotdir = true;
        return group;
    }

    QTemporaryDir dir;
    // Parent passed to the dialog function; the first test checks it arrives unchanged.
    QWidget window;
    std::vector<Location> seen; // what the dialog was given
};

TEST_F(FolderDrops, ThreeFoldersOnAGroupFollowTheFirstOnesChoices)
{
    groupWithTemplate(QStringLiteral("first"));
    const int group = groupWithTemplate(QStringLiteral("target"));
    const int mask = g_settings.groupMaskIndex(group);
    // The dialog function edits the location in place and returns true for Ok; its edits become
    // the batch's choices.
    FolderDropRequests requests(&window, [&](QWidget *parent, Location *location) {
        EXPECT_EQ(parent, &window);
        seen.push_back(*location);
        location->include = QStringLiteral("*.cpp;");
        location->exclude = QStringLiteral("out");
        location->sizelimit = 100;
        location->recursive = true;
        return true;
    });
    QSignalSpy changed(&requests, &FolderDropRequests::groupsChanged);
    requests.addFolders(group, {folder(QStringLiteral("src")), folder(QStringLiteral("docs")),
                                folder(QStringLiteral("src/main.c"))});
    // The dialog got the new folder with the group's first location's filters, flags and limit.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].path, folder(QStringLiteral("src")));
    EXPECT_EQ(seen[0].include, QStringLiteral("*.h;*.c;"));
    EXPECT_EQ(seen[0].exclude, QStringLiteral("build"));
    EXPECT_FALSE(seen[0].recursive);
    EXPECT_TRUE(seen[0].onlyfilenames);
    EXPECT_TRUE(seen[0].dotdir);
    EXPECT_EQ(seen[0].sizelimit, 4096);
    // Index 0 is the template; the three new locations follow at 1 to 3, and the third is src
    // because main.c stands for its folder.
    const auto &locations = g_settings.groups()[static_cast<size_t>(group)].locations;
    ASSERT_EQ(locations.size(), 4u);
    const QStringList paths{folder(QStringLiteral("src")), folder(QStringLiteral("docs")), folder(QStringLiteral("src"))};
    for (int i = 1; i <= 3; ++i) {
        const Location &l = locations[static_cast<size_t>(i)];
        EXPECT_EQ(l.path, paths[i - 1]);
        EXPECT_EQ(l.include, QStringLiteral("*.cpp;"));
        EXPECT_EQ(l.exclude, QStringLiteral("out"));
        EXPECT_EQ(l.sizelimit, 100);
        EXPECT_TRUE(l.recursive);
        EXPECT_TRUE(l.onlyfilenames);
        EXPECT_EQ(l.dotdir, i == 1) << i; // dot names stay the first folder's own
    }
    ASSERT_EQ(changed.count(), 1);
    // One signal for the whole batch: true for an existing group, then its index and mask bit.
    EXPECT_EQ(changed.at(0), (QVariantList{true, group, mask}));
}

TEST_F(FolderDrops, ANewGroupIsNamedAndTakesTheNextFreeMaskIndex)
{
    groupWithTemplate(QStringLiteral("a"));
    // b takes bit 5 out of order, so the expected bit 1 shows the new group gets a free bit rather
    // than one past the highest.
    g_settings.addGroup(QStringLiteral("b"), 5, true, nullptr);
    FolderDropRequests requests(&window, [&](QWidget *, Location *location) {
        seen.push_back(*location);
        return true;
    });
    QSignalSpy changed(&requests, &FolderDropRequests::groupsChanged);
    QStringList proposed;
    ModalAnswerer answerer({[&](QWidget *w) {
        proposed << w->findChild<QLineEdit *>()->text();
        typeName(QStringLiteral("Mine"))(w);
    }});
    // -1 asks for a new group, so the name prompt comes before the location dialog.
    requests.addFolders(-1, {folder(QStringLiteral("src/lib"))});
    EXPECT_EQ(proposed, QStringList{QStringLiteral("lib")});
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_FALSE(seen[0].incbin); // a new group starts with binary files skipped
    EXPECT_TRUE(seen[0].include.isEmpty());
    ASSERT_EQ(g_settings.groups().size(), 3u);
    const Settings_User::group_t &added = g_settings.groups().back();
    EXPECT_EQ(added.name, QStringLiteral("Mine"));
    EXPECT_EQ(added.maskIndex, 1);
    ASSERT_EQ(added.locations.size(), 1u);
    EXPECT_EQ(added.locations[0].path, folder(QStringLiteral("src/lib")));
    ASSERT_EQ(changed.count(), 1);
    // false marks a new group; 2 is its index after a and b, and 1 is its bit.
    EXPECT_EQ(changed.at(0), (QVariantList{false, 2, 1}));
}

TEST_F(FolderDrops, CancelLeavesTheGroupsAsTheyWere)
{
    const int group = groupWithTemplate(QStringLiteral("a"));
    const auto before = g_settings.groups();
    int dialogs = 0;
    // The edits made before returning false show that changes from a cancelled dialog are not
    // stored.
    FolderDropRequests requests(&window, [&](QWidget *, Location *location) {
        ++dialogs;
        location->path = QStringLiteral("/elsewhere");
        location->include = QStringLiteral("changed");
        return false;
    });
    QSignalSpy changed(&requests, &FolderDropRequests::groupsChanged);
    // Cancel in the location dialog, on a group and for a new group; then cancel the name prompt.
    requests.addFolders(group, {folder(QStringLiteral("src")), folder(QStringLiteral("docs"))});
    {
        // The scope ends the answerer before the next one is made, so each prompt meets only its
        // own step.
        ModalAnswerer answerer({typeName(QStringLiteral("New"))});
        requests.addFolders(-1, {folder(QStringLiteral("src"))});
    }
    QStringList proposed;
    {
        ModalAnswerer answerer({cancelName(&proposed)});
        requests.addFolders(-1, {folder(QStringLiteral("docs"))});
    }
    EXPECT_EQ(dialogs, 2); // no location dialog after a cancelled name
    EXPECT_EQ(proposed, QStringList{QStringLiteral("docs")});
    EXPECT_TRUE(g_settings.groups() == before);
    EXPECT_EQ(changed.count(), 0);
    // A cancelled request still ends, leaving room for later ones.
    EXPECT_FALSE(requests.isBusy());
}

TEST_F(FolderDrops, PercentNamesStayAsGivenOnBothRoads)
{
    const int group = groupWithTemplate(QStringLiteral("a"));
    FolderDropRequests requests(&window, [&](QWidget *, Location *location) {
        seen.push_back(*location);
        return true;
    });
    // A client sends the path as it is.
    requests.addFolders(group, {folder(QStringLiteral("100%41"))});
    // A drop on the group bar: the URL's own escaping is undone once, by the URL.
    GroupBoxScrollable_DragDrop bar;
    // In folder mode the bar emits foldersDropped with the dropped paths.
    bar.mode = GroupBox_DragDrop::MODE_FOLDERS;
    bar.resize(200, 40);
    // A drop beside the buttons gives index -1, which is mapped to the same group so both roads
    // end on one group.
    QObject::connect(&bar, &GroupBox_DragDrop::foldersDropped, &requests, [&](QStringList folders, int index, int) {
        requests.addFolders(index >= 0 ? index : group, folders);
    });
    auto *data = new QMimeData;
    // %25 is the URL escape for a percent sign, so once decoded the URL's path is the folder
    // 100%41.
    const QUrl url(QStringLiteral("file://") + dir.path() + QStringLiteral("/100%2541"));
    data->setUrls({url});
    bar.show();
    // The bar is shown so that the drop position falls on its real geometry.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    QDragEnterEvent enter(QPoint(100, 20), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&bar, &enter);
    QDropEvent drop(QPointF(100, 20), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&bar, &drop);
    EXPECT_TRUE(drop.isAccepted());
    // Gives any queued delivery of the drop time to run before the results are checked.
    QTest::qWait(20);
    // Deleted only after the events are done, since the events point at this data.
    delete data;
    ASSERT_EQ(seen.size(), 2u);
    for (const Location &location : seen)
        EXPECT_EQ(location.path, folder(QStringLiteral("100%41")));
    const auto &locations = g_settings.groups()[static_cast<size_t>(group)].locations;
    ASSERT_EQ(locations.size(), 3u);
    EXPECT_EQ(locations[1].path, folder(QStringLiteral("100%41")));
    EXPECT_EQ(locations[2].path, folder(QStringLiteral("100%41")));
}

TEST_F(FolderDrops, AfterOkTheShownPathFollowsThePath)
{
    const int group = groupWithTemplate(QStringLiteral("a"));
    // With idname and idpath, paths under the temporary folder are shown as $ROOT/...; after Ok,
    // uipath is recomputed from the final path and replaces the stale value.
    g_settings.groups()[static_cast<size_t>(group)].idname = QStringLiteral("$ROOT");
    g_settings.groups()[static_cast<size_t>(group)].idpath = dir.path();
    FolderDropRequests requests(&window, [&](QWidget *, Location *location) {
        location->uipath = QStringLiteral("stale");
        location->path = folder(QStringLiteral("docs"));
        return true;
    });
    requests.addFolders(group, {folder(QStringLiteral("src"))});
    const Location *added = g_settings.location(group, 1);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->path, folder(QStringLiteral("docs")));
    EXPECT_EQ(added->uipath, QStringLiteral("$ROOT/docs"));
}

TEST_F(FolderDrops, OneRequestAtATimeAndTheGroupIsFoundAgainAfterTheDialog)
{
    const int target = groupWithTemplate(QStringLiteral("target"));
    const int targetMask = g_settings.groupMaskIndex(target);
    int depth = 0;
    int maxDepth = 0;
    int dialogs = 0;
    // The lambda is built before requests exists, so it reaches it through this pointer, which is
    // set before any call.
    FolderDropRequests *self = nullptr;
    FolderDropRequests requests(&window, [&](QWidget *, Location *location) {
        ++dialogs;
        // depth rises while a dialog runs; a maxDepth of 1 shows the inner request was not run
        // inside the first dialog.
        maxDepth = std::max(maxDepth, ++depth);
        if (dialogs == 1) {
            // While the dialog runs: a client's request comes in, and the group list grows and
            // shifts (a group before the target is removed), so records move in memory.
            self->addFolders(target, {folder(QStringLiteral("docs"))});
            // Inserting at the front moves the target one index later; bit 40 keeps the new record
            // clear of the target's bit.
            g_settings.groups().insert(g_settings.groups().begin(), Settings_User::group_t());
            g_settings.groups().front().maskIndex = 40;
            // Thirty more groups make the list grow, so any reference kept to the target's record
            // from before the dialog would be stale.
            for (int i = 0; i < 30; ++i)
                g_settings.addGroup(QStringLiteral("g%1").arg(i), -1, true, nullptr);
            location->include = QStringLiteral("first");
        }
        --depth;
        return true;
    });
    self = &requests;
    QSignalSpy changed(&requests, &FolderDropRequests::groupsChanged);
    requests.addFolders(target, {folder(QStringLiteral("src"))});
    // The second request is queued and runs only after the first one ends.
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs == 2 && !requests.isBusy(); }, 5000));
    EXPECT_EQ(maxDepth, 1);
    // The group is found by its mask bit, because its index moved to target + 1.
    const int now = groupWithMaskIndex(targetMask);
    ASSERT_EQ(now, target + 1);
    const auto &locations = g_settings.groups()[static_cast<size_t>(now)].locations;
    ASSERT_EQ(locations.size(), 3u);
    EXPECT_EQ(locations[1].path, folder(QStringLiteral("src")));
    EXPECT_EQ(locations[1].include, QStringLiteral("first"));
    EXPECT_EQ(locations[2].path, folder(QStringLiteral("docs")));
    ASSERT_EQ(changed.count(), 2);
    // The first signal reports the index the target has now, not the one it had when the request
    // came in.
    EXPECT_EQ(changed.at(0), (QVariantList{true, now, targetMask}));
}

TEST_F(FolderDrops, ChangesWaitForAPendingScan)
{
    WorkerFixture fixture;
    // Settings are reset after the fixture is built, so target is the only group, at index 0.
    ensureWindowSettings();
    g_settings.user.groups.clear();
    const int target = fixture.addGroup(QStringLiteral("target"), fixture.tree());
    fixture.writeFile(QStringLiteral("a.c"), "x\n");
    FolderDropRequests requests(&window, [&](QWidget *, Location *) { return true; });
    QSignalSpy changed(&requests, &FolderDropRequests::groupsChanged);
    const auto before = g_settings.groups();
    {
        // While the gate lives the scan stays pending, so both requests wait: nothing changes and
        // the name prompt is not shown.
        WorkerGate gate(fixture.worker());
        fixture.worker()->scan();
        ASSERT_TRUE(fixture.worker()->scanPending());
        requests.addFolders(target, {folder(QStringLiteral("src"))});
        ModalAnswerer answerer({typeName(QStringLiteral("New"))});
        requests.addFolders(-1, {folder(QStringLiteral("docs"))});
        QTest::qWait(50);
        EXPECT_TRUE(g_settings.groups() == before);
        EXPECT_TRUE(requests.isBusy());
        EXPECT_EQ(answerer.answered(), 0); // the next request waits for the first one's end
    }
    // Once the gate is gone the scan ends and the queued requests run; this answerer names the new
    // group.
    ModalAnswerer answerer({typeName(QStringLiteral("New"))});
    ASSERT_TRUE(QTest::qWaitFor([&] { return changed.count() == 2; }, 30000));
    EXPECT_FALSE(fixture.worker()->scanPending());
    ASSERT_EQ(g_settings.groups().size(), 2u);
    // The fixture's own location plus src.
    EXPECT_EQ(g_settings.groups()[0].locations.size(), 2u);
    EXPECT_EQ(g_settings.groups()[1].name, QStringLiteral("New"));
}

} // namespace
