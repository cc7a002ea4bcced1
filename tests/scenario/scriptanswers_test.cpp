// Large answers to the real client program: a script that reads its output slowly gets the whole
// answer, one whose window ends while it answers is told the answer was cut off, and one whose
// output cannot take what is printed is told so.
#include "mainwindow/support/windowsandbox.h"
#include "scenario/support/scriptprocess.h"

#include "app/localserver.h"
#include "app/localserverconnection.h"
#include "app/localserverpeer.h"
#include "app/quitsignals.h"
#include "app/support/socketexchange.h"
#include "app/support/workerfixture.h"
#include "app/textindexworker.h"
#include "mainwindow/signalquit.h"
#include "mainwindow/workwindow.h"
#include "settings/settings_registry.h"

#include <QFile>
#include <QJsonArray>
#include <QTest>
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kHits = 10000;

// More lines that hold the term than a search may send.
void writeManyHits(WindowSandbox &box)
{
    QByteArray content;
    for (int i = 0; i < kHits + 500; ++i)
        content += "a line with many_hits_term, number " + QByteArray::number(i) + "\n";
    box.writeFile(QStringLiteral("many.txt"), content);
}

QStringList largeSearch()
{
    return {QStringLiteral("--searchraw"), QStringLiteral("many_hits_term"), QStringLiteral("--groups"),
            QStringLiteral("[%1]").arg(g_settings.groupMaskIndex(0)), QStringLiteral("--limit"), QString::number(kHits)};
}

// The hits of every document of what the client printed; -1 when it is not whole documents.
int printedHits(const QByteArray &out)
{
    bool wellFormed = false;
    const QList<QJsonObject> documents = splitDocuments(out, &wellFormed);
    if (!wellFormed || documents.isEmpty() || !out.startsWith('{'))
        return -1;
    int hits = 0;
    for (const QJsonObject &document : documents)
        hits += document.value(QStringLiteral("FoundHits")).toArray().size();
    return documents[0].value(QStringLiteral("Total")).toInt(-1) == hits ? hits : -1;
}

// How long the window waits for a reader that takes nothing, shortened so that reading the
// answer takes longer than that.
constexpr int kSendBoundMs = 2000;

struct ReaderCase
{
    const char *name;
    ReadingPace pace;
};

const ReaderCase readers[] = {
    {"ReadingSteadily", {0, 50, 8 * 1024}},
    {"LeavingThePipeUnreadAWhile", {3 * kSendBoundMs, 1, 1024 * 1024}},
};

class ScriptAnswers : public ::testing::TestWithParam<ReaderCase> {};

TEST_P(ScriptAnswers, AScriptThatReadsSlowlyGetsTheWholeAnswer)
{
    const ReaderCase &c = GetParam();
    WindowSandbox box;
    writeManyHits(box);
    WorkWindow *window = box.start();
    auto *server = window->findChild<LocalServer *>();
    ASSERT_TRUE(server);
    server->setRequestLimits(kSendBoundMs, 8 * 1024 * 1024);

    // The client's output is a pipe that this test reads at the script's pace.
    const QString fifo = box.sandbox.path(QStringLiteral("out.fifo"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const int reader = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    ScriptProcess client(largeSearch(), fifo, box.sandbox.path(QStringLiteral("err.txt")));
    QByteArray out;
    qint64 elapsedMs = 0;
    EXPECT_TRUE(readAtPace(reader, c.pace, &out, &elapsedMs));
    ::close(reader);
    // The test's premise: the script took longer than the window's bound.
    EXPECT_GT(elapsedMs, kSendBoundMs);
    EXPECT_EQ(client.wait(), 0) << client.err().constData();
    EXPECT_TRUE(client.err().isEmpty()) << client.err().constData();
    EXPECT_EQ(printedHits(out), kHits) << out.size() << " bytes";
}

INSTANTIATE_TEST_SUITE_P(Readers, ScriptAnswers, ::testing::ValuesIn(readers),
                         [](const ::testing::TestParamInfo<ReaderCase> &info) { return std::string(info.param.name); });

// The connections of the window's server that still hold bytes the client has not taken.
int connectionsSending(LocalServer *server)
{
    int sending = 0;
    for (LocalServerConnection *connection : server->findChildren<LocalServerConnection *>())
        sending += connection->socket()->bytesToWrite() > 0 ? 1 : 0;
    return sending;
}

TEST(ScriptAnswers, AScriptWhoseWindowEndsWhileItAnswersIsToldTheAnswerIsCut)
{
    WindowSandbox box;
    writeManyHits(box);
    QuitSignals quitSignals;
    SignalQuit signalQuit(quitSignals);
    WorkWindow *window = box.start();
    signalQuit.attach(window);
    auto *server = window->findChild<LocalServer *>();
    ASSERT_TRUE(server);
    TextIndexWorker *worker = TextIndexWorker::instance();

    constexpr int kClients = 3;
    std::vector<std::unique_ptr<ScriptProcess>> clients;
    {
        WorkerGate gate(worker);
        const uint64_t before = worker->requestCounter();
        for (int i = 0; i < kClients; ++i)
            clients.push_back(std::make_unique<ScriptProcess>(largeSearch(), box.sandbox.path(QStringLiteral("out%1").arg(i)),
                                                              box.sandbox.path(QStringLiteral("err%1").arg(i))));
        ASSERT_TRUE(QTest::qWaitFor([&] { return worker->requestCounter() == before + kClients; }, 60000));
        // The scripts take nothing for now, so that the window is still sending when it ends.
        for (const auto &client : clients)
            ASSERT_EQ(::kill(static_cast<pid_t>(client->pid()), SIGSTOP), 0);
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return connectionsSending(server) == kClients; }, 60000));
    std::raise(SIGTERM);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }, 30000));
    box.close();
    for (const auto &client : clients) {
        ::kill(static_cast<pid_t>(client->pid()), SIGCONT);
        EXPECT_EQ(client->wait(), 1) << client->err().constData();
        EXPECT_TRUE(client->err().startsWith("tarnelo: the running instance's answer was cut off inside a document after "))
            << client->err().constData();
        EXPECT_EQ(printedHits(client->out()), -1);
        EXPECT_FALSE(client->out().isEmpty());
    }
}

// Where the client's standard output goes.
enum class Output { FullDevice, PipeClosedEarly };

struct OutputCase
{
    const char *name;
    Output output;
    QStringList (*args)();
    const char *failure; // what the line names
};

QStringList groupList()
{
    return {QStringLiteral("--getgroups"), QStringLiteral("-")};
}

QStringList help()
{
    return {QStringLiteral("--help")};
}

const OutputCase outputs[] = {
    {"LargeAnswerOnAFullDisk", Output::FullDevice, largeSearch, "No space left on device"},
    {"SmallAnswerOnAFullDisk", Output::FullDevice, groupList, "No space left on device"},
    // Small enough to wait in the output's buffer until it is closed.
    {"HelpOnAFullDisk", Output::FullDevice, help, "No space left on device"},
    {"LargeAnswerIntoAReaderThatStops", Output::PipeClosedEarly, largeSearch, "Broken pipe"},
};

class ScriptOutput : public ::testing::TestWithParam<OutputCase> {};

TEST_P(ScriptOutput, AScriptWhoseOutputCannotTakeTheAnswerIsTold)
{
    const OutputCase &c = GetParam();
    WindowSandbox box;
    writeManyHits(box);
    box.start();
    const QString err = box.sandbox.path(QStringLiteral("err.txt"));
    int exitCode = -1;
    if (c.output == Output::FullDevice) {
        ScriptProcess client(c.args(), QStringLiteral("/dev/full"), err);
        exitCode = client.wait();
    } else {
        // A reader such as head -c 100: it takes the first bytes and goes.
        const QString fifo = box.sandbox.path(QStringLiteral("out.fifo"));
        ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        const int reader = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(reader, 0);
        // Far less than the answer, so the client is still writing when the reader goes.
        ASSERT_GT(::fcntl(reader, F_SETPIPE_SZ, 4096), 0);
        ScriptProcess client(c.args(), fifo, err);
        QByteArray taken;
        const bool took = QTest::qWaitFor([&] {
            char bytes[100];
            const ssize_t got = ::read(reader, bytes, size_t(100 - taken.size()));
            if (got > 0)
                taken.append(bytes, int(got));
            return taken.size() == 100;
        }, 60000);
        ::close(reader);
        ASSERT_TRUE(took) << taken.size() << " bytes";
        EXPECT_TRUE(taken.startsWith('{')) << taken.constData();
        exitCode = client.wait();
    }
    const QByteArray said = readWholeFile(err);
    EXPECT_EQ(exitCode, 1) << said.constData();
    EXPECT_TRUE(said.startsWith(QByteArray("tarnelo: writing to standard output failed: ") + c.failure))
        << said.constData();
    EXPECT_EQ(said.count('\n'), 1) << said.constData();
}

INSTANTIATE_TEST_SUITE_P(Outputs, ScriptOutput, ::testing::ValuesIn(outputs),
                         [](const ::testing::TestParamInfo<OutputCase> &info) { return std::string(info.param.name); });

} // namespace
