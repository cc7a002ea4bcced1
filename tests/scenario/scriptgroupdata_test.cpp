// Groups and folders a script sends are carried out whole or refused: a refusal names each
// entry the window cannot take and changes nothing; paths are the script's own.
#include "mainwindow/support/windowsandbox.h"
#include "scenario/support/clientrun.h"
#include "settings/support/modal_answerer.h"

#include "settings/settings_registry.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Every group as "name: path path ..", in order.
QStringList groupList()
{
    QStringList lines;
    for (const Settings_User::group_t &group : g_settings.groups()) {
        QString line = group.name + QLatin1Char(':');
        for (const Settings_User::location_t &location : group.locations)
            line += QLatin1Char(' ') + location.path;
        lines << line;
    }
    return lines;
}

// Wraps the value in a one-element array so QJsonDocument can write any JSON value, a string or
// number too; mid(1).chopped(1) strips the brackets. A path comes out in quotes with escapes, as
// the refusals are expected to quote it.
QString compact(const QJsonValue &value)
{
    return QString::fromUtf8(QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact)).mid(1).chopped(1);
}

// Each path becomes one location that includes only .cpp files; the name is a QJsonValue so a case
// can pass an empty one.
QJsonObject project(const QJsonValue &name, const QJsonArray &paths)
{
    QJsonArray locations;
    for (const QJsonValue &path : paths)
        locations.append(QJsonObject{{"Path", path}, {"Include", QJsonArray{".cpp"}}});
    return QJsonObject{{"Name", name}, {"Locations", locations}};
}

// The documented form: the key Projects without quotes.
QString projects(const QJsonArray &list)
{
    return QStringLiteral("{Projects:") + compact(list) + QLatin1Char('}');
}

// status is the expected exit code, 0 when the window takes the request and 2 when it refuses it.
struct RequestCase
{
    const char *name;
    QStringList args;
    int status;
    QStringList named;    // texts the refusal names
    QStringList added;    // lines groupList() gains
};

// Runs each case against the window; a refused one leaves the groups as they were and shows
// the user nothing.
void runCases(const std::vector<RequestCase> &cases, const QString &workingFolder)
{
    for (const RequestCase &c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList before = groupList();
        // No answers are given, so any dialog that shows while the case runs counts as unexpected,
        // checked at the end.
        ModalAnswerer nothingAsked({});
        // Relative paths in the request are expected to resolve against workingFolder, the
        // client's working folder.
        const ClientRun run = runClient(c.args, workingFolder);
        EXPECT_EQ(run.exitCode, c.status) << run.err.constData();
        const QString message = QJsonDocument::fromJson(run.out).object().value(QStringLiteral("Message")).toString();
        for (const QString &named : c.named)
            EXPECT_TRUE(message.contains(named)) << message.toStdString();
        // A refusal's stderr line must carry the same text as the JSON message.
        if (c.status == 2) {
            EXPECT_EQ(run.err, ("tarnelo: the running instance refused the request: " + message + '\n').toUtf8());
        }
        // A taken request can change the groups after the client has exited, so this waits until
        // the count has grown by the expected lines; for a refusal the counts already match and
        // the wait passes at once.
        ASSERT_TRUE(QTest::qWaitFor([&] { return groupList().size() == before.size() + c.added.size(); }, 10000))
            << groupList().join(QLatin1Char('|')).toStdString();
        // Delivers posted events so any change still queued lands before the exact comparison.
        QCoreApplication::sendPostedEvents();
        // New groups must follow the existing ones, in the listed order, and a refusal must leave
        // the list as it was.
        EXPECT_EQ(groupList(), before + c.added);
        EXPECT_EQ(nothingAsked.unexpected(), 0);
    }
}

} // namespace

TEST(Scenario, FoldersAScriptAddsMustBeFolders)
{
    WindowSandbox box;
    box.start();
    // A path under the tree that is never created.
    const QString missing = box.tree() + QStringLiteral("/typo_not_here");
    const QString file = box.writeFile(QStringLiteral("a.cpp"), "int folder_day;\n");
    const QString script = box.sandbox.path(QStringLiteral("script"));
    QDir().mkpath(script);
    // Builds the --addgroupdata request {"folders":[...]} from a list of entries.
    auto folders = [](const QJsonArray &list) {
        return QStringList{QStringLiteral("--addgroupdata"), compact(QJsonObject{{"folders", list}})};
    };
    // Every case is refused and names its bad entries as JSON text; the entries 42 and an empty
    // string are listed together as `42, ""`. The last case shows that a valid folder is not added
    // while another entry is bad.
    const std::vector<RequestCase> cases{
        {"a folder that is not there", folders({missing}), 2, {compact(missing)}, {}},
        {"entries that are no text", folders({42, QString()}), 2, {QStringLiteral("42, \"\"")}, {}},
        {"a file", folders({file}), 2, {compact(file)}, {}},
        // Relative to the script's folder, where it is not.
        {"a relative folder", folders({QStringLiteral("tree")}), 2, {compact(script + QStringLiteral("/tree"))}, {}},
        {"one good among bad ones", folders({box.tree(), missing}), 2, {compact(missing)}, {}},
    };
    // With script as the working folder, "tree" resolves to script/tree, which is not there,
    // instead of the sandbox tree.
    runCases(cases, script);
}

TEST(Scenario, GroupsAScriptSetsUpAreMadeWholeOrRefused)
{
    WindowSandbox box;
    box.start();
    const QString script = box.sandbox.path(QStringLiteral("script"));
    // script/sub exists so the relative "sub" case resolves to a real folder.
    QDir().mkpath(script + QStringLiteral("/sub"));
    const QString other = box.sandbox.path(QStringLiteral("other"));
    QDir().mkpath(other);
    const QString missing = box.tree() + QStringLiteral("/typo_not_here");
    const QString setup = QStringLiteral("--setupgroups");
    // The sandbox already has a group named "tree", so the first case collides with it. Messages
    // number projects from 1, so the second of the two twins is "Project 2", and among [1,2,3]
    // both the first and the third are named.
    const std::vector<RequestCase> cases{
        {"a name taken", {setup, projects({project("tree", {other})})}, 2, {QStringLiteral("\"tree\"")}, {}},
        {"a name twice", {setup, projects({project("twin", {other}), project("twin", {other})})}, 2,
         {QStringLiteral("Project 2 (\"twin\")")}, {}},
        {"no name", {setup, projects({project("", {other})})}, 2, {QStringLiteral("Project 1 has no Name")}, {}},
        {"no locations", {setup, projects({QJsonObject{{"Name", "bare"}}})}, 2, {QStringLiteral("has no Locations")}, {}},
        {"empty locations", {setup, projects({project("bare", {})})}, 2, {QStringLiteral("has no Locations")}, {}},
        {"projects that are numbers", {setup, QStringLiteral("{Projects:[1,2,3]}")}, 2,
         {QStringLiteral("Project 1 is not an object"), QStringLiteral("Project 3 is not an object")}, {}},
        {"a path that is not there", {setup, projects({project("gone", {missing})})}, 2, {compact(missing)}, {}},
        {"one good among bad ones", {setup, projects({project("good", {other}), project("", {other})})}, 2,
         {QStringLiteral("Project 2 has no Name")}, {}},
        // As a JSON writer puts it, with the key in quotes.
        {"the key in quotes", {setup, QStringLiteral("{\"Projects\":") + compact(QJsonArray{project("quoted", {other})}) + "}"},
         0, {}, {QStringLiteral("quoted: ") + other}},
        // Relative to the script's working folder, not the window's.
        {"a relative path", {setup, projects({project("relative", {"sub"})})}, 0, {},
         {QStringLiteral("relative: ") + script + QStringLiteral("/sub")}},
    };
    runCases(cases, script);
}

// With every search bit taken by a group, both ways a script makes a group must be refused, and
// the groups must still hold each bit once.
TEST(Scenario, NoGroupIsMadeWithoutASearchBitOfItsOwn)
{
    WindowSandbox box;
    // The window holds as many groups as there are search bits.
    box.storeSettings([] {
        // Adds groups from the current count up to MaxMaskIndex, leaving MaxMaskIndex + 1 groups;
        // the check at the end expects none of them to keep -1 as its mask index.
        for (int i = int(g_settings.groups().size()); i <= Settings_User::MaxMaskIndex; ++i)
            g_settings.addGroup(QStringLiteral("g%1").arg(i), -1, true, nullptr);
    });
    box.start();
    ASSERT_EQ(int(g_settings.groups().size()), Settings_User::MaxMaskIndex + 1);
    const QString other = box.sandbox.path(QStringLiteral("other"));
    QDir().mkpath(other);
    // If MaxMaskIndex were 7, this would read "at most 8 groups".
    const QString most = QStringLiteral("at most %1 groups").arg(Settings_User::MaxMaskIndex + 1);
    const std::vector<RequestCase> cases{
        {"one group more", {QStringLiteral("--setupgroups"), projects({project("over", {other})})}, 2, {most}, {}},
        {"folders as a new group",
         {QStringLiteral("--addgroupdata"), compact(QJsonObject{{"folders", QJsonArray{other}}})}, 2, {most}, {}},
    };
    // An empty working folder is enough here, since both requests use only absolute paths.
    runCases(cases, QString());
    // The set holds as many indices as there are bits only if no two groups share one.
    QSet<int> bits;
    for (const Settings_User::group_t &group : g_settings.groups())
        bits.insert(group.maskIndex);
    EXPECT_EQ(bits.size(), Settings_User::MaxMaskIndex + 1);
    EXPECT_FALSE(bits.contains(-1));
}
