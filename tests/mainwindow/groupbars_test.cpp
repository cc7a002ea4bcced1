/*
 * Drives the window's two drop bars with synthetic Qt events and checks the outcome in g_settings
 * and in the signals the bars emit. EditorBar wraps a program-mode bar around a
 * Toolbox_applications row built from the editor list in g_settings. GroupBar wraps a folder-mode
 * scrollable bar around arrow buttons and a scroll area holding a row of group buttons. Each case
 * builds a fresh bar, because fill or the GroupBar constructor replaces the editor or group list
 * in g_settings. Drops go through dropAt as a drag-enter followed by a drop, and the tests read
 * the results with QSignalSpy.
 */
#include "mainwindow/groupbox_dragdrop.h"
#include "mainwindow/groupboxscrollable_dragdrop.h"
#include "mainwindow/qbutton_dragdrop.h"
#include "mainwindow/toolbox_applications.h"
#include "mainwindow/support/searchtab_host.h"
#include "settings/settings_registry.h"

#include <QApplication>
#include <QDir>
#include <QDrag>
#include <QFile>
#include <QHBoxLayout>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Returns the editor paths in the order g_settings holds them, so a test can compare the order
// after a reorder drop against a plain list.
QStringList editorPaths()
{
    QStringList paths;
    for (const Settings_User::editor_t &editor : g_settings.user.editors)
        paths << editor.path;
    return paths;
}

// Replaces the editor list with one entry per path, each with an empty argument list, so the
// toolbox's next reload builds exactly these buttons.
void setEditors(const QStringList &paths)
{
    g_settings.user.editors.clear();
    for (const QString &path : paths)
        g_settings.addEditor(path, {QString()}, QString(), 0, 0);
}

// The platform here runs no real drag, so a drop event sent directly has no source; this bar
// takes such a drop as the end of its own drag when told so.
class BarUnderTest : public GroupBox_DragDrop
{
public:
    // Stays false unless a test sets it, so a drop that did not come from this bar is judged only
    // by the base class.
    bool ownDrag = false;

protected:
    bool isOwnDrag(const QDropEvent *event) const override
    {
        // A drop counts as this bar's own drag if either the flag is set or the base class's own
        // check says so.
        return ownDrag || GroupBox_DragDrop::isOwnDrag(event);
    }
};

// The editor bar of the window: a drop bar in program mode with its row of buttons.
struct EditorBar
{
    // Program mode makes the box read drops as editor programs; the toolbox is the box's child, so
    // it is destroyed with the box.
    EditorBar()
    {
        ensureWindowSettings();
        box.mode = GroupBox_DragDrop::MODE_PROGRAMS;
        auto *layout = new QHBoxLayout(&box);
        toolbox = new Toolbox_applications(&box);
        layout->addWidget(toolbox);
        layout->addStretch();
        // As the window does.
        QObject::connect(&box, &GroupBox_DragDrop::updateEditorData, toolbox, &Toolbox_applications::moveButton);
    }
    // Settings are written before reloadButtons(true) so the row mirrors them, and the bar is
    // shown and exposed so that mapped button positions are real before any case computes an x.
    void fill(const QStringList &paths)
    {
        setEditors(paths);
        toolbox->reloadButtons(true);
        box.resize(400, 60);
        box.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&box));
    }
    // Takes the i-th widget of the button row in layout order, which after a reload is the order
    // of the editors in g_settings.
    QButton_DragDrop *button(int i) const
    {
        return qobject_cast<QButton_DragDrop *>(toolbox->buttonRow()->itemAt(i)->widget());
    }
    // The x of a button's left edge in the box's coordinates.
    int leftEdge(int i) const { return button(i)->mapTo(&box, QPoint(0, 0)).x(); }
    // Sends only a press at (4, 4), with no release, so no click happens; the expected orders in
    // the reorder test show that the pressed button is the one the following drop moves.
    void press(int i) const
    {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(4, 4), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(button(i), &press);
    }

    BarUnderTest box;
    Toolbox_applications *toolbox = nullptr;
};

// Carries only the bar's internal format; the caller owns the object and deletes it once the drop
// has been handled.
QMimeData *internalData()
{
    auto *data = new QMimeData;
    data->setData(QLatin1String(GroupBox_DragDrop::internalMimeType), QByteArrayLiteral("data"));
    return data;
}

// A drag that enters the box and drops at x, half-way down.
bool dropAt(GroupBox_DragDrop &box, QMimeData *data, int x)
{
    // Half the height keeps the point on the button row; the returned value is whether the drop
    // itself was accepted, not the enter.
    const int y = box.height() / 2;
    QDragEnterEvent enter(QPoint(x, y), Qt::MoveAction | Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&box, &enter);
    QDropEvent drop(QPointF(x, y), Qt::MoveAction | Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&box, &drop);
    return drop.isAccepted();
}

// Worked from the cases: with a pressed, x = third's left edge + 15 gives b, a, c, while + 17
// gives b, c, a, so the split lies at edge + 16; c dropped at the first's left edge becomes first,
// and c at the second's edge + 10 goes before b.
TEST(EditorBar, ReorderByDropPosition)
{
    const QStringList abc{QStringLiteral("/bin/a"), QStringLiteral("/bin/b"), QStringLiteral("/bin/c")};
    struct Case {
        const char *name;
        int pressed;
        std::function<int(const EditorBar &)> x;
        QStringList order;
    };
    // Positions exist only after fill lays out the row, so each case stores a function of the bar
    // rather than a fixed x.
    const auto edge = [](int i, int offset) { return [=](const EditorBar &bar) { return bar.leftEdge(i) + offset; }; };
    const std::vector<Case> cases{
        {"just right of the third's edge+16: between second and third", 0, edge(2, 15), {"/bin/b", "/bin/a", "/bin/c"}},
        {"past the third's edge+16: last", 0, edge(2, 17), {"/bin/b", "/bin/c", "/bin/a"}},
        {"on its own left part: unchanged", 0, edge(0, 5), abc},
        {"left of the first: first", 2, edge(0, 0), {"/bin/c", "/bin/a", "/bin/b"}},
        {"the last onto the second: before it", 2, edge(1, 10), {"/bin/a", "/bin/c", "/bin/b"}},
    };
    // A new bar per case, since each drop rewrites the editor list in g_settings.
    for (const Case &c : cases) {
        EditorBar bar;
        bar.fill(abc);
        QSignalSpy moved(&bar.box, &GroupBox_DragDrop::updateEditorData);
        bar.press(c.pressed);
        QMimeData *data = internalData();
        // Set after the press and before the drop, so the drop is taken as the end of the pressed
        // button's drag.
        bar.box.ownDrag = true;
        EXPECT_TRUE(dropAt(bar.box, data, c.x(bar))) << c.name;
        delete data;
        EXPECT_EQ(editorPaths(), c.order) << c.name;
        // Exactly one updateEditorData per drop, even in the unchanged case where a is dropped on
        // its own left part.
        ASSERT_EQ(moved.count(), 1) << c.name;
        // The row follows the settings, its indices too.
        for (int i = 0; i < 3; ++i) {
            // The tooltip follows the new position: for order b, a, c the first button reads
            // "Start: b - Ctrl+1".
            EXPECT_EQ(bar.button(i)->toolTip(),
                      QStringLiteral("Start: %1 - Ctrl+%2").arg(QFileInfo(c.order[i]).fileName()).arg(i + 1))
                << c.name;
            // The index property is renumbered to match each button's new place in the row.
            EXPECT_EQ(bar.button(i)->property("index").toInt(), i);
        }
    }
}

// Without ownDrag the internal format alone is not enough: the drop is still accepted, but nothing
// moves.
TEST(EditorBar, InternalFormatFromAnotherSourceMovesNothing)
{
    EditorBar bar;
    const QStringList abc{QStringLiteral("/bin/a"), QStringLiteral("/bin/b"), QStringLiteral("/bin/c")};
    bar.fill(abc);
    QSignalSpy moved(&bar.box, &GroupBox_DragDrop::updateEditorData);
    bar.press(0);
    // From another program or another bar: the drop has no source of this bar.
    QMimeData *data = internalData();
    // Thirty pixels past the third button's left edge would put a last if the drag were this bar's
    // own.
    EXPECT_TRUE(dropAt(bar.box, data, bar.leftEdge(2) + 30));
    delete data;
    EXPECT_EQ(moved.count(), 0);
    EXPECT_EQ(editorPaths(), abc);
}

// A press and a release on the same button, with no drag in between, gives one clickedApplication
// carrying that button's index.
TEST(EditorBar, PressAndReleaseOnAButtonClicksIt)
{
    EditorBar bar;
    bar.fill({QStringLiteral("/bin/a"), QStringLiteral("/bin/b")});
    QSignalSpy clicked(bar.toolbox, &Toolbox_applications::clickedApplication);
    QTest::mouseClick(bar.button(1), Qt::LeftButton);
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked.at(0).at(0).toInt(), 1);
}

QMimeData *urlData(const QList<QUrl> &urls)
{
    auto *data = new QMimeData;
    data->setUrls(urls);
    return data;
}

// The permissions are set after closing so that a read-only mode cannot block the write; an open
// failure is recorded by EXPECT_TRUE, but the path is still returned.
QString writeFile(const QString &path, const QByteArray &content, QFile::Permissions permissions)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();
    file.setPermissions(permissions);
    return path;
}

// Only the first URL counts. Folders, non-local URLs and an empty list are refused. Local files
// that yield no program are accepted without any request. Links and desktop files resolve to the
// program they name.
TEST(EditorBar, DroppedPrograms)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto exe = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    const auto plain = QFile::ReadOwner | QFile::WriteOwner;
    const QString tool = writeFile(dir.filePath(QStringLiteral("tool")), "#!/bin/sh\n", exe);
    const QString text = writeFile(dir.filePath(QStringLiteral("notes.txt")), "x", plain);
    // tool-link points at the executable script, while dangling points at a path that is never
    // created.
    QFile::link(tool, dir.filePath(QStringLiteral("tool-link")));
    QFile::link(dir.filePath(QStringLiteral("gone")), dir.filePath(QStringLiteral("dangling")));
    // Exec names the script followed by %F, and the test expects only the script path to be
    // requested.
    writeFile(dir.filePath(QStringLiteral("tool.desktop")), "[Desktop Entry]\nType=Application\nExec=" + tool.toUtf8() + " %F\n", plain);
    writeFile(dir.filePath(QStringLiteral("noexec.desktop")), "[Desktop Entry]\nType=Application\nName=x\n", plain);
    // The upper-case .LNK name with the execute bit is expected to be requested as it stands, like
    // any other executable file.
    const QString lnk = writeFile(dir.filePath(QStringLiteral("win.LNK")), "L", exe);
    QDir(dir.path()).mkdir(QStringLiteral("folder"));
    QStringList odd;
    // Names holding a hash, percent signs, a leading dash, a newline and non-ASCII letters must
    // come back byte for byte after the round trip through a file URL.
    for (const char *name : {"a#b", "100%25", "50%", "-rf", "line\nbreak", "r\u00e4ksm\u00f6rg\u00e5s"})
        odd << writeFile(dir.filePath(QString::fromUtf8(name)), "#!/bin/sh\n", exe);

    struct Case {
        const char *name;
        QList<QUrl> urls;
        bool accepted;
        QString requested; // empty: none
    };
    const auto local = [&](const QString &name) { return QUrl::fromLocalFile(dir.filePath(name)); };
    std::vector<Case> cases{
        {"program", {QUrl::fromLocalFile(tool)}, true, tool},
        {"only the first of several", {QUrl::fromLocalFile(tool), QUrl::fromLocalFile(odd[0])}, true, tool},
        {"not executable", {QUrl::fromLocalFile(text)}, true, {}},
        {"folder refused", {local(QStringLiteral("folder"))}, false, {}},
        {"symlink to a program", {local(QStringLiteral("tool-link"))}, true, tool},
        {"dangling symlink", {local(QStringLiteral("dangling"))}, true, {}},
        {"desktop file", {local(QStringLiteral("tool.desktop"))}, true, tool},
        {"desktop file without Exec", {local(QStringLiteral("noexec.desktop"))}, true, {}},
        {"a .lnk is a plain file", {QUrl::fromLocalFile(lnk)}, true, lnk},
        {"non-local URL", {QUrl(QStringLiteral("https://example.org/tool"))}, false, {}},
        {"empty list", {}, false, {}},
    };
    for (const QString &path : odd)
        cases.push_back({"odd name", {QUrl::fromLocalFile(path)}, true, path});
    for (const Case &c : cases) {
        EditorBar bar;
        // An empty editor list, so the only effect of the drop is the newExeRequested signal.
        bar.fill({});
        QSignalSpy requested(&bar.box, &GroupBox_DragDrop::newExeRequested);
        QMimeData *data = urlData(c.urls);
        EXPECT_EQ(dropAt(bar.box, data, 5), c.accepted) << c.name;
        delete data;
        // After the drop the box is expected to be on the Dark role if it accepted and on
        // Highlight if it refused.
        EXPECT_EQ(bar.box.backgroundRole(), c.accepted ? QPalette::Dark : QPalette::Highlight) << c.name;
        if (c.requested.isEmpty()) {
            EXPECT_EQ(requested.count(), 0) << c.name;
        } else {
            ASSERT_EQ(requested.count(), 1) << c.name;
            EXPECT_EQ(requested.at(0).at(0).toString(), c.requested) << c.name;
        }
    }
}

} // namespace

namespace {

// The group bar of the window: arrows either side of a scroll area with a row of group buttons.
struct GroupBar
{
    // Each button carries its group index and mask index as properties, and the box looks up the
    // group under the pointer through them. At 120 px each, six buttons overflow a 300 px bar. The
    // scroll bar is hidden, so only the arrows, the wheel and dragging scroll the row.
    explicit GroupBar(const QStringList &names, int width = 600)
    {
        ensureWindowSettings();
        g_settings.user.groups.clear();
        box.mode = GroupBox_DragDrop::MODE_FOLDERS;
        auto *outer = new QHBoxLayout(&box);
        left = new QPushButton(QStringLiteral("<"), &box);
        left->setObjectName(QStringLiteral("btnScrollLeft"));
        right = new QPushButton(QStringLiteral(">"), &box);
        right->setObjectName(QStringLiteral("btnScrollRight"));
        area = new QScrollArea(&box);
        area->setWidgetResizable(true);
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto *content = new QWidget;
        row = new QHBoxLayout(content);
        area->setWidget(content);
        outer->addWidget(left);
        outer->addWidget(area);
        outer->addWidget(right);
        for (const QString &name : names) {
            const int group = g_settings.addGroup(name, -1, true, nullptr);
            auto *button = new QPushButton(name);
            button->setProperty("group_index", group);
            button->setProperty("group_mask_index", g_settings.groupMaskIndex(group));
            button->setFixedWidth(120);
            row->addWidget(button);
            buttons << button;
        }
        // Hands the row, the scroll bar and both arrows to the box, which then shows, hides and
        // enables the arrows and moves the scroll value.
        box.setScrollControls(row, area->horizontalScrollBar(), left, right);
        box.resize(width, 60);
        box.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&box));
    }
    // Returns the x of the widget's centre in box coordinates, which is where dropAt aims.
    int xOf(QWidget *w) const { return w->mapTo(&box, w->rect().center()).x(); }

    GroupBoxScrollable_DragDrop box;
    QPushButton *left = nullptr;
    QPushButton *right = nullptr;
    QScrollArea *area = nullptr;
    QHBoxLayout *row = nullptr;
    QList<QPushButton *> buttons;
};

QStringList sixGroups()
{
    return {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
            QStringLiteral("d"), QStringLiteral("e"), QStringLiteral("f")};
}

// A drop names the group under the pointer by index and mask index, or -1 for anything else; the
// paths are passed on unchanged and in order, and a missing first path sends nothing even though
// the drop is accepted.
TEST(GroupBar, FolderDropsNameTheGroupUnderThePointer)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QDir(dir.path()).mkpath(QStringLiteral("src/lib"));
    const QString file = writeFile(dir.filePath(QStringLiteral("src/main.c")), "int x;", QFile::ReadOwner);
    const QString src = dir.filePath(QStringLiteral("src"));
    const QString lib = dir.filePath(QStringLiteral("src/lib"));
    struct Case {
        const char *name;
        QList<QUrl> urls;
        std::function<int(const GroupBar &)> x;
        bool accepted;
        int group; // -2: nothing sent
        QStringList folders;
    };
    const auto onButton = [](int i) { return [=](const GroupBar &bar) { return bar.xOf(bar.buttons[i]); }; };
    const auto onLeft = [](const GroupBar &bar) { return bar.xOf(bar.left); };
    const auto onRight = [](const GroupBar &bar) { return bar.xOf(bar.right); };
    // Sixty pixels in from the right edge of an 800 px bar, beyond the two 120 px buttons.
    const auto empty = [](const GroupBar &bar) { return bar.box.width() - 60; };
    const std::vector<Case> cases{
        {"on the second group", {QUrl::fromLocalFile(src)}, onButton(1), true, 1, {src}},
        {"on the first group", {QUrl::fromLocalFile(src)}, onButton(0), true, 0, {src}},
        {"empty space: a new group", {QUrl::fromLocalFile(src)}, empty, true, -1, {src}},
        {"left arrow is no group", {QUrl::fromLocalFile(src)}, onLeft, true, -1, {src}},
        {"right arrow is no group", {QUrl::fromLocalFile(src)}, onRight, true, -1, {src}},
        {"a file, passed on as given", {QUrl::fromLocalFile(file)}, onButton(0), true, 0, {file}},
        {"three folders", {QUrl::fromLocalFile(src), QUrl::fromLocalFile(lib), QUrl::fromLocalFile(file)}, onButton(1), true, 1, {src, lib, file}},
        {"missing first path", {QUrl::fromLocalFile(dir.filePath(QStringLiteral("gone")))}, onButton(0), true, -2, {}},
        {"non-local URL", {QUrl(QStringLiteral("https://example.org/src"))}, onButton(0), false, -2, {}},
        {"empty list", {}, onButton(0), false, -2, {}},
    };
    for (const Case &c : cases) {
        GroupBar bar({QStringLiteral("one"), QStringLiteral("two")}, 800);
        QSignalSpy dropped(&bar.box, &GroupBox_DragDrop::foldersDropped);
        QMimeData *data = urlData(c.urls);
        EXPECT_EQ(dropAt(bar.box, data, c.x(bar)), c.accepted) << c.name;
        delete data;
        // Sent from the event loop, after the drop was answered.
        EXPECT_EQ(dropped.count(), 0) << c.name;
        // Gives the event loop time to deliver the queued signal.
        QTest::qWait(20);
        if (c.group == -2) {
            EXPECT_EQ(dropped.count(), 0) << c.name;
            continue;
        }
        ASSERT_EQ(dropped.count(), 1) << c.name;
        EXPECT_EQ(dropped.at(0).at(0).toStringList(), c.folders) << c.name;
        EXPECT_EQ(dropped.at(0).at(1).toInt(), c.group) << c.name;
        // The mask index is read back from g_settings for a real group and is -1 when no group was
        // hit.
        EXPECT_EQ(dropped.at(0).at(2).toInt(), c.group >= 0 ? g_settings.groupMaskIndex(c.group) : -1) << c.name;
    }
}

TEST(GroupBar, ButtonsWithoutAValidGroupIndexAreEmptySpace)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A null value, a string, an index past the two groups, -1 and a fraction are each expected to
    // count as empty space, which yields -1.
    for (const QVariant &index : {QVariant(), QVariant(QStringLiteral("x")), QVariant(5), QVariant(-1), QVariant(1.5)}) {
        GroupBar bar({QStringLiteral("one"), QStringLiteral("two")}, 800);
        bar.buttons[1]->setProperty("group_index", index);
        QSignalSpy dropped(&bar.box, &GroupBox_DragDrop::foldersDropped);
        QMimeData *data = urlData({QUrl::fromLocalFile(dir.path())});
        dropAt(bar.box, data, bar.xOf(bar.buttons[1]));
        delete data;
        QTest::qWait(20);
        ASSERT_EQ(dropped.count(), 1);
        EXPECT_EQ(dropped.at(0).at(1).toInt(), -1) << index.toString().toStdString();
    }
}

TEST(GroupBar, ArrowsFollowTheRowAndTheScrollPosition)
{
    GroupBar bar(sixGroups(), 300); // too narrow for them
    QScrollBar *scroll = bar.area->horizontalScrollBar();
    QTest::qWait(20);
    // A positive maximum proves that the row really overflows before the arrows are checked.
    ASSERT_GT(scroll->maximum(), 0);
    // The first evaluation of the process changes nothing; forcing always evaluates.
    g_skipFirstEvaluate = true;
    // Both arrows are hidden first, so any change made by the skipped Evaluate would show up.
    bar.left->hide();
    bar.right->hide();
    bar.box.Evaluate();
    EXPECT_FALSE(g_skipFirstEvaluate);
    EXPECT_TRUE(bar.left->isHidden());
    EXPECT_TRUE(bar.right->isHidden());
    bar.box.forceEvaluate();
    EXPECT_FALSE(bar.left->isHidden());
    // At scroll value 0 the left arrow is shown but disabled, since there is nothing further to
    // the left.
    EXPECT_FALSE(bar.left->isEnabled()); // fully left
    EXPECT_TRUE(bar.right->isEnabled());
    bar.right->click();
    // One click on the right arrow moves the row by four single steps from 0.
    EXPECT_EQ(scroll->value(), 4 * scroll->singleStep());
    EXPECT_TRUE(bar.left->isEnabled());
    scroll->setValue(scroll->maximum());
    // At the maximum the right arrow is disabled but stays visible.
    EXPECT_FALSE(bar.right->isEnabled());
    EXPECT_FALSE(bar.right->isHidden());
    // The wheel: up scrolls left.
    QWheelEvent wheel(QPointF(10, 10), bar.box.mapToGlobal(QPoint(10, 10)), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // An angle delta of +120 (one notch up) moves the scroll value four single steps back from the
    // maximum.
    QApplication::sendEvent(&bar.box, &wheel);
    EXPECT_EQ(scroll->value(), scroll->maximum() - 4 * scroll->singleStep());
    // Narrower row than the box: both hidden and disabled, wherever the bar stands.
    bar.box.resize(2000, 60);
    bar.box.forceEvaluate();
    EXPECT_TRUE(bar.left->isHidden());
    EXPECT_TRUE(bar.right->isHidden());
    EXPECT_FALSE(bar.left->isEnabled());
    EXPECT_FALSE(bar.right->isEnabled());
}

TEST(GroupBar, DraggingWithTheLeftButtonScrolls)
{
    GroupBar bar(sixGroups(), 300); // too narrow for them
    QScrollBar *scroll = bar.area->horizontalScrollBar();
    QTest::qWait(20);
    // Press at x 50, then move to x 90 with the left button held: the 40 px move raises the scroll
    // value by 40, capped at the maximum.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(50, 5), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&bar.box, &press);
    QMouseEvent move(QEvent::MouseMove, QPointF(90, 5), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&bar.box, &move);
    EXPECT_EQ(scroll->value(), std::min(40, scroll->maximum()));
}

} // namespace
