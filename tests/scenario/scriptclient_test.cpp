// A script while the window is open: the real client program searches, sets up a group and
// opens a search in the window, which shows it in a new tab.
#include "mainwindow/support/windowsandbox.h"
#include "scenario/support/clientrun.h"
#include "scenario/support/daysteps.h"

#include "app/support/workerfixture.h"
#include "app/textindexworker.h"
#include "mainwindow/searchtab.h"
#include "mainwindow/tabwidget_custom.h"
#include "mainwindow/workwindow.h"
#include "settings/settings_registry.h"

#include <QAbstractButton>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace daysteps;

// Three requests run in turn against one open window: a search over the first group, a group setup
// followed by a search in that new group, and a search opened in the window as a tab.
TEST(Scenario, AScriptReachesTheOpenWindow)
{
    WindowSandbox box;
    // a.cpp in the sandbox tree holds the line the first search must find; the folder "other" lies
    // outside the tree, so only the scripted group covers b.cpp and b.txt.
    box.writeFile(QStringLiteral("a.cpp"), "int script_day = 1;\n");
    const QString other = box.sandbox.path(QStringLiteral("other"));
    QDir().mkpath(other);
    ASSERT_TRUE(writeWholeFile(other + QStringLiteral("/b.cpp"), "void script_day_b();\n"));
    ASSERT_TRUE(writeWholeFile(other + QStringLiteral("/b.txt"), "script_day_b in a text file\n"));
    // The window must be open before any client runs, since each request goes to the running
    // instance.
    WorkWindow *window = box.open();

    // Searches name the groups by their mask indices, as --getgroups lists them.
    const QString groups = QStringLiteral("[%1]").arg(g_settings.groupMaskIndex(0));
    // The --groups value is the JSON array text of mask indices, here "[n]" with the first group's
    // index n.
    ClientRun search = runClient({QStringLiteral("--search"), base64(QStringLiteral("script_day")), QStringLiteral("--groups"), groups});
    EXPECT_EQ(search.exitCode, 0) << search.err.constData();
    EXPECT_TRUE(search.out.contains("a.cpp")) << search.out.constData();
    EXPECT_TRUE(search.out.contains("int script_day = 1;")) << search.out.constData();

    // A group over the other folder, .cpp files only; the window shows its button and scans.
    const QJsonObject project{{"Name", "scripted"},
                              {"Locations", QJsonArray{QJsonObject{{"Path", other}, {"Include", QJsonArray{".cpp"}}}}}};
    // The request's own form: the key Projects is written without quotes.
    const QByteArray data = "{Projects:" + QJsonDocument(QJsonArray{project}).toJson(QJsonDocument::Compact) + "}";
    // The spy exists before the setup request, so a filesLoaded emitted while runClient is still
    // running is not missed.
    QSignalSpy loaded(TextIndexWorker::instance(), &TextIndexWorker::filesLoaded);
    const ClientRun setup = runClient({QStringLiteral("--setupgroups"), QString::fromUtf8(data)});
    EXPECT_EQ(setup.exitCode, 0) << setup.err.constData();
    // Waits for the new group's files to load and then for the worker to go idle, so the next
    // search sees b.cpp indexed.
    ASSERT_TRUE(waitForSignal(loaded, 30000));
    ASSERT_TRUE(waitWorkerIdle());
    QStringList buttons;
    // Each button under the widget named group_groups is expected to carry one group name as its
    // text.
    for (QAbstractButton *button : window->findChild<QWidget *>(QStringLiteral("group_groups"))->findChildren<QAbstractButton *>())
        buttons << button->text();
    EXPECT_TRUE(buttons.contains(QStringLiteral("scripted"))) << buttons.join(QLatin1Char(',')).toStdString();
    // Position 1 must be the group just set up, since it is the only group over the other folder.
    search = runClient({QStringLiteral("--search"), base64(QStringLiteral("script_day_b")), QStringLiteral("--groups"),
                        QStringLiteral("[%1]").arg(g_settings.groupMaskIndex(1))});
    EXPECT_TRUE(search.out.contains("b.cpp")) << search.out.constData();
    // b.txt holds the searched word too; it stays out because the group includes only .cpp files.
    EXPECT_FALSE(search.out.contains("b.txt")) << search.out.constData();

    auto *bar = window->findChild<TabWidget_Custom *>(QStringLiteral("tabWidget"));
    // Counted before the request, so the wait below checks for exactly one new tab.
    const int tabsBefore = bar->count();
    // No --groups here, yet the tab below must show hits from both a.cpp and b.cpp.
    const ClientRun gui = runClient({QStringLiteral("--guisearch"), base64(QStringLiteral("script_day"))});
    EXPECT_EQ(gui.exitCode, 0) << gui.err.constData();
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->count() == tabsBefore + 1; }, 10000));
    // The new tab is expected to be the current one.
    SearchTab *tab = window->currentSearchTab();
    EXPECT_EQ(tab->title(), QStringLiteral("script_day"));
    // Hits can arrive after the tab shows; waits up to 30 s for b.cpp's line and prints every hit
    // line if it never comes.
    ASSERT_TRUE(QTest::qWaitFor([&] { return hitLine(tab, QStringLiteral("void script_day_b();")) >= 0; }, 30000))
        << hitLines(tab).join(QLatin1Char('|')).toStdString();
    // Once b.cpp's hit is there, a.cpp's hit must be there too without a further wait.
    EXPECT_GE(hitLine(tab, QStringLiteral("int script_day = 1;")), 0);
}

// Each refused request must exit with status 2, return its reason as the Message field of the JSON
// on stdout, and print the same reason on stderr after a fixed prefix.
TEST(Scenario, AScriptIsToldWhatTheWindowRefused)
{
    WindowSandbox box;
    box.writeFile(QStringLiteral("a.cpp"), "int refused_day = 1;\n");
    box.start();
    // Pairs a client's arguments with the exact reason the window is expected to give.
    struct Refusal
    {
        QStringList args;
        const char *message;
    };
    // The cases: a project whose Locations are empty, a raw search with no groups named, and
    // folder data with an empty folders list.
    const Refusal refusals[] = {
        // The key written in quotes, as a script that writes proper JSON would.
        {{QStringLiteral("--setupgroups"), QStringLiteral("{\"Projects\":[{\"Name\":\"x\",\"Locations\":[]}]}")},
         "Nothing was set up. Project 1 (\"x\") has no Locations."},
        {{QStringLiteral("--searchraw"), QStringLiteral("refused_day")},
         "No Groups specified, please set active groups and search again"},
        {{QStringLiteral("--addgroupdata"), QStringLiteral("{\"folders\":[]}")},
         "Invalid json specified, not enough folders please add one or more."},
    };
    for (const Refusal &refusal : refusals) {
        const ClientRun run = runClient(refusal.args);
        EXPECT_EQ(run.exitCode, 2) << refusal.message;
        EXPECT_EQ(QJsonDocument::fromJson(run.out).object().value(QStringLiteral("Message")).toString(),
                  QString::fromLatin1(refusal.message));
        // stderr must match exactly: prefix, reason, one newline and nothing more.
        EXPECT_EQ(run.err, QByteArray("tarnelo: the running instance refused the request: ") + refusal.message + '\n');
    }
}
