/*
 * Tests saving bytes and XML documents. A save either replaces the whole file or leaves the
 * previous bytes as they were. Cases cover no limit, an empty write, writes over a FileSizeLimit
 * and a folder that is really a file. Afterward exactly one file may remain in the folder.
 */
#include "settings/savefile.h"

#include "support/temp_config.h"

#include <QDir>
#include <QXmlStreamWriter>
#include <gtest/gtest.h>

namespace {

// sizeLimit 0 means no FileSizeLimit is in force.
struct SaveCase {
    const char *name;
    long sizeLimit;      // 0: none
    int newSize;
    bool blockFolder;    // the file's folder is a regular file
    bool expectSaved;
};

class SaveFileBytesTest : public ::testing::TestWithParam<SaveCase>
{
};

TEST_P(SaveFileBytesTest, ReplacesWholeOrLeavesThePreviousFile)
{
    const SaveCase c = GetParam();
    TempConfig config;
    const QString folder = config.root() + QStringLiteral("/out");
    const QString path = folder + QStringLiteral("/file.txt");
    const QByteArray previous(300, 'p');
    ASSERT_TRUE(writeFileBytes(path, previous));
    QString target = path;
    // Puts the target under the existing file, so its folder is a regular file and the save cannot
    // succeed.
    if (c.blockFolder)
        target = path + QStringLiteral("/inner.txt");

    const QByteArray next(c.newSize, 'n');
    bool saved = false;
    if (c.sizeLimit > 0) {
        // The limit applies only while this object lives, around the one save.
        FileSizeLimit limit(c.sizeLimit);
        saved = saveFileBytes(target, next);
    } else {
        saved = saveFileBytes(target, next);
    }
    EXPECT_EQ(saved, c.expectSaved);
    // On failure the 300 bytes of 'p' must still be there, not a cut-off mix.
    EXPECT_EQ(readFileBytes(path), c.expectSaved ? next : previous);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 1); // no temporary file left behind
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveFileBytesTest, ::testing::Values(
    SaveCase{"Plain", 0, 5000, false, true},
    SaveCase{"Empty", 0, 0, false, true},
    SaveCase{"SmallWriteOverLimit", 1000, 2000, false, false},
    SaveCase{"LargeWriteOverLimit", 1000, 200000, false, false},
    SaveCase{"FolderIsAFile", 0, 10, true, false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(SaveXmlDocument, WritesDeclarationAndTabsOrNothingWhenAbandoned)
{
    TempConfig config;
    const QString path = config.root() + QStringLiteral("/a.xml");
    ASSERT_TRUE(saveXmlDocument(path, [](QXmlStreamWriter &xml) {
        xml.writeStartElement(QStringLiteral("a"));
        xml.writeTextElement(QStringLiteral("b"), QStringLiteral("x&y"));
        xml.writeEndElement();
        return true;
    }));
    const QByteArray text = readFileBytes(path);
    // Expects the declaration with UTF-8 encoding, tab indentation, "&" escaped and a trailing
    // newline.
    EXPECT_EQ(text, QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a>\n\t<b>x&amp;y</b>\n</a>\n"));
    // When the writer callback returns false, saving reports failure and the earlier file keeps
    // its bytes.
    EXPECT_FALSE(saveXmlDocument(path, [](QXmlStreamWriter &xml) {
        xml.writeStartElement(QStringLiteral("c"));
        return false;
    }));
    EXPECT_EQ(readFileBytes(path), text);
}

} // namespace
