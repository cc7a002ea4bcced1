/*
 * Checks where the program's folders lie under a temporary configuration root, and that looking
 * them up creates nothing. It also checks that settingsFilePath creates only the folders leading
 * to the requested file, and only when asked. Last, it checks that the byte-order-mark table pairs
 * each codec name with its mark.
 */
#include "settings/apppaths.h"
#include "settings/bomtable.h"

#include "support/temp_config.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

TEST(AppPaths, FoldersComeFromTheUsersLocationsAndAreNotCreated)
{
    TempConfig config;
    const QString root = config.root();
    EXPECT_EQ(appPath(APPPATH_CONFIG), root + QStringLiteral("/config/Tarnelo"));
    EXPECT_EQ(appPath(APPPATH_STYLES), appPath(APPPATH_CONFIG));
    EXPECT_EQ(appPath(APPPATH_CACHE), root + QStringLiteral("/cache/Tarnelo"));
    EXPECT_EQ(appPath(APPPATH_DATA), root + QStringLiteral("/data/Tarnelo"));
    EXPECT_EQ(appPath(APPPATH_PROGRAM), QCoreApplication::applicationDirPath());
    // Kinds outside the range, below zero or equal to the count, give an empty path.
    EXPECT_EQ(appPath(-1), QString());
    EXPECT_EQ(appPath(APPPATH_COUNT), QString());
    EXPECT_FALSE(QFileInfo::exists(appPath(APPPATH_CONFIG)));
}

TEST(AppPaths, SettingsFilePathCreatesFoldersOnlyWhenAsked)
{
    TempConfig config;
    const QString styles = settingsFilePath(false, QStringLiteral("styles/default.xml"), APPPATH_STYLES);
    EXPECT_EQ(styles, config.configDir() + QStringLiteral("/styles/default.xml"));
    EXPECT_FALSE(QFileInfo::exists(config.configDir()));

    const QString user = settingsFilePath(true, QStringLiteral("user.settings"), APPPATH_CONFIG);
    EXPECT_EQ(user, config.configDir() + QStringLiteral("/user.settings"));
    EXPECT_TRUE(QFileInfo(config.configDir()).isDir());
    // Only the folders on this file's own path are made; the styles folder is made only when a
    // styles file asks for it.
    EXPECT_FALSE(QFileInfo::exists(config.configDir() + QStringLiteral("/styles")));

    settingsFilePath(true, QStringLiteral("styles/qss/dark.qss"), APPPATH_STYLES);
    EXPECT_TRUE(QFileInfo(config.configDir() + QStringLiteral("/styles/qss")).isDir());
    // Folders up to the file are created, but never the file itself.
    EXPECT_FALSE(QFileInfo::exists(config.configDir() + QStringLiteral("/styles/qss/dark.qss")));
}

TEST(BomTable, RowsHoldTheMarksOfTheirCodecs)
{
    struct Row {
        const char *codec;
        QByteArray mark;
    };
    const Row rows[BOM_ROWS] = {
        {"", QByteArray()},
        {"UTF-8", QByteArray("\xEF\xBB\xBF")},
        {"UTF-16BE", QByteArray("\xFE\xFF")},
        {"UTF-16LE", QByteArray("\xFF\xFE")},
    };
    for (int i = 0; i < BOM_ROWS; ++i) {
        SCOPED_TRACE(i);
        EXPECT_STREQ(g_bomTable[i].codecName, rows[i].codec);
        // The length is asserted first, so the bytes are read only over a length already known to
        // match.
        ASSERT_EQ(g_bomTable[i].bomLength, rows[i].mark.size());
        const char *bom = reinterpret_cast<const char *>(g_bomTable[i].bom);
        // A row's bytes may be null; that is compared as an empty mark.
        EXPECT_EQ(bom ? QByteArray(bom, g_bomTable[i].bomLength) : QByteArray(), rows[i].mark);
    }
}

} // namespace
