/*
 * Tests runClient, which sends a parsed command line's request to the running instance over a
 * local socket, copies the answer to one stream, and reports how the exchange ended on another
 * stream and in its return value. Each test runs in an AppSandbox, where localServerName lies in
 * the sandbox's runtime folder. A ScriptedPeer listening on that name plays the instance by
 * sending fixed chunks. The last runClient argument is the wait in milliseconds: the 500 ms cases
 * report 0.5 seconds. Status 0 means answered, 1 no, cut or unreadable answer, and 2 refused.
 */
#include "app/client.h"
#include "app/commandline.h"
#include "app/localsocketname.h"

#include "app/support/appsandbox.h"
#include "app/support/scriptedpeer.h"

#include <QFile>
#include <QJsonDocument>
#include <QLocalSocket>
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

namespace {

// Two temporary files stand in for stdout and stderr; runClient writes into them and
// readWholeStream reads them back, and closing them at the end of the test removes them.
struct Files
{
    std::FILE *out = std::tmpfile();
    std::FILE *err = std::tmpfile();
    ~Files()
    {
        std::fclose(out);
        std::fclose(err);
    }
};

// Prefixes the program name, as argv would carry it, so the given words are parsed as the
// arguments after it.
CommandLine commandLine(const std::vector<const char *> &args)
{
    std::vector<const char *> argv{"tarnelo"};
    argv.insert(argv.end(), args.begin(), args.end());
    return parseCommandLine(static_cast<int>(argv.size()), argv.data());
}

TEST(LocalServerName, LiesInTheRuntimeFolder)
{
    AppSandbox sandbox;
    EXPECT_EQ(localServerName(), sandbox.path(QStringLiteral("runtime/tarnelo")));
}

TEST(Client, NoInstanceExitsNonZeroWithALine)
{
    AppSandbox sandbox;
    Files files;
    // With nothing listening, the status is 1, stdout stays empty and stderr gets text ending in a
    // newline that names the missing instance.
    EXPECT_EQ(runClient(commandLine({"--searchraw", "x"}), files.out, files.err, 2000), 1);
    EXPECT_TRUE(readWholeStream(files.out).isEmpty());
    const QByteArray err = readWholeStream(files.err);
    EXPECT_TRUE(err.endsWith('\n'));
    EXPECT_TRUE(err.contains("no running instance")) << err.constData();
}

TEST(Client, StaleSocketFileCountsAsNoInstance)
{
    AppSandbox sandbox;
    {
        // Leaves a socket file behind with nobody listening on it.
        ScriptedPeer peer(QFile::encodeName(localServerName()), {}, 0);
        ASSERT_TRUE(peer.listening());
        // Connecting proves the peer really listened before the block destroys it, leaving the
        // name with nobody behind it.
        QLocalSocket s;
        s.connectToServer(localServerName());
        ASSERT_TRUE(s.waitForConnected(2000));
        s.abort();
    }
    Files files;
    // Status 1 shows that a leftover socket with no listener counts the same as no instance.
    EXPECT_EQ(runClient(commandLine({"--getgroups", ""}), files.out, files.err, 2000), 1);
}

// One reply script: the command-line words, the chunks the peer sends in turn, and what stdout
// must hold.
struct CopyCase
{
    const char *name;
    std::vector<const char *> args;
    QList<QByteArray> chunks;
    QByteArray printed; // empty: every chunk, unchanged
};

class ClientCopy : public ::testing::TestWithParam<CopyCase> {};

TEST_P(ClientCopy, SendsTheRequestAndCopiesRepliesByteForByte)
{
    const CopyCase &c = GetParam();
    AppSandbox sandbox;
    ScriptedPeer peer(QFile::encodeName(localServerName()), c.chunks, 50);
    ASSERT_TRUE(peer.listening());
    Files files;
    std::vector<const char *> argv{"tarnelo"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    // Parsed here rather than through commandLine because the request object is needed again
    // below.
    const CommandLine cl = parseCommandLine(static_cast<int>(argv.size()), argv.data());
    EXPECT_EQ(runClient(cl, files.out, files.err, 5000), 0);
    peer.join();

    // The request must reach the peer as the indented JSON text of the parsed request object, byte
    // for byte.
    EXPECT_EQ(peer.request(), QJsonDocument(cl.request).toJson(QJsonDocument::Indented));
    QByteArray all;
    for (const QByteArray &chunk : c.chunks)
        all += chunk;
    // With printed empty, stdout must be all chunks joined; otherwise it must be exactly printed,
    // as when leading blanks are dropped.
    EXPECT_EQ(readWholeStream(files.out), c.printed.isEmpty() ? all : c.printed);
    EXPECT_TRUE(readWholeStream(files.err).isEmpty());
}

// A group list with names of bytes beyond ASCII, escapes and line ends of both kinds.
QByteArray groupsBeyondAscii()
{
    // Every code point from U+0080 to U+07FF takes two bytes in UTF-8: 1920 characters, 3840 bytes
    // of name.
    QByteArray name;
    for (int i = 0x80; i < 0x800; ++i)
        name += QString(QChar(i)).toUtf8();
    return "{\r\n\"Groups\": [{\"Mask\": \"0\", \"Name\": \"" + name + "\\u0001\\\"\\\\\"}],\r\n\"Message\": \"\"}\r\n";
}

// The first document announces Total 2 with one hit and the second brings the other, so the answer
// is complete.
const QByteArray wholeHits = "{\n    \"FoundHits\": [{\"File\": \"/a\"}],\n    \"Message\": \"\",\n    \"Total\": 2\n}\n"
                             "{\n    \"FoundHits\": [{\"File\": \"/b\"}]\n}\n";

// The 200000-byte string splits a search document across chunks, and the group list is cut at byte
// 1000: after the 37-byte opening that is 963 bytes of name, halfway through a two-byte character.
const CopyCase copyCases[] = {
    {"SearchManyChunks", {"--searchraw", "needle"},
     {QByteArray("{\n    \"Message\": \"\",\n    \"Total\": 2,\n    \"FoundHits\": [{\"Result\": \""), QByteArray(200000, 'x'),
      QByteArray("\"}]\n}\n{\n    \"FoundHits\": [{\"File\": \"/b\"}]"), QByteArray("\n}\n")},
     {}},
    {"GroupsBytesUnchanged", {"--getgroups", "x"}, {groupsBeyondAscii().left(1000), groupsBeyondAscii().mid(1000)}, {}},
    {"ActionAnswerIsCopiedToo", {"--action", "rescan"}, {QByteArray("{\"Message\":\"\"}")}, {}},
    // What the window sends while a search waits its turn is no part of the answer.
    {"BlanksBeforeTheAnswerAreLeftOut", {"--searchraw", "needle"}, {" ", " ", " ", wholeHits}, wholeHits},
};

INSTANTIATE_TEST_SUITE_P(Replies, ClientCopy, ::testing::ValuesIn(copyCases),
                         [](const ::testing::TestParamInfo<CopyCase> &info) { return std::string(info.param.name); });

// How each way a request can end shows in the exit status and on stderr.
struct OutcomeCase
{
    const char *name;
    std::vector<const char *> args;
    bool instance;           // something listens on the socket
    QList<QByteArray> chunks; // what it answers
    int holdMs;               // how long it keeps the connection open after answering
    int status;
    const char *errLine; // "" for nothing on stderr
};

// Bytes that end inside the first document of a search answer.
const QByteArray cutHits = "{\n    \"FoundHits\": [{\"File\": \"/a\", \"Result\": \"open fi";
// A whole first document of an answer of three hits.
const QByteArray firstOfThree = "{\"FoundHits\": [{\"File\": \"/a\"}, {\"File\": \"/b\"}], \"Message\": \"\", \"Total\": 3}\n";

class ClientOutcome : public ::testing::TestWithParam<OutcomeCase> {};

TEST_P(ClientOutcome, ExitStatusAndLineSayWhatHappened)
{
    const OutcomeCase &c = GetParam();
    AppSandbox sandbox;
    // Only cases with an instance get a peer; without one the socket name has no listener at all.
    std::unique_ptr<ScriptedPeer> peer;
    if (c.instance) {
        // A hold of 1500 ms outlasts the client's 500 ms wait, so those cases test silence rather
        // than a closed connection.
        peer = std::make_unique<ScriptedPeer>(QFile::encodeName(localServerName()), c.chunks, 0, c.holdMs);
        ASSERT_TRUE(peer->listening());
    }
    Files files;
    EXPECT_EQ(runClient(commandLine(c.args), files.out, files.err, 500), c.status);
    QByteArray answer;
    for (const QByteArray &chunk : c.chunks)
        answer += chunk;
    // Failures still print whatever chunks came, unchanged.
    EXPECT_EQ(readWholeStream(files.out), answer);
    EXPECT_EQ(readWholeStream(files.err), QByteArray(c.errLine));
}

// A refusal of a setup request: a nonempty Message beside an empty Setup Group list.
const QByteArray refusal = "{\n    \"Message\": \"Invalid json specified, please send projects and filters needed.\",\n"
                           "    \"Setup Group\": []\n}\n";
// A complete search answer with no hits and a Total of 0, in one document.
const QByteArray hits = "{\n    \"FoundHits\": [],\n    \"Message\": \"\",\n    \"Total\": 0\n}\n";

// A nonempty Message mostly means a refusal with status 2, yet a Held answer is taken with a line,
// and an empty group list with its message counts as answered. cutHits stops after 53 bytes inside
// its document, and firstOfThree announces Total 3 with 2 hits; a trailing bracket makes the
// answer unreadable.
const OutcomeCase outcomeCases[] = {
    {"SearchAnswered", {"--searchraw", "x"}, true, {hits}, 0, 0, ""},
    {"SetupTaken", {"--setupgroups", "{}"}, true, {"{\"Message\":\"\",\"Setup Group\":[]}"}, 0, 0, ""},
    {"HeldBackIsTakenWithALine", {"--addgroupdata", "{}"}, true,
     {"{\"Held\":true,\"Message\":\"The settings window is open in Tarnelo\"}"}, 0, 0,
     "tarnelo: the running instance holds the request back: The settings window is open in Tarnelo\n"},
    {"WindowRequestClosedWithoutAnswer", {"--setupgroups", "{}"}, true, {}, 0, 1,
     "tarnelo: the running instance closed the connection without answering.\n"},
    {"SetupRefused", {"--setupgroups", "{\"Projects\":[]}"}, true, {refusal}, 0, 2,
     "tarnelo: the running instance refused the request: Invalid json specified, please send projects and filters "
     "needed.\n"},
    {"SearchRefused", {"--searchraw", "x"}, true,
     {"{\"FoundHits\":[],\"Message\":\"No Groups specified, please set active groups and search again\"}"}, 0, 2,
     "tarnelo: the running instance refused the request: No Groups specified, please set active groups and search "
     "again\n"},
    {"EmptyGroupListAnswered", {"--getgroups", "x"}, true,
     {"{\"Files\":0,\"Groups\":[],\"Message\":\"No groups has been added inside Tarnelo\"}"}, 0, 0, ""},
    {"GroupListRefusedWhileBusy", {"--getgroups", "x"}, true,
     {"{\"Message\":\"Tarnelo is busy with other connections, please try again\"}"}, 0, 2,
     "tarnelo: the running instance refused the request: Tarnelo is busy with other connections, please try again\n"},
    {"NoInstance", {"--action", "rescan"}, false, {}, 0, 1, "tarnelo: no running instance answered.\n"},
    {"BusyServerClosesWithoutAnswer", {"--getgroups", ""}, true, {}, 0, 1,
     "tarnelo: the running instance closed the connection without answering.\n"},
    {"StuckServerSearch", {"--searchraw", "x"}, true, {}, 1500, 1,
     "tarnelo: the running instance did not answer within 0.5 seconds.\n"},
    {"StuckServerWindowRequest", {"--guisearchraw", "x"}, true, {}, 1500, 1,
     "tarnelo: the running instance did not answer within 0.5 seconds.\n"},
    // Part of an answer is no answer: the script is told, whatever came is printed.
    {"ClosedInsideADocument", {"--searchraw", "x"}, true, {cutHits}, 0, 1,
     "tarnelo: the running instance's answer was cut off inside a document after 53 bytes: the connection closed.\n"},
    {"ClosedBetweenDocuments", {"--searchraw", "x"}, true, {firstOfThree}, 0, 1,
     "tarnelo: the running instance's answer was cut off after 2 of the 3 hits it announced: the connection closed.\n"},
    {"SilentInsideADocument", {"--searchraw", "x"}, true, {cutHits}, 1500, 1,
     "tarnelo: the running instance's answer was cut off inside a document after 53 bytes: nothing more came for 0.5 "
     "seconds.\n"},
    {"SilentBetweenDocuments", {"--searchraw", "x"}, true, {firstOfThree}, 1500, 1,
     "tarnelo: the running instance's answer was cut off after 2 of the 3 hits it announced: nothing more came for 0.5 "
     "seconds.\n"},
    {"AnswerNotEnded", {"--getgroups", "x"}, true, {"{\"Groups\":[],\"Message\":\"\"}"}, 1500, 1,
     "tarnelo: the running instance did not end its answer: nothing more came for 0.5 seconds.\n"},
    {"NotJson", {"--getgroups", "x"}, true, {QByteArray("\x00\x01\xff{}", 5)}, 0, 1,
     "tarnelo: the running instance's answer is not a sequence of JSON documents.\n"},
    {"GarbageAfterTheAnswer", {"--searchraw", "x"}, true, {hits + "]"}, 0, 1,
     "tarnelo: the running instance's answer is not a sequence of JSON documents.\n"},
};

INSTANTIATE_TEST_SUITE_P(Outcomes, ClientOutcome, ::testing::ValuesIn(outcomeCases),
                         [](const ::testing::TestParamInfo<OutcomeCase> &info) { return std::string(info.param.name); });

} // namespace
