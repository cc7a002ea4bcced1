// Copies of edits nobody could be asked about: beside their file, never over another file, in
// the per-user data folder when the file's folder takes no new file.
#include "mainwindow/unsavedcopy.h"

#include "app/support/appsandbox.h"
#include "mainwindow/support/searchtab_host.h"
#include "mainwindow/support/unprivileged.h"
#include "settings/apppaths.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <sys/stat.h>

TEST(UnsavedCopy, BesideTheFileNeverOverAnotherElseInTheDataFolder)
{
    // A folder that refuses new files needs a user that file modes hold for.
    if (runningAsRoot()) {
        rerunAsNobody();
        return;
    }
    const struct {
        const char *name;
        QStringList taken;   // names beside the file that exist already
        QStringList dangling; // links beside the file that point nowhere
        bool folderWritable;
        QString expected; // in the file's folder, or in "unsaved" of the data folder when not writable
    } cases[] = {
        {"a free name", {}, {}, true, QStringLiteral("f.txt.unsaved")},
        {"names taken", {QStringLiteral("f.txt.unsaved"), QStringLiteral("f.txt.unsaved-2")}, {}, true,
         QStringLiteral("f.txt.unsaved-3")},
        {"a link to nowhere", {}, {QStringLiteral("f.txt.unsaved")}, true, QStringLiteral("f.txt.unsaved-2")},
        {"a folder that takes no new file", {}, {}, false, QStringLiteral("f.txt.unsaved")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        AppSandbox box;
        const QString tree = box.path(QStringLiteral("tree"));
        ASSERT_TRUE(QDir().mkpath(tree));
        const QString file = tree + QStringLiteral("/f.txt");
        ASSERT_TRUE(writeWholeFile(file, "on disk\n"));
        for (const QString &name : c.taken)
            ASSERT_TRUE(writeWholeFile(tree + QLatin1Char('/') + name, "taken\n"));
        for (const QString &name : c.dangling)
            ASSERT_TRUE(QFile::link(tree + QStringLiteral("/nowhere"), tree + QLatin1Char('/') + name));
        if (!c.folderWritable) {
            ASSERT_EQ(::chmod(QFile::encodeName(tree).constData(), 0555), 0);
        }

        const QString copy = keepUnsavedCopy(file, "edited\n");
        ::chmod(QFile::encodeName(tree).constData(), 0755);
        const QString folder = c.folderWritable ? tree : appPath(APPPATH_DATA) + QStringLiteral("/unsaved");
        EXPECT_EQ(copy, folder + QLatin1Char('/') + c.expected);
        EXPECT_EQ(readWholeFile(copy), QByteArray("edited\n"));
        EXPECT_EQ(readWholeFile(file), QByteArray("on disk\n"));
        for (const QString &name : c.taken)
            EXPECT_EQ(readWholeFile(tree + QLatin1Char('/') + name), QByteArray("taken\n"));
        EXPECT_FALSE(QFile::exists(tree + QStringLiteral("/nowhere")));
    }
}
