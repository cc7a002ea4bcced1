// Copies of edits nobody could be asked about: beside their file, never over another file, in
// the per-user data folder when the file's folder takes no new file; under a name that fits,
// and readable by nobody the file is not readable by.
#include "mainwindow/unsavedcopy.h"

#include "app/support/appsandbox.h"
#include "mainwindow/support/searchtab_host.h"
#include "mainwindow/support/unprivileged.h"
#include "settings/apppaths.h"
#include "settings/support/posixacl.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <iostream>

#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

mode_t modeOf(const QString &path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

} // namespace

TEST(UnsavedCopy, BesideTheFileNeverOverAnotherElseInTheDataFolder)
{
    // A folder that refuses new files needs a user that file modes hold for.
    if (runningAsRoot()) {
        rerunAsNobody();
        return;
    }
    const QString cjk = QStringLiteral("\u8A9E"); // three bytes in UTF-8
    const QString letters(246, QLatin1Char('l'));
    const struct {
        const char *name;
        QString file;
        QStringList taken;    // names beside the file that exist already
        QStringList dangling; // links beside the file that point nowhere
        bool folderWritable;
        bool defaultAcl; // the folder the copy is made in lets another user read what is made in it
        QString expected; // in the file's folder, or in "unsaved" of the data folder when not writable
    } cases[] = {
        {"a free name", QStringLiteral("f.txt"), {}, {}, true, false, QStringLiteral("f.txt.unsaved")},
        {"names taken", QStringLiteral("f.txt"), {QStringLiteral("f.txt.unsaved"), QStringLiteral("f.txt.unsaved-2")}, {},
         true, false, QStringLiteral("f.txt.unsaved-3")},
        {"a link to nowhere", QStringLiteral("f.txt"), {}, {QStringLiteral("f.txt.unsaved")}, true, false,
         QStringLiteral("f.txt.unsaved-2")},
        {"a folder that takes no new file", QStringLiteral("f.txt"), {}, {}, false, false,
         QStringLiteral("f.txt.unsaved")},
        // 250 and 249 bytes: the name's end goes, never a part of a character.
        {"a long name", letters + QStringLiteral(".txt"), {}, {}, true, false, letters + QStringLiteral("..unsaved")},
        {"a long name taken", letters + QStringLiteral(".txt"), {letters + QStringLiteral("..unsaved")}, {}, true, false,
         QString(245, QLatin1Char('l')) + QStringLiteral(".unsaved-2")},
        {"a long name of CJK characters", cjk.repeated(83), {}, {}, true, false,
         cjk.repeated(82) + QStringLiteral(".unsaved")},
        {"a long name, a folder that takes no new file", cjk.repeated(83), {}, {}, false, false,
         cjk.repeated(82) + QStringLiteral(".unsaved")},
        {"a folder's default ACL", QStringLiteral("f.txt"), {}, {}, true, true, QStringLiteral("f.txt.unsaved")},
        {"the data folder's default ACL", QStringLiteral("f.txt"), {}, {}, false, true,
         QStringLiteral("f.txt.unsaved")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        AppSandbox box;
        const QString tree = box.path(QStringLiteral("tree"));
        ASSERT_TRUE(QDir().mkpath(tree));
        const QString file = tree + QLatin1Char('/') + c.file;
        ASSERT_TRUE(writeWholeFile(file, "on disk\n"));
        ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0640), 0);
        for (const QString &name : c.taken)
            ASSERT_TRUE(writeWholeFile(tree + QLatin1Char('/') + name, "taken\n"));
        for (const QString &name : c.dangling)
            ASSERT_TRUE(QFile::link(tree + QStringLiteral("/nowhere"), tree + QLatin1Char('/') + name));
        if (c.defaultAcl) {
            const QString aclFolder = c.folderWritable ? tree : appPath(APPPATH_DATA);
            ASSERT_TRUE(QDir().mkpath(aclFolder));
            const QString unsupported = giveDefaultAcl(aclFolder, 1234);
            if (!unsupported.isEmpty()) {
                std::cout << "[ SKIPPED  ] " << c.name << ": " << unsupported.toStdString() << '\n';
                continue;
            }
        }
        if (!c.folderWritable) {
            ASSERT_EQ(::chmod(QFile::encodeName(tree).constData(), 0555), 0);
        }

        const QString copy = keepUnsavedCopy(file, "edited\n");
        ::chmod(QFile::encodeName(tree).constData(), 0755);
        const QString folder = c.folderWritable ? tree : appPath(APPPATH_DATA) + QStringLiteral("/unsaved");
        EXPECT_EQ(copy, folder + QLatin1Char('/') + c.expected);
        EXPECT_EQ(readWholeFile(copy), QByteArray("edited\n"));
        EXPECT_EQ(readWholeFile(file), QByteArray("on disk\n"));
        EXPECT_EQ(modeOf(copy), 0640u);
        EXPECT_EQ(accessAclOf(copy), QByteArray());
        for (const QString &name : c.taken)
            EXPECT_EQ(readWholeFile(tree + QLatin1Char('/') + name), QByteArray("taken\n"));
        EXPECT_FALSE(QFile::exists(tree + QStringLiteral("/nowhere")));
    }
}

// A file with an ACL of its own: the copy carries the same, so it reaches exactly whom the file
// reaches.
TEST(UnsavedCopy, TakesTheFilesOwnAcl)
{
    AppSandbox box;
    const QString tree = box.path(QStringLiteral("tree"));
    ASSERT_TRUE(QDir().mkpath(tree));
    const QString file = tree + QStringLiteral("/f.txt");
    ASSERT_TRUE(writeWholeFile(file, "on disk\n"));
    // The owner rw, user 1234 r, the owning group nothing, others nothing: mode 0640 by its mask.
    const std::string acl = aclValue(6, 1234, 4, 0, 4, 0);
    if (::setxattr(QFile::encodeName(file).constData(), "system.posix_acl_access", acl.data(), acl.size(), 0) != 0)
        GTEST_SKIP() << "no ACLs on this file system";
    const QString copy = keepUnsavedCopy(file, "edited\n");
    EXPECT_EQ(readWholeFile(copy), QByteArray("edited\n"));
    EXPECT_EQ(accessAclOf(copy), QByteArray(acl.data(), int(acl.size())));
    EXPECT_EQ(modeOf(copy), modeOf(file));
}
