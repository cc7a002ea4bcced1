// Saving from the source view changes nothing the user did not change: a view shown from the
// index takes no typing and writes nothing, a change another program made on disk is asked
// about, and a save keeps the file's group, mode, links and folder, leaving no stray files.
#include "mainwindow/support/searchtab_host.h"
#include "mainwindow/support/unprivileged.h"
#include "mainwindow/support/windowsandbox.h"
#include "scenario/support/daysteps.h"
#include "scenario/support/immutableflag.h"
#include "scenario/support/toldbox.h"

#include "app/support/workerfixture.h"
#include "editor/sourcedocument2.h"
#include "engine/support/documentfixture.h"
#include "mainwindow/searchtab.h"
#include "mainwindow/workwindow.h"
#include "settings/settings_registry.h"
#include "settings/support/modal_answerer.h"
#include "settings/support/temp_config.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <iostream>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace daysteps;

namespace {

SearchTab *openHit(WorkWindow *window, const QString &term)
{
    if (!typeQuery(window, term))
        return nullptr;
    SearchTab *tab = window->currentSearchTab();
    const int hit = hitLine(tab, term);
    if (hit < 0)
        return nullptr;
    doubleClickHit(tab, hit);
    return tab;
}

// A click into the view's text, then the keys.
void typeIntoView(SearchTab *tab, const QString &text)
{
    SourceDocument2 *doc = tab->sourceView();
    // The click lands halfway across the viewport and six pixels down, on the first visible line,
    // so the view has the focus before any key; Ctrl+Home then puts the caret at the document's
    // start, which is why typed text later shows up as a prefix such as "mine golf_save one".
    QTest::mouseClick(doc->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(doc->viewport()->width() / 2, 6));
    QTest::keyClick(doc->viewport(), Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClicks(doc->viewport(), text);
}

void pressSave(SearchTab *tab)
{
    // Sends whatever key sequence the stored settings bind to KB_SAVE_FILE, so the test follows
    // the configured binding rather than a fixed shortcut.
    QTest::keySequence(tab->sourceView()->viewport(), g_settings.keySequence(KB_SAVE_FILE));
}

// Runs action while every box that comes up is recorded and answered with answer; the titles.
QStringList answering(QMessageBox::StandardButton answer, const std::function<void()> &action)
{
    QStringList titles;
    // Every modal is recorded by its title first; a QMessageBox that has the wanted button gets
    // that button clicked, and any other modal, or a box without it, is closed, so an unexpected
    // dialog still ends and shows up in the returned list.
    const ModalAnswerer::Step step = [&](QWidget *modal) {
        titles << modal->windowTitle();
        auto *box = qobject_cast<QMessageBox *>(modal);
        if (box && box->button(answer))
            box->button(answer)->click();
        else
            modal->close();
    };
    // Three copies of the step, one for each box the action may raise; the answerer lives only for
    // this call.
    ModalAnswerer answerer({step, step, step});
    action();
    // Lets events the action queued be handled while the answerer is still in scope, so a box
    // raised after the key event returns is still answered.
    QCoreApplication::processEvents();
    return titles;
}

SearchTab *editHit(WorkWindow *window, const QString &term)
{
    SearchTab *tab = openHit(window, term);
    if (tab)
        QTest::mouseClick(fileBarButton(tab, "btnEdit"), Qt::LeftButton);
    // The tab counts only if the view really entered STATE_EDIT; a refused edit gives null, which
    // the callers' ASSERT_TRUE turns into the end of that case.
    return tab && (tab->sourceView()->state & SourceDocument2::STATE_EDIT) ? tab : nullptr;
}

QByteArray utf16WithMark(const QString &text)
{
    // The two mark bytes come first, then the string's UTF-16 code units copied as they lie in
    // memory, so their byte order is the host's.
    return QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
}

QByteArray docx(const std::string &text)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("made.docx"));
    const std::string body = "<w:p><w:r><w:t>" + text + "</w:t></w:r></w:p><w:p><w:r><w:t>more</w:t></w:r></w:p>";
    // The document has two paragraphs, the given text and then "more"; an empty array comes back
    // if writeDocx fails, and the temporary folder goes when dir leaves scope, after the bytes
    // were read.
    return writeDocx(QFile::encodeName(path).toStdString(), docxDocument(body)) ? readWholeFile(path) : QByteArray();
}

struct stat statOf(const QString &path)
{
    struct stat st {};
    // EXPECT rather than ASSERT because gtest's ASSERT macros cannot be used in a function that
    // returns a value; on failure the caller gets a zeroed struct and goes on.
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
    return st;
}

// Hides the window before the sandbox destroys it: a view that still has the focus tells the
// window of losing it, and while the window is being destroyed that would reach a dead part.
class HiddenAtEnd
{
public:
    explicit HiddenAtEnd(WindowSandbox &box) : m_box(box) {}
    ~HiddenAtEnd()
    {
        // The null check covers a case that returns before box.start(), as the flag cases do when
        // the flag cannot be set.
        if (m_box.window())
            m_box.window()->hide();
    }

private:
    // A reference only: the sandbox must outlive this object, which each test ensures by declaring
    // it after the sandbox, so it is destroyed first.
    WindowSandbox &m_box;
};

struct ViewCase {
    const char *name;
    const char *file; // in the tree, or under "limited/" for the location with a size limit
    QByteArray bytes;
    const char *term;
};

} // namespace

TEST(SavingFiles, AViewShownFromTheIndexTakesNoTypingAndWritesNothing)
{
    QByteArray long731("delta_view first line\n");
    while (long731.size() < 731)
        long731 += "a line beyond the size limit of the location\n";
    // Filler lines are added until there are at least 731 bytes, then the cut ends the last filler
    // mid-line; the term sits on the first line, so the hit stays findable however the file's rest
    // is treated.
    long731.truncate(731);
    const std::vector<ViewCase> cases = {
        {"utf-8 with crlf", "crlf.txt", "\xE6\x97\xA5\xE6\x9C\xAC alpha_view\r\nsecond line\r\n", "alpha_view"},
        {"utf-16 with a mark", "wide.txt", utf16WithMark(QStringLiteral("bravo_view \u0101\u4E2D\r\nline\r\n")), "bravo_view"},
        {"latin-1", "latin.txt", "caf\xE9 charlie_view\n\xFC" "ber\n", "charlie_view"},
        {"over the size limit", "limited/long.txt", long731, "delta_view"},
        {"office document", "report.docx", docx("echo_view in a document"), "echo_view"},
    };
    WindowSandbox box;
    const QString limited = box.sandbox.path(QStringLiteral("limited"));
    ASSERT_TRUE(QDir().mkpath(limited));
    box.storeSettings([&] {
        const int group = 0;
        // The folder lies in the sandbox but outside the tree and is stored as a location of its
        // own before the window starts, so the window's settings already hold it at startup.
        g_settings.addLocationFields(group, limited, QString(), QString(), true, true, false, false, 64);
    });
    std::vector<QString> paths;
    for (const ViewCase &c : cases) {
        const QString relative = QString::fromLatin1(c.file);
        // Files named under "limited/" go into the extra location's folder; all others go into the
        // sandbox's tree.
        const QString path = relative.startsWith(QLatin1String("limited/"))
                                 ? box.sandbox.path(relative)
                                 : box.tree() + QLatin1Char('/') + relative;
        ASSERT_TRUE(writeWholeFile(path, c.bytes)) << c.name;
        paths.push_back(path);
    }
    // All files are on disk before the window starts, so one start covers every case.
    WorkWindow *window = box.start();
    // Edit is never pressed, so the view stays as the index showed it; boxes are answered with
    // Save so that if anything did ask, the answer that would write is given, and an empty title
    // list shows none asked.
    const auto tryToChange = [&](size_t i) {
        const ViewCase &c = cases[i];
        SCOPED_TRACE(c.name);
        SearchTab *tab = openHit(window, QString::fromLatin1(c.term));
        ASSERT_TRUE(tab);
        ASSERT_EQ(QFile::decodeName(tab->openFilePath()), paths[i]);
        SourceDocument2 *doc = tab->sourceView();
        EXPECT_FALSE(doc->state & SourceDocument2::STATE_EDIT);
        const QString shown = sourceText(tab);
        const QStringList boxes = answering(QMessageBox::Save, [&] {
            typeIntoView(tab, QStringLiteral("XYZ"));
            QTest::keyClick(doc->viewport(), Qt::Key_Return);
            pressSave(tab);
        });
        EXPECT_EQ(boxes, QStringList());
        EXPECT_EQ(sourceText(tab), shown);
        EXPECT_FALSE(doc->state & SourceDocument2::STATE_MODIFIED);
        EXPECT_EQ(readWholeFile(paths[i]), c.bytes);
    };
    // An ASSERT inside the lambda only returns from the lambda, so one failed case does not stop
    // the later ones.
    for (size_t i = 0; i < cases.size(); ++i)
        tryToChange(i);
    // Leaving asks nothing, and Save, were it offered, would find nothing to write.
    EXPECT_EQ(answering(QMessageBox::Save, [&] { window->close(); }), QStringList());
    EXPECT_FALSE(window->isVisible());
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(readWholeFile(paths[i]), cases[i].bytes) << cases[i].name;
}

struct OutsideCase {
    const char *name;
    bool change;        // another program writes the file after the view read it
    bool keepTimeStamp; // ... keeping its size and time stamp, as cp -p and rsync -t do
    bool focusChange;   // the user leaves the view and comes back before saving
};

TEST(SavingFiles, AChangeMadeElsewhereIsAskedAboutBeforeTheSave)
{
    const std::vector<OutsideCase> cases = {
        {"nothing changed elsewhere", false, false, false},
        {"changed, saved at once", true, false, false},
        {"changed with the time stamp kept, after a focus change", true, true, true},
        {"changed with the time stamp kept, saved at once", true, true, false},
    };
    const QByteArray original("golf_save one\nline two\n");
    // Same length as original, so when the time stamp is also restored, a check of size and
    // modification time alone sees the file as unchanged; only its content differs.
    const QByteArray theirs("golf_save ONE\nline TWO\n"); // the same size
    // Each case on its own: a failed step ends that case only.
    const auto check = [&](const OutsideCase &c) {
        SCOPED_TRACE(c.name);
        WindowSandbox box;
        const QString path = box.writeFile(QStringLiteral("shared.txt"), original);
        // Declared after the sandbox, so it is destroyed first and hides the window before the
        // sandbox tears it down.
        HiddenAtEnd hidden(box);
        WorkWindow *window = box.start();
        SearchTab *tab = editHit(window, QStringLiteral("golf_save"));
        ASSERT_TRUE(tab);
        SourceDocument2 *doc = tab->sourceView();
        typeIntoView(tab, QStringLiteral("mine "));
        ASSERT_TRUE(doc->state & SourceDocument2::STATE_MODIFIED);
        if (c.change) {
            // The stat before the write supplies the access and modification times that utimensat
            // puts back; without keepTimeStamp the other program's text gets "and more\n", so the
            // file's size differs from what the view read.
            const struct stat before = statOf(path);
            ASSERT_TRUE(writeWholeFile(path, c.keepTimeStamp ? theirs : theirs + "and more\n"));
            if (c.keepTimeStamp) {
                const struct timespec times[2] = {before.st_atim, before.st_mtim};
                ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
            }
        }
        // What the other program left, to show later that answering No writes nothing over it.
        const QByteArray onDisk = readWholeFile(path);
        // Clicking the search field and then back into the view moves the focus away and back
        // before the save.
        if (c.focusChange) {
            QTest::mouseClick(tab->findChild<QLineEdit *>(QStringLiteral("searchInput")), Qt::LeftButton);
            QTest::mouseClick(doc->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(doc->viewport()->width() / 2, 6));
        }
        const QStringList boxes = answering(QMessageBox::No, [&] { pressSave(tab); });
        // With no change elsewhere the save asks nothing and writes the user's "mine " before the
        // original text.
        if (!c.change) {
            EXPECT_EQ(boxes, QStringList());
            EXPECT_EQ(readWholeFile(path), "mine " + original);
            return;
        }
        // No keeps both: the other program's change on disk, the user's in the view.
        EXPECT_EQ(boxes, QStringList{QStringLiteral("Overwrite")});
        EXPECT_EQ(readWholeFile(path), onDisk);
        EXPECT_TRUE(doc->state & SourceDocument2::STATE_MODIFIED);
        EXPECT_TRUE(sourceText(tab).startsWith(QStringLiteral("mine golf_save one")));
        // Asked again from the file bar's Save button, Yes writes the user's text.
        QPushButton *save = fileBarButton(tab, "btnSave");
        ASSERT_TRUE(save->isVisible());
        EXPECT_EQ(answering(QMessageBox::Yes, [&] { QTest::mouseClick(save, Qt::LeftButton); }),
                  QStringList{QStringLiteral("Overwrite")});
        EXPECT_EQ(readWholeFile(path), "mine " + original);
    };
    for (const OutsideCase &c : cases)
        check(c);
}

struct AttributeCase {
    const char *name;
    std::function<void(const QString &path)> prepare;
    std::function<void(const QString &path, const struct stat &before)> check;
};

TEST(SavingFiles, ASaveKeepsGroupModeAndLinks)
{
    // Giving a file another group and making a second link for the checks is done here as root
    // only.
    if (!runningAsRoot())
        GTEST_SKIP() << "giving a file another group needs root";
    const QByteArray original("hotel_save line\n");
    const QByteArray edited("mine hotel_save line\n");
    const gid_t users = 100;
    const std::vector<AttributeCase> cases = {
        {"group users, mode 640",
         [&](const QString &path) {
             // Only the group changes; the owner is kept as the current user, so the check can
             // show that a save keeps both.
             ASSERT_EQ(::chown(QFile::encodeName(path).constData(), ::getuid(), users), 0);
             ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
         },
         [&](const QString &path, const struct stat &before) {
             const struct stat after = statOf(path);
             EXPECT_EQ(after.st_gid, users);
             EXPECT_EQ(after.st_uid, before.st_uid);
             // Masking with 07777 keeps the permission, setuid, setgid and sticky bits and drops
             // the file-type bits.
             EXPECT_EQ(after.st_mode & 07777, 0640u);
         }},
        {"a second name",
         [&](const QString &path) {
             // A hard link: the check then needs the same inode, two links and the edit visible
             // under the second name, which holds only if the save wrote into the existing file
             // instead of putting a new file under the name.
             ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(path + ".link").constData()), 0);
         },
         [&](const QString &path, const struct stat &before) {
             const struct stat after = statOf(path);
             EXPECT_EQ(after.st_ino, before.st_ino);
             EXPECT_EQ(after.st_nlink, 2u);
             EXPECT_EQ(readWholeFile(path + ".link"), edited);
         }},
    };
    const auto save = [&](const AttributeCase &c) {
        SCOPED_TRACE(c.name);
        WindowSandbox box;
        const QString path = box.writeFile(QStringLiteral("kept.txt"), original);
        c.prepare(path);
        const struct stat before = statOf(path);
        HiddenAtEnd hidden(box);
        WorkWindow *window = box.start();
        SearchTab *tab = editHit(window, QStringLiteral("hotel_save"));
        ASSERT_TRUE(tab);
        typeIntoView(tab, QStringLiteral("mine "));
        EXPECT_EQ(answering(QMessageBox::Ok, [&] { pressSave(tab); }), QStringList());
        EXPECT_EQ(readWholeFile(path), edited);
        c.check(path, before);
    };
    for (const AttributeCase &c : cases)
        save(c);
}

TEST(SavingFiles, AWritableFileInAFolderTheUserCannotWriteIsSaved)
{
    // Root is not held back by a folder's missing write permission, so as root the test hands over
    // to rerunAsNobody and itself ends here.
    if (runningAsRoot()) {
        rerunAsNobody();
        return;
    }
    WindowSandbox box;
    const QString path = box.writeFile(QStringLiteral("locked/india.txt"), "india_save line\n");
    const QString folder = QFileInfo(path).path();
    // The folder keeps read and search for the owner but loses write, so no new name can be made
    // beside the file, while the file itself stays writable.
    ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    HiddenAtEnd hidden(box);
    WorkWindow *window = box.start();
    SearchTab *tab = editHit(window, QStringLiteral("india_save"));
    ASSERT_TRUE(tab);
    typeIntoView(tab, QStringLiteral("mine "));
    EXPECT_EQ(answering(QMessageBox::Ok, [&] { pressSave(tab); }), QStringList());
    EXPECT_EQ(readWholeFile(path), QByteArray("mine india_save line\n"));
    EXPECT_FALSE(tab->sourceView()->state & SourceDocument2::STATE_MODIFIED);
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("india.txt")});
    // Write permission goes back so the sandbox can remove the folder and its file.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST(SavingFiles, TemporaryFilesSayWhatTheyAreAndStaleOnesOfOursGo)
{
    WindowSandbox box;
    const QString path = box.writeFile(QStringLiteral("juliet.txt"), "juliet_save line\n");
    // Leftovers in the save-name form: stale and staleOther are cut off (mode 0) and old, fresh is
    // mode 0 but new, whole is old but not mode 0; foreign has another form and draft has no
    // six-character tail.
    const QString stale = box.writeFile(QStringLiteral(".juliet.txt.tarnelo-save-AbC123"), "killed half");
    box.writeFile(QStringLiteral("other.txt"), "other\n");
    const QString staleOther = box.writeFile(QStringLiteral(".other.txt.tarnelo-save-q1W2e3"), "killed");
    const QString fresh = box.writeFile(QStringLiteral(".other.txt.tarnelo-save-Zz9Yy8"), "being written");
    const QString whole = box.writeFile(QStringLiteral(".other.txt.tarnelo-save-Ww8Hh7"), "written whole");
    const QString foreign = box.writeFile(QStringLiteral("juliet.txt.HJKBSm"), "not ours to judge");
    const QString draft = box.writeFile(QStringLiteral(".notes.tarnelo-save-draft.txt"), "the user's");
    // A write of ours leaves its file at mode 0 until the content is whole.
    for (const QString &cutOff : {stale, staleOther, fresh})
        ASSERT_EQ(::chmod(QFile::encodeName(cutOff).constData(), 0), 0);
    // Both times an hour back; fresh is left out, so its stamp stays current and it counts as
    // still being written.
    const struct timespec old[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
    for (const QString &leftover : {stale, staleOther, whole, foreign, draft})
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(leftover).constData(), old, 0), 0);
    HiddenAtEnd hidden(box);
    WorkWindow *window = box.start();
    SearchTab *tab = editHit(window, QStringLiteral("juliet_save"));
    ASSERT_TRUE(tab);
    typeIntoView(tab, QStringLiteral("mine "));

    // Non-blocking, so the read loop ends once the queued events are used up; the watch starts
    // only after the edit, so only names created by the save are recorded.
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, QFile::encodeName(box.tree()).constData(), IN_CREATE), 0);
    EXPECT_EQ(answering(QMessageBox::Ok, [&] { pressSave(tab); }), QStringList());
    QStringList created;
    // Events vary in length, each a header followed by len bytes of name, so the walk steps by
    // header size plus len; the buffer is aligned for the header type.
    alignas(struct inotify_event) char events[8192];
    for (ssize_t n; (n = ::read(watch, events, sizeof events)) > 0;) {
        for (ssize_t at = 0; at < n;) {
            const auto *event = reinterpret_cast<const struct inotify_event *>(events + at);
            // Only events that carry a name are recorded.
            if (event->len > 0)
                created << QFile::decodeName(event->name);
            at += ssize_t(sizeof(struct inotify_event)) + event->len;
        }
    }
    ::close(watch);

    EXPECT_EQ(readWholeFile(path), QByteArray("mine juliet_save line\n"));
    // The save created exactly one name, in the same form as the stale leftovers: a leading dot,
    // the target's name, the save tag and six letters or digits.
    ASSERT_EQ(created.size(), 1) << created.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\.juliet\\.txt\\.tarnelo-save-[A-Za-z0-9]{6}$"))
                    .match(created.first())
                    .hasMatch())
        << created.first().toStdString();
    // Both stale files go, including staleOther, which belongs to a file that was not saved.
    EXPECT_FALSE(QFileInfo::exists(stale));
    EXPECT_FALSE(QFileInfo::exists(staleOther));
    for (const QString &kept : {fresh, whole, foreign, draft})
        EXPECT_TRUE(QFileInfo::exists(kept)) << kept.toStdString();
}

TEST(SavingFiles, AFailedSaveSaysWhyAndKeepsTheEdits)
{
    WindowSandbox box;
    const QByteArray original("mike_save line\n");
    const QString path = box.writeFile(QStringLiteral("full.txt"), original);
    HiddenAtEnd hidden(box);
    WorkWindow *window = box.start();
    SearchTab *tab = editHit(window, QStringLiteral("mike_save"));
    ASSERT_TRUE(tab);
    typeIntoView(tab, QStringLiteral("mine "));
    QStringList informative;
    // Each box adds its title and then its informative text, so one box gives two entries; a modal
    // that is not a QMessageBox fails the assertion inside the step.
    const ModalAnswerer::Step read = [&](QWidget *modal) {
        auto *message = qobject_cast<QMessageBox *>(modal);
        ASSERT_TRUE(message);
        informative << message->windowTitle() << message->informativeText();
        message->accept();
    };
    {
        // The disk takes no file larger than the one there.
        const FileSizeLimit limit(original.size());
        // The limit and the answerer last only for this block, so they end before the file is read
        // back; the edited text is five bytes longer than original, so any write of it exceeds the
        // limit.
        ModalAnswerer answerer({read});
        pressSave(tab);
        QCoreApplication::processEvents();
    }
    ASSERT_EQ(informative.size(), 2);
    EXPECT_EQ(informative[0], QStringLiteral("Save failed"));
    EXPECT_TRUE(informative[1].contains(path)) << informative[1].toStdString();
    EXPECT_TRUE(informative[1].contains(QStringLiteral("File too large"))) << informative[1].toStdString();
    EXPECT_EQ(readWholeFile(path), original);
    EXPECT_TRUE(tab->sourceView()->state & SourceDocument2::STATE_MODIFIED);
    EXPECT_TRUE(sourceText(tab).startsWith(QStringLiteral("mine mike_save")));
    // The failed save leaves no temporary file beside the target, hidden ones included.
    EXPECT_EQ(QDir(box.tree()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("full.txt")});
}

namespace {

struct FlagCase {
    const char *name;
    bool onFolder; // else on the file
    int flag;
    const char *refusal; // a part of what the save says when it refuses; null when it saves
};

// Lifts the flags a case set or a save left on a folder and everything in it, so that the tree
// can be removed whatever the case did.
class FlagsLifted
{
public:
    explicit FlagsLifted(const QString &folder) : m_folder(folder) {}
    ~FlagsLifted()
    {
        // The folder first, then every file in it including hidden and system ones; both flags are
        // cleared everywhere whatever the case set, and failures are ignored.
        QStringList paths{m_folder};
        for (const QString &name : QDir(m_folder).entryList(QDir::Files | QDir::Hidden | QDir::System))
            paths << m_folder + QLatin1Char('/') + name;
        for (const QString &path : paths)
            setInodeFlag(QFile::encodeName(path), FS_APPEND_FL | FS_IMMUTABLE_FL, false);
    }

private:
    QString m_folder;
};

} // namespace

// A folder that takes new names but gives none up (append-only) or takes none (immutable) gets
// the save written in place; a file that may only grow refuses it with the reason. Either way
// no copy of the text stays beside the file.
TEST(SavingFiles, AnAppendOnlyOrImmutableFolderOrFileLeavesNothingBehind)
{
    const std::vector<FlagCase> cases = {
        {"append-only folder", true, FS_APPEND_FL, nullptr},
        {"immutable folder", true, FS_IMMUTABLE_FL, nullptr},
        {"append-only file", false, FS_APPEND_FL, "append-only"},
    };
    const QByteArray original("oscar_save line\n");
    const auto save = [&](const FlagCase &c) {
        SCOPED_TRACE(c.name);
        WindowSandbox box;
        const QString path = box.writeFile(QStringLiteral("flagged/a.txt"), original);
        const QString folder = QFileInfo(path).path();
        HiddenAtEnd hidden(box);
        // Declared after HiddenAtEnd, so the flags are lifted first, then the window is hidden,
        // then the sandbox removes the tree.
        const FlagsLifted lifted(folder);
        if (!setInodeFlag(QFile::encodeName(c.onFolder ? folder : path), c.flag, true)) {
            // Prints its own skip line and returns from the lambda, so only this case is passed
            // over and the other cases still run.
            std::cout << "[ SKIPPED  ] " << c.name << ": the flag cannot be set here (needs root and ext4 or alike)\n";
            return;
        }
        WorkWindow *window = box.start();
        SearchTab *tab = editHit(window, QStringLiteral("oscar_save"));
        ASSERT_TRUE(tab);
        typeIntoView(tab, QStringLiteral("mine "));
        std::vector<Told> told;
        {
            // Records the title and text of each QMessageBox and closes any modal; two steps, so a
            // second box after the first would also be recorded and fail the count below.
            const ModalAnswerer::Step read = [&](QWidget *modal) {
                if (auto *message = qobject_cast<QMessageBox *>(modal))
                    told.push_back(toldBy(message));
                modal->close();
            };
            ModalAnswerer answerer({read, read});
            pressSave(tab);
            QCoreApplication::processEvents();
        }
        // The listing includes hidden and system entries, so any copy of the text left beside the
        // file would show here.
        EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral("a.txt")});
        // The folder cases must save in place without a box, leaving the view unmodified.
        if (!c.refusal) {
            EXPECT_TRUE(told.empty()) << told.front().informative.toStdString();
            EXPECT_EQ(readWholeFile(path), "mine " + original);
            EXPECT_FALSE(tab->sourceView()->state & SourceDocument2::STATE_MODIFIED);
            return;
        }
        // The file case must raise exactly one box, leave the bytes as they were and keep the view
        // modified.
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0].title, QStringLiteral("Save failed"));
        EXPECT_TRUE(told[0].informative.contains(QLatin1String(c.refusal))) << told[0].informative.toStdString();
        EXPECT_EQ(readWholeFile(path), original);
        EXPECT_TRUE(tab->sourceView()->state & SourceDocument2::STATE_MODIFIED);
    };
    for (const FlagCase &c : cases)
        save(c);
}
