// Many scripts at once against the open window: searches that wait their turn longer than a
// client waits in silence are answered, and two hundred clients at once are each answered or
// told the window is busy, never left without a word.
#include "mainwindow/support/windowsandbox.h"
#include "scenario/support/scriptprocess.h"

#include "app/client.h"
#include "app/commandline.h"
#include "app/localserver.h"
#include "app/support/appsandbox.h"
#include "app/support/socketexchange.h"
#include "app/support/workerfixture.h"
#include "app/textindexworker.h"
#include "mainwindow/workwindow.h"
#include "settings/settings_registry.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QTest>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

namespace {

constexpr int kWords = 40;
constexpr int kManyHits = 10000;

// Files w0..w(kWords-1), each with a word of its own on line 2 (and a word they share), and
// one file with more lines of its term than a search may send.
class ScriptBurst : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int i = 0; i < kWords; ++i)
            box.writeFile(QStringLiteral("w%1.txt").arg(i), "shared line\nburst_word_" + QByteArray::number(i) + "_end shared\n");
        QByteArray many;
        for (int i = 0; i < kManyHits + 100; ++i)
            many += "burst_many " + QByteArray::number(i) + "\n";
        box.writeFile(QStringLiteral("many.txt"), many);
        window = box.start();
        worker = TextIndexWorker::instance();
    }

    static QString groups() { return QStringLiteral("[%1]").arg(g_settings.groupMaskIndex(0)); }

    // Client i searches its own word, or, for every 67th, the term of ten thousand hits.
    static bool large(int i) { return i % 67 == 0; }
    static QStringList args(int i)
    {
        return {QStringLiteral("--searchraw"),
                large(i) ? QStringLiteral("burst_many") : QStringLiteral("burst_word_%1_end").arg(i % kWords),
                QStringLiteral("--groups"), groups(), QStringLiteral("--limit"), QString::number(kManyHits)};
    }

    // Empty when out is client i's whole answer, with its own hits; else what is wrong.
    QString checkAnswer(int i, const QByteArray &out) const
    {
        bool wellFormed = false;
        const QList<QJsonObject> documents = splitDocuments(out, &wellFormed);
        if (!wellFormed || documents.isEmpty() || !out.startsWith('{'))
            return QStringLiteral("not whole JSON documents: ") + QString::fromUtf8(out.left(60));
        QStringList files;
        for (const QJsonObject &document : documents)
            for (const QJsonValue &hit : document.value(QStringLiteral("FoundHits")).toArray())
                files << hit.toObject().value(QStringLiteral("File")).toString().section(QLatin1Char('/'), -1);
        const QString file = large(i) ? QStringLiteral("many.txt") : QStringLiteral("w%1.txt").arg(i % kWords);
        const int wanted = large(i) ? kManyHits : 1;
        if (files.size() != wanted || files.count(file) != wanted
            || documents[0].value(QStringLiteral("Total")).toInt() != wanted)
            return QStringLiteral("%1 hits in %2").arg(files.size()).arg(files.mid(0, 3).join(QLatin1Char(',')));
        return QString();
    }

    WindowSandbox box;
    WorkWindow *window = nullptr;
    TextIndexWorker *worker = nullptr;
};

// The client's own code, waiting in silence a few times the window's word that a search still
// waits (the program waits 30 seconds), on threads beside the window's.
TEST_F(ScriptBurst, SearchesWaitingTheirTurnLongerThanTheClientWaitsInSilenceAreAnswered)
{
    constexpr int kClients = 8;
    constexpr int kSilenceMs = 3 * LocalServer::stillQueuedMs;
    struct Run
    {
        int status = -1;
        QByteArray out;
        QByteArray err;
    };
    std::vector<Run> runs(kClients);
    std::atomic<int> ended{0};
    std::vector<std::thread> threads;
    {
        WorkerGate gate(worker);
        const uint64_t before = worker->requestCounter();
        for (int i = 0; i < kClients; ++i) {
            std::vector<QByteArray> bytes{"tarnelo"};
            for (const QString &arg : args(i))
                bytes.push_back(arg.toUtf8());
            std::vector<const char *> argv;
            for (const QByteArray &arg : bytes)
                argv.push_back(arg.constData());
            const CommandLine commandLine = parseCommandLine(static_cast<int>(argv.size()), argv.data());
            threads.emplace_back([&, i, commandLine] {
                std::FILE *out = std::tmpfile();
                std::FILE *err = std::tmpfile();
                runs[size_t(i)].status = runClient(commandLine, out, err, kSilenceMs);
                runs[size_t(i)].out = readWholeStream(out);
                runs[size_t(i)].err = readWholeStream(err);
                std::fclose(out);
                std::fclose(err);
                ++ended;
            });
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return worker->requestCounter() == before + kClients; }, 60000));
        // Twice as long in the queue as the client waits in silence.
        QTest::qWait(2 * kSilenceMs);
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return ended == kClients; }, 120000));
    for (std::thread &thread : threads)
        thread.join();
    for (int i = 0; i < kClients; ++i) {
        EXPECT_EQ(runs[size_t(i)].status, 0) << i << ": " << runs[size_t(i)].err.constData();
        EXPECT_EQ(checkAnswer(i, runs[size_t(i)].out).toStdString(), "") << i;
    }
}

TEST_F(ScriptBurst, TwoHundredClientsAtOnceAreEachAnsweredOrToldBusy)
{
    constexpr int kClients = 200;
    const QByteArray busy = "tarnelo: the running instance refused the request: Tarnelo is busy with other "
                            "connections, please try again\n";
    std::vector<std::unique_ptr<ScriptProcess>> clients;
    // While the worker is held, a client either waits in its queue or has been told the window
    // is busy, never both; any other end is what went wrong, read once when it ends.
    std::vector<QByteArray> endedWith;
    const auto toldBusyOrQueued = [&](uint64_t before) {
        endedWith.resize(clients.size());
        int toldBusy = 0;
        for (size_t i = 0; i < clients.size(); ++i) {
            if (endedWith[i].isEmpty() && !clients[i]->running())
                endedWith[i] = clients[i]->err().isEmpty() ? QByteArray("(nothing on stderr)\n") : clients[i]->err();
            toldBusy += endedWith[i] == busy ? 1 : 0;
        }
        return toldBusy + int(worker->requestCounter() - before);
    };
    const auto endedOtherwise = [&] {
        QByteArray said;
        for (size_t i = 0; i < endedWith.size(); ++i)
            if (!endedWith[i].isEmpty() && endedWith[i] != busy)
                said += QByteArray::number(int(i)) + ": " + endedWith[i];
        return said;
    };
    {
        WorkerGate gate(worker);
        const uint64_t before = worker->requestCounter();
        const auto start = [&](int i) {
            clients.push_back(std::make_unique<ScriptProcess>(args(i), box.sandbox.path(QStringLiteral("out%1").arg(i)),
                                                              box.sandbox.path(QStringLiteral("err%1").arg(i))));
        };
        // All places but a few taken by searches that wait their turn.
        constexpr int kFirst = LocalServer::maxConnections - 10;
        for (int i = 0; i < kFirst; ++i)
            start(i);
        ASSERT_TRUE(QTest::qWaitFor([&] { return worker->requestCounter() == before + kFirst; }, 120000));
        // The others are started while the window takes no connection, as a window busy under
        // load: they connect and send, and their requests wait unread until it takes them at
        // once. Its timers run meanwhile, so the queued clients keep hearing that they still
        // wait (a client gives up after 30 seconds of silence, and starting two hundred
        // programs takes longer under load); and what has come is taken now and then, long
        // before a client waiting to be taken gives up.
        constexpr int kUntakenMs = clientWaitMs / 3;
        QElapsedTimer untaken;
        untaken.start();
        for (int i = kFirst; i < kClients; ++i) {
            start(i);
            QCoreApplication::processEvents(QEventLoop::ExcludeSocketNotifiers);
            if (untaken.elapsed() > kUntakenMs) {
                QCoreApplication::processEvents();
                untaken.restart();
            }
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return toldBusyOrQueued(before) == kClients || !endedOtherwise().isEmpty(); },
                                    120000))
            << toldBusyOrQueued(before) << " of " << kClients << " told busy or queued";
        ASSERT_EQ(endedOtherwise().toStdString(), "") << "ended while the worker was held";
        // Those in the queue are told they still wait; none of it is printed.
        QTest::qWait(2 * LocalServer::stillQueuedMs + 500);
    }
    int answered = 0;
    int refused = 0;
    for (int i = 0; i < kClients; ++i) {
        ScriptProcess &client = *clients[size_t(i)];
        const int status = client.wait(120000);
        if (status == 0) {
            ++answered;
            EXPECT_EQ(checkAnswer(i, client.out()).toStdString(), "") << i;
            EXPECT_TRUE(client.err().isEmpty()) << i << ": " << client.err().constData();
        } else {
            ++refused;
            EXPECT_EQ(status, 2) << i << ": " << client.err().constData();
            EXPECT_EQ(client.err(), busy) << i;
        }
    }
    EXPECT_GT(answered, 0);
    std::printf("%d answered, %d told the window is busy\n", answered, refused);
}

} // namespace
