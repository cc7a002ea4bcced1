/*
 * Tests how raw file bytes, with or without a byte-order mark, are decoded and handed to panes,
 * and how an edited document is written back. decodeTextWithBom is checked on a table of byte
 * strings for its mark row, text and whether it decoded whole. loadTextWithBom must give the same
 * result to both panes. The SaveTest fixture shows a SourceDocument2 in a temporary directory,
 * loads files the way an editable load does, then drives keystrokes and onSave. ModalAnswerer
 * steps answer any boxes and record their titles.
 */
#include "editor/sourcedocument2.h"
#include "editor/textfileload.h"
#include "settings/bomtable.h"
#include "support/answer.h"
#include "support/editor_env.h"

#include <QApplication>
#include <QBuffer>
#include <QKeyEvent>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using SB = QsciScintillaBase;

// Writes each UTF-16 code unit low byte first, with no mark. A character outside the BMP is
// already two surrogate units in QString, so it becomes four bytes.
QByteArray utf16le(const QString &s)
{
    QByteArray out;
    for (QChar c : s) {
        out += static_cast<char>(c.unicode() & 0xFF);
        out += static_cast<char>(c.unicode() >> 8);
    }
    return out;
}

// Same as utf16le with the high byte first, e.g. U+20AC gives 0x20 0xAC.
QByteArray utf16be(const QString &s)
{
    QByteArray out;
    for (QChar c : s) {
        out += static_cast<char>(c.unicode() >> 8);
        out += static_cast<char>(c.unicode() & 0xFF);
    }
    return out;
}

TEST(DecodeTextWithBom, RowsTextsAndWholeness)
{
    // Mixes two-byte and three-byte UTF-8 characters so every encoding row has multibyte content.
    const QString accented = QStringLiteral("gr\u00fc\u00dfe \u20ac");
    // Each row holds the raw bytes, the expected mark row, the decoded text and whether decoding
    // was whole. The failing rows cover a NUL that stops the text at "ab", an invalid byte
    // replaced by U+FFFD, a cut-off trailing UTF-8 sequence dropped, an odd trailing UTF-16 byte
    // and a zero UTF-16 code unit.
    const struct {
        QByteArray bytes;
        int row;
        QString text;
        bool whole;
    } cases[] = {
        {QByteArray("\xEF\xBB\xBF" "abc"), BOM_UTF8, QStringLiteral("abc"), true},
        {QByteArray("\xFF\xFE", 2) + utf16le(accented), BOM_UTF16LE, accented, true},
        {QByteArray("\xFE\xFF", 2) + utf16be(accented), BOM_UTF16BE, accented, true},
        {accented.toUtf8(), BOM_NONE, accented, true},
        {QByteArray(), BOM_NONE, QString(), true},
        {QByteArray("ab\0cd", 5), BOM_NONE, QStringLiteral("ab"), false},
        {QByteArray("a\xFF" "b"), BOM_NONE, QStringLiteral("a\ufffd" "b"), false},
        {QByteArray("abc\xC3"), BOM_NONE, QStringLiteral("abc"), false},
        {QByteArray("\xEF\xBB\xBF" "a\x80"), BOM_UTF8, QStringLiteral("a\ufffd"), false},
        // An unpaired high surrogate, then "A".
        {QByteArray("\xFF\xFE\x00\xD8\x41\x00", 6), BOM_UTF16LE, QString(), false},
        {QByteArray("\xFF\xFE" "a\x00" "b", 5), BOM_UTF16LE, QStringLiteral("a"), false},
        {QByteArray("\xFF\xFE" "a\x00\x00\x00" "b\x00", 8), BOM_UTF16LE, QStringLiteral("a"), false},
        // A second mark belongs to the text.
        {QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF" "x"), BOM_UTF8, QStringLiteral("\ufeffx"), true},
    };
    for (const auto &c : cases) {
        const decodedText_t d = decodeTextWithBom(c.bytes);
        EXPECT_EQ(d.bomRow, c.row) << c.bytes.toHex().constData();
        // A null expected text skips the text check, which only the unpaired-surrogate row uses.
        if (!c.text.isNull()) {
            EXPECT_EQ(d.text, c.text) << c.bytes.toHex().constData();
        }
        EXPECT_EQ(d.whole, c.whole) << c.bytes.toHex().constData();
        // A problem message must be present exactly when the text was not whole.
        EXPECT_EQ(d.problem.isEmpty(), c.whole);
    }
    // The same bytes as the unpaired-surrogate case, without the mark, taken as UTF-8.
    EXPECT_EQ(decodeTextWithBom(QByteArray("\x41\x00", 2)).bomRow, BOM_NONE);
}

// A pane that only remembers the last text, mark row and invalid flag it was given. bomRow starts
// at -1, so a pane that is never called fails the row check.
struct pane_t : BomTextPane {
    void setBomText(const QString &t, int row, bool invalid) override
    {
        text = t;
        bomRow = row;
        invalidCharacters = invalid;
    }
    QString text;
    int bomRow = -1;
    bool invalidCharacters = false;
};

TEST(LoadTextWithBom, PanesLearnTheRowAndWhetherTheTextIsWhole)
{
    // An unpaired UTF-16LE surrogate must mark both panes invalid, while a valid UTF-16BE text and
    // plain ASCII must not.
    const struct {
        QByteArray bytes;
        int row;
        bool invalid;
    } cases[] = {
        {QByteArray("\xFF\xFE\x00\xD8\x41\x00", 6), BOM_UTF16LE, true},
        {QByteArray("\xFE\xFF\x00" "A", 4), BOM_UTF16BE, false},
        {QByteArray("plain"), BOM_NONE, false},
    };
    for (const auto &c : cases) {
        // QBuffer takes a non-const byte array, so each case copies its bytes.
        QByteArray bytes = c.bytes;
        QBuffer buffer(&bytes);
        ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
        pane_t a, b;
        // No document is passed, only the two panes, and both must receive the same row, flag and
        // text.
        loadTextWithBom(&buffer, nullptr, &a, &b);
        EXPECT_EQ(a.bomRow, c.row);
        EXPECT_EQ(b.bomRow, c.row);
        EXPECT_EQ(a.invalidCharacters, c.invalid);
        EXPECT_EQ(b.invalidCharacters, c.invalid);
        EXPECT_EQ(a.text, b.text);
    }
}

class SaveTest : public EditorSettingsTest
{
public:
    void SetUp() override
    {
        ensureEditorSettings();
        ASSERT_TRUE(dir.isValid());
        // The document is shown and focused so QTest key clicks reach it.
        doc.resize(500, 300);
        doc.show();
        doc.setFocus();
    }
    QString path(const char *name) const { return dir.filePath(QLatin1String(name)); }
    // What the search tab does to load a file for editing.
    void load(const QString &file)
    {
        // Clearing the document and resetting its flags first keeps state from an earlier case in
        // the same test from carrying over. detectEolMode runs after the text is in, so it sees
        // the file's own line ends.
        doc.clearDocument(true, true);
        doc.setStateFlags(SourceDocument2::STATE_EDIT, true);
        doc.setStateFlags(SourceDocument2::STATE_MODIFIED | SourceDocument2::STATE_CHANGED_ON_DISK, false);
        doc.setFileName(file, 0);
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        loadTextWithBom(&f, &doc, nullptr, nullptr);
        doc.detectEolMode();
    }
    // Leaves the text as it was but the document modified.
    void touch()
    {
        // Typing a character and deleting it leaves the text as it was but sets STATE_MODIFIED, so
        // onSave has an edit to write.
        doc.send(SB::SCI_GOTOPOS, 0);
        QTest::keyClick(&doc, Qt::Key_Q);
        QTest::keyClick(&doc, Qt::Key_Backspace);
        ASSERT_NE(doc.state & SourceDocument2::STATE_MODIFIED, 0u);
    }
    bool modified() const { return (doc.state & SourceDocument2::STATE_MODIFIED) != 0; }

    // dir is declared before doc, so doc is destroyed first and the directory outlives it.
    QTemporaryDir dir;
    SourceDocument2 doc;
};

TEST_F(SaveTest, RoundTripsAreByteExactForEveryMarkAndLineEnd)
{
    // Covers CRLF lines, a tab, BMP accents and U+1F600, which takes a surrogate pair in UTF-16
    // and four bytes in UTF-8.
    const QString text = QStringLiteral("line \u00e4\u20ac\r\nsecond\r\n\tthird \U0001F600\r\n");
    const QByteArray files[] = {
        text.toUtf8(),
        QByteArray("\xEF\xBB\xBF") + text.toUtf8(),
        QByteArray("\xFE\xFF", 2) + utf16be(text),
        QByteArray("\xFF\xFE", 2) + utf16le(text),
        QByteArray("unix\nonly\n"),
        QByteArray("old\rmac\r"),
    };
    for (const QByteArray &bytes : files) {
        // Every case reuses one path, and load clears what the previous case left.
        const QString file = path("round.txt");
        ASSERT_TRUE(writeFileBytes(file, bytes));
        load(file);
        ASSERT_TRUE(doc.decodeProblem().isEmpty());
        touch();
        // The spy is made after load and touch, so only signals from the save are counted.
        QSignalSpy update(&doc, &SourceDocument2::singleFileUpdate);
        doc.onSave();
        // Output must equal input byte for byte, keeping the mark, the encoding and each line-end
        // style.
        EXPECT_EQ(readFileBytes(file), bytes) << bytes.toHex().constData();
        EXPECT_FALSE(modified());
        ASSERT_EQ(update.size(), 1);
        EXPECT_EQ(update.at(0).at(1).toInt(), 7);
    }
}

TEST_F(SaveTest, EditsAreWrittenInTheFilesEncodingAndLineEnds)
{
    // Each case types é at the start and Return at the end. The expected bytes show é encoded as
    // the file is, 0xE9 0x00 in UTF-16LE or 0xC3 0xA9 in UTF-8, and the new line end copying the
    // file's own, CRLF or LF.
    const struct {
        QByteArray before;
        QByteArray after;
    } cases[] = {
        {QByteArray("\xFF\xFE" "a\x00\r\x00\n\x00", 8), QByteArray("\xFF\xFE" "\xe9\x00" "a\x00\r\x00\n\x00\r\x00\n\x00", 14)},
        {QByteArray("\xEF\xBB\xBF" "a\n"), QByteArray("\xEF\xBB\xBF\xC3\xA9" "a\n\n")},
        {QByteArray("a\r\n"), QByteArray("\xC3\xA9" "a\r\n\r\n")},
    };
    for (const auto &c : cases) {
        const QString file = path("edit.txt");
        ASSERT_TRUE(writeFileBytes(file, c.before));
        load(file);
        doc.send(SB::SCI_GOTOPOS, 0);
        // The key event carries the text é, so the editor inserts that character.
        QKeyEvent typed(QEvent::KeyPress, Qt::Key_Eacute, Qt::NoModifier, QStringLiteral("\u00e9"));
        QApplication::sendEvent(&doc, &typed);
        doc.send(SB::SCI_DOCUMENTEND);
        QTest::keyClick(&doc, Qt::Key_Return);
        doc.onSave();
        // Comparing hex makes a mismatch print the differing bytes.
        EXPECT_EQ(readFileBytes(file).toHex(), c.after.toHex());
    }
}

// A text that itself begins with U+FEFF keeps it behind the file's mark, edited or not.
TEST_F(SaveTest, TextThatBeginsWithAMarkKeepsItBehindTheFilesMark)
{
    const QString text = QStringLiteral("\ufeffx\n");
    // The expected text after the Y key below, typed at the document end after the final newline.
    const QString typed = QStringLiteral("\ufeffx\ny");
    const struct {
        QByteArray mark;
        QByteArray (*encode)(const QString &);
    } cases[] = {
        {QByteArray("\xEF\xBB\xBF"), [](const QString &s) { return s.toUtf8(); }},
        {QByteArray("\xFF\xFE", 2), utf16le},
        {QByteArray("\xFE\xFF", 2), utf16be},
    };
    for (const auto &c : cases) {
        const QString file = path("doubled.txt");
        // The file holds the mark followed by the text's own U+FEFF encoded the same way, so two
        // marks appear in a row.
        const QByteArray bytes = c.mark + c.encode(text);
        ASSERT_TRUE(writeFileBytes(file, bytes));
        load(file);
        touch();
        doc.onSave();
        // A save after touch alone must write both marks back unchanged.
        EXPECT_EQ(readFileBytes(file).toHex(), bytes.toHex());

        // A real edit must also keep the text's U+FEFF behind the file's mark.
        doc.send(SB::SCI_DOCUMENTEND);
        QTest::keyClick(&doc, Qt::Key_Y);
        doc.onSave();
        EXPECT_EQ(readFileBytes(file).toHex(), (c.mark + c.encode(typed)).toHex());
        EXPECT_FALSE(modified());
    }
}

TEST_F(SaveTest, NothingIsWrittenWithoutEditsOrWhenReadOnly)
{
    const QString file = path("same.txt");
    ASSERT_TRUE(writeFileBytes(file, "same"));
    load(file);
    QSignalSpy update(&doc, &SourceDocument2::singleFileUpdate);
    // The file changes on disk behind the document, and since neither save below writes, it must
    // still read "other" at the end.
    ASSERT_TRUE(writeFileBytes(file, "other"));
    // Nothing is edited yet, so this save must write nothing and emit no singleFileUpdate.
    doc.onSave();
    touch();
    // Even with an edit, read-only state blocks the save.
    doc.setStateFlags(SourceDocument2::STATE_READ_ONLY, true);
    doc.onSave();
    EXPECT_EQ(readFileBytes(file), QByteArray("other"));
    EXPECT_TRUE(update.isEmpty());
}

// Breaks the shown file in some way; returns the path whose bytes must stay as they are.
using breaker_t = QString (*)(SaveTest &);

void expectRefused(SaveTest &t, breaker_t breakIt, const QString &title);

TEST_F(SaveTest, RefusedSavesLeaveTheFileAndKeepTheEdits)
{
    // The first case deletes the file. The second points filePath below a regular file used as a
    // folder, so the path cannot exist. Both expect the same box title.
    const struct {
        breaker_t breakIt;
        const char *title;
    } cases[] = {
        {[](SaveTest &t) { QFile::remove(t.path("f.txt")); return t.path("f.txt"); }, "File doesnt exist"},
        {[](SaveTest &t) {
             writeFileBytes(t.path("plain"), "not a folder");
             t.doc.filePath = t.path("plain") + QStringLiteral("/f.txt");
             return t.path("plain");
         },
         "File doesnt exist"},
    };
    for (const auto &c : cases)
        expectRefused(*this, c.breakIt, QLatin1String(c.title));
}

TEST_F(SaveTest, ReadOnlyFileIsRefused)
{
    // The 0444 mode does not stop root from writing, so under root the refusal cannot be tested.
    if (runningAsRoot())
        GTEST_SKIP() << "permissions do not bind root";
    expectRefused(*this, [](SaveTest &t) {
        ::chmod(QFile::encodeName(t.path("f.txt")).constData(), 0444);
        return t.path("f.txt");
    }, QStringLiteral("Permission denied"));
}

void expectRefused(SaveTest &t, breaker_t breakIt, const QString &title)
{
    const QString file = t.path("f.txt");
    QFile::remove(file);
    ASSERT_TRUE(writeFileBytes(file, "original\n"));
    // touch plus an extra X leaves a real edit, so a refused save must keep the document modified.
    t.load(file);
    t.touch();
    QTest::keyClick(&t.doc, Qt::Key_X);
    // The breaker runs after loading, so the document still holds the path of the file as it was.
    const QString checked = breakIt(t);
    // Existence and contents are taken after breaking, and the refused save must leave both as
    // they are.
    const bool existed = QFileInfo::exists(checked);
    const QByteArray before = readFileBytes(checked);
    QStringList titles;
    {
        // The answerer lives only in this block and answers the box onSave opens, recording its
        // title.
        ModalAnswerer answer({answerBox(titles)});
        t.doc.onSave();
    }
    EXPECT_EQ(titles, QStringList{title});
    EXPECT_EQ(QFileInfo::exists(checked), existed);
    EXPECT_EQ(readFileBytes(checked), before);
    EXPECT_TRUE(t.modified());
    ::chmod(QFile::encodeName(file).constData(), 0644);
}

TEST_F(SaveTest, AFailedWriteKeepsThePreviousFileAndTheEdits)
{
    const QString file = path("big.txt");
    const QByteArray original(4096, 'a');
    ASSERT_TRUE(writeFileBytes(file, original));
    load(file);
    doc.send(SB::SCI_DOCUMENTEND);
    // Adds 9000 bytes to the 4096 already there, so the text to save exceeds the 8192-byte limit
    // set below.
    doc.sends(SB::SCI_ADDTEXT, 9000, QByteArray(9000, 'b').constData());
    ASSERT_TRUE(modified());
    QStringList titles;
    {
        FileSizeLimit limit(8192);
        ModalAnswerer answer({answerBox(titles)});
        doc.onSave();
    }
    EXPECT_EQ(titles, QStringList{QStringLiteral("Save failed")});
    // The original 4096 bytes must survive, so the failed write cannot have cut the file short in
    // place.
    EXPECT_EQ(readFileBytes(file), original);
    EXPECT_TRUE(modified());
    // Only big.txt may remain, so the failed save leaves no other file in the directory.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("big.txt")});
}

TEST_F(SaveTest, ChangedOnDiskAsksBeforeOverwriting)
{
    const QString file = path("changed.txt");
    // No is tried first: the file must keep "theirs" and the edit stays unsaved. With Yes it is
    // overwritten with "zmine", the Z typed at the start.
    for (QMessageBox::StandardButton answerWith : {QMessageBox::No, QMessageBox::Yes}) {
        ASSERT_TRUE(writeFileBytes(file, "mine"));
        load(file);
        touch();
        QTest::keyClick(&doc, Qt::Key_Z);
        ASSERT_TRUE(writeFileBytes(file, "theirs"));
        // Marks the document as changed on disk, so onSave must ask before writing.
        doc.setStateFlags(SourceDocument2::STATE_CHANGED_ON_DISK, true);
        QStringList titles;
        ModalAnswerer answer({answerBox(titles, answerWith)});
        doc.onSave();
        EXPECT_EQ(titles.size(), 1);
        EXPECT_EQ(readFileBytes(file), answerWith == QMessageBox::Yes ? QByteArray("zmine") : QByteArray("theirs"));
        EXPECT_EQ(modified(), answerWith == QMessageBox::No);
    }
}

TEST_F(SaveTest, TextsNotDecodedWholeAreNeverWrittenBack)
{
    // A NUL, Latin-1 bytes that are not valid UTF-8, an unpaired UTF-16LE surrogate and an
    // odd-length UTF-16BE text, none of which decodes whole.
    const QByteArray files[] = {
        QByteArray("bin\0ary\n", 8),
        QByteArray("latin1 \xE9t\xE9\n"),
        QByteArray("\xFF\xFE\x00\xD8\x41\x00", 6),
        QByteArray("\xFE\xFF\x00" "A\x00", 5),
    };
    for (const QByteArray &bytes : files) {
        const QString file = path("bad.txt");
        ASSERT_TRUE(writeFileBytes(file, bytes));
        QStringList titles;
        {
            // Loading alone must open the box, drop edit mode and leave the document read only.
            ModalAnswerer answer({answerBox(titles)});
            load(file);
        }
        EXPECT_EQ(titles, QStringList{QStringLiteral("Editing refused")}) << bytes.toHex().constData();
        EXPECT_EQ(doc.state & SourceDocument2::STATE_EDIT, 0u);
        EXPECT_TRUE(doc.isReadOnly());
        // Even forced back into edit mode, a save is refused.
        doc.setStateFlags(SourceDocument2::STATE_EDIT, true);
        touch();
        titles.clear();
        {
            ModalAnswerer answer({answerBox(titles)});
            doc.onSave();
        }
        // The refusal comes from the text not having decoded whole, not from the edit state, so
        // the file stays as it was and the edit is kept.
        EXPECT_EQ(titles, QStringList{QStringLiteral("Save refused")});
        EXPECT_EQ(readFileBytes(file), bytes);
        EXPECT_TRUE(modified());
    }
}

TEST_F(SaveTest, LargeFileIsShownAndSavedWhole)
{
    QByteArray bytes;
    const QByteArray line = "0123456789 abcdefghijklmnopqrstuvwxyz \xC3\xA4\xC3\xB6\xC3\xBC\n";
    // About 100 MiB of lines with ASCII and UTF-8 umlauts, so a size cap or a partial read would
    // show up as a length mismatch.
    bytes.reserve(100 * 1024 * 1024 + line.size());
    while (bytes.size() < 100 * 1024 * 1024)
        bytes += line;
    const QString file = path("large.txt");
    ASSERT_TRUE(writeFileBytes(file, bytes));
    load(file);
    EXPECT_TRUE(doc.decodeProblem().isEmpty());
    // The file is UTF-8 without a mark, so the document's byte length should equal the file size.
    EXPECT_EQ(doc.send(SB::SCI_GETLENGTH), bytes.size());
    touch();
    doc.onSave();
    // Testing the result of == instead of comparing the arrays keeps a failure from printing 100
    // MiB of bytes.
    EXPECT_EQ(readFileBytes(file) == bytes, true);
}

} // namespace
