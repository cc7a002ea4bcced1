// Requests the window holds back (the settings window is open, or the user is asked in the
// window first) are answered at once: the script learns they were taken and why they have not
// happened yet, instead of giving up after 30 seconds on a request carried out later.
#include "mainwindow/support/windowsandbox.h"
#include "scenario/support/clientrun.h"
#include "scenario/support/daysteps.h"
#include "scenario/support/stderrcapture.h"
#include "scenario/support/toldbox.h"
#include "settings/support/modal_answerer.h"

#include "app/support/workerfixture.h"
#include "app/textindexworker.h"
#include "dialogs/locationdialog.h"
#include "mainwindow/workwindow.h"
#include "settings/getlinedialog.h"
#include "settings/settings_registry.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using Step = ModalAnswerer::Step;

QString compact(const QJsonObject &object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

QString setupData(const QString &name, const QString &folder)
{
    return compact({{"Projects", QJsonArray{QJsonObject{{"Name", name}, {"Locations", QJsonArray{QJsonObject{{"Path", folder}}}}}}}});
}

QString folderData(const QString &folder)
{
    return compact({{"folders", QJsonArray{folder}}});
}

// The group-name prompt: types the name and confirms it.
Step nameGroup(const QString &name)
{
    return [name](QWidget *widget) {
        auto *dialog = dynamic_cast<getlinedialog *>(widget);
        ASSERT_NE(dialog, nullptr) << widget->metaObject()->className();
        QLineEdit *line = dialog->findChild<QLineEdit *>();
        line->selectAll();
        QTest::keyClicks(line, name);
        QTest::mouseClick(dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    };
}

// The location dialog, confirmed as it comes.
void confirmLocation(QWidget *widget)
{
    auto *dialog = dynamic_cast<locationdialog *>(widget);
    ASSERT_NE(dialog, nullptr) << widget->metaObject()->className();
    QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("doneButton")), Qt::LeftButton);
}

// Group name and the paths of its locations, once the group is there.
QStringList locationsOf(const QString &name)
{
    QStringList paths;
    for (const Settings_User::group_t &group : g_settings.groups())
        if (group.name == name)
            for (const Settings_User::location_t &location : group.locations)
                paths << location.path;
    return paths;
}

QString folderIn(WindowSandbox &box, const QString &name)
{
    const QString folder = box.sandbox.path(name);
    QDir().mkpath(folder);
    return folder;
}

struct HeldCase
{
    QStringList args;
    int status;
    QByteArray said; // how the line on stderr begins, after the program's name; empty for no line
};

// Runs the cases one after the other; each ends with one line on stderr.
void runCases(const std::vector<HeldCase> &cases)
{
    for (const HeldCase &c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        const ClientRun run = runClient(c.args);
        EXPECT_EQ(run.exitCode, c.status) << run.err.constData();
        if (c.said.isEmpty()) {
            EXPECT_TRUE(run.err.isEmpty()) << run.err.constData();
            continue;
        }
        EXPECT_TRUE(run.err.startsWith(QByteArray("tarnelo: ") + c.said)) << run.err.constData();
        EXPECT_EQ(run.err.count('\n'), 1) << run.err.constData();
    }
}

const char heldBack[] = "the running instance holds the request back: ";

} // namespace

TEST(Scenario, ARequestHeldWhileAScanRunsIsAnsweredAtOnce)
{
    WindowSandbox box;
    box.writeFile(QStringLiteral("a.cpp"), "int held_day = 1;\n");
    box.start();
    const QString setupFolder = folderIn(box, QStringLiteral("setup"));
    {
        WorkerGate gate(TextIndexWorker::instance());
        runCases({
            {{QStringLiteral("--action"), QStringLiteral("rescan")}, 0, {}},
            // The group list waits for the end of the scan.
            {{QStringLiteral("--setupgroups"), setupData(QStringLiteral("held"), setupFolder)}, 0,
             heldBack + QByteArray("Tarnelo is scanning")},
            // A second scan is not started while one runs: the script is told so.
            {{QStringLiteral("--action"), QStringLiteral("rescan")}, 2, "the running instance refused the request: Tarnelo is busy."},
        });
    }
    // Carried out later all the same, once.
    ASSERT_TRUE(QTest::qWaitFor([] { return !locationsOf(QStringLiteral("held")).isEmpty(); }, 30000));
    EXPECT_EQ(locationsOf(QStringLiteral("held")), QStringList{setupFolder});
}

TEST(Scenario, ARequestHeldWhileTheSettingsWindowIsOpenIsAnsweredAtOnce)
{
    WindowSandbox box;
    box.writeFile(QStringLiteral("a.cpp"), "int held_day = 1;\n");
    WorkWindow *window = box.start();
    const QString setupFolder = folderIn(box, QStringLiteral("setup"));
    const QString secondFolder = folderIn(box, QStringLiteral("second"));
    const QString addedFolder = folderIn(box, QStringLiteral("added"));
    ModalAnswerer answerer({[&](QWidget *settings) {
                                runCases({
                                    {{QStringLiteral("--addgroupdata"), folderData(addedFolder)}, 0,
                                     heldBack + QByteArray("The settings window is open")},
                                    // What it would not carry out once the window closed is refused now.
                                    {{QStringLiteral("--setupgroups"), setupData(QStringLiteral("tree"), setupFolder)}, 2,
                                     "the running instance refused the request: Nothing was set up."},
                                    {{QStringLiteral("--setupgroups"), setupData(QStringLiteral("twice"), setupFolder)}, 0,
                                     heldBack + QByteArray("The settings window is open")},
                                    // The name the request held before will take.
                                    {{QStringLiteral("--setupgroups"), setupData(QStringLiteral("twice"), secondFolder)}, 2,
                                     "the running instance refused the request: Nothing was set up."},
                                });
                                static_cast<QDialog *>(settings)->reject();
                            },
                            // The folders are offered once the settings window has closed.
                            nameGroup(QStringLiteral("added")), confirmLocation});
    window->findChild<QAction *>(QStringLiteral("actionSettings"))->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return answerer.answered() == 3; }, 30000));
    ASSERT_TRUE(QTest::qWaitFor([] { return !locationsOf(QStringLiteral("added")).isEmpty(); }, 30000));
    EXPECT_EQ(locationsOf(QStringLiteral("added")), QStringList{addedFolder});
    ASSERT_TRUE(QTest::qWaitFor([] { return !locationsOf(QStringLiteral("twice")).isEmpty(); }, 30000));
    EXPECT_EQ(locationsOf(QStringLiteral("twice")), QStringList{setupFolder});
    EXPECT_EQ(answerer.unexpected(), 0);
}

TEST(Scenario, ARequestWaitingForTheUserIsAnsweredAtOnce)
{
    WindowSandbox box;
    box.writeFile(QStringLiteral("a.cpp"), "int held_day = 1;\n");
    box.start();
    const QString promptedFolder = folderIn(box, QStringLiteral("prompted"));
    // The name prompt is up while the script waits for its answer.
    StartedClient prompted({QStringLiteral("--addgroupdata"), folderData(promptedFolder)});
    ClientRun whilePrompted;
    ModalAnswerer prompt({[&](QWidget *dialog) {
                              whilePrompted = prompted.wait();
                              nameGroup(QStringLiteral("prompted"))(dialog);
                          },
                          confirmLocation});
    ASSERT_TRUE(QTest::qWaitFor([&] { return prompt.answered() == 2; }, 90000)) << prompt.answered();
    EXPECT_EQ(whilePrompted.exitCode, 0) << whilePrompted.err.constData();
    EXPECT_TRUE(whilePrompted.err.startsWith(QByteArray("tarnelo: ") + heldBack + "The folders wait for the user in the window"))
        << whilePrompted.err.constData();
    ASSERT_TRUE(QTest::qWaitFor([] { return !locationsOf(QStringLiteral("prompted")).isEmpty(); }, 30000));
    EXPECT_EQ(locationsOf(QStringLiteral("prompted")), QStringList{promptedFolder});
    EXPECT_EQ(prompt.unexpected(), 0);
}

namespace {

// How the window comes to hold a request back.
enum class Holder { SettingsWindow, Scan };

struct LaterFailureCase
{
    const char *name;
    Holder holder;
    bool setupGroups; // else --addgroupdata
    const char *held; // how the held answer's reason begins
    const char *failure; // how the refusal told later begins
};

const LaterFailureCase laterFailures[] = {
    {"SetupHeldBySettings", Holder::SettingsWindow, true, "The settings window is open", "Nothing was set up."},
    {"SetupHeldByScan", Holder::Scan, true, "Tarnelo is scanning", "Nothing was set up."},
    {"FoldersHeldByScan", Holder::Scan, false, "Tarnelo is scanning", "Not existing folders"},
};

class HeldRequest : public ::testing::TestWithParam<LaterFailureCase> {};

// The notice the window shows beside itself, once it is there.
QMessageBox *notice(WorkWindow *window, const QString &title)
{
    for (QMessageBox *box : window->findChildren<QMessageBox *>())
        if (box->isVisible() && box->windowTitle() == title)
            return box;
    return nullptr;
}

} // namespace

// The script was told its request was taken; when carrying it out fails later (its folder
// deleted meanwhile), the user hears of it in the window and on the window's stderr.
TEST_P(HeldRequest, AFailureWhenCarriedOutIsToldInTheWindow)
{
    const LaterFailureCase &c = GetParam();
    WindowSandbox box;
    box.writeFile(QStringLiteral("a.cpp"), "int held_day = 1;\n");
    WorkWindow *window = box.start();
    const QString folder = folderIn(box, QStringLiteral("going"));
    const QString name = QStringLiteral("going");
    const QStringList request = c.setupGroups ? QStringList{QStringLiteral("--setupgroups"), setupData(name, folder)}
                                              : QStringList{QStringLiteral("--addgroupdata"), folderData(folder)};
    const std::vector<HeldCase> held{{request, 0, heldBack + QByteArray(c.held)}};
    StderrCapture said;
    if (c.holder == Holder::SettingsWindow) {
        ModalAnswerer answerer({[&](QWidget *settings) {
            runCases(held);
            ASSERT_TRUE(QDir(folder).removeRecursively());
            QTest::keyClick(settings, Qt::Key_Escape);
        }});
        ASSERT_TRUE(daysteps::pressInWindow(window, KB_OPEN_SETTINGS));
        ASSERT_TRUE(QTest::qWaitFor([&] { return answerer.answered() == 1; }, 30000));
        EXPECT_EQ(answerer.unexpected(), 0);
    } else {
        WorkerGate gate(TextIndexWorker::instance());
        runCases({{{QStringLiteral("--action"), QStringLiteral("rescan")}, 0, {}}});
        runCases(held);
        ASSERT_TRUE(QDir(folder).removeRecursively());
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return notice(window, QStringLiteral("Scripts")) != nullptr; }, 30000));
    const Told told = toldBy(notice(window, QStringLiteral("Scripts")));
    EXPECT_EQ(told.text, QStringLiteral("A script's request, held back until now, could not be carried out."));
    EXPECT_TRUE(told.informative.startsWith(QLatin1String(c.failure))) << told.informative.toStdString();
    EXPECT_TRUE(told.informative.contains(folder)) << told.informative.toStdString();
    const QByteArray err = said.restore();
    EXPECT_TRUE(err.contains("Tarnelo: a script's request held back until now could not be carried out: "
                             + QByteArray(c.failure)))
        << err.constData();
    EXPECT_TRUE(locationsOf(name).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Holders, HeldRequest, ::testing::ValuesIn(laterFailures),
                         [](const ::testing::TestParamInfo<LaterFailureCase> &info) { return std::string(info.param.name); });
