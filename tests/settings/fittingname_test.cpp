// A copy's name made of a user's file name and a suffix of ours fits the file system's limit in
// bytes, and is cut between characters.
#include "settings/fittingname.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>

#include <unistd.h>

// The temp folder's name limit must be 255 bytes. With a tail of 8 that leaves 247 bytes for the
// name: 125 two-byte characters (250 bytes) cut to 123 (246), since 124 would take 248. 83
// three-byte characters cut to 82, and a tail of 9 leaves exactly 82 × 3 = 246. A tail of 255
// leaves no room, giving an empty name.
TEST(FittingName, CutsTheNamesEndBetweenCharactersToFitWithItsTail)
{
    const QByteArray folder = QFile::encodeName(QDir::tempPath());
    // The limit is asked of the folder itself, because it can differ between file systems.
    if (::pathconf(folder.constData(), _PC_NAME_MAX) != 255)
        GTEST_SKIP() << "the cases are made for names of at most 255 bytes";
    const auto times = [](const char *character, int count) { return QByteArray(character).repeated(count); };
    const struct {
        const char *name;
        QByteArray fileName;
        int tail;
        QByteArray expected;
    } cases[] = {
        {"a short name", "f.txt", 8, "f.txt"},
        {"exactly at the limit", times("a", 247), 8, times("a", 247)},
        {"one byte over", times("a", 248), 8, times("a", 247)},
        {"letters", times("l", 246) + ".txt", 8, times("l", 246) + "."},
        {"two-byte characters", times("\xC3\xA9", 125), 8, times("\xC3\xA9", 123)},
        {"three-byte characters", times("\xE8\xAA\x9E", 83), 8, times("\xE8\xAA\x9E", 82)},
        {"three-byte characters, the cut on a boundary", times("\xE8\xAA\x9E", 83), 9, times("\xE8\xAA\x9E", 82)},
        {"four-byte characters", times("\xF0\x9F\x98\x80", 63), 8, times("\xF0\x9F\x98\x80", 61)},
        {"a tail that leaves no room", "f.txt", 255, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray fitting = nameCutToFit(c.fileName, folder, c.tail);
        EXPECT_EQ(fitting, c.expected);
        EXPECT_LE(fitting.size() + c.tail, 255);
        // A cut inside a multi-byte character would not survive a round trip through QString
        // unchanged, so this proves each cut falls between characters.
        EXPECT_EQ(QString::fromUtf8(fitting).toUtf8(), fitting);
    }
}
