/*
 * Tests the row of application buttons and how it starts editors. The plain tests fill the global
 * editor list and check the buttons' count, shortcuts, tooltips and indexes, and the duplicate
 * check in addButton. The launch fixture scans one file with one match and selects that match in a
 * search tab. It then sends every start to a script that records its arguments, so a launch's
 * arguments can be compared as a list. Each test clears the editor list first, because the
 * settings are global.
 */
#include "mainwindow/qbutton_dragdrop.h"
#include "mainwindow/searchtab.h"
#include "mainwindow/toolbox_applications.h"
#include "mainwindow/support/searchtab_host.h"
#include "settings/settings_application.h"
#include "settings/settings_registry.h"

#include <QFile>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QPushButton *buttonAt(Toolbox_applications &toolbox, int i)
{
    // itemAt returns null past the row's count, so i must name an existing button.
    return qobject_cast<QPushButton *>(toolbox.buttonRow()->itemAt(i)->widget());
}

TEST(Toolbox, TenEditorsGetShortcutsAndTooltipsForTheFirstNine)
{
    ensureWindowSettings();
    g_settings.user.editors.clear();
    for (int i = 0; i < 10; ++i)
        g_settings.addEditor(QStringLiteral("/opt/tools/edit%1").arg(i), {QString()}, QString(), 0, 0);
    g_settings.addEditor(QStringLiteral("bare"), {QString()}, QString(), 0, 0);
    Toolbox_applications toolbox;
    toolbox.reloadButtons(true);
    toolbox.reloadButtons(true); // a second fill replaces the first
    ASSERT_EQ(toolbox.buttonRow()->count(), 11);
    for (int i = 0; i < 9; ++i) {
        QPushButton *button = buttonAt(toolbox, i);
        EXPECT_TRUE(qobject_cast<QButton_DragDrop *>(button));
        EXPECT_EQ(button->shortcut(), QKeySequence(QStringLiteral("Ctrl+%1").arg(i + 1)));
        // The tooltip shows the name after the last '/', so "/opt/tools/edit3" gives "Start: edit3
        // - Ctrl+4"; only the first nine buttons carry a Ctrl+digit.
        EXPECT_EQ(button->toolTip(), QStringLiteral("Start: edit%1 - Ctrl+%2").arg(i).arg(i + 1));
        EXPECT_EQ(button->property("index").toInt(), i);
        EXPECT_EQ(button->size(), QSize(24, 24));
    }
    EXPECT_TRUE(buttonAt(toolbox, 9)->shortcut().isEmpty());
    EXPECT_EQ(buttonAt(toolbox, 9)->toolTip(), QStringLiteral("Start: edit9"));
    // A path without a separator: all of it, and no shortcut.
    EXPECT_EQ(buttonAt(toolbox, 10)->toolTip(), QStringLiteral("Start: bare"));
    QSignalSpy clicked(&toolbox, &Toolbox_applications::clickedApplication);
    buttonAt(toolbox, 7)->click();
    ASSERT_EQ(clicked.count(), 1);
    // The signal carries the clicked button's index, 7.
    EXPECT_EQ(clicked.at(0).at(0).toInt(), 7);
}

TEST(Toolbox, AddButtonRefusesAConfiguredPathOnlyWhenAsked)
{
    ensureWindowSettings();
    g_settings.user.editors.clear();
    g_settings.addEditor(QStringLiteral("/usr/bin/vi"), {QString()}, QString(), 0, 0);
    Toolbox_applications toolbox;
    // With the check asked for, a path that is already configured is refused and no button is
    // added.
    EXPECT_FALSE(toolbox.addButton(QStringLiteral("/usr/bin/vi"), QString(), true));
    EXPECT_EQ(toolbox.buttonRow()->count(), 0);
    EXPECT_TRUE(toolbox.addButton(QStringLiteral("/usr/bin/VI"), QString(), true)); // paths compare with case
    EXPECT_TRUE(toolbox.addButton(QStringLiteral("/usr/bin/vi"), QString(), false));
    EXPECT_EQ(toolbox.buttonRow()->count(), 2);
    // Neither accepted addButton call added an editor to the settings.
    EXPECT_EQ(g_settings.user.editors.size(), 1u);
}

// A stand-in opener that writes its arguments, each ended by a NUL byte, to a file.
class RecordingOpener
{
public:
    RecordingOpener()
    {
        EXPECT_TRUE(m_dir.isValid());
        QFile script(path());
        EXPECT_TRUE(script.open(QIODevice::WriteOnly));
        // The script writes to a .tmp file and then renames it, so take never reads a half-written
        // list. The .args file is named after $0, the script's own path.
        script.write("#!/bin/sh\nout=\"$0.args\"\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; done > \"$out.tmp\"\n"
                     "mv \"$out.tmp\" \"$out\"\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QString path() const { return m_dir.filePath(QStringLiteral("opener")); }
    // The arguments of the next start; empty when none came.
    QStringList take(int timeoutMs = 10000)
    {
        const QString out = path() + QStringLiteral(".args");
        // If the file does not appear before the timeout, the result is an empty list.
        if (!QTest::qWaitFor([&] { return QFile::exists(out); }, timeoutMs))
            return {};
        QFile file(out);
        file.open(QIODevice::ReadOnly);
        QByteArray bytes = file.readAll();
        file.close();
        // The file is removed so that the next take waits for the next start.
        QFile::remove(out);
        // The last byte is the final NUL; chopping it keeps split from adding an empty last
        // argument.
        bytes.chop(1);
        QStringList arguments;
        for (const QByteArray &part : bytes.split('\0'))
            arguments << QString::fromUtf8(part);
        return arguments;
    }
    // Waits half a second; a start in that time is consumed and makes this false.
    bool nothingStarted() { return take(500).isEmpty(); }

private:
    QTemporaryDir m_dir;
};

class ToolboxLaunch : public ::testing::Test
{
protected:
    void SetUp() override
    {
        resetSearchSettings();
        // The file name has a space, '#' and percent signs; the opener must receive it exactly as
        // the tab reports it.
        host.worker.writeFile(QStringLiteral("src/a file #1 100%41.c"), "one\ntwo\nthree needle\nfour\n");
        host.worker.addGroup(QStringLiteral("g"), host.worker.tree());
        ASSERT_EQ(host.worker.scan(), 0);
        tab = host.addTab();
        ASSERT_TRUE(host.searchAll(tab, QStringLiteral("needle")));
        tab->showResult(1);
        ASSERT_FALSE(tab->openFilePath().isEmpty());
        file = QFile::decodeName(tab->openFilePath());
        // From here on, launches go to the recording script.
        toolbox.setOpenerPath(opener.path());
        g_settings.user.editors.clear();
        g_settings.setAppBool(APP_DEVELOPER_MODE, false);
    }

    SearchTabHost host;
    SearchTab *tab = nullptr;
    QString file;
    Toolbox_applications toolbox;
    RecordingOpener opener;
};

TEST_F(ToolboxLaunch, TheSelectedTemplateOrAnAppendedEmptyOne)
{
    struct Case {
        const char *name;
        QStringList parms;
        int pindex;
        QString passed;
        QStringList parmsAfter;
        int pindexAfter;
    };
    const QString t0 = QStringLiteral("--line %LINE% \"%FILE%\"");
    const QString t1 = QStringLiteral("+%LINE% %FILE%");
    const std::vector<Case> cases{
        {"selected 0", {t0, t1}, 0, t0, {t0, t1}, 0},
        {"selected 1", {t0, t1}, 1, t1, {t0, t1}, 1},
        // A selection naming no template: an empty one is appended and the first is used.
        {"-1 names none", {t0, t1}, -1, t0, {t0, t1, QString()}, 0},
        {"5 beyond the list", {t0, t1}, 5, t0, {t0, t1, QString()}, 0},
        {"no templates", {}, 0, QString(), {QString()}, 0},
    };
    // For example, with pindex 5 and two templates, an empty third template is appended, pindex
    // becomes 0 and t0 is passed.
    for (const Case &c : cases) {
        g_settings.user.editors.clear();
        g_settings.addEditor(QStringLiteral("/opt/editor"), c.parms, QString(), 0, c.pindex);
        toolbox.launchWithFile(0, tab);
        const QStringList expected{QStringLiteral("0"), QStringLiteral("/opt/editor"), c.passed, file,
                                   QStringLiteral("3"), QStringLiteral("1"), QStringLiteral("false"),
                                   QStringLiteral("false")};
        EXPECT_EQ(opener.take(), expected) << c.name;
        EXPECT_EQ(g_settings.editor(0).parms, c.parmsAfter) << c.name;
        EXPECT_EQ(g_settings.editor(0).pindex, c.pindexAfter) << c.name;
        // A second launch appends nothing more.
        toolbox.launchWithFile(0, tab);
        EXPECT_FALSE(opener.take().isEmpty());
        EXPECT_EQ(g_settings.editor(0).parms, c.parmsAfter) << c.name;
    }
}

TEST_F(ToolboxLaunch, ArgumentsByIndexAndTheDeveloperFlag)
{
    g_settings.addEditor(QStringLiteral("/opt/%HOME%/editor"), {QStringLiteral("a"), QStringLiteral("b")}, QString(),
                         0, 0);
    g_settings.setAppBool(APP_DEVELOPER_MODE, true);
    // %HOME% in the program path is replaced by the value of the HOME variable.
    const QString program = qEnvironmentVariable("HOME").prepend(QStringLiteral("/opt/")) + QStringLiteral("/editor");
    // Argument index 1 passes "b", and the last argument shows the developer flag as "true".
    toolbox.launchWithArguments(0, 1, tab);
    EXPECT_EQ(opener.take(), (QStringList{QStringLiteral("0"), program, QStringLiteral("b"), file, QStringLiteral("3"),
                                          QStringLiteral("1"), QStringLiteral("false"), QStringLiteral("true")}));
    // Without a tab: no file, line -1, page 1; the selection stays.
    toolbox.launchWithArguments(0, 0, nullptr);
    EXPECT_EQ(opener.take(), (QStringList{QStringLiteral("0"), program, QStringLiteral("a"), QString(),
                                          QStringLiteral("-1"), QStringLiteral("1"), QStringLiteral("false"),
                                          QStringLiteral("true")}));
    // After both launches, the editor's selected template is still 0.
    EXPECT_EQ(g_settings.editor(0).pindex, 0);
    // Either index outside its list starts nothing.
    for (const auto &[editor, argument] : std::vector<std::pair<int, int>>{{1, 0}, {-1, 0}, {0, 2}, {0, -1}})
        toolbox.launchWithArguments(editor, argument, tab);
    EXPECT_TRUE(opener.nothingStarted());
    // None of these launches appended a template.
    EXPECT_EQ(g_settings.editor(0).parms.size(), 2);
}

TEST_F(ToolboxLaunch, NoFileGivesTheWarningAndStartsNothing)
{
    g_settings.addEditor(QStringLiteral("/opt/editor"), {QStringLiteral("%FILE%")}, QString(), 0, 0);
    SearchTab *empty = host.addTab(QStringLiteral("Empty"));
    QStringList texts;
    // The answerer receives the modal box, records its title and text, and clicks Ok.
    ModalAnswerer answerer({[&](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        ASSERT_NE(box, nullptr);
        texts << box->windowTitle() << box->text();
        box->button(QMessageBox::Ok)->click();
    }});
    toolbox.launchWithFile(0, empty);
    EXPECT_EQ(texts, (QStringList{QStringLiteral("Warning"), QStringLiteral("No file has been loaded")}));
    // An index outside the list does nothing at all.
    toolbox.launchWithFile(3, empty);
    // Only one box was answered, so index 3 showed no warning either.
    EXPECT_EQ(answerer.answered(), 1);
    EXPECT_TRUE(opener.nothingStarted());
}

} // namespace
