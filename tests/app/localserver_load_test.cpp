// A script that opens connections by the thousand and says nothing on them must neither stop
// the server nor lock other scripts out, even when the process runs out of descriptors.

#include "app/localserver.h"

#include "app/localsocketname.h"
#include "app/support/socketexchange.h"
#include "app/support/workerfixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QProcess>
#include <QSocketNotifier>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdio>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

const char kHeadroomVariable[] = "TARNELO_SERVER_HEADROOM";

int warnings = 0;

void countWarnings(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (type == QtDebugMsg || type == QtInfoMsg)
        return;
    ++warnings;
    std::fprintf(stderr, "%s\n", qPrintable(text));
}

int openDescriptors()
{
    return static_cast<int>(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size());
}

QByteArray searchRequest()
{
    return requestBytes(QJsonObject{{"op", "searchraw"}, {"query", "needle"}, {"groups", "[0]"}});
}

// Run by the test below in a process of its own: serves a small tree with only headroom
// descriptors left over, until its input closes; then tells how many warnings Qt printed.
TEST(ServerChild, DISABLED_ServesWithFewDescriptors)
{
    const int headroom = qEnvironmentVariableIntValue(kHeadroomVariable);
    ASSERT_GT(headroom, 0);
    qInstallMessageHandler(countWarnings);
    WorkerFixture f;
    f.writeFile(QStringLiteral("one/hits.txt"), "needle one\nhay\nneedle two\n");
    f.addGroup(QStringLiteral("one"), f.tree() + QStringLiteral("/one"));
    ASSERT_EQ(f.scan(), 0);
    LocalServer server;
    ASSERT_TRUE(server.start());
    // The sanitizers check each kind of virtual call the first time through a pipe, which
    // fails once descriptors run out: a search and a client that sends nothing go first.
    const QByteArray path = QFile::encodeName(localServerName());
    ASSERT_EQ(plainExchange(path, searchRequest(), true).documents.size(), 1);
    ASSERT_TRUE(plainExchange(path, QByteArray(), true).closed);

    rlimit limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &limit), 0);
    limit.rlim_cur = static_cast<rlim_t>(openDescriptors() + headroom);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &limit), 0);
    std::printf("listening %s\n", path.constData());
    std::fflush(stdout);

    bool inputEnded = false;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char c;
        if (::read(STDIN_FILENO, &c, 1) <= 0) {
            inputEnded = true;
            input.setEnabled(false);
        }
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return inputEnded; }, 300000));
    std::printf("warnings %d\n", warnings);
    std::fflush(stdout);
}

struct LoadCase
{
    const char *name;
    int headroom; // descriptors the server's process has beyond those it holds at the start
};

const LoadCase loadCases[] = {
    {"DescriptorsRunOutBeforeTheServersBound", 24},
    {"TheServersBoundComesFirst", 2 * LocalServer::maxConnections + 64},
};

class ServerUnderLoad : public ::testing::TestWithParam<LoadCase> {};

TEST_P(ServerUnderLoad, IdleConnectionsNeitherStopNorBlockTheServer)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QLatin1String(kHeadroomVariable), QString::number(GetParam().headroom));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_also_run_disabled_tests"), QStringLiteral("--gtest_filter=ServerChild.*")});
    ASSERT_TRUE(child.waitForStarted(10000));
    QByteArray path;
    QByteArray output;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        while (path.isEmpty() && child.canReadLine()) {
            const QByteArray line = child.readLine();
            output += line;
            if (line.startsWith("listening "))
                path = line.mid(10).trimmed();
        }
        return !path.isEmpty() || child.state() == QProcess::NotRunning;
    }, 120000));
    ASSERT_FALSE(path.isEmpty()) << output.constData();

    std::vector<int> idle;
    for (int i = 0; i < 2000; ++i) {
        const int fd = connectLocal(path);
        if (fd >= 0)
            idle.push_back(fd);
    }
    EXPECT_FALSE(idle.empty());

    const Exchange answer = plainExchange(path, searchRequest(), false);
    EXPECT_TRUE(answer.connected);
    EXPECT_TRUE(answer.closed);
    ASSERT_EQ(answer.documents.size(), 1) << answer.bytes.constData();
    EXPECT_EQ(answer.documents[0].value("Total").toInt(), 2);
    EXPECT_EQ(answer.documents[0].value("FoundHits").toArray().size(), 2);

    for (int fd : idle)
        ::close(fd);
    child.closeWriteChannel();
    ASSERT_TRUE(child.waitForFinished(120000));
    output += child.readAllStandardOutput();
    EXPECT_EQ(child.exitCode(), 0) << output.constData();
    EXPECT_TRUE(output.contains("\nwarnings 0\n")) << output.constData();
}

INSTANTIATE_TEST_SUITE_P(Descriptors, ServerUnderLoad, ::testing::ValuesIn(loadCases),
                         [](const ::testing::TestParamInfo<LoadCase> &info) { return std::string(info.param.name); });

} // namespace
