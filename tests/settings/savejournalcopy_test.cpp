// The copy of a file's old bytes that a save writing in place keeps until the new ones are whole.
#include "settings/savejournal.h"

#include "settings/apppaths.h"
#include "settings/support/posixacl.h"
#include "settings/support/temp_config.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <sys/stat.h>

// Readable by the user alone, whatever the cache folder's default ACL would give a new file.
TEST(SaveJournalCopy, IsTheUsersAloneWhateverItsFolderWouldGive)
{
    TempConfig config;
    ASSERT_TRUE(config.isValid());
    const QString saving = g_appPaths[APPPATH_CACHE] + QStringLiteral("/saving");
    ASSERT_TRUE(QDir().mkpath(saving));
    const QString unsupported = giveDefaultAcl(saving, 1234);
    if (!unsupported.isEmpty())
        GTEST_SKIP() << unsupported.toStdString();
    SaveJournal journal;
    ASSERT_TRUE(journal.begin(QFile::encodeName(config.path(QStringLiteral("tree/a.txt"))), "old bytes\n", "new\n"));
    const QString copy = journal.copyPath();
    EXPECT_EQ(readFileBytes(copy), QByteArray("old bytes\n"));
    EXPECT_EQ(accessAclOf(copy), QByteArray());
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(copy).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    journal.end();
    EXPECT_FALSE(QFile::exists(copy));
}
