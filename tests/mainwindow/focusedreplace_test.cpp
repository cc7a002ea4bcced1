/*
 * Tests the focused replace dialog end to end: a real scan and search fill a tab, then
 * runFocusedReplace works through that tab's result list. Files must be written before the first
 * search, because searchFor scans the tree only once. run() sets up a ModalAnswerer with twelve
 * copies of one step. For the dialog, that step schedules the case's actions on the dialog's own
 * event loop, then reads the replace counter and closes the dialog. For a message box, it records
 * the title and informative text and presses a chosen button. Other windows go to a given step or
 * are closed.
 */
#include "app/textindexworker.h"
#include "mainwindow/focusedreplace.h"
#include "mainwindow/multireplace.h"
#include "mainwindow/multiresults.h"
#include "mainwindow/searchresults.h"
#include "mainwindow/searchtab.h"
#include "mainwindow/support/searchtab_host.h"
#include "mainwindow/support/unprivileged.h"
#include "engine/support/documentfixture.h"
#include "settings/settings_application.h"
#include "settings/settings_registry.h"

#include <QDateTime>
#include <QListWidget>
#include <QTemporaryDir>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

// Starts with a two-byte prefix that differs by byte order, then writes each UTF-16 unit as two
// bytes in that order. A character outside the basic plane passes through as its two surrogate
// units, and 'a' (0x61) becomes 61 00 in little endian.
QByteArray utf16(const QString &text, bool littleEndian)
{
    // The prefix is the only part of the output that is not a character of the text.
    QByteArray out = littleEndian ? QByteArray("\xFF\xFE", 2) : QByteArray("\xFE\xFF", 2);
    for (QChar c : text) {
        const char lo = char(c.unicode() & 0xFF);
        const char hi = char(c.unicode() >> 8);
        out.append(littleEndian ? lo : hi);
        out.append(littleEndian ? hi : lo);
    }
    return out;
}

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    // A marker that no expectation uses, so a missing file never equals an expected empty result.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void click(MultiReplace *dialog, const char *name)
{
    // The ASSERT only ends this helper; the caller's actions carry on after a missing button.
    auto *button = dialog->findChild<QAbstractButton *>(QLatin1String(name));
    ASSERT_NE(button, nullptr) << name;
    button->click();
}

// Switches the dialog to clear-line mode as a click on the replace field's message does.
void clearLineMode(MultiReplace *dialog)
{
    // Each call toggles the mode; StepsFollowTheSelection sees the controls go off and come back
    // on across two calls.
    dialog->onMessageClicked();
}

// rescan is the value runFocusedReplace returns. The lists hold the title and informative text of
// each message box in the order they appeared. counter is the replace counter's text when the
// dialog closed, or empty if the label was hidden.
struct RunResult {
    bool rescan = false;
    QStringList boxes;
    QStringList informative;
    QString counter;
};

// A real search of the fixture tree, then the focused replace over the tab's list; `actions`
// runs once the dialog is up (from its own event loop, so that boxes it raises are answered
// with `answer`).
class FocusedReplaceTest : public ::testing::Test
{
protected:
    FocusedReplaceTest()
    {
        // The group covers the fixture's whole tree, so every written file is part of the scan.
        group = host.worker.addGroup(QStringLiteral("g"), host.worker.tree());
    }

    QString write(const QString &name, const QByteArray &bytes) { return host.worker.writeFile(name, bytes); }

    // The first call scans the tree and later calls reuse that index. Each call opens a new tab
    // and searches it, so the fixture's tab member always points to the newest search.
    bool searchFor(const QString &query)
    {
        if (!scanned) {
            if (host.worker.scan() != 0)
                return false;
            scanned = true;
        }
        tab = host.addTab();
        return host.searchAll(tab, query, false);
    }

    // Windows other than the dialog and message boxes go to `otherWindow` (by default closed);
    // `chooseCheckout` stands for the settings window the read-only question may open.
    RunResult run(const QString &query, const std::function<void(MultiReplace *)> &actions,
            QMessageBox::StandardButton answer = QMessageBox::Ok, const QString &escapeChoice = QString(),
            const ModalAnswerer::Step &otherWindow = {}, const std::function<void()> &chooseCheckout = [] {})
    {
        // Filled in by the answerer's step while runFocusedReplace is still running, and returned
        // once it ends.
        RunResult result;
        // The dialog and the boxes come in an order that depends on the case (opening the
        // dialog already loads the first hit's file): one step serves them all.
        const ModalAnswerer::Step answerAny = [&, answer](QWidget *widget) {
            if (auto *dialog = qobject_cast<MultiReplace *>(widget)) {
                // Deferred so the actions run inside the dialog's modal loop. Message boxes they
                // raise are then answered by later steps of the same queue.
                QTimer::singleShot(0, dialog, [&, dialog] {
                    actions(dialog);
                    if (auto *label = dialog->findChild<QLabel *>(QStringLiteral("lblReplacedResults")))
                        result.counter = label->isHidden() ? QString() : label->text();
                    // Actions that already ended the dialog are left alone; otherwise it is
                    // rejected so runFocusedReplace can return.
                    if (dialog->isVisible())
                        dialog->done(QDialog::Rejected);
                });
                return;
            }
            auto *box = qobject_cast<QMessageBox *>(widget);
            if (!box) {
                if (otherWindow)
                    otherWindow(widget);
                else
                    widget->close();
                return;
            }
            result.boxes << box->windowTitle();
            result.informative << box->informativeText();
            // A named button wins over the standard answer; if no button has that text, answer is
            // used as usual.
            if (!escapeChoice.isEmpty()) {
                for (QAbstractButton *b : box->buttons())
                    if (b->text() == escapeChoice) {
                        b->click();
                        return;
                    }
            }
            // A box without the answer's button is closed instead, so the run cannot hang on it.
            if (QAbstractButton *b = box->button(answer))
                b->click();
            else
                box->close();
        };
        // Twelve steps: the dialog plus up to eleven boxes or windows in one run.
        std::deque<ModalAnswerer::Step> steps(12, answerAny);
        ModalAnswerer answerer(std::move(steps));
        // No parent window; chooseCheckout stands for the settings window that the read-only
        // question may open.
        result.rescan = runFocusedReplace(nullptr, query, tab->resultLines(), host.worker.worker(), chooseCheckout);
        return result;
    }

    SearchTabHost host;
    int group = -1;
    bool scanned = false;
    SearchTab *tab = nullptr;
};

struct ByteCase {
    const char *name;
    QByteArray in;
    QString query;
    QString replacement;
    int mode;
    QByteArray out;
    // replaced is the number the counter must report, counted in lines changed rather than in
    // occurrences.
    int replaced; // changed lines
};

TEST_F(FocusedReplaceTest, ReplaceAllWritesExactlyTheChangedHits)
{
    const QString nonBmp = QString::fromUcs4(U"\U0001F600");
    QByteArray clearIn = "a\xE2\x80\xA9still line 0\n";
    QByteArray clearOut = clearIn;
    for (int i = 1; i <= 11; ++i) {
        const QByteArray line = (i == 4 || i == 9) ? "gone marker " + QByteArray::number(i) : "keep " + QByteArray::number(i);
        clearIn += line + "\n";
        if (i != 4 && i != 9)
            clearOut += line + "\n";
    }
    // The bytes around each hit, including mark bytes and other encodings, must come through the
    // write unchanged.
    const std::vector<ByteCase> cases = {
        {"utf8 plain", "\talpha  \nb\xC2\xA0" "alpha\xE2\x80\xA8x\nc\xE2\x80\xA9" "alpha end\nlast alpha", "alpha", "bar",
         0, "\tbar  \nb\xC2\xA0" "bar\xE2\x80\xA8x\nc\xE2\x80\xA9" "bar end\nlast bar", 4},
        {"utf8 mark", "\xEF\xBB\xBF" "bravo\xEF\xBB\xBF x\nbravo\n", "bravo", "bar", 0,
         "\xEF\xBB\xBF" "bar\xEF\xBB\xBF x\nbar\n", 2},
        {"utf16le", utf16(QStringLiteral("charlie ") + nonBmp + QStringLiteral("\ncharlie\n"), true), "charlie", "bar", 0,
         utf16(QStringLiteral("bar ") + nonBmp + QStringLiteral("\nbar\n"), true), 2},
        {"utf16be", utf16(QStringLiteral("delta ") + nonBmp + QStringLiteral("\ndelta\n"), false), "delta", "bar", 0,
         utf16(QStringLiteral("bar ") + nonBmp + QStringLiteral("\nbar\n"), false), 2},
        {"crlf and cr", "one echo\r\ntwo\rthree echo\r\nfour", "echo", "bar", 0, "one bar\r\ntwo\rthree bar\r\nfour", 2},
        {"clear lines", clearIn, "marker", "", 1, clearOut, 2},
        {"separators", "top\nx/y X\\Y\n", "x/y", "x\\y_old", 0, "top\nx\\y_old x\\y_old\n", 1},
        // The grouped list writes the file's header and this hit both as line 0.
        {"only hit on the first line", "foxtrot first\nkeep\n", "foxtrot", "bar", 0, "bar first\nkeep\n", 1},
    };
    // All files are written before the first search because the scan runs once.
    for (size_t i = 0; i < cases.size(); ++i)
        write(QStringLiteral("case%1.txt").arg(i), cases[i].in);
    for (size_t i = 0; i < cases.size(); ++i) {
        const ByteCase &c = cases[i];
        SCOPED_TRACE(c.name);
        const QString path = host.worker.tree() + QStringLiteral("/case%1.txt").arg(i);
        ASSERT_TRUE(searchFor(c.query));
        ASSERT_FALSE(tab->resultLines().empty());
        const RunResult r = run(c.query, [&](MultiReplace *dialog) {
            auto *field = dialog->findChild<QLineEdit *>(QStringLiteral("lineEdit_replacewords"));
            field->setText(c.replacement);
            // Mode 1 replaces nothing and removes each hit line; the replacement stays empty.
            if (c.mode == 1)
                clearLineMode(dialog);
            click(dialog, "btnAll");
            if (dialog->isVisible())
                click(dialog, "btnOk");
        });
        // Clearing lines closes the dialog and says its counter in a box.
        EXPECT_EQ(r.boxes, c.mode == 1 ? QStringList{QStringLiteral("Focused Replace")} : QStringList())
            << r.boxes.join(", ").toStdString();
        EXPECT_TRUE(r.rescan);
        EXPECT_EQ(r.counter.toStdString(), QStringLiteral("Replaced %1 Skipped 0 results").arg(c.replaced).toStdString());
        // Compared as hex so a failure shows which bytes differ.
        EXPECT_EQ(readBytes(path).toHex(' ').toStdString(), c.out.toHex(' ').toStdString());
    }
}

// What a refusal case does to the file while the dialog holds it loaded (before Replace all).
using Tamper = std::function<void(const QString &path, MultiReplace *dialog)>;

using Bytes = std::function<QByteArray(const QByteArray &term)>;

// A case the replace must refuse. box is either the title of the box that reports it or the start
// of its line in the summary.
struct RefusalCase {
    const char *name;
    Bytes in;
    const char *box;
    Tamper whileLoaded;
    // When non-zero, a copy named path plus ".beside" is written too. It holds the same hit and
    // must still be replaced, so the counter expects this many.
    int replaced;             // the file beside it that is still changed
    const char *file = "%1.txt"; // %1: the case's term
};

// Same size, other bytes, and the modification time put back to the nanosecond.
void changeKeepingStamp(const QString &path, MultiReplace *)
{
    // The file's times are read before the write so they can be put back afterwards.
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    QByteArray bytes = readBytes(path);
    // "top" to "TOP" keeps the size, so only the content tells the file has changed.
    bytes.replace("top", "TOP");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    // Access and modification times are restored to the nanosecond; the case then checks that the
    // dialog notices the change despite the identical stamp.
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

const Bytes plain = [](const QByteArray &term) { return "top\n" + term + "\n"; };

// Of the case's file and the one beside it, the one the dialog has not loaded yet.
QString unloadedOf(const QString &path, MultiReplace *dialog)
{
    // The loaded file's name is shown above its source.
    auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("filename_hits"));
    // The name field is only visible while the source is shown, so the source is opened first.
    if (name->isHidden())
        click(dialog, "srcButton");
    // Only meaningful for cases with a ".beside" file: whichever of the two names is not the
    // loaded one.
    return name->text() == path ? path + QStringLiteral(".beside") : path;
}

class RefusalTest : public FocusedReplaceTest
{
protected:
    // Each case's file (and the one beside it) is found by a real search for the case's term and
    // run through Replace all: the refusal shows its box, leaves the file byte-identical and is
    // not counted.
    void check(const std::vector<RefusalCase> &cases, const char *termPrefix)
    {
        // Adds one letter per case to the prefix, so with "zulu" case 0 searches "zulua" and case
        // 3 "zulud".
        auto termOf = [&](size_t i) { return QByteArray(termPrefix) + char('a' + i); };
        // The file pattern's %1 takes the term, so the docx case's file is "zulud.docx".
        auto pathOf = [&](size_t i) {
            return host.worker.tree() + QLatin1Char('/') + QString::fromLatin1(cases[i].file).arg(QString::fromLatin1(termOf(i)));
        };
        // Every case's files are written before the loop's first search triggers the one scan.
        for (size_t i = 0; i < cases.size(); ++i) {
            const QString relative = pathOf(i).mid(host.worker.tree().size() + 1);
            write(relative, cases[i].in(termOf(i)));
            if (cases[i].replaced)
                write(relative + QStringLiteral(".beside"), cases[i].in(termOf(i)));
        }
        for (size_t i = 0; i < cases.size(); ++i) {
            const RefusalCase &c = cases[i];
            SCOPED_TRACE(c.name);
            const QString path = pathOf(i);
            const QString term = QString::fromLatin1(termOf(i));
            ASSERT_TRUE(searchFor(term));
            ASSERT_FALSE(tab->resultLines().empty());
            const QByteArray before = readBytes(path);
            const RunResult r = run(term, [&](MultiReplace *dialog) {
                dialog->findChild<QLineEdit *>(QStringLiteral("lineEdit_replacewords"))->setText(QStringLiteral("new"));
                // The tamper runs after the dialog has loaded its first file and before Replace
                // all.
                if (c.whileLoaded)
                    c.whileLoaded(path, dialog);
                const QByteArray tampered = readBytes(path);
                click(dialog, "btnAll");
                // With nothing replaced, Replace all must leave the file exactly as the tamper
                // left it.
                if (!c.replaced) {
                    EXPECT_EQ(readBytes(path).toHex(' ').toStdString(), tampered.toHex(' ').toStdString());
                }
                click(dialog, "btnOk");
            });
            // A file that is missing or read-only says so at once; one that cannot be written or
            // decoded is named in the summary of the pass, the reason first, the path last.
            const QStringList lines = r.informative.join(QLatin1Char('\n')).split(QLatin1Char('\n'));
            // The match is either a box with that title, or a summary line starting with the
            // reason and ending with ": " and the path.
            const bool said = r.boxes.contains(QLatin1String(c.box))
                              || std::any_of(lines.begin(), lines.end(), [&](const QString &line) {
                                     return line.startsWith(QLatin1String(c.box)) && line.endsWith(QStringLiteral(": ") + path);
                                 });
            EXPECT_TRUE(said) << r.boxes.join(", ").toStdString() << " / " << r.informative.join(", ").toStdString();
            // Only the counter's leading part is checked; the skipped count after it is free.
            EXPECT_TRUE(r.counter.startsWith(QStringLiteral("Replaced %1 ").arg(c.replaced))) << r.counter.toStdString();
            if (!c.whileLoaded) {
                EXPECT_EQ(readBytes(path).toHex(' ').toStdString(), before.toHex(' ').toStdString());
            }
            // A deleted file is not created again.
            const bool removed = !QFile::exists(path) || (c.replaced && !QFile::exists(path + QStringLiteral(".beside")));
            EXPECT_EQ(removed, QByteArray(c.name).startsWith("deleted"));
            // Leave every folder and file removable again.
            QFile::setPermissions(QFileInfo(path).path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
    }
};

// Each case starts with no tamper, a file that cannot be decoded or rewritten as text, or a change
// made while the dialog holds the file.
TEST_F(RefusalTest, RefusedFilesStayByteIdenticalAndAreNamed)
{
    const Tamper none;
    const Tamper remove = [](const QString &path, MultiReplace *) { ASSERT_TRUE(QFile::remove(path)); };
    const Tamper removeUnloaded = [](const QString &path, MultiReplace *dialog) {
        ASSERT_TRUE(QFile::remove(unloadedOf(path, dialog)));
    };
    // A document the index reads as text: its hit is found, but the file is a zip archive.
    const Bytes docx = [](const QByteArray &t) {
        // The document is built in a scratch folder and only its bytes are kept, so the folder is
        // removed when the lambda returns. A failed build gives empty bytes.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("made.docx"));
        const std::string body = "<w:p><w:r><w:t>top</w:t></w:r></w:p><w:p><w:r><w:t>" + t.toStdString()
                                 + " here</w:t></w:r></w:p>";
        // An empty result if writing the document failed.
        return writeDocx(QFile::encodeName(path).toStdString(), docxDocument(body)) ? readBytes(path) : QByteArray();
    };
    const std::vector<RefusalCase> cases = {
        {"invalid utf-8", [](const QByteArray &t) { return "top\n" + t + " \xFF\xFE here\n"; }, "File not changed",
         none, 0},
        {"nul",
         [](const QByteArray &t) {
             // Past the part that the index sniffs for binary content.
             return "top\n" + t + "\n" + QByteArray(600, 'a') + QByteArray("\0y\n", 3);
         },
         "File not changed", none, 0},
        {"unpaired surrogate",
         [](const QByteArray &t) {
             // A lone high surrogate with no low one after it.
             return utf16(QStringLiteral("top\n") + QString::fromLatin1(t) + QChar(0xD800) + QStringLiteral("x\n"), true);
         },
         "File not changed", none, 0},
        {"docx", docx, "File not changed", none, 0, "%1.docx"},
        {"deleted before load", plain, "File doesnt exist", removeUnloaded, 1},
        {"deleted before write", plain, "File doesnt exist", remove, 0},
        {"changed before write", plain, "File changed on disk", changeKeepingStamp, 0},
    };
    check(cases, "zulu");
}

TEST_F(RefusalTest, FilesTheUserCannotWriteAreRefused)
{
    // Owner permissions do not hold back root, so the test runs itself again as an unprivileged
    // user and returns here.
    if (runningAsRoot()) {
        rerunAsNobody();
        return;
    }
    const auto readOnly = [](const QString &path) {
        // Read bits only, for owner, group and others.
        ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    };
    const Tamper readOnlyBeforeWrite = [&](const QString &path, MultiReplace *) { readOnly(path); };
    const Tamper readOnlyBeforeLoad = [&](const QString &path, MultiReplace *dialog) {
        readOnly(unloadedOf(path, dialog));
    };
    // Made read-only before the load, the file is caught at once as write protected. Made
    // read-only after the load, it fails when written.
    const std::vector<RefusalCase> cases = {
        {"made read-only before load", plain, "Write protected", readOnlyBeforeLoad, 1},
        {"made read-only before write", plain, "Permission denied", readOnlyBeforeWrite, 0},
    };
    check(cases, "yankee");
}

struct KeptFileCase {
    const char *name;
    std::function<void(const QString &path)> prepare;
    std::function<void(const QString &path, const struct stat &before)> check;
};

TEST_F(FocusedReplaceTest, AWriteKeepsTheFileItself)
{
    // Only root can give the file a group other than its owner's.
    if (!runningAsRoot())
        GTEST_SKIP() << "giving a file another group needs root";
    const auto statOf = [](const QString &path) {
        struct stat st {};
        EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
        return st;
    };
    // Fixed group id given to the first case's file.
    const gid_t users = 100;
    // Sits in the tree's parent, so the scan never finds it as a file of its own.
    const QString outside = host.worker.tree() + QStringLiteral("/../second-name.txt");
    const std::vector<KeptFileCase> cases = {
        {"group users, mode 640",
         [&](const QString &path) {
             ASSERT_EQ(::chown(QFile::encodeName(path).constData(), ::getuid(), users), 0);
             ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
         },
         [&](const QString &path, const struct stat &) {
             EXPECT_EQ(statOf(path).st_gid, users);
             // Masks the permission bits, including setuid, setgid and sticky, so 0640 must
             // survive the write exactly.
             EXPECT_EQ(statOf(path).st_mode & 07777, 0640u);
         }},
        // The second name lies outside the searched tree: a hit there would be a file of its own.
        {"a second name",
         [&](const QString &path) {
             ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(outside).constData()), 0);
         },
         [&](const QString &path, const struct stat &before) {
             // The same inode, and identical bytes through the second name, show the file was
             // rewritten in place and not replaced by a new one.
             EXPECT_EQ(statOf(path).st_ino, before.st_ino);
             EXPECT_EQ(readBytes(outside), readBytes(path));
         }},
    };
    // Every file is there before the one scan.
    const auto termOf = [](size_t i) { return QStringLiteral("kilo") + QChar('a' + int(i)); };
    std::vector<QString> paths;
    std::vector<struct stat> before;
    // Ownership, mode and links are set before the one scan, and the stat taken here is what the
    // checks compare with.
    for (size_t i = 0; i < cases.size(); ++i) {
        paths.push_back(write(QStringLiteral("kept%1.txt").arg(i), "top\n" + termOf(i).toLatin1() + "\n"));
        cases[i].prepare(paths[i]);
        before.push_back(statOf(paths[i]));
    }
    const auto replaceIn = [&](size_t i) {
        const KeptFileCase &c = cases[i];
        SCOPED_TRACE(c.name);
        const QString term = termOf(i);
        ASSERT_TRUE(searchFor(term));
        const RunResult r = run(term, [&](MultiReplace *dialog) {
            dialog->findChild<QLineEdit *>(QStringLiteral("lineEdit_replacewords"))->setText(QStringLiteral("new"));
            click(dialog, "btnAll");
            if (dialog->isVisible())
                click(dialog, "btnOk");
        });
        EXPECT_TRUE(r.boxes.isEmpty()) << r.boxes.join(", ").toStdString();
        EXPECT_EQ(readBytes(paths[i]), QByteArray("top\nnew\n"));
        c.check(paths[i], before[i]);
    };
    for (size_t i = 0; i < cases.size(); ++i)
        replaceIn(i);
}

// The temporary file beside it cannot be made: the file is written in place.
TEST_F(FocusedReplaceTest, AWritableFileInALockedFolderIsWritten)
{
    // Root can create files in a folder without write permission, so the test runs again as an
    // unprivileged user.
    if (runningAsRoot()) {
        rerunAsNobody();
        return;
    }
    const QString path = write(QStringLiteral("locked/lima.txt"), "top\nlima\n");
    const QString folder = QFileInfo(path).path();
    ASSERT_TRUE(searchFor(QStringLiteral("lima")));
    // Locked after the search: the folder keeps read and search permission but loses write, so
    // nothing new can be created beside the file.
    ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    const RunResult r = run(QStringLiteral("lima"), [&](MultiReplace *dialog) {
        dialog->findChild<QLineEdit *>(QStringLiteral("lineEdit_replacewords"))->setText(QStringLiteral("new"));
        click(dialog, "btnAll");
        if (dialog->isVisible())
            click(dialog, "btnOk");
    });
    // Write permission comes back before the checks, so the temporary tree can still be removed if
    // one fails.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_TRUE(r.boxes.isEmpty()) << r.boxes.join(", ").toStdString();
    EXPECT_EQ(readBytes(path), QByteArray("top\nnew\n"));
}

struct QuestionCase {
    const char *name;
    QMessageBox::StandardButton answer;
    bool chooseProgram; // the settings window opened by Yes marks a checkout program
    QStringList boxes;
    bool readOnlyChanged;
};

TEST_F(FocusedReplaceTest, ReadOnlyFilesAskForACheckoutProgram)
{
    // The helper program must sit next to the test binary before the root check, which may start
    // the test again.
    ASSERT_TRUE(placeBesideTest(QStringLiteral(PROGRAMOPENER_PATH), QStringLiteral("programopener")));
    if (runningAsRoot()) {
        rerunAsNobody();
        return;
    }
    // Title of the question raised for the two read-only files.
    const QString question = QStringLiteral("Attention - 2 file(s) is readonly");
    // Answering No leaves the read-only files alone. Yes opens the settings, and only a chosen
    // checkout program lets them change; choosing none adds an Information box.
    const std::vector<QuestionCase> cases = {
        {"no", QMessageBox::No, false, {question}, false},
        {"yes, nothing chosen", QMessageBox::Yes, false, {question, QStringLiteral("Information")}, false},
        {"yes, checkout chosen", QMessageBox::Yes, true, {question}, true},
    };
    // Makes the files it is given writable, as a version control checkout does.
    const QString program = write(QStringLiteral("../checkout.sh"), "#!/bin/sh\nchmod u+w \"$@\"\n");
    // Made executable so the write-protection dialog can start it.
    ASSERT_TRUE(QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    // For "quebeca" this gives "top\nquebeca one\n", so each hit is on the second line.
    auto content = [](const QString &term) { return "top\n" + term.toLatin1() + " one\n"; };
    for (size_t i = 0; i < cases.size(); ++i) {
        const QString term = QStringLiteral("quebec") + QChar('a' + int(i));
        // Per case, two files to be made read-only and one that stays writable, all written before
        // the single scan.
        for (const char *name : {"ro1", "ro2", "rw"})
            write(term + QLatin1String(name) + QStringLiteral(".txt"), content(term));
    }
    for (size_t i = 0; i < cases.size(); ++i) {
        const QuestionCase &c = cases[i];
        SCOPED_TRACE(c.name);
        const QString term = QStringLiteral("quebec") + QChar('a' + int(i));
        const QString stem = host.worker.tree() + QLatin1Char('/') + term;
        const QStringList readOnly = {stem + QStringLiteral("ro1.txt"), stem + QStringLiteral("ro2.txt")};
        for (const QString &path : readOnly)
            ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        ASSERT_TRUE(searchFor(term));
        bool settingsOpened = false;
        const auto chooseCheckout = [&] {
            settingsOpened = true;
            // Registers the script as the checkout program with the file as its argument.
            if (c.chooseProgram)
                g_settings.addEditor(program, {QStringLiteral("%FILE%")}, QString(), 1, 0);
        };
        // The write-protection dialog: Checkout, then Reload once it may and the files changed.
        const ModalAnswerer::Step checkout = [&](QWidget *widget) {
            auto *reload = widget->findChild<QPushButton *>(QStringLiteral("btnReloadMulti"));
            auto *start = widget->findChild<QPushButton *>(QStringLiteral("btnCheckoutMulti"));
            // Any window without both buttons is closed without further action.
            if (!reload || !start) {
                widget->close();
                return;
            }
            start->click();
            // The timer is parented to the dialog and stops with it. Every 50 ms it checks whether
            // Reload is enabled and both files are now writable.
            auto *poll = new QTimer(widget);
            QObject::connect(poll, &QTimer::timeout, widget, [reload, readOnly] {
                if (reload->isEnabled() && QFileInfo(readOnly[0]).isWritable() && QFileInfo(readOnly[1]).isWritable())
                    reload->click();
            });
            poll->start(50);
        };
        QStringList listed;
        const RunResult r = run(
            term,
            [&](MultiReplace *dialog) {
                // The hit list as the dialog shows it, before anything is replaced.
                listed = dialog->findChild<MultiResults *>(QStringLiteral("pte_hits"))->toPlainText().split('\n');
                dialog->findChild<QLineEdit *>(QStringLiteral("lineEdit_replacewords"))->setText(QStringLiteral("new"));
                click(dialog, "btnAll");
                click(dialog, "btnOk");
            },
            c.answer, QString(), checkout, chooseCheckout);
        EXPECT_EQ(r.boxes, c.boxes);
        ASSERT_FALSE(r.informative.isEmpty());
        // Only the ending of the question's text is fixed.
        EXPECT_TRUE(r.informative[0].endsWith(QStringLiteral("\nPress No to open 1 & ignore 2 file(s)")))
            << r.informative[0].toStdString();
        EXPECT_EQ(settingsOpened, c.answer == QMessageBox::Yes);
        // Hit lines read "<term> one", so only file-path lines contain term plus "ro": two means
        // both read-only files were kept in the list, zero means both were dropped.
        EXPECT_EQ(listed.filter(term + QStringLiteral("ro")).size(), c.readOnlyChanged ? 2 : 0) << listed.join('|').toStdString();
        // The writable file is changed whatever the answer.
        EXPECT_EQ(readBytes(stem + QStringLiteral("rw.txt")), QByteArray("top\nnew one\n"));
        for (const QString &path : readOnly)
            EXPECT_EQ(readBytes(path), c.readOnlyChanged ? QByteArray("top\nnew one\n") : content(term)) << path.toStdString();
    }
}

struct RoadCase {
    const char *name;
    std::function<void(MultiReplace *, const QString &path)> actions;
    // Text of the button pressed in the box raised when the dialog closes with changes not yet
    // written; empty when no box is expected.
    QString boxChoice;
    // secondReplaced tells whether the second hit was replaced as well. written tells whether the
    // file must hold the changes and the run must ask for a rescan.
    bool secondReplaced;
    bool written;
};

TEST_F(FocusedReplaceTest, EveryWayOutKeepsOrAsksForConfirmedChanges)
{
    // Replaces the first hit only.
    const auto replaceOne = [](MultiReplace *dialog) {
        dialog->findChild<QLineEdit *>(QStringLiteral("lineEdit_replacewords"))->setText(QStringLiteral("new"));
        click(dialog, "btnReplaceNext");
    };
    const auto escape = [](MultiReplace *dialog) { QTest::keyClick(dialog, Qt::Key_Escape); };
    const std::vector<RoadCase> cases = {
        {"ok", [&](MultiReplace *d, const QString &) { replaceOne(d); click(d, "btnOk"); }, QString(), false, true},
        {"exit", [&](MultiReplace *d, const QString &) { replaceOne(d); click(d, "btnExit"); }, QString(), false, true},
        {"abort",
         [&](MultiReplace *d, const QString &path) {
             replaceOne(d);
             click(d, "btnEnd");
             // Abort writes the change at once; the Escape that follows finds nothing pending, so
             // no box appears.
             EXPECT_TRUE(readBytes(path).contains("new one")) << "written by Abort itself";
             escape(d);
         },
         QString(), false, true},
        {"escape discard", [&](MultiReplace *d, const QString &) { replaceOne(d); escape(d); }, QStringLiteral("Discard"),
         false, false},
        {"escape write", [&](MultiReplace *d, const QString &) { replaceOne(d); escape(d); }, QStringLiteral("Write"),
         false, true},
        {"two writes",
         [&](MultiReplace *d, const QString &) {
             replaceOne(d);
             click(d, "btnEnd");
             // The first hit no longer holds the term and is passed; the second is changed.
             click(d, "btnReplaceNext");
             click(d, "btnReplaceNext");
             click(d, "btnOk");
         },
         QString(), true, true},
    };
    // One term per case, "roada" onwards, in a file of its own.
    auto termOf = [](size_t i) { return QByteArray("road") + char('a' + i); };
    // For "roada" this gives "top\nroada one\nroada two\n".
    auto content = [](const QByteArray &first, const QByteArray &second) {
        return "top\n" + first + " one\n" + second + " two\n";
    };
    for (size_t i = 0; i < cases.size(); ++i)
        write(QStringLiteral("road%1.txt").arg(i), content(termOf(i), termOf(i)));
    for (size_t i = 0; i < cases.size(); ++i) {
        const RoadCase &c = cases[i];
        SCOPED_TRACE(c.name);
        const QString path = host.worker.tree() + QStringLiteral("/road%1.txt").arg(i);
        const QString term = QString::fromLatin1(termOf(i));
        ASSERT_TRUE(searchFor(term));
        const RunResult r = run(
            term, [&](MultiReplace *dialog) { c.actions(dialog, path); }, QMessageBox::Ok, c.boxChoice);
        // Unwritten cases keep the original bytes. Written ones always change the first hit and
        // change the second only in "two writes".
        const QByteArray expected = !c.written ? content(termOf(i), termOf(i))
                                               : content("new", c.secondReplaced ? "new" : termOf(i));
        EXPECT_EQ(readBytes(path).toStdString(), expected.toStdString());
        EXPECT_EQ(r.rescan, c.written);
        // Exactly one box when a closing choice is expected, none otherwise.
        EXPECT_EQ(r.boxes.size(), c.boxChoice.isEmpty() ? 0 : 1) << r.boxes.join(", ").toStdString();
    }
}

struct ListFormCase {
    const char *name;
    bool grouped;
    // separators picks how paths are shown; only "unix" and "windows" are used here.
    bool removeTabs; // the list's setting that trims line texts and drops tab characters
    const char *separators;
};

TEST_F(FocusedReplaceTest, HitListShowsTheTabsListGroupedOrFlat)
{
    // "kilo two" is the third line and "kilo eight" the ninth, so the expected list shows them as
    // 3 and 9.
    const QString a = write(QStringLiteral("hl_a.txt"), "0\n1\nkilo two\n3\n4\n5\n6\n7\nkilo eight\n");
    const QString b = write(QStringLiteral("hl_b.txt"), "0\n1\n2\n3\nkilo four\n");
    // A hit on the first line, one between tabs, and one past the 1024 bytes a line shows: its
    // text shows blank once trimmed.
    write(QStringLiteral("hl_c.txt"), "kilo first\n\tkilo\ttab \n" + QByteArray(1100, ' ') + "kilo far\n");
    const std::vector<ListFormCase> cases = {
        {"grouped", true, false, "unix"},
        {"flat", false, false, "unix"},
        {"grouped, tabs removed", true, true, "unix"},
        {"flat, tabs removed", false, true, "unix"},
        {"grouped, windows separators", true, false, "windows"},
        {"flat, windows separators", false, false, "windows"},
    };
    for (const ListFormCase &c : cases) {
        SCOPED_TRACE(c.name);
        g_settings.setAppBool(APP_GROUP_RESULTS, c.grouped);
        g_settings.setAppBool(APP_HITS_REMOVE_TABS, c.removeTabs);
        g_settings.setAppString(APP_PATH_SEPARATORS, QLatin1String(c.separators));
        // Called after each change of the separator setting, and again at the end of the test.
        g_settings.application.updatePathSeparatorFlag();
        ASSERT_TRUE(searchFor(QStringLiteral("kilo")));
        QString shown;
        const RunResult r = run(QStringLiteral("kilo"), [&](MultiReplace *dialog) {
            shown = dialog->findChild<MultiResults *>(QStringLiteral("pte_hits"))->toPlainText();
        });
        // Line for line what the tab's list shows, so that a step is on the line the user saw.
        EXPECT_EQ(shown.toStdString(), tab->resultsView()->toPlainText().toStdString());
        // Nothing was replaced, so no rescan is asked for.
        EXPECT_FALSE(r.rescan);
        // Exact lines are checked only for the plain form; the other forms are covered by matching
        // the tab's view.
        if (c.removeTabs || QLatin1String(c.separators) != QLatin1String("unix"))
            continue;
        // Grouped: the path on a line of its own, then each hit as " n: text". Flat: the path, the
        // line number in brackets, then the text.
        QStringList fileA = c.grouped ? QStringList{a, " 3: kilo two", " 9: kilo eight"}
                                      : QStringList{a + "(3): kilo two", a + "(9): kilo eight"};
        QStringList fileB = c.grouped ? QStringList{b, " 5: kilo four"} : QStringList{b + "(5): kilo four"};
        EXPECT_TRUE(shown.contains(fileA.join(QLatin1Char('\n')))) << shown.toStdString();
        EXPECT_TRUE(shown.contains(fileB.join(QLatin1Char('\n')))) << shown.toStdString();
    }
    g_settings.setAppBool(APP_HITS_REMOVE_TABS, false);
    g_settings.setAppString(APP_PATH_SEPARATORS, QStringLiteral("unix"));
    g_settings.application.updatePathSeparatorFlag();
}

TEST_F(FocusedReplaceTest, AListOfFileNamesOnlyIsRefused)
{
    // The names stand on line 0, as a hit on a file's first line does in a flat list.
    write(QStringLiteral("names.txt"), "lima\n");
    // The list now shows only file names.
    g_settings.setAppBool(APP_HITS_ONLY_FILENAMES, true);
    for (const bool grouped : {true, false}) {
        SCOPED_TRACE(grouped ? "grouped" : "flat");
        g_settings.setAppBool(APP_GROUP_RESULTS, grouped);
        ASSERT_TRUE(searchFor(QStringLiteral("lima")));
        bool dialogShown = false;
        const RunResult r = run(QStringLiteral("lima"), [&](MultiReplace *) { dialogShown = true; });
        // Only the grouped form can tell a list of names by its shape.
        EXPECT_EQ(r.boxes, grouped ? QStringList{QStringLiteral("Attention")} : QStringList());
        EXPECT_FALSE(dialogShown);
        EXPECT_FALSE(r.rescan);
    }
    g_settings.setAppBool(APP_HITS_ONLY_FILENAMES, false);
    g_settings.setAppBool(APP_GROUP_RESULTS, true);
}

TEST_F(FocusedReplaceTest, StepsFollowTheSelection)
{
    // Both files are there for the one scan.
    const QString single = write(QStringLiteral("single.txt"), "top\nnovember here\n");
    write(QStringLiteral("wrap.txt"), "top\npapa 1\nx\npapa 3\nx\npapa 5\n");
    // A flat list of one hit: the position starts on it, so the first step replaces it.
    g_settings.setAppBool(APP_GROUP_RESULTS, false);
    ASSERT_TRUE(searchFor(QStringLiteral("november")));
    QByteArray afterFirstStep;
    run(QStringLiteral("november"), [&](MultiReplace *dialog) {
        dialog->findChild<QLineEdit *>(QStringLiteral("lineEdit_replacewords"))->setText(QStringLiteral("oscar"));
        // The single hit is at position 0 before any step.
        EXPECT_EQ(dialog->current, 0);
        click(dialog, "btnReplaceNext");
        // The step writes the file itself, before the dialog is closed.
        afterFirstStep = readBytes(single);
        click(dialog, "btnOk");
    });
    EXPECT_EQ(afterFirstStep, QByteArray("top\noscar here\n"));
    EXPECT_EQ(readBytes(single), QByteArray("top\noscar here\n"));

    // Grouped: stepping wraps and passes over the file's header; clear-line mode leaves Replace
    // all only, and the mode is not switched in step mode.
    g_settings.setAppBool(APP_GROUP_RESULTS, true);
    ASSERT_TRUE(searchFor(QStringLiteral("papa")));
    bool dialogShown = false;
    run(QStringLiteral("papa"), [&](MultiReplace *dialog) {
        dialogShown = true;
        std::vector<int> positions;
        for (int i = 0; i < 4; ++i) {
            dialog->onStepNext();
            positions.push_back(dialog->current);
        }
        // Starting from the first hit, steps go 2 and 3, wrap past the header to 1, then reach 2
        // again.
        EXPECT_EQ(positions, (std::vector<int>{2, 3, 1, 2}));
        auto *skip = dialog->findChild<QToolButton *>(QStringLiteral("btnSkip"));
        auto *next = dialog->findChild<QToolButton *>(QStringLiteral("btnReplaceNext"));
        clearLineMode(dialog);
        EXPECT_FALSE(skip->isEnabled());
        EXPECT_FALSE(next->isEnabled());
        EXPECT_EQ(next->toolTip(), QStringLiteral("Operation not supported"));
        clearLineMode(dialog);
        EXPECT_TRUE(next->isEnabled());
        // Skip moves from 2 to 3 without replacing, and starts step mode.
        click(dialog, "btnSkip");
        EXPECT_EQ(dialog->current, 3);
        clearLineMode(dialog);
        // Once stepping has begun the toggle is ignored, so the mode stays 0.
        EXPECT_EQ(dialog->mode, 0);
        click(dialog, "btnEnd");
        click(dialog, "btnExit");
    });
    // The dialog must have opened, so the checks inside the actions actually ran.
    EXPECT_TRUE(dialogShown);
}

} // namespace
