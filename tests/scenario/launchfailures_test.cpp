// Starting other programs from the window: an editor button, and Help's manual. What the
// programs could not do is shown in a box that names the program and the reason.
#include "mainwindow/support/unprivileged.h"
#include "mainwindow/support/windowsandbox.h"
#include "scenario/support/daysteps.h"
#include "settings/support/modal_answerer.h"

#include "mainwindow/qbutton_dragdrop.h"
#include "mainwindow/searchtab.h"
#include "mainwindow/workwindow.h"
#include "settings/apppaths.h"
#include "settings/manual.h"
#include "settings/settings_registry.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTest>
#include <gtest/gtest.h>

using namespace daysteps;

namespace {

// A shell script standing in for a program; it is made executable.
QString writeProgram(WindowSandbox &box, const QString &relative, const QByteArray &body)
{
    const QString path = box.sandbox.path(relative);
    // mkpath makes the parent folders first, such as "bin" for "bin/edit", so that the open below
    // can succeed; if the open fails, an empty path is returned.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    // The shebang line is put in front of the body, so each case's body holds only the shell
    // commands.
    file.write("#!/bin/sh\n" + body);
    file.close();
    // Only the owner may read, write and execute; without the execute bit the script could not be
    // started as a program.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// What one box said: its main text and its informative text, both left empty when the modal was
// not a QMessageBox.
struct Box
{
    QString text;
    QString informative;
};

// Answers the boxes that come up and keeps what they said.
ModalAnswerer boxRecorder(QList<Box> &boxes)
{
    std::deque<ModalAnswerer::Step> steps;
    // Four steps, so up to four modals are answered and recorded; each step appends to the
    // caller's list, which must outlive the answerer.
    for (int i = 0; i < 4; ++i) {
        steps.push_back([&boxes](QWidget *widget) {
            auto *box = qobject_cast<QMessageBox *>(widget);
            // A modal that is not a message box is still recorded as an empty Box, so the list
            // counts every modal, but only message boxes are accepted.
            boxes.append(box ? Box{box->text(), box->informativeText()} : Box{});
            if (box)
                box->accept();
        });
    }
    return ModalAnswerer(std::move(steps));
}

struct EditorCase
{
    const char *name;
    const char *program;  // below the sandbox; "" for one that does not exist
    const char *body;     // its script
    const char *argumentTemplate;
    const char *reason;   // what the box's reason holds; "" for no box
};

// The cases are a program that is not there, a template whose quote is never closed, a script that
// writes to stderr and exits with 1, and a script that writes each argument it gets, one per line,
// to its own path plus ".args".
const EditorCase editorCases[] = {
    {"WrongPath", "", "", "%FILE%", "No such file or directory"},
    {"TemplateThatCannotStart", "bin/edit", "exit 0\n", "\"%FILE% +%LINE%", "the argument template has an unbalanced quote"},
    {"ProgramEndsAtOnceWithAFailure", "bin/edit", "echo 'edit: cannot open display' >&2\nexit 1\n", "%FILE%",
     "ended at once with status 1: edit: cannot open display"},
    {"ProgramStarts", "bin/edit", "printf '%s\\n' \"$@\" > \"$0.args\"\n", "+%LINE% %FILE%", ""},
};

class EditorLaunch : public ::testing::TestWithParam<EditorCase> {};

TEST_P(EditorLaunch, AFailedStartIsShownWithTheProgramAndTheReason)
{
    const EditorCase &c = GetParam();
    // The test stops at once if the program opener cannot be placed under the name programopener.
    ASSERT_TRUE(placeBesideTest(QStringLiteral(PROGRAMOPENER_PATH), QStringLiteral("programopener")));
    WindowSandbox box;
    const QString file = box.writeFile(QStringLiteral("a.cpp"), "int first;\nint launch_here;\n");
    // An empty program field stands for the missing case: a path in a folder that nothing here
    // creates.
    const QString program = *c.program ? writeProgram(box, QString::fromLatin1(c.program), c.body)
                                       : box.sandbox.path(QStringLiteral("missing/edit"));
    box.storeSettings([&] {
        // The editor list is cleared so that the one added here is the only editor.
        g_settings.user.editors.clear();
        g_settings.addEditor(program, {QString::fromLatin1(c.argumentTemplate)}, program, 0, 0);
    });
    WorkWindow *window = box.start();
    ASSERT_TRUE(typeQuery(window, QStringLiteral("launch_here")));
    SearchTab *tab = window->currentSearchTab();
    const int line = hitLine(tab, QStringLiteral("int launch_here;"));
    ASSERT_GE(line, 0);
    doubleClickHit(tab, line);
    // Up to ten seconds for the source view to show the hit's file, so the editor is started for a
    // file that is shown.
    ASSERT_TRUE(QTest::qWaitFor([&] { return sourceText(tab).contains(QStringLiteral("launch_here")); }, 10000));

    QList<Box> boxes;
    // The answerer is made before the click, so a box that comes up during the start is answered
    // and recorded.
    ModalAnswerer answerer = boxRecorder(boxes);
    // The editor's button is the first QButton_DragDrop found inside the box_applications widget.
    auto *button = window->findChild<QWidget *>(QStringLiteral("box_applications"))->findChild<QButton_DragDrop *>();
    ASSERT_TRUE(button);
    QTest::mouseClick(button, Qt::LeftButton);
    if (*c.reason) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes.isEmpty(); }, 15000));
        EXPECT_EQ(boxes[0].text, QStringLiteral("%1 could not be started.").arg(program));
        // The reason only has to be contained in the informative text; the informative text is
        // printed when it is not.
        EXPECT_TRUE(boxes[0].informative.contains(QString::fromLatin1(c.reason))) << boxes[0].informative.toStdString();
    } else {
        ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(program + QStringLiteral(".args")); }, 15000));
        QTest::qWait(2500); // the opener has ended by then: a failure would have been shown
        EXPECT_TRUE(boxes.isEmpty());
        QFile args(program + QStringLiteral(".args"));
        ASSERT_TRUE(args.open(QIODevice::ReadOnly));
        EXPECT_EQ(args.readAll(), "+2\n" + QFile::encodeName(file) + "\n");
    }
    box.close();
}

// The fourth argument names each instance after its case's name field.
INSTANTIATE_TEST_SUITE_P(Editors, EditorLaunch, ::testing::ValuesIn(editorCases),
                         [](const ::testing::TestParamInfo<EditorCase> &info) { return std::string(info.param.name); });

struct HelpCase
{
    const char *name;
    const char *xdgOpen; // the desktop's opener: its script
    bool boxShown;
};

// One script writes its arguments to xdg-open.args beside itself; the other writes a message to
// stderr and exits with 3.
const HelpCase helpCases[] = {
    {"ADesktopProgramOpensTheManual", "printf '%s\\n' \"$@\" > \"$0.args\"\n", false},
    {"NoProgramForTheManual", "echo \"xdg-open: no method available for opening '$1'\" >&2\nexit 3\n", true},
};

class HelpManual : public ::testing::TestWithParam<HelpCase> {};

TEST_P(HelpManual, OpensTheManualOrSaysWhyNot)
{
    const HelpCase &c = GetParam();
    ASSERT_TRUE(placeBesideTest(QStringLiteral(PROGRAMOPENER_PATH), QStringLiteral("programopener")));
    WindowSandbox box;
    const QString xdgOpen = writeProgram(box, QStringLiteral("desktop/xdg-open"), c.xdgOpen);
    const QByteArray path = qgetenv("PATH");
    // The script's folder goes first on PATH, so a lookup of xdg-open by name finds it before any
    // other; PATH is put back at the end.
    qputenv("PATH", QFile::encodeName(QFileInfo(xdgOpen).path()) + ":" + path);
    // The program's path is kept so that it can be put back at the end.
    const QString program = g_appPaths[APPPATH_PROGRAM];
    WorkWindow *window = box.start(false);
    // A manual beside the program, in a folder of its own.
    g_appPaths[APPPATH_PROGRAM] = QFileInfo(writeProgram(box, QStringLiteral("program/Manual.html"), "")).path();
    const QString manual = manualPath();
    ASSERT_TRUE(QFileInfo(manual).isFile()) << manual.toStdString();

    QList<Box> boxes;
    ModalAnswerer answerer = boxRecorder(boxes);
    QTest::keyClick(window, Qt::Key_F1);
    if (c.boxShown) {
        // EXPECT rather than ASSERT, so that the program path and PATH are still put back below;
        // hence the emptiness check before boxes[0] is read.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !boxes.isEmpty(); }, 15000));
        if (!boxes.isEmpty()) {
            EXPECT_EQ(boxes[0].text, QStringLiteral("No program could open the manual %1.").arg(manual));
            EXPECT_TRUE(boxes[0].informative.contains(QStringLiteral("xdg-open: no method available")))
                << boxes[0].informative.toStdString();
        }
    } else {
        EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(xdgOpen + QStringLiteral(".args")); }, 15000));
        QFile args(xdgOpen + QStringLiteral(".args"));
        EXPECT_TRUE(args.open(QIODevice::ReadOnly));
        EXPECT_EQ(args.readAll(), QFile::encodeName(manual) + "\n");
        // After the args file is there, two and a half seconds more to let a late failure box
        // show.
        QTest::qWait(2500);
        EXPECT_TRUE(boxes.isEmpty());
    }
    g_appPaths[APPPATH_PROGRAM] = program;
    qputenv("PATH", path);
    box.close();
}

INSTANTIATE_TEST_SUITE_P(Help, HelpManual, ::testing::ValuesIn(helpCases),
                         [](const ::testing::TestParamInfo<HelpCase> &info) { return std::string(info.param.name); });

} // namespace
