// Showing hits and files: stepping, the disk, editing, reloading and the splitter.
#include "mainwindow/support/searchtab_host.h"

#include "app/textindexworker.h"
#include "editor/source_fileinformation.h"
#include "editor/sourcedocument2.h"
#include "engine/textindex.h"
#include "mainwindow/searchresults.h"
#include "mainwindow/searchtab.h"
#include "mainwindow/tabwidget_custom.h"
#include "settings/settings_registry.h"
#include "settings/support/modal_answerer.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QFile>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QSplitter>
#include <QTest>
#include <QTextBlock>

#include <cstdio>
#include <sys/stat.h>
#include <utime.h>

namespace {

class ShowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        a = host.worker.writeFile(QStringLiteral("a.txt"), "one hit\nplain\ntwo hit\n");
        b = host.worker.writeFile(QStringLiteral("b.txt"), "hit in b\n");
        jp = host.worker.writeFile(QStringLiteral("jp.txt"), QByteArray("\xe6\x97\xa5\xe6\x9c\xac marker\nend\n"));
        // A name that is not UTF-8.
        latinName = QFile::encodeName(host.worker.tree()) + "/caf\xe9.txt";
        // The name is written through fopen with its raw bytes, so the non-UTF-8 byte reaches the
        // file system unchanged.
        std::FILE *latin = std::fopen(latinName.constData(), "wb");
        ASSERT_NE(latin, nullptr);
        std::fputs("latin named\n", latin);
        std::fclose(latin);
        host.worker.addGroup(QStringLiteral("g"), host.worker.tree());
        ASSERT_EQ(host.worker.scan(), 0);
        tab = host.addTab();
    }
    SourceDocument2 *doc() const { return tab->sourceView(); }
    // Finds a button of the file information bar by its object name.
    QPushButton *barButton(const char *name) const
    {
        return tab->findChild<Source_FileInformation *>()->findChild<QPushButton *>(QString::fromLatin1(name));
    }
    // Reads the whole Scintilla text, from 0 to SCI_GETLENGTH, and decodes it as UTF-8.
    QString viewText() const { return QString::fromUtf8(doc()->textRange(0, doc()->send(QsciScintillaBase::SCI_GETLENGTH))); }
    void doubleClickLine(int line)
    {
        SearchResults *view = tab->resultsView();
        const QTextBlock block = view->document()->findBlockByNumber(line);
        QTextCursor cursor(block);
        // Clicks two pixels to the right of the centre of the cursor rectangle at the block's
        // start, so the double-click lands inside that list line.
        const QPoint at = view->cursorRect(cursor).center() + QPoint(2, 0);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }
    // Sets the file's last-write time seconds into the past.
    static void age(const QString &path, int seconds)
    {
        // Sets both the access and the modify time to now minus seconds, so the file's time no
        // longer matches the time recorded when it was read.
        const time_t when = QDateTime::currentSecsSinceEpoch() - seconds;
        utimbuf times{when, when};
        ASSERT_EQ(::utime(QFile::encodeName(path).constData(), &times), 0);
    }

    SearchTabHost host;
    SearchTab *tab = nullptr;
    QString a, b, jp;
    QByteArray latinName;
};

TEST_F(ShowTest, DoubleClickShowsTheHitAndABlankLineNothing)
{
    ASSERT_TRUE(host.searchAll(tab, QStringLiteral("hit")));
    // a.txt: path, " 1:", " 3:", blank, b.txt path, " 1:"
    ASSERT_EQ(tab->resultsView()->count(), 6);
    doubleClickLine(2);
    EXPECT_EQ(tab->selectedLine(), 2);
    EXPECT_EQ(doc()->caretLine(), 2);
    EXPECT_TRUE(viewText().startsWith(QStringLiteral("one hit")));
    doubleClickLine(3);
    EXPECT_EQ(tab->selectedLine(), 2);
    EXPECT_EQ(tab->resultsView()->selectedLine(), 2);
}

TEST_F(ShowTest, SteppingWalksHitsAndWraps)
{
    // Grouped rows are 0 path a, 1 and 2 a's hits, 3 blank, 4 path b, 5 b's hit. The flat list has
    // only the three hits, at 0 to 2.
    const struct {
        bool grouped;
        int from;
        int step;
        int expected;
    } cases[] = {
        {true, 2, 1, 5},   // last hit of a file -> the next file's first hit, not its path line
        {true, 4, -1, 2},  // from a path line back over the blank to the last hit before
        {true, 5, -1, 4},  // first hit of a file -> its path line
        {true, 5, 1, 1},   // wrap: the first file's first hit
        {true, -1, 1, 1},  // nothing selected: the first hit
        {false, 2, 1, 0},  // flat list wraps to line 0
        {false, 0, -1, 2}, // and backwards to the last line
    };
    for (const auto &c : cases) {
        g_settings.setAppBool(APP_GROUP_RESULTS, c.grouped);
        // Searching again for each case resets the selection, so when from is -1 the assertion
        // checks that nothing is selected.
        ASSERT_TRUE(host.searchAll(tab, QStringLiteral("hit")));
        if (c.from >= 0)
            tab->showResult(c.from);
        ASSERT_EQ(tab->selectedLine(), c.from);
        if (c.step > 0)
            tab->nextResult();
        else
            tab->prevResult();
        EXPECT_EQ(tab->selectedLine(), c.expected) << c.grouped << " " << c.from << " " << c.step;
    }
}

TEST_F(ShowTest, SteppingAListWithoutFilesStopsAfterOneRound)
{
    SearchResults *view = tab->resultsView();
    view->setPageSize(false);
    // Three lines naming no file (-1, -1). Stepping finds no hit and must end after one round,
    // leaving the selection at -1 instead of looping.
    for (int i = 0; i < 3; ++i)
        view->appendLine(QString(), -1, -1);
    view->flush();
    tab->nextResult();
    tab->prevResult();
    EXPECT_EQ(tab->selectedLine(), -1);
}

TEST_F(ShowTest, ChangesOnDiskEnableReloadOnly)
{
    ASSERT_TRUE(host.searchAll(tab, QStringLiteral("hit")));
    tab->showResult(1);
    tab->checkChangedOnDisk();
    EXPECT_FALSE(barButton("btnReload")->isEnabled());
    EXPECT_FALSE(doc()->state & SourceDocument2::STATE_CHANGED_ON_DISK);

    // A modify time an hour older, not only a newer one, counts as a change on disk.
    age(a, 3600);
    tab->checkChangedOnDisk();
    EXPECT_TRUE(doc()->state & SourceDocument2::STATE_CHANGED_ON_DISK);
    EXPECT_TRUE(barButton("btnReload")->isEnabled());
    // Showing the same hit again takes nothing from the disk.
    writeWholeFile(a, "changed\n");
    // Showing the same hit again keeps the text read before the change, so the view still begins
    // with "one hit".
    tab->showResult(1);
    EXPECT_TRUE(viewText().startsWith(QStringLiteral("one hit")));
}

TEST_F(ShowTest, APermissionChangeAloneEnablesReload)
{
    // Skipped as root because the permission bits do not restrict root, so nothing would change.
    if (runningAsRoot())
        GTEST_SKIP() << "root may write any file";
    ASSERT_TRUE(host.searchAll(tab, QStringLiteral("hit")));
    tab->showResult(1);
    // Only the mode changes; the content and the time stay as they were.
    ASSERT_EQ(::chmod(QFile::encodeName(a).constData(), 0444), 0);
    tab->checkChangedOnDisk();
    EXPECT_TRUE(barButton("btnReload")->isEnabled());
    ::chmod(QFile::encodeName(a).constData(), 0644);
}

TEST_F(ShowTest, EditRefusesReadOnlyAndUnreadableFiles)
{
    if (runningAsRoot())
        GTEST_SKIP() << "root may read and write any file";
    // 0444 makes a.txt read-only and 0200 makes it unreadable. Each must bring exactly one message
    // box and leave the view out of edit mode.
    for (const mode_t mode : {mode_t(0444), mode_t(0200)}) {
        ASSERT_TRUE(host.searchAll(tab, QStringLiteral("hit")));
        tab->showResult(1);
        ASSERT_EQ(::chmod(QFile::encodeName(a).constData(), mode), 0);
        QStringList titles;
        // Answers the expected box with Ok and collects its title into titles.
        ModalAnswerer answerer({answerWith(titles, QMessageBox::Ok)});
        QTest::mouseClick(barButton("btnEdit"), Qt::LeftButton);
        EXPECT_EQ(titles.size(), 1) << mode;
        EXPECT_FALSE(doc()->state & SourceDocument2::STATE_EDIT) << mode;
        ::chmod(QFile::encodeName(a).constData(), 0644);
    }
}

TEST_F(ShowTest, EditOfAVanishedFileSaysSoAndStaysInViewMode)
{
    ASSERT_TRUE(host.searchAll(tab, QStringLiteral("hit")));
    tab->showResult(1);
    // With the file gone, the edit attempt reports its absence, and the view keeps the text it
    // read earlier.
    ASSERT_TRUE(QFile::remove(a));
    QStringList titles;
    ModalAnswerer answerer({answerWith(titles, QMessageBox::Ok)});
    QTest::mouseClick(barButton("btnEdit"), Qt::LeftButton);
    EXPECT_EQ(titles, QStringList{QStringLiteral("File doesnt exist")});
    EXPECT_FALSE(doc()->state & SourceDocument2::STATE_EDIT);
    EXPECT_TRUE(viewText().startsWith(QStringLiteral("one hit")));
}

// A UTF-8 file edited, changed on disk, reloaded and saved keeps its bytes: edit mode only ever
// holds text read from the disk, never the index's Windows-1252 text.
TEST_F(ShowTest, EditingKeepsTheBytesOfTheFile)
{
    // The window searches the file again with the tab's title.
    const int first = host.resultsSeen(tab);
    // Runs the search with the given text. waitForResults then waits until the results seen pass
    // first.
    tab->setSearchText(QStringLiteral("marker"), true);
    ASSERT_TRUE(host.waitForResults(tab, first));
    tab->showResult(1);
    QTest::mouseClick(barButton("btnEdit"), Qt::LeftButton);
    ASSERT_TRUE(doc()->state & SourceDocument2::STATE_EDIT);
    // Edit mode holds the disk bytes decoded as UTF-8.
    EXPECT_TRUE(viewText().startsWith(QStringLiteral("\u65e5\u672c marker")));

    // The index reads the file again: showing its hit reloads the view from the disk.
    g_textIndex.setFileCurrent(tab->openFile(), false);
    tab->showResult(1);
    EXPECT_TRUE(doc()->state & SourceDocument2::STATE_EDIT);
    EXPECT_TRUE(viewText().startsWith(QStringLiteral("\u65e5\u672c marker")));

    // Changed on disk, then Reload while editing: the window reloads it and searches it again.
    writeWholeFile(jp, QByteArray("\xe6\x97\xa5\xe6\x9c\xac marker\nnew marker\nend\n"));
    // Ages the new content by a minute so that its time differs from the recorded one.
    age(jp, 60);
    tab->checkChangedOnDisk();
    ASSERT_TRUE(barButton("btnReload")->isEnabled());
    const int seen = host.resultsSeen(tab);
    // The reload rewrites the results document in place, which this spy sees. The count of results
    // seen must not grow, so no new search answer arrives.
    QSignalSpy rewritten(tab->resultsView()->document(), &QTextDocument::contentsChanged);
    QTest::mouseClick(barButton("btnReload"), Qt::LeftButton);
    ASSERT_TRUE(waitForSignal(rewritten, 10000));
    EXPECT_EQ(host.resultsSeen(tab), seen);
    EXPECT_TRUE(doc()->state & SourceDocument2::STATE_EDIT);
    EXPECT_TRUE(viewText().contains(QStringLiteral("new marker")));
    // Three lines: the path and the two lines that now hold "marker".
    EXPECT_EQ(tab->resultsView()->count(), 3);

    // Typed and saved: the bytes of the untouched line are those of the file.
    doc()->send(QsciScintillaBase::SCI_DOCUMENTEND);
    QTest::keyClicks(doc()->viewport(), QStringLiteral("tail"));
    ASSERT_TRUE(doc()->state & SourceDocument2::STATE_MODIFIED);
    QSignalSpy saved(tab, &SearchTab::singleFileUpdate);
    QTest::mouseClick(barButton("btnSave"), Qt::LeftButton);
    ASSERT_EQ(saved.count(), 1);
    // The second argument of the singleFileUpdate signal that the save emits is 7, the same flags
    // value the line tests pass to updateSingleFileResults.
    EXPECT_EQ(saved.at(0).at(1).toInt(), 7);
    EXPECT_EQ(readWholeFile(jp), QByteArray("\xe6\x97\xa5\xe6\x9c\xac marker\nnew marker\nend\ntail"));
    // Waits until the worker is idle, plus 100 ms, so that the rescan after the save has run. The
    // save must not mark the file as changed on disk, and the file's bytes must stay as saved.
    ASSERT_TRUE(QTest::qWaitFor([] { return TextIndexWorker::instance()->state() == TextIndexWorker::Idle; }, 5000));
    QTest::qWait(100);
    EXPECT_FALSE(doc()->state & SourceDocument2::STATE_CHANGED_ON_DISK);
    EXPECT_EQ(readWholeFile(jp), QByteArray("\xe6\x97\xa5\xe6\x9c\xac marker\nnew marker\nend\ntail"));
}

TEST_F(ShowTest, ANameThatIsNotUtf8IsShownButNeverEdited)
{
    ASSERT_TRUE(host.searchAll(tab, QStringLiteral("named")));
    // The path line plus one hit.
    ASSERT_EQ(tab->resultsView()->count(), 2);
    tab->showResult(1);
    EXPECT_TRUE(viewText().startsWith(QStringLiteral("latin named")));
    // The name that is not UTF-8 must not be reported as changed on disk.
    tab->checkChangedOnDisk();
    EXPECT_FALSE(doc()->state & SourceDocument2::STATE_CHANGED_ON_DISK);
    QStringList titles;
    ModalAnswerer answerer({answerWith(titles, QMessageBox::Ok)});
    QTest::mouseClick(barButton("btnEdit"), Qt::LeftButton);
    EXPECT_EQ(titles.size(), 1);
    EXPECT_FALSE(doc()->state & SourceDocument2::STATE_EDIT);
    // Decoding the raw name and encoding it again gives other bytes. No file may exist under that
    // name, so nothing was saved under a decoded copy of it.
    EXPECT_FALSE(QFile::exists(QFile::decodeName(latinName)));
}

TEST_F(ShowTest, ALinePastTheEndOfAShrunkFileShowsTheFile)
{
    SearchResults *view = tab->resultsView();
    view->setPageSize(false);
    view->appendLine(QStringLiteral("gone"), 0, 500);
    view->flush();
    tab->showResult(0);
    EXPECT_EQ(tab->selectedLine(), 0);
    EXPECT_LT(doc()->caretLine(), doc()->lineCount());
}

TEST_F(ShowTest, NothingReadsTheTableWhileAScanMayChangeIt)
{
    ASSERT_TRUE(host.searchAll(tab, QStringLiteral("hit")));
    tab->showResult(1);
    QApplication::clipboard()->setText(QStringLiteral("untouched"));
    // Made before the gate opens: on a busy machine the scan can end before the line after it.
    QSignalSpy loaded(host.worker.worker(), &TextIndexWorker::filesLoaded);
    {
        WorkerGate gate(host.worker.worker());
        // The scan is started while the gate holds the worker, so the table may change at any
        // moment inside this scope.
        host.worker.worker()->scan();
        age(a, 3600);
        doubleClickLine(5);
        tab->nextResult();
        // Both exports say that nothing was copied.
        QStringList said;
        auto answer = [&said](QWidget *box) {
            said << static_cast<QMessageBox *>(box)->text();
            static_cast<QMessageBox *>(box)->accept();
        };
        // One answer each for the two refusal boxes. The boxes' texts are collected and compared
        // below.
        ModalAnswerer answerer({answer, answer});
        tab->exportFileNames();
        // The results view's own menu entry too.
        tab->resultsView()->onActionExportFilenamesToClipboard();
        const QString refusal = QStringLiteral("Nothing was copied: the index is being scanned or loaded.");
        EXPECT_EQ(said, (QStringList{refusal, refusal}));
        tab->checkChangedOnDisk();
        EXPECT_EQ(tab->selectedLine(), 1);
        EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("untouched"));
        EXPECT_FALSE(doc()->state & SourceDocument2::STATE_CHANGED_ON_DISK);
    }
    // After the gate is released, the scan runs to its end.
    ASSERT_TRUE(waitForSignal(loaded, 30000));

    // Entries that name files the index no longer holds show nothing.
    QSignalSpy cleared(host.worker.worker(), &TextIndexWorker::clearComplete);
    // Clearing empties the index while the list still names files by their old indices. Clicking
    // or stepping on them must keep the selection at 1.
    host.worker.worker()->clear();
    ASSERT_TRUE(waitForSignal(cleared, 10000));
    doubleClickLine(5);
    tab->prevResult();
    EXPECT_EQ(tab->selectedLine(), 1);
}

TEST_F(ShowTest, NeedsRefreshGuardsOnlyShowingAndSourceOptions)
{
    ASSERT_TRUE(host.searchAll(tab, QStringLiteral("hit")));
    const struct {
        int bits;
        bool selected;
        bool expected;
    } cases[] = {{SearchTab::REFRESH_RESULTS, false, true},      {SearchTab::REFRESH_TYPED, false, true},
                 {SearchTab::REFRESH_SOURCE, false, false},      {SearchTab::REFRESH_SOURCE, true, true},
                 {SearchTab::REFRESH_SHOW, false, false},        {SearchTab::REFRESH_SHOW, true, true}};
    // needsRefresh reports RESULTS and TYPED whether or not a hit is shown, but SOURCE and SHOW
    // only while one is shown.
    for (const auto &c : cases) {
        // Clears every bit before each case so earlier cases leave nothing behind.
        tab->setRefreshBits(~0, false);
        if (c.selected)
            tab->showResult(1);
        else
            ASSERT_TRUE(host.searchAll(tab, QStringLiteral("hit")));
        // REFRESH_SOURCE is always set as well, so only the selection decides the SOURCE and SHOW
        // cases.
        tab->setRefreshBits(c.bits | SearchTab::REFRESH_SOURCE, true);
        EXPECT_EQ(tab->needsRefresh(c.bits), c.expected) << c.bits << " " << c.selected;
    }
}

TEST_F(ShowTest, GoToLineProposesTheCaretLine)
{
    ASSERT_TRUE(host.searchAll(tab, QStringLiteral("hit")));
    tab->showResult(2);
    int proposed = 0, low = 0, high = 0;
    ModalAnswerer answerer({[&](QWidget *w) {
        auto *dialog = qobject_cast<QInputDialog *>(w);
        ASSERT_NE(dialog, nullptr);
        proposed = dialog->intValue();
        low = dialog->intMinimum();
        high = dialog->intMaximum();
        dialog->setIntValue(2);
        dialog->accept();
    }});
    emit doc()->showGotoLine(1);
    EXPECT_EQ(proposed, 3);
    EXPECT_EQ(low, 1);
    EXPECT_EQ(high, doc()->lineCount());
    EXPECT_EQ(doc()->caretLine(), 1);
}

TEST_F(ShowTest, SplitterSharesArePercentsTruncated)
{
    auto *splitter = tab->findChild<QSplitter *>(QStringLiteral("splitter"));
    // Widens the bar until the two panes share exactly total pixels.
    const auto makeTotal = [&](int total) {
        for (int i = 0; i < 3; ++i) {
            const QList<int> sizes = splitter->sizes();
            host.bar->resize(host.bar->width() + total - (sizes.value(0) + sizes.value(1)), host.bar->height());
            QTest::qWait(20);
        }
        const QList<int> sizes = splitter->sizes();
        return sizes.value(0) + sizes.value(1) == total;
    };
    const struct {
        int total;
        int percent;
        int left;
        int right;
    } apply[] = {{997, 62, 379, 618}, {801, 50, 401, 400}};
    for (const auto &c : apply) {
        ASSERT_TRUE(makeTotal(c.total));
        tab->applySplitterPercent(c.percent);
        EXPECT_EQ(splitter->sizes(), (QList<int>{c.left, c.right})) << c.total;
    }
    const struct {
        int position;
        const char *stored;
    } moved[] = {{620, "38"}, {1, "99"}};
    ASSERT_TRUE(makeTotal(1000));
    for (const auto &c : moved) {
        splitter->setSizes({c.position, 1000 - c.position});
        emit splitter->splitterMoved(c.position, 1);
        EXPECT_EQ(g_settings.appString(APP_SOURCEWIDTH), QString::fromLatin1(c.stored)) << c.position;
    }
}

} // namespace
