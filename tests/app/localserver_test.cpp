/*
 * Tests LocalServer end to end over its local socket. Before each test, the Server fixture writes
 * four files under two groups, scans them through WorkerFixture, and starts the server on the
 * global index and settings. Requests are JSON objects built with req and requestBytes. Replies
 * come back through exchange, PlainExchange or OpenExchange as a list of JSON documents: the first
 * holds the header keys, later ones only FoundHits. WorkerGate scopes let requests pile up before
 * the worker answers, so tests can check queueing, busy replies and the order of answers.
 */
#include "app/localserver.h"

#include "app/localsocketname.h"
#include "app/support/socketexchange.h"
#include "app/support/workerfixture.h"
#include "app/textindexworker.h"
#include "engine/textindex.h"
#include "settings/settings_registry.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Inserts the pairs in the order given; if a key repeats, the later pair replaces the earlier one,
// as QJsonObject::insert does.
QJsonObject req(std::initializer_list<QPair<QString, QJsonValue>> fields)
{
    QJsonObject o;
    for (const auto &f : fields)
        o.insert(f.first, f.second);
    return o;
}

// Sorts the keys so that comparisons with fixed lists such as headerKeys do not depend on key
// order.
QStringList keys(const QJsonObject &o)
{
    QStringList k = o.keys();
    k.sort();
    return k;
}

// Keys of the first document of an accepted search, in sorted order; continuation documents carry
// FoundHits alone.
const QStringList headerKeys = {"Files", "FoundHits", "Message", "Total", "Version"};

// Two groups: "first" (mask 0) over tree/one, "second" (mask 1) over tree/two.
class Server : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QByteArray many;
        // The 8193 needle lines here and the one in long.txt give group 0 8194 hits, which an
        // unlimited search splits as 8192 in one document and 2 in a second.
        for (int i = 0; i < 8193; ++i)
            many += "needle " + QByteArray::number(i) + "\n";
        f.writeFile(QStringLiteral("one/many.txt"), many);
        f.writeFile(QStringLiteral("one/long.txt"), "a line\nneedle " + QByteArray(2000, 'y') + "\ncaf\xe9 unique\n");
        f.writeFile(QStringLiteral("two/alone.txt"), "lonely line\n");
        // The word is on both lines of this file, so a content search gives two entries and a
        // files search one.
        f.writeFile(QStringLiteral("two/paths.txt"), "paths paths\npaths\n");
        f.addGroup(QStringLiteral("first"), f.tree() + QStringLiteral("/one"));
        f.addGroup(QStringLiteral("second"), f.tree() + QStringLiteral("/two"));
        ASSERT_EQ(f.scan(), 0);
        // The fixture's searches rely on exactly these four files being indexed before the server
        // starts.
        ASSERT_EQ(g_textIndex.fileCount(), 4);
        ASSERT_TRUE(server.start());
    }

    // Sets op to searchraw unless the test chose its own, so tests give only the query, groups and
    // options.
    Exchange search(const QJsonObject &extra)
    {
        QJsonObject r = extra;
        if (!r.contains(QStringLiteral("op")))
            r.insert(QStringLiteral("op"), QStringLiteral("searchraw"));
        return exchange(requestBytes(r));
    }

    WorkerFixture f;
    LocalServer server;
};

struct DocumentsCase
{
    const char *name;
    int limit;
    QList<int> entriesPerDocument;
    int total;
};

class ServerSplit : public Server, public ::testing::WithParamInterface<DocumentsCase> {};

TEST_P(ServerSplit, WritesAtMost8192HitsADocument)
{
    const DocumentsCase &c = GetParam();
    QJsonObject r = req({{"query", "needle"}, {"groups", "[0]"}});
    // -2 stands for leaving the limit key out; every other value, -1 included, is sent as given.
    if (c.limit != -2)
        r.insert(QStringLiteral("limit"), c.limit);
    const Exchange e = search(r);
    ASSERT_TRUE(e.closed);
    ASSERT_TRUE(e.wellFormed);
    ASSERT_EQ(e.documents.size(), c.entriesPerDocument.size());
    for (int i = 0; i < e.documents.size(); ++i) {
        EXPECT_EQ(e.documents[i].value("FoundHits").toArray().size(), c.entriesPerDocument[i]);
        // Only the first document carries the header; each later one continues FoundHits under
        // that single key.
        EXPECT_EQ(keys(e.documents[i]), i == 0 ? headerKeys : QStringList{"FoundHits"});
    }
    // Total is the number of hits sent, so it is the limit when enough hits exist; with limit 9000
    // it is all 8194.
    EXPECT_EQ(e.documents[0].value("Total").toInt(), c.total);
    EXPECT_EQ(e.documents[0].value("Version").toString(), QStringLiteral("1.0.1"));
    EXPECT_EQ(e.documents[0].value("Files").toInt(), 4);
    EXPECT_EQ(e.documents[0].value("Message").toString(), QString());
}

// Documents split at 8192: limit 8193 gives {8192, 1}, limit 9000 finds only the 8194 hits there
// are ({8192, 2}), and a missing limit or -1 falls back to 63.
const DocumentsCase splitCases[] = {
    {"Exactly8192", 8192, {8192}, 8192},
    {"Over8192", 8193, {8192, 1}, 8193},
    {"All", 9000, {8192, 2}, 8194},
    {"LimitMissingIs63", -2, {63}, 63},
    {"LimitMinusOneIs63", -1, {63}, 63},
    {"LimitZero", 0, {0}, 0},
};

INSTANTIATE_TEST_SUITE_P(Limits, ServerSplit, ::testing::ValuesIn(splitCases),
                         [](const ::testing::TestParamInfo<DocumentsCase> &info) { return std::string(info.param.name); });

TEST_F(Server, HitEntriesCarryFileLineAndCutText)
{
    // Limit 10000 covers all 8194 hits, so the reply spans two documents.
    const Exchange e = search(req({{"query", "needle"}, {"groups", "[0]"}, {"limit", 10000}}));
    ASSERT_EQ(e.documents.size(), 2);
    const QJsonArray first = e.documents[0].value("FoundHits").toArray();
    QJsonObject longHit;
    // Searches the first document for the one hit from long.txt among the many from many.txt.
    for (const QJsonValue &v : first)
        if (v.toObject().value("File").toString().endsWith(QLatin1String("long.txt")))
            longHit = v.toObject();
    ASSERT_FALSE(longHit.isEmpty());
    EXPECT_EQ(longHit.value("File").toString(), f.tree() + QStringLiteral("/one/long.txt"));
    EXPECT_EQ(longHit.value("Line").toInt(), 2);
    // Result keeps the first 1024 characters of the line: the seven of "needle " and then 1017 of
    // the y's.
    EXPECT_EQ(longHit.value("Result").toString(), QString(QStringLiteral("needle ") + QString(2000, 'y')).left(1024));

    const Exchange accent = search(req({{"query", "unique"}, {"groups", "[0]"}}));
    ASSERT_EQ(accent.documents.size(), 1);
    const QJsonObject hit = accent.documents[0].value("FoundHits").toArray().at(0).toObject();
    EXPECT_EQ(hit.value("Result").toString(), QString::fromUtf8("caf\xc3\xa9 unique"));
    EXPECT_EQ(hit.value("Line").toInt(), 3);
}

TEST_F(Server, FilesOneGivesOneEntryPerFileWithPathsOnly)
{
    // files 1 gives one entry per file with only a File key, and Total counts files instead of
    // lines.
    const Exchange e = search(req({{"query", "paths"}, {"groups", "[1]"}, {"files", 1}}));
    ASSERT_EQ(e.documents.size(), 1);
    const QJsonArray hits = e.documents[0].value("FoundHits").toArray();
    ASSERT_EQ(hits.size(), 1);
    EXPECT_EQ(keys(hits[0].toObject()), QStringList{"File"});
    EXPECT_TRUE(hits[0].toObject().value("File").toString().endsWith(QLatin1String("/two/paths.txt")));
    EXPECT_EQ(e.documents[0].value("Total").toInt(), 1);

    // With contents the same query hits both lines of that file, each an entry of its own.
    const Exchange all = search(req({{"query", "paths"}, {"groups", "[1]"}}));
    ASSERT_EQ(all.documents.size(), 1);
    EXPECT_EQ(all.documents[0].value("Total").toInt(), 2);
    const QJsonArray entries = all.documents[0].value("FoundHits").toArray();
    ASSERT_EQ(entries.size(), 2);
    // Lines are numbered from 1, and entries come in line order.
    EXPECT_EQ(entries[0].toObject().value("Line").toInt(), 1);
    EXPECT_EQ(entries[1].toObject().value("Line").toInt(), 2);
}

struct GroupsCase
{
    const char *name;
    QJsonValue groups; // undefined: key left out
    int hits;          // -1: the "No Groups" message, -2: refused with a message that names refused
    const char *refused = nullptr;
};

class ServerGroups : public Server, public ::testing::WithParamInterface<GroupsCase> {};

TEST_P(ServerGroups, SelectsGroupBits)
{
    const GroupsCase &c = GetParam();
    QJsonObject r = req({{"query", "line"}});
    // Leaves the groups key out of the request when the case's value is undefined.
    if (!c.groups.isUndefined())
        r.insert(QStringLiteral("groups"), c.groups);
    const Exchange e = search(r);
    ASSERT_TRUE(e.closed);
    ASSERT_EQ(e.documents.size(), 1);
    // A refused or group-less search gets a reply with FoundHits, Message and Version only: no
    // Total and no Files.
    if (c.hits < 0) {
        const QString message = e.documents[0].value("Message").toString();
        if (c.hits == -1) {
            EXPECT_EQ(message, QStringLiteral("No Groups specified, please set active groups and search again"));
        } else {
            EXPECT_TRUE(message.contains(QLatin1String(c.refused))) << message.toStdString();
        }
        EXPECT_EQ(keys(e.documents[0]), (QStringList{"FoundHits", "Message", "Version"}));
        EXPECT_TRUE(e.documents[0].value("FoundHits").toArray().isEmpty());
    } else {
        EXPECT_EQ(e.documents[0].value("Total").toInt(), c.hits);
    }
}

// Groups are sent as text holding a JSON array of group numbers. A real JSON array, non-integers
// and unreadable text are quoted back as unreadable, and numbers with no group are named. The
// query "line" matches long.txt in group 0 and alone.txt in group 1, which gives the counts 1, 1
// and 2.
const GroupsCase groupsCases[] = {
    {"Missing", QJsonValue(QJsonValue::Undefined), -1},
    {"EmptyArray", "[]", -1},
    {"EmptyText", "", -1},
    {"NotJson", "zero", -2, "\"zero\" cannot be read"},
    {"NotAnArray", "0", -2, "\"0\" cannot be read"},
    {"CutShort", "[0", -2, "\"[0\" cannot be read"},
    {"RealArray", QJsonArray{0, 1}, -2, "[0,1] cannot be read"},
    {"Object", "{\"a\":1}", -2, "cannot be read"},
    {"Second", "[1]", 1},
    {"First", "[0]", 1},
    {"Both", "[0,1]", 2},
    {"SixtyFourNamesNoGroup", "[64]", -2, "No group has the number 64"},
    {"NotAnIntegerIsUnreadable", "[\"x\"]", -2, "[\"x\"]\" cannot be read"},
    {"FractionIsUnreadable", "[0.5]", -2, "cannot be read"},
    {"UnusedBit", "[5]", -2, "No group has the number 5"},
};

INSTANTIATE_TEST_SUITE_P(Groups, ServerGroups, ::testing::ValuesIn(groupsCases),
                         [](const ::testing::TestParamInfo<GroupsCase> &info) { return std::string(info.param.name); });

TEST_F(Server, Base64QueriesAreDecodedOrRefused)
{
    // op search decodes the query from Base64 before searching; the encoded text here finds one
    // hit in group 1.
    const Exchange ok = search(req({{"op", "search"}, {"query", "bG9uZWx5"}, {"groups", "[1]"}}));
    ASSERT_EQ(ok.documents.size(), 1);
    EXPECT_EQ(ok.documents[0].value("Total").toInt(), 1);
    QSignalSpy gui(&server, &LocalServer::guiSearch);
    // A query that is not Base64 is refused for both ops, with no Total, and guisearch then emits
    // no guiSearch.
    for (const char *op : {"search", "guisearch"}) {
        const Exchange bad = search(req({{"op", op}, {"query", "lonely!"}, {"groups", "[1]"}}));
        ASSERT_EQ(bad.documents.size(), 1) << op;
        EXPECT_TRUE(bad.documents[0].value("Message").toString().contains(QLatin1String("\"lonely!\" is not Base64")))
            << op;
        EXPECT_FALSE(bad.documents[0].contains("Total")) << op;
    }
    EXPECT_EQ(gui.count(), 0);
}

// Values a search cannot be made with are refused by name, with what is expected.
TEST_F(Server, SearchValuesAreRefusedByName)
{
    // The message for an out-of-range limit quotes resultCapacity as the largest allowed value.
    const QString most = QString::number(TextIndexWorker::resultCapacity());
    // Each request is refused only for the values it names. A limit above resultCapacity, or -2,
    // is quoted together with the maximum, while a string or a fraction is quoted alone. casesens
    // 3 and files 2 are out of range, but files 1 with casesens 2 is accepted.
    const struct
    {
        QJsonObject request;
        QStringList named; // empty: searched
    } cases[] = {
        {req({{"limit", TextIndexWorker::resultCapacity()}}), {}},
        {req({{"limit", -1}}), {}},
        {req({{"limit", TextIndexWorker::resultCapacity() + 1}}), {most}},
        {req({{"limit", 99999999999.0}}), {"99999999999", most}},
        {req({{"limit", -2}}), {"-2", most}},
        {req({{"limit", "5"}}), {"\"5\""}},
        {req({{"limit", 2.5}}), {"2.5"}},
        {req({{"casesens", 3}}), {"case setting 3"}},
        {req({{"files", 2}}), {"files setting 2"}},
        {req({{"files", 1}, {"casesens", 2}}), {}},
    };
    for (const auto &c : cases) {
        QJsonObject r = c.request;
        r.insert(QStringLiteral("query"), QStringLiteral("lonely"));
        r.insert(QStringLiteral("groups"), QStringLiteral("[1]"));
        const Exchange e = search(r);
        // The compact request text labels each failure so the failing case can be told apart.
        const QString shown = QString::fromUtf8(QJsonDocument(c.request).toJson(QJsonDocument::Compact));
        ASSERT_EQ(e.documents.size(), 1) << shown.toStdString();
        const QString message = e.documents[0].value("Message").toString();
        EXPECT_EQ(message.isEmpty(), c.named.isEmpty()) << shown.toStdString() << message.toStdString();
        for (const QString &named : c.named)
            EXPECT_TRUE(message.contains(named)) << shown.toStdString() << message.toStdString();
        // Total is present exactly when the search was made.
        EXPECT_EQ(e.documents[0].contains("Total"), c.named.isEmpty()) << shown.toStdString();
    }
}

TEST_F(Server, BusyWhileScanning)
{
    // entered tells the test that the worker is inside scanComplete, and open lets it leave.
    QSemaphore entered, open;
    QObject direct;
    // scanComplete is sent while the worker still says it scans; holding it there keeps it so.
    QObject::connect(f.worker(), &TextIndexWorker::scanComplete, &direct,
                     [&] {
                         // With a direct connection this runs on the thread that emits
                         // scanComplete, which then stays blocked, and so stays Scanning, until
                         // open is released.
                         entered.release();
                         open.acquire();
                     },
                     Qt::DirectConnection);
    QSignalSpy loaded(f.worker(), &TextIndexWorker::filesLoaded);
    f.worker()->scan();
    entered.acquire();
    ASSERT_EQ(f.worker()->state(), TextIndexWorker::Scanning);

    const Exchange busy = search(req({{"query", "needle"}, {"groups", "[0]"}}));
    ASSERT_EQ(busy.documents.size(), 1);
    EXPECT_EQ(busy.documents[0].value("Message").toString(),
              QStringLiteral("Tarnelo is busy. Please wait until scanning and loading is done then search again"));
    // A busy reply has Files but no Total.
    EXPECT_EQ(keys(busy.documents[0]), (QStringList{"Files", "FoundHits", "Message", "Version"}));

    // A request that changes the group list waits for the scan.
    QSignalSpy added(&server, &LocalServer::newGroupAdded);
    const QByteArray setup = requestBytes(req({{"op", "setupgroups"},
        {"data", "{Projects:[{\"Name\":\"late\",\"Locations\":[{\"Path\":\"/tmp\",\"Include\":[\"c\"]}]}]}"}}));
    // A bare socket is used so the test can watch the request wait without blocking on its reply.
    QLocalSocket client;
    client.connectToServer(localServerName());
    ASSERT_TRUE(client.waitForConnected(5000));
    client.write(setup);
    QTest::qWait(300);
    // After 300 ms the group is still not added, because the setup request waits while the scan is
    // held.
    EXPECT_EQ(added.count(), 0);
    EXPECT_FALSE(g_settings.hasGroupNamed(QStringLiteral("late")));
    // Lets scanComplete return; the held setupgroups request then runs and emits newGroupAdded.
    open.release();
    ASSERT_TRUE(waitForSignal(added, 30000));
    EXPECT_TRUE(g_settings.hasGroupNamed(QStringLiteral("late")));
}

TEST_F(Server, ScriptSearchesQueuedTogetherAreEachAnsweredWithTheirOwnHits)
{
    struct Queued
    {
        const char *query;
        const char *groups;
        const char *file;  // the one file every hit must name
        int total;
    };
    // Each query matches only the lines of one file, so a hit that names another file would show
    // an answer sent to the wrong client.
    const Queued table[] = {
        {"\"a line\"", "[0]", "long.txt", 1},
        {"lonely", "[1]", "alone.txt", 1},
        {"unique", "[0]", "long.txt", 1},
        {"paths", "[1]", "paths.txt", 2},
    };
    // Requests are counted from here, so the waits below see only this test's requests.
    const uint64_t before = f.worker()->requestCounter();
    std::vector<std::unique_ptr<OpenExchange>> exchanges;
    {
        WorkerGate gate(f.worker());
        for (const Queued &q : table) {
            exchanges.push_back(std::make_unique<OpenExchange>(
                requestBytes(req({{"op", "searchraw"}, {"query", q.query}, {"groups", q.groups}}))));
            // Each request is sent only after the worker has counted the previous one, so all four
            // are queued in table order while the gate holds the worker.
            ASSERT_TRUE(QTest::qWaitFor([&] { return f.worker()->requestCounter() == before + exchanges.size(); }, 10000));
        }
    }
    // The gate has ended here, and the queued searches are answered.
    for (size_t i = 0; i < exchanges.size(); ++i) {
        ASSERT_TRUE(exchanges[i]->waitUntilClosed()) << table[i].query;
        const QList<QJsonObject> &documents = exchanges[i]->result().documents;
        ASSERT_EQ(documents.size(), 1) << table[i].query;
        EXPECT_EQ(documents[0].value("Message").toString(), QString()) << table[i].query;
        EXPECT_EQ(documents[0].value("Total").toInt(), table[i].total) << table[i].query;
        const QJsonArray hits = documents[0].value("FoundHits").toArray();
        EXPECT_EQ(hits.size(), table[i].total) << table[i].query;
        for (const QJsonValue &hit : hits)
            EXPECT_TRUE(hit.toObject().value("File").toString().endsWith(QLatin1String(table[i].file))) << table[i].query;
    }
}

TEST_F(Server, QueriesWithoutATermAreAnsweredEmpty)
{
    // An empty query, one with only an excluded term, and blanks alone all lack a term to search
    // for, yet get a full header with Total 0 and no message.
    for (const char *query : {"", "-needle", "   "}) {
        const Exchange e = search(req({{"query", query}, {"groups", "[0]"}}));
        ASSERT_TRUE(e.closed) << query;
        ASSERT_EQ(e.documents.size(), 1) << query;
        EXPECT_EQ(keys(e.documents[0]), headerKeys) << query;
        EXPECT_EQ(e.documents[0].value("Total").toInt(), 0) << query;
        EXPECT_TRUE(e.documents[0].value("FoundHits").toArray().isEmpty()) << query;
        EXPECT_EQ(e.documents[0].value("Message").toString(), QString()) << query;
    }
}

TEST_F(Server, AWindowSearchNeitherOvertakesNorTakesAScriptsSearch)
{
    // From here the fixture records the window's search results in f.received.
    f.collectSearches();
    const uint64_t before = f.worker()->requestCounter();
    std::unique_ptr<OpenExchange> script;
    uint64_t windowSearch = 0;
    {
        WorkerGate gate(f.worker());
        script = std::make_unique<OpenExchange>(requestBytes(req({{"op", "searchraw"}, {"query", "lonely"}, {"groups", "[1]"}})));
        // The script's search is queued before the window searches are made.
        ASSERT_TRUE(QTest::qWaitFor([&] { return f.worker()->requestCounter() == before + 1; }, 10000));
        // As a search tab asks while its user types: each search cancels the window's earlier ones.
        for (const char *typed : {"u", "un", "uni", "uniq"})
            windowSearch = f.worker()->search(QString::fromLatin1(typed), 100, -1, 0, 0, 3, ~groupMask_t(0));
    }
    ASSERT_TRUE(script->waitUntilClosed());
    const QList<QJsonObject> &documents = script->result().documents;
    ASSERT_EQ(documents.size(), 1);
    EXPECT_EQ(documents[0].value("Message").toString(), QString());
    EXPECT_EQ(documents[0].value("Total").toInt(), 1);
    const QJsonArray hits = documents[0].value("FoundHits").toArray();
    ASSERT_EQ(hits.size(), 1);
    EXPECT_TRUE(hits[0].toObject().value("File").toString().endsWith(QLatin1String("alone.txt")));
    // The window got the answer to its last search only.
    ASSERT_TRUE(f.waitForSearches(1));
    // The extra 100 ms gives time for any further window result to arrive, so the size check below
    // would see it.
    QTest::qWait(100);
    ASSERT_EQ(f.received.size(), 1u);
    // Only the last of the four window searches is answered; each cancelled the one before it.
    EXPECT_EQ(f.received[0].requestId, windowSearch);
    EXPECT_EQ(f.received[0].hits.size(), 1u);
}

TEST_F(Server, GroupList)
{
    // The group added with false is inactive and is left out of the list.
    g_settings.addGroup(QStringLiteral("off"), -1, false, nullptr);
    Exchange e = exchange(requestBytes(req({{"op", "getgroups"}})));
    ASSERT_EQ(e.documents.size(), 1);
    EXPECT_EQ(keys(e.documents[0]), (QStringList{"Files", "Groups", "Message", "Version"}));
    const QJsonArray groups = e.documents[0].value("Groups").toArray();
    ASSERT_EQ(groups.size(), 2);
    EXPECT_EQ(groups[0].toObject().value("Name").toString(), QStringLiteral("first"));
    // Mask is sent as text of the group's number, not as a JSON number.
    EXPECT_EQ(groups[0].toObject().value("Mask").toString(), QStringLiteral("0"));
    EXPECT_EQ(groups[1].toObject().value("Mask").toString(), QStringLiteral("1"));

    // With every group inactive, the reply keeps the same keys but lists no group.
    for (auto &g : g_settings.groups())
        g.active = false;
    e = exchange(requestBytes(req({{"op", "getgroups"}})));
    ASSERT_EQ(e.documents.size(), 1);
    EXPECT_EQ(keys(e.documents[0]), (QStringList{"Files", "Groups", "Message", "Version"}));
    EXPECT_TRUE(e.documents[0].value("Groups").toArray().isEmpty());

    // With no groups at all, the reply carries a message.
    g_settings.groups().clear();
    e = exchange(requestBytes(req({{"op", "getgroups"}})));
    ASSERT_EQ(e.documents.size(), 1);
    EXPECT_EQ(e.documents[0].value("Message").toString(), QStringLiteral("No groups has been added inside Tarnelo"));
}

TEST_F(Server, SetupGroupsAddsTheProjectsAndSaysSo)
{
    QSignalSpy added(&server, &LocalServer::newGroupAdded);
    // The Projects key is unquoted. The first location has a trailing slash, and the last location
    // has no Include.
    const QString data = QStringLiteral(
        "{Projects:[{\"Name\":\"proj\",\"Locations\":[{\"Path\":\"%1/one/\",\"Include\":[\".cpp\",\".h\"]},"
        "{\"Path\":\"%1/two\",\"Include\":[]}]},"
        "{\"Name\":\"more\",\"Locations\":[{\"Path\":\"%1\"}]}]}")
                             .arg(f.tree());
    const Exchange e = exchange(requestBytes(req({{"op", "setupgroups"}, {"data", data}})));
    EXPECT_TRUE(e.closed);
    ASSERT_EQ(e.documents.size(), 1);
    EXPECT_EQ(keys(e.documents[0]), (QStringList{"Message", "Setup Group", "Version"}));
    EXPECT_EQ(e.documents[0].value("Message").toString(), QString());
    ASSERT_EQ(added.count(), 1);
    // Both signal arguments list positions 2 and 3, which the new groups take after the fixture's
    // two.
    EXPECT_EQ(added.at(0).at(0).value<QVector<int>>(), (QVector<int>{2, 3}));
    EXPECT_EQ(added.at(0).at(1).value<QVector<int>>(), (QVector<int>{2, 3}));
    ASSERT_EQ(g_settings.groups().size(), 4u);
    const Settings_User::group_t &g = g_settings.groups()[2];
    EXPECT_EQ(g.name, QStringLiteral("proj"));
    EXPECT_TRUE(g.active);
    ASSERT_EQ(g.locations.size(), 2u);
    // The trailing slash sent in the request is dropped from the stored path.
    EXPECT_EQ(g.locations[0].path, f.tree() + QStringLiteral("/one"));
    // Each extension is turned into a pattern ending in a semicolon: .cpp and .h become
    // *.cpp;*.h;.
    EXPECT_EQ(g.locations[0].include, QStringLiteral("*.cpp;*.h;"));
    EXPECT_TRUE(g.locations[0].recursive);
    EXPECT_FALSE(g.locations[0].incbin);
    EXPECT_FALSE(g.locations[0].onlyfilenames);
    EXPECT_EQ(g.locations[1].path, f.tree() + QStringLiteral("/two"));
    EXPECT_EQ(g.locations[1].include, QString());
    EXPECT_EQ(g_settings.groups()[3].name, QStringLiteral("more"));
}

struct RejectCase
{
    const char *name;
    const char *op;
    const char *data;
    const char *key;
    const char *message;
};

class ServerRejects : public Server, public ::testing::WithParamInterface<RejectCase> {};

TEST_P(ServerRejects, AnswersWithTheMessage)
{
    const RejectCase &c = GetParam();
    QSignalSpy added(&server, &LocalServer::newGroupAdded);
    QSignalSpy folders(&server, &LocalServer::addNewGroupAndLocation);
    // The op's payload is sent as text under data.
    const Exchange e = exchange(requestBytes(req({{"op", c.op}, {"data", c.data}})));
    ASSERT_TRUE(e.closed);
    ASSERT_EQ(e.documents.size(), 1);
    // The reply's list key depends on the op: Setup Group for setupgroups and Add group for
    // addgroupdata.
    QStringList expectedKeys{QLatin1String(c.key), "Message", "Version"};
    expectedKeys.sort();
    EXPECT_EQ(keys(e.documents[0]), expectedKeys);
    EXPECT_EQ(e.documents[0].value("Message").toString(), QLatin1String(c.message));
    EXPECT_TRUE(e.documents[0].value(c.key).toArray().isEmpty());
    // A rejection is all or nothing: neither signal is emitted and the group count stays at the
    // fixture's two.
    EXPECT_EQ(added.count() + folders.count(), 0);
    EXPECT_EQ(g_settings.groups().size(), 2u);
}

const char setupInvalid[] = "Invalid json specified, please send projects and filters needed.";
// A message lists every problem it finds, numbering projects and locations from 1. Anything that
// is not a string, like 42, is quoted as it appears in the JSON.
const RejectCase rejectCases[] = {
    {"SetupPathNotThere", "setupgroups", "{\"Projects\":[{\"Name\":\"a\",\"Locations\":[{\"Path\":\"/a\"}]}]}",
     "Setup Group",
     "Nothing was set up. Project 1 (\"a\"), location 1: the Path \"/a\" is not an existing folder given by its "
     "absolute path."},
    {"SetupRelativePath", "setupgroups", "{Projects:[{\"Name\":\"a\",\"Locations\":[{\"Path\":\"one\"}]}]}",
     "Setup Group",
     "Nothing was set up. Project 1 (\"a\"), location 1: the Path \"one\" is not an existing folder given by its "
     "absolute path."},
    {"SetupNameTaken", "setupgroups", "{Projects:[{\"Name\":\"first\",\"Locations\":[{\"Path\":\"/\"}]},7]}",
     "Setup Group",
     "Nothing was set up. Project 1 (\"first\"): a group of this name exists already. Project 2 is not an object "
     "with a Name and Locations."},
    {"FoldersNotThere", "addgroupdata", "{\"folders\":[\"/\",\"/not/there\",42,\"\",\"rel\"]}", "Add group",
     "Not existing folders given by their absolute paths: \"/not/there\", 42, \"\", \"rel\". Nothing was added."},
    {"SetupEmpty", "setupgroups", "{Projects:[]}", "Setup Group", setupInvalid},
    {"SetupNotJson", "setupgroups", "nonsense", "Setup Group", setupInvalid},
    {"SetupNotArray", "setupgroups", "{Projects:{}}", "Setup Group", setupInvalid},
    {"FoldersMissing", "addgroupdata", "{\"actionIndex\":2}", "Add group",
     "Invalid json specified, folders is not valid please add json array folders."},
    {"FoldersEmpty", "addgroupdata", "{\"folders\":[]}", "Add group",
     "Invalid json specified, not enough folders please add one or more."},
};

INSTANTIATE_TEST_SUITE_P(Data, ServerRejects, ::testing::ValuesIn(rejectCases),
                         [](const ::testing::TestParamInfo<RejectCase> &info) { return std::string(info.param.name); });

TEST_F(Server, WindowRequestsBecomeSignals)
{
    QSignalSpy gui(&server, &LocalServer::guiSearch);
    QSignalSpy rescan(&server, &LocalServer::rescan);
    QSignalSpy reload(&server, &LocalServer::reload);
    QSignalSpy folders(&server, &LocalServer::addNewGroupAndLocation);
    QSignalSpy command(&server, &LocalServer::command);

    // The second folder has a trailing slash, which is gone in the signal's argument.
    const QString addFolders = QStringLiteral("{\"actionIndex\":2,\"folders\":[\"%1/one\",\"%1/two/\"]}").arg(f.tree());
    const struct
    {
        QJsonObject request;
        QSignalSpy *spy;
        const char *message; // what the answer says: empty when taken, else held or refused
        bool held;
    } cases[] = {
        {req({{"op", "guisearch"}, {"query", "aGk="}}), &gui, "", false},
        {req({{"op", "guisearchraw"}, {"query", "aGk="}}), &gui, "", false},
        {req({{"op", "action"}, {"data", "reload"}}), &reload, "", false},
        {req({{"op", "action"}, {"data", "rescan"}}), &rescan, "", false},
        {req({{"op", "action"}, {"data", "other"}}), nullptr, "Unknown action \"other\": expected reload or rescan.", false},
        {req({{"op", "addgroupdata"}, {"data", addFolders}}), &folders,
         "The folders wait for the user in the window: they are added once the user confirms them there.", true},
        {req({{"op", "Search"}, {"x", 1}}), &command,
         "Unknown request \"Search\": expected an \"op\" of search, searchraw, guisearch, guisearchraw, getgroups, "
         "setupgroups, addgroupdata or action.", false},
        {req({{"query", "no op"}}), &command,
         "Unknown request without an \"op\": expected an \"op\" of search, searchraw, guisearch, guisearchraw, "
         "getgroups, setupgroups, addgroupdata or action.", false},
    };
    for (const auto &c : cases) {
        // Counts are read before each request, so each case checks that exactly one signal came
        // from its own request.
        const int before = c.spy ? c.spy->count() : 0;
        const Exchange e = exchange(requestBytes(c.request));
        EXPECT_TRUE(e.closed);
        ASSERT_EQ(e.documents.size(), 1);
        EXPECT_EQ(e.documents[0].value("Message").toString(), QLatin1String(c.message));
        EXPECT_EQ(e.documents[0].value("Held").toBool(), c.held);
        if (c.spy) {
            EXPECT_EQ(c.spy->count(), before + 1) << c.message;
        }
    }
    // guisearch passes the decoded query, and guisearchraw passes the text as sent.
    ASSERT_EQ(gui.count(), 2);
    EXPECT_EQ(gui.at(0).at(0).toString(), QStringLiteral("hi"));
    EXPECT_EQ(gui.at(1).at(0).toString(), QStringLiteral("aGk="));
    EXPECT_EQ(reload.count(), 1);
    EXPECT_EQ(rescan.count(), 1);
    ASSERT_EQ(folders.count(), 1);
    EXPECT_EQ(folders.at(0).at(0).toInt(), 2);
    EXPECT_EQ(folders.at(0).at(1).toStringList(), (QStringList{f.tree() + "/one", f.tree() + "/two"}));
    // Both unknown requests emit command with the whole request object, so the first one's x can
    // be read back.
    ASSERT_EQ(command.count(), 2);
    EXPECT_EQ(command.at(0).at(0).toJsonObject().value("x").toInt(), 1);
}

struct BadInputCase
{
    const char *name;
    QByteArray bytes;
};

class ServerBadInput : public Server, public ::testing::WithParamInterface<BadInputCase> {};

TEST_P(ServerBadInput, ClosesWithoutReplyAndKeepsServing)
{
    // Tightens the server's request limits for this test so each bad input is dealt with well
    // within the 20 s exchange.
    server.setRequestLimits(500, 1024 * 1024);
    const Exchange e = exchange(GetParam().bytes, 20000);
    EXPECT_TRUE(e.closed);
    EXPECT_TRUE(e.bytes.isEmpty());
    // After each bad input, a normal request is still answered.
    const Exchange next = exchange(requestBytes(req({{"op", "searchraw"}, {"query", "lonely"}, {"groups", "[1]"}})));
    ASSERT_EQ(next.documents.size(), 1);
    EXPECT_EQ(next.documents[0].value("Total").toInt(), 1);
}

// EmptyObject is closed without a reply, unlike an object lacking op but holding other keys, which
// gets an Unknown request message.
const BadInputCase badInputs[] = {
    {"NotJson", "hello there"},
    {"Array", "[{\"op\":\"getgroups\"}]"},
    {"EmptyObject", "{}"},
    {"BrokenObject", "{\"op\": getgroups}"},
    {"NothingSent", ""},
    {"Unfinished", "{\"op\":\"getgroups\""},
    {"HundredMegabytes", "{\"op\":\"searchraw\",\"query\":\"" + QByteArray(100 * 1024 * 1024, 'a') + "\"}"},
};

INSTANTIATE_TEST_SUITE_P(Requests, ServerBadInput, ::testing::ValuesIn(badInputs),
                         [](const ::testing::TestParamInfo<BadInputCase> &info) { return std::string(info.param.name); });

TEST_F(Server, AClientLeavingMidReplyDoesNotDisturbOthers)
{
    {
        QLocalSocket leaving;
        leaving.connectToServer(localServerName());
        ASSERT_TRUE(leaving.waitForConnected(5000));
        leaving.write(requestBytes(req({{"op", "searchraw"}, {"query", "needle"}, {"groups", "[0]"}, {"limit", 10000}})));
        ASSERT_TRUE(leaving.waitForBytesWritten(5000));
        // Waiting for the first bytes makes the abort come in the middle of the two-document
        // reply.
        ASSERT_TRUE(QTest::qWaitFor([&] { return leaving.bytesAvailable() > 0; }, 30000));
        leaving.abort();
    }
    const Exchange next = exchange(requestBytes(req({{"op", "getgroups"}})));
    ASSERT_EQ(next.documents.size(), 1);
    EXPECT_EQ(next.documents[0].value("Groups").toArray().size(), 2);
}

// Shutting the write side ends the request; the replies still come, whole, while the client
// reads.
TEST_F(Server, AHalfClosedRequestIsAnsweredInFull)
{
    // The first request gives a reply that spans two documents; the second is a single short
    // document.
    const QJsonObject requests[] = {
        req({{"op", "searchraw"}, {"query", "needle"}, {"groups", "[0]"}, {"limit", 10000}}),
        req({{"op", "getgroups"}}),
    };
    const QByteArray path = QFile::encodeName(localServerName());
    for (const QJsonObject &request : requests) {
        SCOPED_TRACE(request.value("op").toString().toStdString());
        // The reply over a connection that stays open is the reference the half-closed reply must
        // equal.
        const Exchange whole = exchange(requestBytes(request));
        ASSERT_FALSE(whole.documents.isEmpty());
        std::unique_ptr<PlainExchange> halfClosed;
        {
            // The server sees the end of the input before the search is answered.
            WorkerGate gate(f.worker());
            // The third argument shuts the write side after sending, while the gate keeps the
            // worker from answering.
            halfClosed = std::make_unique<PlainExchange>(path, requestBytes(request), true);
            QTest::qWait(300);
        }
        ASSERT_TRUE(halfClosed->waitUntilClosed());
        EXPECT_TRUE(halfClosed->result().wellFormed);
        // The half-closed client gets the same documents as the reference, none cut off.
        EXPECT_EQ(halfClosed->result().documents, whole.documents);
    }
}

TEST_F(Server, AConnectionWithoutRoomIsToldSo)
{
    // Connections that have begun a request are not dropped to make room.
    std::vector<std::unique_ptr<QLocalSocket>> held;
    // Fills every place with a connection that has sent "{", an object begun but unfinished.
    for (int i = 0; i < LocalServer::maxConnections; ++i) {
        held.push_back(std::make_unique<QLocalSocket>());
        QLocalSocket &socket = *held.back();
        socket.connectToServer(localServerName());
        // The server accepts on this thread: it must run while the others connect.
        ASSERT_TRUE(QTest::qWaitFor([&] { return socket.state() == QLocalSocket::ConnectedState; }, 2000));
        socket.write("{");
        ASSERT_TRUE(QTest::qWaitFor([&] { return socket.bytesToWrite() == 0; }, 2000));
    }
    // Gives the server time to read the opening bytes of every held connection.
    QTest::qWait(200);
    // One more connection finds no room and must get a busy reply instead of being dropped.
    const Exchange e = exchange(requestBytes(req({{"op", "action"}, {"data", "rescan"}})), 5000);
    EXPECT_TRUE(e.closed);
    ASSERT_EQ(e.documents.size(), 1) << e.bytes.constData();
    EXPECT_EQ(e.documents[0].value("Message").toString(),
              QStringLiteral("Tarnelo is busy with other connections, please try again"));
}

// A request whose bytes wait unread when the server takes its connection is answered, or told
// the server is busy; it is never closed without a word.
TEST_F(Server, RequestsWaitingUnreadAreAnsweredOrToldBusy)
{
    const QByteArray path = QFile::encodeName(localServerName());
    const QByteArray request = requestBytes(req({{"op", "searchraw"}, {"query", "lonely"}, {"groups", "[1]"}}));
    const uint64_t before = f.worker()->requestCounter();
    std::vector<std::unique_ptr<PlainExchange>> served;
    std::vector<std::unique_ptr<PlainExchange>> piled;
    {
        WorkerGate gate(f.worker());
        // All places but a few taken by searches that wait their turn.
        for (int i = 0; i < LocalServer::maxConnections - 10; ++i) {
            served.push_back(std::make_unique<PlainExchange>(path, request, false));
            ASSERT_TRUE(QTest::qWaitFor([&] { return f.worker()->requestCounter() == before + served.size(); }, 30000));
        }
        // More connect and send while the server is busy elsewhere (this thread does not turn
        // its loop): it takes them all at once, their requests waiting unread; as many as the
        // socket lets wait to be taken.
        for (int i = 0; i < 40; ++i)
            piled.push_back(std::make_unique<PlainExchange>(path, request, false));
        // Each is closed or waits its turn.
        ASSERT_TRUE(QTest::qWaitFor([&] {
            // Each piled request is either closed already or counted by the worker beyond the
            // served ones; together they must account for all 40.
            size_t closed = 0;
            for (const auto &exchange : piled)
                closed += exchange->waitUntilClosed(0) ? 1 : 0;
            return closed + (f.worker()->requestCounter() - before - served.size()) == piled.size();
        }, 30000));
    }
    for (const auto &exchange : piled) {
        ASSERT_TRUE(exchange->waitUntilClosed());
        const Exchange &result = exchange->result();
        // Every piled connection gets exactly one document before it closes, either the answer or
        // the busy message.
        ASSERT_EQ(result.documents.size(), 1) << "closed without a word: " << result.bytes.constData();
        const QString message = result.documents[0].value("Message").toString();
        // An empty message means the search was made; the only other reply allowed is the busy
        // message.
        if (message.isEmpty())
            EXPECT_EQ(result.documents[0].value("Total").toInt(), 1);
        else
            EXPECT_EQ(message, QStringLiteral("Tarnelo is busy with other connections, please try again"));
    }
    for (const auto &exchange : served) {
        ASSERT_TRUE(exchange->waitUntilClosed());
        ASSERT_EQ(exchange->result().documents.size(), 1) << exchange->result().bytes.constData();
        EXPECT_EQ(exchange->result().documents[0].value("Total").toInt(), 1);
    }
}

// A search that waits its turn longer than a client waits in silence: the server tells the
// client meanwhile, with blanks before the answer, which stays whole.
TEST_F(Server, ASearchWaitingItsTurnIsToldItStillWaits)
{
    const QByteArray request = requestBytes(req({{"op", "searchraw"}, {"query", "lonely"}, {"groups", "[1]"}}));
    const uint64_t before = f.worker()->requestCounter();
    QLocalSocket waiting;
    QByteArray bytes;
    {
        WorkerGate gate(f.worker());
        waiting.connectToServer(localServerName());
        ASSERT_TRUE(waiting.waitForConnected(5000));
        waiting.write(request);
        ASSERT_TRUE(QTest::qWaitFor([&] { return f.worker()->requestCounter() == before + 1; }, 30000));
        ASSERT_TRUE(QTest::qWaitFor([&] {
            bytes += waiting.readAll();
            return bytes.size() >= 3;
        }, 10 * LocalServer::stillQueuedMs));
        // Everything sent while waiting is blanks, so nothing could be mistaken for the start of
        // the answer.
        EXPECT_EQ(bytes, QByteArray(bytes.size(), ' '));
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return waiting.state() == QLocalSocket::UnconnectedState; }, 30000));
    bytes += waiting.readAll();
    bool wellFormed = false;
    // The blanks are whitespace before the JSON, so the stream still splits into one well-formed
    // document.
    const QList<QJsonObject> documents = splitDocuments(bytes, &wellFormed);
    EXPECT_TRUE(wellFormed);
    ASSERT_EQ(documents.size(), 1) << bytes.constData();
    EXPECT_EQ(documents[0].value("Total").toInt(), 1);
}

// How long the server waits for a reader that takes nothing of a large answer.
constexpr int kSendBoundMs = 3000;

struct SlowReaderCase
{
    const char *name;
    ReadingPace pace;
    bool whole; // the reader gets the whole answer
};

class ServerSlowReader : public Server, public ::testing::WithParamInterface<SlowReaderCase> {};

// The bound counts the time without progress, not the whole send.
TEST_P(ServerSlowReader, IsServedWhileItKeepsReading)
{
    const SlowReaderCase &c = GetParam();
    const QByteArray request = requestBytes(req({{"op", "searchraw"}, {"query", "needle"}, {"groups", "[0]"}, {"limit", 10000}}));
    // The reply through exchange is the reference for the full answer.
    const Exchange fast = exchange(request);
    ASSERT_EQ(fast.documents.size(), 2);
    // Lowers the bound on waiting for the reader to kSendBoundMs for the slow client only.
    server.setRequestLimits(kSendBoundMs, 1024 * 1024);
    PlainExchange slow(QFile::encodeName(localServerName()), request, false);
    ASSERT_TRUE(slow.result().connected);
    // The reader takes its pieces through a socket of its own, the server's loop turning between.
    QByteArray bytes;
    qint64 elapsedMs = 0;
    ASSERT_TRUE(readAtPace(slow.descriptor(), c.pace, &bytes, &elapsedMs));
    if (c.whole) {
        // The test's premise: reading took far longer than the bound, in all.
        ASSERT_GT(elapsedMs, 2 * kSendBoundMs);
        EXPECT_EQ(bytes, fast.bytes);
    } else {
        // A reader that stops for longer than the bound loses the rest of the answer.
        EXPECT_LT(bytes.size(), fast.bytes.size());
    }
}

const SlowReaderCase slowReaders[] = {
    {"ReadingSteadily", {0, 100, 16 * 1024}, true},
    {"StoppingLongerThanTheBound", {2 * kSendBoundMs, 1, 1024 * 1024}, false},
};

INSTANTIATE_TEST_SUITE_P(Readers, ServerSlowReader, ::testing::ValuesIn(slowReaders),
                         [](const ::testing::TestParamInfo<SlowReaderCase> &info) { return std::string(info.param.name); });

TEST_F(Server, AStaleSocketFileIsReplacedButALiveServerIsNot)
{
    // While the fixture's server is live, a second server on the same name fails to start.
    LocalServer second;
    EXPECT_FALSE(second.start());
    server.close();
    // A socket file with nobody behind it, as a crashed instance leaves it.
    const QByteArray path = QFile::encodeName(localServerName());
    // Binding makes the socket file, and closing it leaves the file with no listener.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // strncpy copies at most one byte less than sun_path, so the zeroed addr keeps a terminator.
    std::strncpy(addr.sun_path, path.constData(), sizeof addr.sun_path - 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr), 0);
    ::close(fd);
    ASSERT_TRUE(QFile::exists(localServerName()));
    // The second server takes over the name once nothing answers behind the file.
    EXPECT_TRUE(second.start());
    const Exchange e = exchange(requestBytes(req({{"op", "getgroups"}})));
    EXPECT_EQ(e.documents.size(), 1);
}

TEST_F(Server, APeerOfAnotherUserIsRefused)
{
    if (::getuid() != 0)
        GTEST_SKIP() << "needs root to connect as another user";
    // Let the other user reach the socket so that only the peer check stands in the way.
    const QByteArray path = QFile::encodeName(localServerName());
    // The runtime directory is opened up along with the socket itself, so only the server's check
    // on the peer can refuse the other user.
    const QByteArray runtime = QFile::encodeName(f.sandbox.path(QStringLiteral("runtime")));
    ::chmod(QFile::encodeName(f.sandbox.root()).constData(), 0755);
    ::chmod(runtime.constData(), 0755);
    ::chmod(path.constData(), 0777);
    // The child reports its outcome through this pipe as a single character.
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        // Child: connect as "nobody", send a request and report how many bytes came back.
        char result = 'x';
        // The group is dropped before the user, since after setuid a non-root process can no
        // longer call setgid.
        if (::setgid(65534) == 0 && ::setuid(65534) == 0) {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un addr{};
            addr.sun_family = AF_UNIX;
            std::strncpy(addr.sun_path, path.constData(), sizeof addr.sun_path - 1);
            if (::connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) == 0) {
                const char request[] = "{\"op\":\"getgroups\"}";
                (void)!::write(fd, request, sizeof request - 1);
                char buf[64];
                // 'r' means a reply came, 'c' that the connection was closed without bytes, 'n'
                // that the connect failed, and 'x' that the user could not be switched.
                result = ::read(fd, buf, sizeof buf) > 0 ? 'r' : 'c';
            } else {
                result = 'n';
            }
        }
        (void)!::write(pipeFds[1], &result, 1);
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    char result = 0;
    // Polls with a zero timeout inside qWaitFor, so the event loop keeps turning and the server
    // can accept and refuse the child.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        pollfd p{pipeFds[0], POLLIN, 0};
        return ::poll(&p, 1, 0) > 0;
    }, 10000));
    ASSERT_EQ(::read(pipeFds[0], &result, 1), 1);
    ::close(pipeFds[0]);
    ::waitpid(child, nullptr, 0);
    ::chmod(runtime.constData(), 0700);
    // The child connected but was closed without any bytes.
    EXPECT_EQ(result, 'c');
    // After the refusal, the server still answers its own user.
    const Exchange e = exchange(requestBytes(req({{"op", "getgroups"}})));
    EXPECT_EQ(e.documents.size(), 1);
}

} // namespace
