// Writing a user's file: the new content arrives whole or not at all, the file stays the same
// file (link, mode), a failure says why, and the only files left behind are the user's own.
#include "settings/userfilewrite.h"

#include "settings/apppaths.h"
#include "support/temp_config.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <functional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

bool writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

struct FailureCase {
    const char *name;
    // Makes the situation from the file's path; returns the path to write.
    std::function<QString(const QString &path)> prepare;
    const char *reason; // a part of the failure text
};

} // namespace

class UserFileWrite : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(config.isValid());
        folder = config.path(QStringLiteral("tree"));
        ASSERT_TRUE(QDir().mkpath(folder));
    }

    TempConfig config;
    QString folder;
};

TEST_F(UserFileWrite, AFailureSaysWhyAndLeavesTheFileAsItWas)
{
    const QByteArray old("old content\n");
    const QByteArray longer(4096, 'n');
    const std::vector<FailureCase> cases = {
        {"missing", [](const QString &path) { return path + QStringLiteral(".missing"); }, "No such file"},
        {"a folder",
         [](const QString &path) {
             QDir().mkdir(path + QStringLiteral(".d"));
             return path + QStringLiteral(".d");
         },
         "not a regular file"},
        {"over the size limit", [](const QString &path) { return path; }, "File too large"},
        {"over the size limit, written in place for its second name",
         [](const QString &path) {
             EXPECT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(path + ".second").constData()), 0);
             return path;
         },
         "File too large"},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const FailureCase &c = cases[i];
        SCOPED_TRACE(c.name);
        const QString path = folder + QStringLiteral("/case%1.txt").arg(i);
        ASSERT_TRUE(writeAll(path, old));
        const QString target = c.prepare(path);
        const QStringList before = entries(folder);
        QString failure;
        {
            const FileSizeLimit limit(1024);
            failure = writeUserFile(target, longer);
        }
        EXPECT_TRUE(failure.contains(QLatin1String(c.reason))) << failure.toStdString();
        EXPECT_EQ(readAll(path), old);
        EXPECT_EQ(entries(folder), before);
        // The copy of the old content made for an in-place write is gone again.
        EXPECT_EQ(entries(g_appPaths[APPPATH_CACHE] + QStringLiteral("/saving")), QStringList());
    }
}

TEST_F(UserFileWrite, ALinkStaysALinkAndItsTargetTakesTheContent)
{
    const QString target = folder + QStringLiteral("/target.txt");
    const QString link = folder + QStringLiteral("/link.txt");
    ASSERT_TRUE(writeAll(target, "old\n"));
    ASSERT_TRUE(QFile::link(target, link));
    EXPECT_EQ(writeUserFile(link, "new\n"), QString());
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(readAll(target), QByteArray("new\n"));
    EXPECT_EQ(entries(folder), (QStringList{QStringLiteral("link.txt"), QStringLiteral("target.txt")}));
}

TEST_F(UserFileWrite, OnlyStaleLeftoversOfOursAreRemoved)
{
    const QString path = folder + QStringLiteral("/file.txt");
    ASSERT_TRUE(writeAll(path, "old\n"));
    const time_t now = ::time(nullptr);
    struct Leftover {
        const char *name;
        time_t age;
        bool removed;
    };
    const std::vector<Leftover> leftovers = {
        {".file.txt.tarnelo-save-a1B2c3", 3600, true},
        {".other.c.tarnelo-save-Q9w8E7", kUserFileTempStaleSeconds + 5, true},
        {".other.c.tarnelo-save-R5t6Y7", 5, false},           // perhaps still being written
        {".other.c.tarnelo-save-toolong", 3600, false},       // not a name we make
        {"other.c.tarnelo-save-a1B2c3", 3600, false},         // not hidden: not ours
        {".file.txt.u7I8o9", 3600, false},
    };
    for (const Leftover &l : leftovers) {
        const QString leftover = folder + QLatin1Char('/') + QLatin1String(l.name);
        ASSERT_TRUE(writeAll(leftover, "half"));
        const struct timespec times[2] = {{now - l.age, 0}, {now - l.age, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(leftover).constData(), times, 0), 0);
    }
    EXPECT_EQ(writeUserFile(path, "new\n"), QString());
    for (const Leftover &l : leftovers)
        EXPECT_EQ(QFileInfo::exists(folder + QLatin1Char('/') + QLatin1String(l.name)), !l.removed) << l.name;
}
