/*
 * Lets a test that runs as root repeat itself as the user nobody. rerunAsNobody finds setpriv and
 * the nobody account, then asks a shell running as nobody whether the test program, its folder and
 * each sanitizer suppression file can be reached, and skips when one cannot. It then starts the
 * same test binary under setpriv, filtered to the current test, with a home folder owned by
 * nobody, and turns the child's exit into a skip, a pass or a failure. placeBesideTest links a
 * program next to the test binary unless that name is already taken.
 */
#include "unprivileged.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <pwd.h>
#include <unistd.h>

namespace {

// The real and effective user and group ids all become the user's, and clearing the supplementary
// groups stops root's group memberships from granting access the user alone would lack.
QStringList setprivArguments(const passwd &user)
{
    return {QStringLiteral("--reuid=%1").arg(user.pw_uid), QStringLiteral("--regid=%1").arg(user.pw_gid),
            QStringLiteral("--clear-groups")};
}

// What the test program needs besides itself: the sanitizers' suppression files. A clone
// below a folder only its owner may enter (as mktemp -d makes them) holds them out of reach.
QStringList suppressionFiles()
{
    QStringList files;
    // Each variable is a colon-separated list of options, and only the suppressions= entries are
    // kept; for example "detect_leaks=1:suppressions=/s/a.supp" yields "/s/a.supp".
    for (const char *name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS", "TSAN_OPTIONS"}) {
        const QString options = QString::fromLocal8Bit(qgetenv(name));
        for (const QString &option : options.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
            if (option.startsWith(QLatin1String("suppressions=")))
                files << option.mid(int(std::strlen("suppressions=")));
        }
    }
    return files;
}

// The first file the user cannot use as the re-run needs it, asked of the user itself, so
// that every folder on the way counts; empty when all can be reached.
QString firstUnreachableAs(const QString &setpriv, const passwd &user)
{
    // The checks are pairs of a test flag and a path: the program and its folder with -x, and each
    // suppression file with -r.
    QStringList checks{QStringLiteral("-x"), QCoreApplication::applicationFilePath(), QStringLiteral("-x"),
                       QCoreApplication::applicationDirPath()};
    for (const QString &file : suppressionFiles())
        checks << QStringLiteral("-r") << file;
    QProcess probe;
    // "sh" fills $0, so the pairs start at $1; the loop runs test on two arguments at a time, and
    // on the first failure prints that path without a newline and exits 1.
    probe.start(setpriv, setprivArguments(user)
                             << QStringLiteral("/bin/sh") << QStringLiteral("-c")
                             << QStringLiteral("while [ $# -gt 1 ]; do test \"$1\" \"$2\" || { printf %s \"$2\"; exit 1; }; "
                                               "shift 2; done")
                             << QStringLiteral("sh") << checks);
    // A probe that runs past 30 s or crashes reports the test program itself, so the caller skips
    // rather than assumes access.
    if (!probe.waitForFinished(30000) || probe.exitStatus() != QProcess::NormalExit)
        return QCoreApplication::applicationFilePath();
    // Exit 0 means every check passed; otherwise the result is whatever the script printed.
    return probe.exitCode() == 0 ? QString() : QString::fromLocal8Bit(probe.readAllStandardOutput());
}

} // namespace

void rerunAsNobody()
{
    const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    const passwd *nobody = ::getpwnam("nobody");
    // GTEST_SKIP marks the test skipped and returns only from this function; the caller's return
    // after it keeps the root run from going on.
    if (setpriv.isEmpty() || !nobody)
        GTEST_SKIP() << "needs a user without root's rights: no setpriv or no user nobody";
    const QString unreachable = firstUnreachableAs(setpriv, *nobody);
    if (!unreachable.isEmpty())
        GTEST_SKIP() << "the user nobody cannot reach " << unreachable.toStdString()
                     << " (a folder on its way is closed to other users)";
    const ::testing::TestInfo *test = ::testing::UnitTest::GetInstance()->current_test_info();
    // QTemporaryDir deletes the folder when home leaves scope, which is after the child has
    // finished; the chown hands it to nobody so the child can write there.
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    ASSERT_EQ(::chown(QFile::encodeName(home.path()).constData(), nobody->pw_uid, nobody->pw_gid), 0);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // HOME, TMPDIR and XDG_RUNTIME_DIR all name the one folder, and the XDG_*_HOME overrides are
    // dropped so they cannot point the child at root's folders.
    for (const char *name : {"HOME", "TMPDIR", "XDG_RUNTIME_DIR"})
        env.insert(QLatin1String(name), home.path());
    for (const char *name : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"})
        env.remove(QLatin1String(name));
    QProcess child;
    child.setProcessEnvironment(env);
    // The child's output goes straight to this process's output, so the failure messages of the
    // rerun show up in the parent's log.
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.setWorkingDirectory(home.path());
    // The filter names exactly the running test, as "Suite.Name", so the child runs that test
    // alone under nobody's ids.
    child.start(setpriv, setprivArguments(*nobody)
                             << QCoreApplication::applicationFilePath()
                             << QStringLiteral("--gtest_filter=%1.%2")
                                    .arg(QLatin1String(test->test_suite_name()), QLatin1String(test->name())));
    ASSERT_TRUE(child.waitForStarted());
    // -1 waits with no time limit.
    ASSERT_TRUE(child.waitForFinished(-1));
    // 126 and 127: the test program could not be run as that user at all.
    if (child.exitStatus() == QProcess::NormalExit && (child.exitCode() == 126 || child.exitCode() == 127))
        GTEST_SKIP() << "the test program cannot be run as nobody";
    // A crash, or any exit code other than 0, 126 or 127, fails this test.
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0) << "the test failed as nobody (its output is above)";
}

bool placeBesideTest(const QString &program, const QString &name)
{
    // Anything already at that path counts as placed. Otherwise a symbolic link to program is made
    // there, and QFile::link's result is returned, which is false when it fails.
    const QString beside = QCoreApplication::applicationDirPath() + QLatin1Char('/') + name;
    if (QFileInfo::exists(beside))
        return true;
    return QFile::link(program, beside);
}
