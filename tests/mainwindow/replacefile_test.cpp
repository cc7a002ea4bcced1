/*
 * Exercises the replace-in-files helpers: term replacement and matching over one string, the
 * path-separator variants of a search term, line splitting, and ReplaceFile's load, edit and save
 * cycle on temporary files. The ReplaceFile tests follow a fixed order: load records the file,
 * setLine edits a line by the number it had when read, diskStatus compares the disk with that
 * record, and save writes back with each line's own break. After a save the record holds what was
 * written, so a second edit and save on the same object works without reloading.
 */
#include "mainwindow/replacefile.h"
#include "mainwindow/replacemodel.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Gives an empty array when the file cannot be opened, so a failed read shows up as a content
// mismatch in the test.
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// True only when the file opened and every byte was written.
bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

TEST(ReplaceTerms, OnePassLeftToRightIgnoringCase)
{
    struct Case {
        QString text;
        QVector<QString> terms;
        QString replacement;
        QString out;
    };
    // The "aaa" row shows that replacement output is not scanned again, giving six a's rather than
    // growing further. In the "ab" row the match starting earliest wins, so "ab" at 0 takes both
    // characters. Empty and whitespace-only terms replace nothing.
    const std::vector<Case> cases = {
        {"x/y X\\Y", {"x/y", "x\\y"}, "x\\y_old", "x\\y_old x\\y_old"},
        {"foo Foo FOO", {"foo"}, "foobar", "foobar foobar foobar"},
        {"aaa", {"a"}, "aa", "aaaaaa"},
        {"src/a.h and SRC\\A.H", {"src/a.h", "src\\a.h"}, "b", "b and b"},
        {"ab", {"b", "ab"}, "-", "-"},
        {"keep", {""}, "x", "keep"},
        {"a  b", {"  "}, "x", "a  b"},
        {"none here", {"foo"}, "bar", "none here"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(replaceTerms(c.text, c.terms, c.replacement, Qt::CaseInsensitive).toStdString(), c.out.toStdString())
            << c.text.toStdString();
        // containsTerm must agree with whether the replacement changed the text; this holds for
        // these rows because no replacement equals the text it replaces.
        EXPECT_EQ(containsTerm(c.text, c.terms, Qt::CaseInsensitive), c.out != c.text) << c.text.toStdString();
    }
}

TEST(ReplaceModel, TermVariantsByPathSeparator)
{
    const std::vector<std::pair<QString, QVector<QString>>> cases = {
        {"src/a.h", {"src/a.h", "src\\a.h"}},
        {"a\\b/c", {"a\\b/c", "a/b/c"}},
        {"abc", {"abc"}},
    };
    replaceModel_t model;
    for (const auto &c : cases) {
        // model.terms holds the term as given first, then one variant with the other separator;
        // "a\\b/c" yields only the all-slash variant, and a term without separators yields a
        // single entry.
        model.makeSearchTermVariants(c.first);
        EXPECT_EQ(model.terms, c.second) << c.first.toStdString();
    }
}

TEST(ReplaceFile, SplitsLinesAsTheIndexDoes)
{
    // Each of \r\n, \r and \n ends a line, while U+2028 and U+2029 do not. "\r\r\n" splits as \r,
    // then \r\n, then the empty rest; a trailing break leaves a final empty line, and empty text
    // is one empty line.
    const std::vector<std::pair<QString, QStringList>> cases = {
        {"a\r\nb\rc\nd", {"a", "b", "c", "d"}},
        {"a\n", {"a", ""}},
        {QString("a") + QChar(0x2029) + "b" + QChar(0x2028) + "c", {QString("a") + QChar(0x2029) + "b" + QChar(0x2028) + "c"}},
        {"\r\r\n", {"", "", ""}},
        {"", {""}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ReplaceFile::splitLines(c.first), c.second) << c.first.toStdString();
}

TEST(ReplaceFile, RefusesASparseFileAboveTheCapBeforeReadingIt)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("sparse.txt");
    ASSERT_TRUE(writeBytes(path, "foo\n"));
    // truncate extends the file to one byte past the cap without writing data, so load must refuse
    // it by its size alone.
    ASSERT_EQ(::truncate(QFile::encodeName(path).constData(), ReplaceFile::kSizeCap + 1), 0);
    ReplaceFile file;
    EXPECT_EQ(file.load(path), ReplaceFile::TOO_LARGE);
    // The size is unchanged, so the refused load neither read nor rewrote the file.
    EXPECT_EQ(QFileInfo(path).size(), ReplaceFile::kSizeCap + 1);
    EXPECT_EQ(file.lineCount(), 0);
}

TEST(ReplaceFile, WritesThroughALinkAndKeepsTheMode)
{
    QTemporaryDir dir;
    const QString target = dir.filePath("target.txt");
    const QString link = dir.filePath("link.txt");
    ASSERT_TRUE(writeBytes(target, "one foo\r\ntwo\n"));
    ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0640), 0);
    ASSERT_TRUE(QFile::link(target, link));
    ReplaceFile file;
    ASSERT_EQ(file.load(link), ReplaceFile::LOADED);
    file.setLine(0, "one bar");
    // Checked before saving, so save runs against a disk copy that still matches the record.
    ASSERT_EQ(file.diskStatus(), ReplaceFile::UNCHANGED);
    ASSERT_TRUE(file.save());
    // The link is still a link, so the write went into its target instead of replacing the link.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(readBytes(target), QByteArray("one bar\r\ntwo\n"));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &st), 0);
    // Only the permission bits are compared, against the 0640 set before loading.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    // The record now holds what was written: a second write is not taken for a foreign change.
    EXPECT_EQ(file.diskStatus(), ReplaceFile::UNCHANGED);
}

TEST(ReplaceFile, ASecondWriteFindsTheLinesByTheirNumbersAsRead)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("lines.txt");
    ASSERT_TRUE(writeBytes(path, "a foo\r\nb foo\n"));
    ReplaceFile file;
    ASSERT_EQ(file.load(path), ReplaceFile::LOADED);
    // A replacement that brings a line break of its own does not renumber the lines below.
    file.setLine(0, "x\ny");
    ASSERT_TRUE(file.save());
    // The written first line holds its own \n, and the trailing break gives an empty third line.
    EXPECT_EQ(file.lineCount(), 3);
    EXPECT_EQ(file.line(1), QStringLiteral("b foo"));
    EXPECT_EQ(file.originalLines(), QStringList({"x\ny", "b foo", ""}));
    file.setLine(1, "b bar");
    ASSERT_EQ(file.diskStatus(), ReplaceFile::UNCHANGED);
    ASSERT_TRUE(file.save());
    EXPECT_EQ(readBytes(path), QByteArray("x\ny\r\nb bar\n"));
}

} // namespace
