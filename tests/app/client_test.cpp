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

namespace {

// Everything written to a temporary FILE*, read back as bytes.
QByteArray contents(std::FILE *f)
{
    std::fflush(f);
    std::rewind(f);
    QByteArray bytes;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        bytes.append(buf, static_cast<int>(n));
    return bytes;
}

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

CommandLine commandLine(std::initializer_list<const char *> args)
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
    EXPECT_EQ(runClient(commandLine({"--searchraw", "x"}), files.out, files.err, 2000), 1);
    EXPECT_TRUE(contents(files.out).isEmpty());
    const QByteArray err = contents(files.err);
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
        QLocalSocket s;
        s.connectToServer(localServerName());
        ASSERT_TRUE(s.waitForConnected(2000));
        s.abort();
    }
    Files files;
    EXPECT_EQ(runClient(commandLine({"--getgroups", ""}), files.out, files.err, 2000), 1);
}

struct CopyCase
{
    const char *name;
    std::vector<const char *> args;
    QList<QByteArray> chunks;
    bool copies; // the replies reach standard output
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
    const CommandLine cl = parseCommandLine(static_cast<int>(argv.size()), argv.data());
    EXPECT_EQ(runClient(cl, files.out, files.err, 5000), 0);
    peer.join();

    EXPECT_EQ(peer.request(), QJsonDocument(cl.request).toJson(QJsonDocument::Indented));
    QByteArray all;
    for (const QByteArray &chunk : c.chunks)
        all += chunk;
    EXPECT_EQ(contents(files.out), c.copies ? all : QByteArray());
    EXPECT_TRUE(contents(files.err).isEmpty());
}

QByteArray binaryChunk()
{
    QByteArray b;
    for (int i = 0; i < 256; ++i)
        b.append(static_cast<char>(i));
    return b;
}

const CopyCase copyCases[] = {
    {"SearchManyChunks", {"--searchraw", "needle"},
     {QByteArray("{\n    \"Message\": \"\",\n"), QByteArray(200000, 'x'), QByteArray("\n}\n{\n}\n")}, true},
    {"SearchNoReply", {"--search", "bmVlZGxl"}, {}, true},
    {"GroupsBinaryBytes", {"--getgroups", "x"}, {binaryChunk(), QByteArray("\r\n\0tail", 7)}, true},
    {"ActionDoesNotRead", {"--action", "rescan"}, {QByteArray("{\"ignored\":1}")}, false},
};

INSTANTIATE_TEST_SUITE_P(Replies, ClientCopy, ::testing::ValuesIn(copyCases),
                         [](const ::testing::TestParamInfo<CopyCase> &info) { return std::string(info.param.name); });

} // namespace
