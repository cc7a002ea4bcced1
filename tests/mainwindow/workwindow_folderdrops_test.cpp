// Folders dropped on the window's group bar and a client's folders, through the real group-name
// prompt, location dialog and group choice.
#include "mainwindow/support/windowsandbox.h"

#include "app/localsocketname.h"
#include "app/support/workerfixture.h"
#include "app/textindexworker.h"
#include "dialogs/locationdialog.h"
#include "dialogs/selectgroupdialog.h"
#include "mainwindow/folderdroprequests.h"
#include "mainwindow/groupboxscrollable_dragdrop.h"
#include "mainwindow/searchtab.h"
#include "mainwindow/workwindow.h"
#include "settings/getlinedialog.h"
#include "settings/settings_registry.h"
#include "settings/support/modal_answerer.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QLocalSocket>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using Step = ModalAnswerer::Step;

// A step for a dialog of class T that never leaves it open: a failed check inside returns
// early, and an open modal window would hold the test for good.
template <class T>
Step closing(std::function<void(T *)> fn)
{
    // The step the answerer runs on whatever modal window opens. The check and the cleanup both
    // live inside it, so fn may return early on a failed expectation and the window still gets
    // closed.
    return [fn](QWidget *widget) {
        // fn may close the dialog and have it deleted. The QPointer then turns null instead of
        // dangling, so the check below stays valid.
        const QPointer<QWidget> guard(widget);
        // Not every dialog carries its own meta-object.
        auto *dialog = dynamic_cast<T *>(widget);
        // EXPECT rather than ASSERT: an ASSERT would return from the lambda before the cleanup
        // below runs.
        EXPECT_NE(dialog, nullptr) << "unexpected " << widget->metaObject()->className();
        if (dialog)
            fn(dialog);
        // Only a window still alive and shown after fn counts as left open. Rejecting it ends its
        // modal loop, so the code that opened it returns. A window that is not a QDialog is
        // reported but not closed.
        if (guard && guard->isVisible()) {
            ADD_FAILURE() << widget->metaObject()->className() << " was left open";
            if (auto *open = qobject_cast<QDialog *>(guard.data()))
                open->reject();
        }
    };
}

// Clicks the standard button of the dialog's first QDialogButtonBox. The dialog must hold a box
// that has that button.
void press(QWidget *dialog, QDialogButtonBox::StandardButton which)
{
    QTest::mouseClick(dialog->findChild<QDialogButtonBox *>()->button(which), Qt::LeftButton);
}

// An empty name stands for Cancel, so nameGroup(QString()) answers the prompt with a refusal. When
// proposed is given, it receives the text the prompt offered before it was replaced.
Step nameGroup(const QString &name, QString *proposed = nullptr)
{
    return closing<getlinedialog>([=](getlinedialog *dialog) {
        auto *line = dialog->findChild<QLineEdit *>();
        if (proposed)
            *proposed = line->text();
        // Selects first so the typed name replaces the offered text instead of joining it.
        line->selectAll();
        QTest::keyClicks(line, name);
        press(dialog, name.isEmpty() ? QDialogButtonBox::Cancel : QDialogButtonBox::Ok);
    });
}

// Answers the location dialog: seen gets its path and include line, include (when not empty)
// replaces the include line, and Done or Escape ends it.
Step editLocation(bool done, QStringList *seen, const QString &include = QString())
{
    // Both fields are found by object name, so renaming them in the dialog's form breaks these
    // lookups.
    return closing<locationdialog>([=](locationdialog *dialog) {
        auto *path = dialog->findChild<QLineEdit *>(QStringLiteral("lineLocation"));
        auto *filter = dialog->findChild<QLineEdit *>(QStringLiteral("lineFilter"));
        *seen << path->text() << filter->text();
        // An empty include keeps the offered filters. The first drop case passes "*.txt;" to
        // replace the "*.c;" it was offered.
        if (!include.isEmpty()) {
            filter->selectAll();
            QTest::keyClicks(filter, include);
        }
        // Done stores the location. Escape cancels the dialog, as a user would.
        if (done)
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("doneButton")), Qt::LeftButton);
        else
            QTest::keyClick(dialog, Qt::Key_Escape);
    });
}

// Row -1 selects nothing and cancels. Any other row is clicked, then accepted with Ok.
Step pickGroup(int row)
{
    return closing<selectgroupdialog>([row](selectgroupdialog *dialog) {
        auto *list = dialog->findChild<QTreeWidget *>();
        // Clicks the centre of the row's rectangle in the viewport, so the selection comes from a
        // real click.
        if (row >= 0)
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->topLevelItem(row)).center());
        press(dialog, row >= 0 ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel);
    });
}

// Every location as "group: path include" with "+dot" when dot names are on, sorted.
QStringList groupList()
{
    // Example line: "tree: /t/docs *.c; +dot". An empty include leaves a trailing space, as in "b:
    // /t/src ".
    QStringList lines;
    for (const Settings_User::group_t &group : g_settings.groups())
        for (const Settings_User::location_t &location : group.locations)
            lines << group.name + QStringLiteral(": ") + location.path + QLatin1Char(' ') + location.include
                         + (location.dotdir ? QStringLiteral(" +dot") : QString());
    // Sorting makes the comparison independent of the order of groups and locations. The tests
    // compare against sorted(before + added).
    lines.sort();
    return lines;
}

// The caller owns the returned object; drop() wraps it in a unique_ptr. Each path becomes a file
// URL, so a name like "100%41" travels percent-encoded and must come back unchanged.
QMimeData *urlData(const QStringList &paths)
{
    auto *data = new QMimeData;
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls << QUrl::fromLocalFile(path);
    data->setUrls(urls);
    return data;
}

// A window over "tree" (its first location with filters that drops copy) and "b", and a tree
// of folders to drop.
struct DropWindow
{
    // Builds the sandbox tree and settings before the window opens, so the window starts with two
    // groups: "tree" and "b".
    DropWindow()
    {
        // "100%41" is there for the case where a percent sign in a name must be decoded only once.
        for (const char *name : {"src/lib", "docs", "100%41"})
            QDir().mkpath(folder(QLatin1String(name)));
        // The file exists so a dropped file can stand for its folder "src".
        box.writeFile(QStringLiteral("src/main.c"), "int x;\n");
        // Group 0's first location becomes docs with include "*.c;" and dot names on. A drop on
        // that group is offered these filters. Group "b" gets src.
        box.storeSettings([this] {
            Settings_User::location_t *first = g_settings.location(0, 0);
            first->path = folder(QStringLiteral("docs"));
            first->include = QStringLiteral("*.c;");
            first->dotdir = true;
            const int b = g_settings.addGroup(QStringLiteral("b"), -1, true, nullptr);
            g_settings.addLocationFields(b, folder(QStringLiteral("src")), QString(), QString(), true, true, false,
                                         false, 0);
        });
        window = box.open();
        bar = window->findChild<GroupBoxScrollable_DragDrop *>(QStringLiteral("group_groups"));
        row = bar->findChild<QHBoxLayout *>(QStringLiteral("group_horizontal"));
        requests = window->findChild<FolderDropRequests *>();
        // Wide enough that both buttons, both arrows and empty space beside them are laid out. The
        // short wait lets the pending resize and layout run.
        window->resize(1400, 600);
        QTest::qWait(20);
    }
    ~DropWindow()
    {
        // The dialogs' line edits fade their clear buttons in with animations that have no
        // parent and end themselves after 160 ms: they end before the program may.
        QTest::qWait(250);
    }
    QString folder(const QString &name) const { return box.tree() + QLatin1Char('/') + name; }
    // Events are sent to the bar, so widget centres are mapped into the bar's coordinates.
    QPoint centreOf(QWidget *widget) const { return widget->mapTo(bar, widget->rect().center()); }
    // The layout item at position i is the group button at that position.
    QPoint button(int i) const { return centreOf(row->itemAt(i)->widget()); }
    QPoint arrow(const char *name) const { return centreOf(bar->findChild<QPushButton *>(QLatin1String(name))); }
    // Forty pixels in from the bar's right edge at mid height. The cases take this point to lie
    // past the last of the two buttons in the 1400-pixel window.
    QPoint emptySpace() const { return QPoint(bar->width() - 40, bar->height() / 2); }
    // Sends enter before drop, the order a real drag delivers. The mime data is freed when drop
    // returns.
    bool drop(const QStringList &paths, QPoint at)
    {
        const std::unique_ptr<QMimeData> data(urlData(paths));
        QDragEnterEvent enter(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(bar, &enter);
        QDropEvent dropEvent(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(bar, &dropEvent);
        // Reports only whether the bar took the drop; settle() waits for the dialogs and for the
        // request to end.
        return dropEvent.isAccepted();
    }
    // The group list, the bar that follows it, and the group that took the folders searched in
    // the current tab (target -1: none).
    void expectGroups(const QStringList &lines, int target) const
    {
        EXPECT_EQ(groupList(), lines);
        // One button per group, including any new one.
        EXPECT_EQ(row->count(), int(g_settings.groups().size()));
        if (target < 0)
            return;
        // The bit comes from the group's mask index, not its position. The two can differ once a
        // group has been removed.
        const int mask = g_settings.groupMaskIndex(target);
        EXPECT_TRUE(window->currentSearchTab()->groupMask() & (groupMask_t(1) << mask));
        // The group that took the folders has its button shown.
        EXPECT_FALSE(row->itemAt(target)->widget()->isHidden());
    }
    // Until the dialogs were answered and the request is done. Bounded even when a dialog runs
    // its own loop unseen by the answerer (one that is not modal): the watchdog ends it.
    bool settle(const ModalAnswerer &answerer, int answers)
    {
        // Without this timer, a dialog the answerer never sees would block the wait below. The 15
        // s timeout fires before qWaitFor's 20 s limit, so rejecting the dialog lets the wait end
        // with a failure instead of hanging.
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [] {
            for (QWidget *top : QApplication::topLevelWidgets()) {
                auto *dialog = qobject_cast<QDialog *>(top);
                if (dialog && dialog->isVisible()) {
                    ADD_FAILURE() << "a dialog the answerer did not see: " << dialog->windowTitle().toStdString();
                    // Rejecting ends the dialog's own loop, so the code that opened it can go on.
                    dialog->reject();
                }
            }
        });
        watchdog.start(15000);
        // Every step must have been used and the drop request must be finished. Either alone can
        // be true while the other is still pending.
        return QTest::qWaitFor([&] { return answerer.answered() >= answers && !requests->isBusy(); }, 20000);
    }

    // The pointers below lead into the window that box.open() returned. DropWindow never deletes
    // them.
    WindowSandbox box;
    WorkWindow *window = nullptr;
    GroupBoxScrollable_DragDrop *bar = nullptr;
    QHBoxLayout *row = nullptr;
    FolderDropRequests *requests = nullptr;
};

// Lines of the expected group list and dialog texts name the case's tree as "%T".
QStringList inTree(const QStringList &lines, const QString &tree)
{
    // Each line is copied before replacing, because replace() changes the string in place.
    QStringList filled;
    for (const QString &line : lines)
        filled << QString(line).replace(QStringLiteral("%T"), tree);
    return filled;
}

QStringList sorted(QStringList lines)
{
    lines.sort();
    return lines;
}

TEST(WindowFolderDrops, DropsOnTheGroupBar)
{
    struct Case {
        const char *name;
        QStringList entries; // relative to the tree
        std::function<QPoint(const DropWindow &)> where;
        std::function<std::deque<Step>(QStringList *seen)> steps;
        QStringList seen; // the location dialog's path and include line
        QStringList added; // lines that groupList() gains
        int target; // the group that took the folders, -1 for none
    };
    // Positions are functions of the window, because buttons only have geometry after each case
    // builds its window.
    const auto onButton = [](int i) { return [i](const DropWindow &w) { return w.button(i); }; };
    const auto empty = [](const DropWindow &w) { return w.emptySpace(); };
    const auto edit = [](bool done, const QString &include = QString()) {
        return [=](QStringList *seen) { return std::deque<Step>{editLocation(done, seen, include)}; };
    };
    const auto nameThenEdit = [](const QString &name, bool done) {
        return [=](QStringList *seen) { return std::deque<Step>{nameGroup(name), editLocation(done, seen)}; };
    };
    // The first case drops src, src/lib and src/main.c on "tree". The dialog shows the first
    // entry, "%T/src", with the offered "*.c;", which is typed over with "*.txt;". Only that first
    // location gains "+dot". The file adds its folder src a second time, without dot names. New
    // groups land at position 2, after "tree" and "b".
    const std::vector<Case> cases{
        {"three entries on a group take its first location's filters", {"src", "src/lib", "src/main.c"},
         onButton(0), edit(true, QStringLiteral("*.txt;")), {"%T/src", "*.c;"},
         {"tree: %T/src *.txt; +dot", "tree: %T/src/lib *.txt;", "tree: %T/src *.txt;"}, 0},
        {"empty space makes a named group", {"docs"}, empty, nameThenEdit(QStringLiteral("papers"), true),
         {"%T/docs", ""}, {"papers: %T/docs "}, 2},
        {"the left arrow is no group", {"docs"}, [](const DropWindow &w) { return w.arrow("btnScrollLeft"); },
         nameThenEdit(QStringLiteral("left"), true), {"%T/docs", ""}, {"left: %T/docs "}, 2},
        {"the right arrow is no group", {"docs"}, [](const DropWindow &w) { return w.arrow("btnScrollRight"); },
         nameThenEdit(QStringLiteral("right"), true), {"%T/docs", ""}, {"right: %T/docs "}, 2},
        {"a file stands for its folder", {"src/main.c"}, onButton(1), edit(true), {"%T/src", ""},
         {"b: %T/src "}, 1},
        {"a name with percent signs is decoded once", {"100%41"}, onButton(1), edit(true), {"%T/100%41", ""},
         {"b: %T/100%41 "}, 1},
        {"Cancel in the location dialog changes nothing", {"src", "docs"}, onButton(0), edit(false),
         {"%T/src", "*.c;"}, {}, -1},
        {"Cancel in the location dialog of a new group leaves no group", {"docs"}, empty,
         nameThenEdit(QStringLiteral("gone"), false), {"%T/docs", ""}, {}, -1},
        {"a cancelled name shows no location dialog", {"docs"}, empty,
         [](QStringList *) { return std::deque<Step>{nameGroup(QString())}; }, {}, {}, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DropWindow w;
        // Drops wait for a pending scan (see the last test), so each case first lets the new
        // window's scan finish.
        ASSERT_TRUE(QTest::qWaitFor([] { return !TextIndexWorker::instance()->scanPending(); }, 60000));
        const QStringList before = groupList();
        QStringList entries;
        for (const QString &entry : c.entries)
            entries << w.folder(entry);
        QStringList seen;
        std::deque<Step> steps = c.steps(&seen);
        // Every step must be used: settle() waits until this many dialogs were answered.
        const int answers = int(steps.size());
        // The answerer is built before the drop, since the drop may open the first dialog.
        ModalAnswerer answerer(std::move(steps));
        ASSERT_TRUE(w.drop(entries, c.where(w)));
        ASSERT_TRUE(w.settle(answerer, answers));
        // Counts modal windows that opened with no step left for them.
        EXPECT_EQ(answerer.unexpected(), 0);
        EXPECT_EQ(seen, inTree(c.seen, w.box.tree()));
        w.expectGroups(sorted(before + inTree(c.added, w.box.tree())), c.target);
    }
}

TEST(WindowFolderDrops, FoldersFromAClient)
{
    struct Case {
        const char *name;
        // With any other index, such as 0 below, a new group is named instead.
        int actionIndex; // 2 lets the user pick the group
        QStringList folders; // relative to the tree, sent as absolute paths
        std::function<std::deque<Step>(QStringList *seen, QLocalSocket *client)> steps;
        QStringList seen;
        QStringList added;
        int target;
    };
    // When leave is set, the client disconnects inside the location dialog's step, before that
    // dialog is answered. The added lines show the folders are still stored after the client is
    // gone.
    const auto pickThenEdit = [](int row, bool leave) {
        return [=](QStringList *seen, QLocalSocket *client) {
            Step edit = editLocation(true, seen);
            return std::deque<Step>{pickGroup(row), [=](QWidget *dialog) {
                                        if (leave) {
                                            // The client gives up waiting while the dialog is open.
                                            client->abort();
                                            // Lets the disconnect be processed while the dialog is
                                            // still open.
                                            QTest::qWait(100);
                                        }
                                        edit(dialog);
                                    }};
        };
    };
    // Two folders are sent, but the dialog shows only the first. Both are stored in "b" with b's
    // empty include. The last case picks "tree" instead, so it is offered "*.c;" and gains "+dot".
    const std::vector<Case> cases{
        {"a picked group takes the folders as given", 2, {"100%41", "docs"}, pickThenEdit(1, false),
         {"%T/100%41", ""}, {"b: %T/100%41 ", "b: %T/docs "}, 1},
        {"no group picked adds nothing", 2, {"docs"},
         [](QStringList *, QLocalSocket *) { return std::deque<Step>{pickGroup(-1)}; }, {}, {}, -1},
        {"another action makes a named group", 0, {"docs"},
         [](QStringList *seen, QLocalSocket *) {
             return std::deque<Step>{nameGroup(QStringLiteral("sent")), editLocation(true, seen)};
         },
         {"%T/docs", ""}, {"sent: %T/docs "}, 2},
        {"a client that leaves during the dialog", 2, {"src/lib"}, pickThenEdit(0, true), {"%T/src/lib", "*.c;"},
         {"tree: %T/src/lib *.c; +dot"}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DropWindow w;
        ASSERT_TRUE(QTest::qWaitFor([] { return !TextIndexWorker::instance()->scanPending(); }, 60000));
        const QStringList before = groupList();
        QJsonArray folders;
        for (const QString &folder : c.folders)
            folders.append(w.folder(folder));
        // "data" is itself compact JSON carried as a string inside the request, not a nested
        // object.
        const QJsonObject data{{QStringLiteral("actionIndex"), c.actionIndex}, {QStringLiteral("folders"), folders}};
        const QJsonObject request{{QStringLiteral("op"), QStringLiteral("addgroupdata")},
                                  {QStringLiteral("data"),
                                   QString::fromUtf8(QJsonDocument(data).toJson(QJsonDocument::Compact))}};
        QLocalSocket client;
        QStringList seen;
        // The steps get the socket so a step can abort it mid-dialog.
        std::deque<Step> steps = c.steps(&seen, &client);
        const int answers = int(steps.size());
        ModalAnswerer answerer(std::move(steps));
        client.connectToServer(localServerName());
        ASSERT_TRUE(client.waitForConnected(5000));
        client.write(QJsonDocument(request).toJson(QJsonDocument::Compact));
        // Makes sure the request has left the socket before waiting for its dialogs.
        ASSERT_TRUE(client.waitForBytesWritten(5000));
        ASSERT_TRUE(w.settle(answerer, answers));
        EXPECT_EQ(answerer.unexpected(), 0);
        EXPECT_EQ(seen, inTree(c.seen, w.box.tree()));
        w.expectGroups(sorted(before + inTree(c.added, w.box.tree())), c.target);
    }
}

TEST(WindowFolderDrops, AFolderWaitingForAScanWaitsForTheSettingsWindowToo)
{
    DropWindow w;
    TextIndexWorker *worker = TextIndexWorker::instance();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !worker->scanPending(); }, 60000));
    // Held in a unique_ptr so the dialog step below can release it at a chosen moment. While it
    // lives, the scan Scan() asks for stays pending, as the assert checks.
    auto gate = std::make_unique<WorkerGate>(worker);
    w.window->Scan();
    ASSERT_TRUE(worker->scanPending());
    QStringList seen;
    {
        // The scope ends this answerer before the next one is made, so each handles only its own
        // dialog.
        ModalAnswerer answerer({editLocation(true, &seen)});
        // Dropped on "b": the location dialog is answered, but the folder is not stored while the
        // scan is pending.
        ASSERT_TRUE(w.drop({w.folder(QStringLiteral("docs"))}, w.button(1)));
        ASSERT_TRUE(QTest::qWaitFor([&] { return answerer.answered() == 1; }, 15000));
    }
    const QStringList before = groupList(); // the drop waits for the scan
    // The scan ends while the settings window shows the groups; the folder joins the group
    // only after the window stored its rows.
    QStringList whileOpen;
    ModalAnswerer answerer({closing<QDialog>([&](QDialog *dialog) {
        // The spy is made before the gate is released, so the end of the scan cannot be missed.
        QSignalSpy loaded(worker, &TextIndexWorker::filesLoaded);
        gate.reset();
        EXPECT_TRUE(waitForSignal(loaded, 60000));
        // The window's own queued slots for the end of the scan run before the look.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        whileOpen = groupList();
        press(dialog, QDialogButtonBox::Ok);
    })});
    // Opens the groups settings modally; the step above runs inside its loop, so answered() is
    // already 1 when this returns.
    w.window->on_actionGroups_triggered();
    EXPECT_EQ(answerer.answered(), 1);
    // The folder had not joined while the window was open, even after the scan ended.
    EXPECT_EQ(whileOpen, before);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.requests->isBusy(); }, 15000));
    EXPECT_EQ(groupList(), sorted(before + inTree({"b: %T/docs "}, w.box.tree())));
    // Still two buttons: the folder went into "b", not a new group.
    EXPECT_EQ(w.row->count(), 2);
    // Lets the worker go idle before the window is torn down.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !worker->scanPending() && worker->state() == 0; }, 60000));
}

} // namespace
