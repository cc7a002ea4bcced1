// Groups a script sets up in the running program: they are on disk as soon as the program took
// them, so a kill loses none, and a second window that answers no scripts keeps them when it
// closes.
#include "mainwindow/support/windowsandbox.h"
#include "scenario/support/clientrun.h"

#include "settings/settings_registry.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

#include <csignal>

namespace {

// The program as a separate process, offscreen, in the sandbox's folders.
class Program
{
public:
    Program()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        m_process.setProcessEnvironment(env);
        m_process.start(QStringLiteral(TARNELO_PATH), QStringList());
    }
    ~Program()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(30000);
        }
    }
    // Sends the signal; true once the program ended.
    bool end(int signalNumber)
    {
        ::kill(pid_t(m_process.processId()), signalNumber);
        return m_process.waitForFinished(30000);
    }
    QProcess m_process;
};

bool listsGroup(const char *name)
{
    return QTest::qWaitFor([name] { return runClient({QStringLiteral("--getgroups")}).out.contains(name); }, 60000);
}

// The request's own form: the key Projects is written without quotes.
void setUpGroup(const QString &name, const QString &folder)
{
    const QJsonObject project{{"Name", name}, {"Locations", QJsonArray{QJsonObject{{"Path", folder}, {"Include", QJsonArray{".cpp"}}}}}};
    runClient({QStringLiteral("--setupgroups"),
               QString::fromUtf8("{Projects:" + QJsonDocument(QJsonArray{project}).toJson(QJsonDocument::Compact) + "}")});
}

// The group names the next start reads.
QStringList storedGroups()
{
    Settings_Registry next;
    next.loadAll(true);
    QStringList names;
    for (const Settings_User::group_t &group : next.groups())
        names << group.name;
    return names;
}

} // namespace

TEST(Scenario, GroupsAScriptSetSurviveAKill)
{
    WindowSandbox box;
    Program program;
    ASSERT_TRUE(listsGroup("tree"));
    setUpGroup(QStringLiteral("scripted"), box.tree());
    ASSERT_TRUE(listsGroup("scripted"));
    ASSERT_TRUE(program.end(SIGKILL));
    EXPECT_EQ(storedGroups(), QStringList({"tree", "scripted"}));
}

TEST(Scenario, ASecondWindowKeepsTheGroupsOfTheFirst)
{
    WindowSandbox box;
    Program first;
    ASSERT_TRUE(listsGroup("tree"));
    // This window finds the socket taken: scripts reach the first one only.
    box.start();
    setUpGroup(QStringLiteral("scripted"), box.tree());
    ASSERT_TRUE(listsGroup("scripted"));
    EXPECT_TRUE(box.close());
    EXPECT_EQ(storedGroups(), QStringList({"tree", "scripted"}));
    ASSERT_TRUE(first.end(SIGTERM));
    EXPECT_EQ(storedGroups(), QStringList({"tree", "scripted"}));
}
