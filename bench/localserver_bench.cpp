// Reply times of the local server over a large source tree, as a script sees them: a client on
// another thread speaks to the server through a plain blocking socket, so each figure holds the
// server's event-loop handling, the worker's search and the writing of the JSON reply.
// The tree is TARNELO_BENCH_CORPUS (else TARNELO_CORPUS), else the one
// /work/shared/bench/get-linux-corpus unpacks. Every per-user folder points into a temporary
// folder and the state cache is off, so nothing of the user is read or written.

#include "app/jsonobjectframer.h"
#include "app/localserver.h"
#include "app/localsocketname.h"
#include "app/textindexworker.h"
#include "engine/platform_heap.h"
#include "engine/searchquery.h"
#include "engine/textindex.h"
#include "settings/apppaths.h"
#include "settings/settings_registry.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// "return" is on far more than 10000 lines of the tree, so both limits are reached.
const char queryText[] = "return";
constexpr int defaultLimit = 63;
constexpr int longLimit = 10000;

std::string g_socketPath;
int g_groupMask = 0;

std::string corpus()
{
    for (const char *name : {"TARNELO_BENCH_CORPUS", "TARNELO_CORPUS"})
        if (const char *path = std::getenv(name); path && *path)
            return path;
    return "/var/tmp/tarnelo-corpus/linux-source-6.1";
}

using Clock = std::chrono::steady_clock;

class Client
{
public:
    Client()
    {
        m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (m_fd < 0 || g_socketPath.size() >= sizeof(address.sun_path))
            throw std::runtime_error("no socket");
        std::memcpy(address.sun_path, g_socketPath.c_str(), g_socketPath.size() + 1);
        if (::connect(m_fd, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) != 0)
            throw std::runtime_error("cannot connect to " + g_socketPath + ": " + std::strerror(errno));
    }
    ~Client() { ::close(m_fd); }
    Client(const Client &) = delete;
    Client &operator=(const Client &) = delete;

    void send(const std::string &bytes)
    {
        for (size_t sent = 0; sent < bytes.size();) {
            const ssize_t n = ::send(m_fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0)
                throw std::runtime_error(std::string("send: ") + std::strerror(errno));
            sent += size_t(n);
        }
    }
    // Blocks until something can be read, without reading it.
    void waitReadable()
    {
        pollfd p{m_fd, POLLIN, 0};
        if (::poll(&p, 1, 30000) != 1)
            throw std::runtime_error("no reply within 30 s");
    }
    // Bytes the kernel holds for this end, not yet read.
    int queued() const
    {
        int n = 0;
        ::ioctl(m_fd, FIONREAD, &n);
        return n;
    }
    // Reads until the server closes the connection.
    std::string readAll()
    {
        std::string bytes;
        char buffer[65536];
        for (;;) {
            const ssize_t n = ::read(m_fd, buffer, sizeof(buffer));
            if (n == 0)
                return bytes;
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                throw std::runtime_error(std::string("read: ") + std::strerror(errno));
            }
            bytes.append(buffer, size_t(n));
        }
    }

private:
    int m_fd = -1;
};

std::string searchRequest(int limit)
{
    QJsonObject request{{"op", "searchraw"},
                        {"query", queryText},
                        {"groups", QStringLiteral("[%1]").arg(g_groupMask)}};
    if (limit != defaultLimit)
        request.insert(QStringLiteral("limit"), limit);
    return QJsonDocument(request).toJson(QJsonDocument::Compact).toStdString();
}

struct Reply
{
    int total = -1;  // "Total" of the first document
    int entries = 0; // hits in every document's "FoundHits"
    int documents = 0;
    QString message;
};

Reply parseReply(const std::string &bytes)
{
    Reply reply;
    QByteArray rest = QByteArray::fromStdString(bytes);
    while (!rest.trimmed().isEmpty()) {
        JsonObjectFramer framer;
        if (framer.feed(rest) != JsonObjectFramer::Complete)
            throw std::runtime_error("reply is not a sequence of JSON objects");
        const QByteArray bytesOfObject = framer.object();
        const QJsonObject object = QJsonDocument::fromJson(bytesOfObject).object();
        if (reply.documents++ == 0) {
            reply.total = object.value(QStringLiteral("Total")).toInt(-1);
            reply.message = object.value(QStringLiteral("Message")).toString();
        }
        reply.entries += object.value(QStringLiteral("FoundHits")).toArray().size();
        rest = rest.mid(bytesOfObject.size());
    }
    return reply;
}

// Fails loudly when the reply does not hold the hits asked for.
bool checkReply(benchmark::State &state, const std::string &bytes, int expected, const char *counter)
{
    const Reply reply = parseReply(bytes);
    if (reply.total == expected && reply.entries == expected) {
        state.counters[counter] = reply.total;
        state.counters[std::string(counter) + "_reply_bytes"] = double(bytes.size());
        return true;
    }
    const std::string problem = "expected " + std::to_string(expected) + " hits, got Total " +
                                std::to_string(reply.total) + " with " + std::to_string(reply.entries) +
                                " entries; message: " + reply.message.toStdString();
    std::fprintf(stderr, "localserver_bench: %s\n", problem.c_str());
    state.SkipWithError(problem.c_str());
    return false;
}

double seconds(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double>(to - from).count();
}

// One search on a fresh connection: from sending the request to the close after the last byte.
void BM_Search(benchmark::State &state)
{
    const int limit = int(state.range(0));
    const std::string request = searchRequest(limit);
    std::string bytes;
    for (auto _ : state) {
        Client client;
        const Clock::time_point start = Clock::now();
        client.send(request);
        bytes = client.readAll();
        state.SetIterationTime(seconds(start, Clock::now()));
    }
    checkReply(state, bytes, limit, "total");
}

// The same short search while a long reply to another client is still being written: that
// client has sent its request and got the first bytes, and reads nothing until the short
// search is answered.
void BM_SearchBehindSlowReader(benchmark::State &state)
{
    const std::string longRequest = searchRequest(longLimit);
    const std::string request = searchRequest(defaultLimit);
    std::string bytes;
    std::string longBytes;
    double pendingBytes = 0;
    for (auto _ : state) {
        Client slow;
        slow.send(longRequest);
        slow.waitReadable();
        Client client;
        const Clock::time_point start = Clock::now();
        client.send(request);
        bytes = client.readAll();
        state.SetIterationTime(seconds(start, Clock::now()));
        const int queued = slow.queued();
        longBytes = slow.readAll();
        // What the kernel did not hold was still in the server's hands: the write was pending.
        pendingBytes = double(longBytes.size()) - queued;
        if (pendingBytes <= 0) {
            state.SkipWithError("the long reply was sent completely before the short search");
            return;
        }
    }
    if (checkReply(state, bytes, defaultLimit, "total") && checkReply(state, longBytes, longLimit, "long_total"))
        state.counters["long_pending_bytes"] = pendingBytes;
}

// The engine's search alone, on the worker's thread, as the server's baseline: what is left of
// the figures above is event loop, hand-over, JSON and socket.
void BM_EngineSearch(benchmark::State &state)
{
    const int limit = int(state.range(0));
    std::vector<TextIndexSearchResult> results(static_cast<size_t>(limit));
    int found = 0;
    for (auto _ : state) {
        double elapsed = 0;
        QMetaObject::invokeMethod(TextIndexWorker::instance(), [&] {
            const Clock::time_point start = Clock::now();
            SearchQuery query;
            query.setFlags(SearchQuery::MatchPaths | SearchQuery::MatchContents);
            query.parse(queryText, SearchQuery::CaseAutomatic);
            query.setGroupMask(groupMask_t(1) << g_groupMask);
            found = g_textIndex.search(&query, results.data(), limit);
            elapsed = seconds(start, Clock::now());
        }, Qt::BlockingQueuedConnection);
        state.SetIterationTime(elapsed);
    }
    state.counters["total"] = found;
    if (found != limit)
        state.SkipWithError("the engine found fewer hits than the limit");
}

BENCHMARK(BM_Search)->Arg(defaultLimit)->Arg(longLimit)->UseManualTime()->Unit(benchmark::kMillisecond)->Repetitions(3)->DisplayAggregatesOnly();
BENCHMARK(BM_SearchBehindSlowReader)->UseManualTime()->Unit(benchmark::kMillisecond)->Repetitions(3)->DisplayAggregatesOnly();
BENCHMARK(BM_EngineSearch)->Arg(defaultLimit)->Arg(longLimit)->UseManualTime()->Unit(benchmark::kMillisecond)->Repetitions(3)->DisplayAggregatesOnly();

// Points the per-user folders into the temporary folder before anything reads them.
bool redirectUserFolders(const QTemporaryDir &sandbox)
{
    const char *const vars[][2] = {
        {"XDG_CONFIG_HOME", "config"}, {"XDG_CACHE_HOME", "cache"},
        {"XDG_DATA_HOME", "data"}, {"XDG_RUNTIME_DIR", "runtime"},
    };
    for (const auto &v : vars) {
        const QByteArray folder = QFile::encodeName(sandbox.path()) + '/' + v[1];
        if (::mkdir(folder.constData(), 0700) != 0 || ::setenv(v[0], folder.constData(), 1) != 0)
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    applyHeapPagePolicy(argv); // as the program runs
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    const std::string root = corpus();
    struct stat info {};
    if (::stat(root.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        std::printf("localserver_bench: no tree at %s; run /work/shared/bench/get-linux-corpus or set "
                    "TARNELO_BENCH_CORPUS. Nothing measured.\n",
                    root.c_str());
        return 0;
    }
    QTemporaryDir sandbox;
    if (!sandbox.isValid() || !redirectUserFolders(sandbox)) {
        std::fprintf(stderr, "localserver_bench: cannot make the temporary per-user folders\n");
        return 1;
    }
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Tarnelo"));
    initAppPaths();

    g_settings.groups().clear();
    g_settings.setAppBool(APP_STATECACHE_ENABLE, false);
    g_settings.setAppBool(APP_MONITOR_SEARCH_FOLDERS, false);
    const int group = g_settings.addGroup(QStringLiteral("linux"), -1, true, nullptr);
    g_settings.addLocationFields(group, QFile::decodeName(root.c_str()), QStringLiteral("*.*"), QString(), true, true,
                                 false, false, 0);
    g_groupMask = g_settings.groupMaskIndex(group);

    TextIndexWorker::createInstance();
    TextIndexWorker *worker = TextIndexWorker::instance();
    int scanStatus = -1;
    QObject::connect(worker, &TextIndexWorker::filesLoaded, &app, [&](int status) {
        scanStatus = status;
        app.quit();
    });
    QObject::connect(worker, &TextIndexWorker::scanAborted, &app, &QCoreApplication::quit);
    const Clock::time_point scanStart = Clock::now();
    worker->scan();
    app.exec();
    if (scanStatus != 0) {
        std::fprintf(stderr, "localserver_bench: the scan of %s failed (status %d)\n", root.c_str(), scanStatus);
        TextIndexWorker::destroyInstance();
        return 1;
    }
    std::printf("scanned %s: %d files in %.1f s\n", root.c_str(), g_textIndex.fileCount(),
                seconds(scanStart, Clock::now()));

    int status = 0;
    {
        LocalServer server;
        if (!server.start()) {
            std::fprintf(stderr, "localserver_bench: the local server does not listen\n");
            TextIndexWorker::destroyInstance();
            return 1;
        }
        g_socketPath = QFile::encodeName(localServerName()).toStdString();
        // The server answers on this thread's event loop; the clients run beside it.
        std::thread clients([&] {
            try {
                benchmark::RunSpecifiedBenchmarks();
            } catch (const std::exception &e) {
                std::fprintf(stderr, "localserver_bench: %s\n", e.what());
                status = 1;
            }
            QMetaObject::invokeMethod(&app, [] { QCoreApplication::quit(); }, Qt::QueuedConnection);
        });
        app.exec();
        clients.join();
    }
    benchmark::Shutdown();
    TextIndexWorker::destroyInstance();
    return status;
}
