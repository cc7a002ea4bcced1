// Searching and receiving results.
#include "mainwindow/support/searchtab_host.h"

#include "app/textindexworker.h"
#include "editor/sourcedocument2.h"
#include "engine/searchquery.h"
#include "mainwindow/searchresults.h"
#include "mainwindow/searchtab.h"
#include "mainwindow/searchtextinputprogress.h"
#include "mainwindow/tabwidget_custom.h"
#include "settings/settings_registry.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <string>
#include <vector>

namespace {

class SearchTabTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QByteArray many;
        for (int i = 0; i < 300; ++i)
            many += "common line " + QByteArray::number(i) + "\n";
        host.worker.writeFile(QStringLiteral("many.txt"), many);
        host.worker.writeFile(QStringLiteral("a.txt"), "alpha one\nbeta two\nalpha three\n");
        host.worker.writeFile(QStringLiteral("b.txt"), "beta only\n");
        host.worker.writeFile(QStringLiteral("words.txt"), QByteArray("caf\xe9 cafeteria\n"));
        host.worker.addGroup(QStringLiteral("g"), host.worker.tree());
        ASSERT_EQ(host.worker.scan(), 0);
        tab = host.addTab();
    }
    SearchTextInputProgress *input() const { return tab->findChild<SearchTextInputProgress *>(QStringLiteral("searchInput")); }
    QProgressBar *busyBar() const { return tab->findChild<QProgressBar *>(QStringLiteral("barProgress")); }
    // The worker's request counter; the tests compare it before and after an action to count the
    // requests sent.
    uint64_t newestId() const { return host.worker.worker()->requestCounter(); }
    // Opens the hit on line line of the list for editing and changes its text.
    void editOpenFile(int line)
    {
        tab->showResult(line);
        SourceDocument2 *doc = tab->sourceView();
        // Reloads the shown file from disk for editing, puts the caret at its start and types
        // "zz", so the document is modified.
        ASSERT_TRUE(tab->reloadFromDisk(-1, true));
        doc->send(QsciScintillaBase::SCI_SETSEL, 0, 0);
        QTest::keyClicks(doc->viewport(), QStringLiteral("zz"));
        ASSERT_TRUE(doc->state & SourceDocument2::STATE_MODIFIED);
    }

    SearchTabHost host;
    SearchTab *tab = nullptr;
};

TEST_F(SearchTabTest, TypingSearchesOnePageAndNamesTheTab)
{
    ASSERT_TRUE(host.type(tab, QStringLiteral("alpha")));
    EXPECT_EQ(tab->title(), QStringLiteral("alpha"));
    // A typed search is limited to one page.
    EXPECT_TRUE(tab->isLimited());
    const QStringList lines = resultTexts(tab);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("/a.txt")));
    EXPECT_EQ(lines[1], QStringLiteral(" 1: alpha one"));
    EXPECT_EQ(lines[2], QStringLiteral(" 3: alpha three"));
    // resultCount counts hits (2); the view also counts the path line (3).
    EXPECT_EQ(tab->resultCount(), 2);
    EXPECT_EQ(tab->resultsView()->count(), 3);

    // A pasted text searches its first line only, without the CR of a CRLF end.
    tab->setSearchText(QString(), false);
    QApplication::clipboard()->setText(QStringLiteral("beta\r\nalpha\r\n"));
    const int before = host.resultsSeen(tab);
    input()->paste();
    ASSERT_TRUE(host.waitForResults(tab, before));
    EXPECT_EQ(tab->title(), QStringLiteral("beta"));
    EXPECT_EQ(tab->resultCount(), 2);
}

TEST_F(SearchTabTest, SetSearchTextQuotesAndSendsOneRequest)
{
    const struct {
        const char *given;
        const char *shown;
    } cases[] = {{"\"beta two\"", "(\"beta two\")"}, {"beta\nalpha", "beta"}, {"plain", "plain"}};
    for (const auto &c : cases) {
        const uint64_t before = newestId();
        const int seen = host.resultsSeen(tab);
        tab->setSearchText(QString::fromLatin1(c.given), true);
        EXPECT_EQ(newestId(), before + 1) << c.given;
        EXPECT_EQ(input()->text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(tab->title(), QString::fromLatin1(c.shown));
        ASSERT_TRUE(host.waitForResults(tab, seen));
    }
    // Typed quotes stay as typed.
    tab->setSearchText(QString(), false);
    ASSERT_TRUE(host.type(tab, QStringLiteral("\"beta\"")));
    EXPECT_EQ(tab->title(), QStringLiteral("\"beta\""));
    // Putting the same text in again without run sends nothing.
    const uint64_t before = newestId();
    tab->setSearchText(QStringLiteral("\"beta\""), false);
    // The text shown after the first call is fed back unchanged, so this call sends nothing.
    tab->setSearchText(input()->text(), false);
    EXPECT_EQ(newestId(), before + 1); // the first call wraps it in parentheses: a new text
}

TEST_F(SearchTabTest, EnterBookmarksAShortListAndSearchesALongOneFully)
{
    QSignalSpy bookmarks(tab, &SearchTab::addBookmark);
    ASSERT_TRUE(host.type(tab, QStringLiteral("beta")));
    // The beta list fits on one page, so no message shows, and Enter adds a bookmark with the text
    // instead of sending a request.
    EXPECT_FALSE(input()->isMessageVisible());
    const uint64_t before = newestId();
    QTest::keyClick(input(), Qt::Key_Return);
    EXPECT_EQ(newestId(), before);
    ASSERT_EQ(bookmarks.count(), 1);
    EXPECT_EQ(bookmarks.at(0).at(0).toString(), QStringLiteral("beta"));

    bookmarks.clear();
    tab->setSearchText(QStringLiteral("common"), true);
    ASSERT_TRUE(host.waitForResults(tab, host.resultsSeen(tab) - 1));
    // The common search is limited, so the message is expected to appear.
    ASSERT_TRUE(QTest::qWaitFor([&] { return input()->isMessageVisible(); }, 5000));
    const int pageLines = tab->resultsView()->count();
    EXPECT_LT(pageLines, 300);
    const int seen = host.resultsSeen(tab);
    // On a limited list, Enter runs the full search: 300 hits and 301 lines (one path plus the
    // hits), no bookmark, and the message hidden.
    QTest::keyClick(input(), Qt::Key_Return);
    ASSERT_TRUE(host.waitForResults(tab, seen));
    EXPECT_EQ(bookmarks.count(), 0);
    EXPECT_FALSE(tab->isLimited());
    EXPECT_EQ(tab->resultCount(), 300);
    EXPECT_EQ(tab->resultsView()->count(), 301);
    EXPECT_FALSE(input()->isMessageVisible());
}

TEST_F(SearchTabTest, OnlyTheLatestRequestIsShown)
{
    const int before = host.resultsSeen(tab);
    {
        // Both requests are sent while the worker is held. Only the answer to the latest may be
        // shown and counted, so the count of results seen grows by one and the list shows beta's
        // hits.
        WorkerGate gate(host.worker.worker());
        tab->search(QStringLiteral("alpha"), true, -1, 0);
        tab->search(QStringLiteral("beta"), true, -1, 0);
    }
    ASSERT_TRUE(host.waitForResults(tab, before));
    QTest::qWait(100);
    EXPECT_EQ(host.resultsSeen(tab), before + 1);
    EXPECT_EQ(tab->resultCount(), 2);
    EXPECT_TRUE(resultTexts(tab).contains(QStringLiteral(" 1: beta only")));

    // Sets with another id, over all files or one file, change nothing; so does the worker's
    // answer without a query while the latest text had a term.
    const QStringList shown = resultTexts(tab);
    SearchQuery stale;
    // An id one below the tab's current one. Both the all-files form (-1) and the single-file form
    // (0) must leave the list as it was.
    stale.requestId = tab->searchId() - 1;
    const TextIndexSearchResult hit{0, 0};
    for (int fileIndex : {-1, 0}) {
        stale.fileIndex = fileIndex;
        tab->searchResults(&stale, &hit, 1, fileIndex == -1 ? 0 : 3);
        EXPECT_EQ(resultTexts(tab), shown) << fileIndex;
    }
    // A call with no query at all is also ignored while the latest text had a positive term.
    tab->searchResults(nullptr, nullptr, 0, 0);
    EXPECT_EQ(resultTexts(tab), shown);
    EXPECT_EQ(host.resultsSeen(tab), before + 1);

    // A text without a positive term is answered without a query, and that answer counts.
    QSignalSpy ready(tab, &SearchTab::resultsReady);
    // "-beta" has only a negative term. It is answered with resultsReady(0, false) and an empty
    // view.
    tab->search(QStringLiteral("-beta"), true, -1, 0);
    ASSERT_TRUE(waitForSignal(ready, 10000));
    EXPECT_EQ(ready.at(0).at(0).toInt(), 0);
    EXPECT_FALSE(ready.at(0).at(1).toBool());
    EXPECT_EQ(tab->resultsView()->count(), 0);
}

TEST_F(SearchTabTest, ResultsGoToTheTabThatSearchedLast)
{
    SearchTab *other = host.addTab(QStringLiteral("other"));
    // Each tab keeps its own list: a search in one never touches the other.
    ASSERT_TRUE(host.searchAll(tab, QStringLiteral("alpha")));
    const QStringList first = resultTexts(tab);
    ASSERT_TRUE(host.searchAll(other, QStringLiteral("beta")));
    EXPECT_EQ(resultTexts(tab), first);
    EXPECT_EQ(other->resultCount(), 2);
    ASSERT_TRUE(host.searchAll(tab, QStringLiteral("one")));
    EXPECT_EQ(other->resultCount(), 2);
    EXPECT_EQ(tab->resultCount(), 1);
}

TEST_F(SearchTabTest, BusyBarShowsAfterASecondAndGoesWhenAnsweredOrOvertaken)
{
    SearchTab *other = host.addTab(QStringLiteral("other"));
    // Makes tab the current tab so that its busy bar can be visible.
    host.bar->setCurrentWidget(tab);
    const int before = host.resultsSeen(tab);
    {
        WorkerGate gate(host.worker.worker());
        tab->search(QStringLiteral("alpha"), true, -1, 0);
        // The worker is held for 1.3 s, so the bar shows, and the answer that follows hides it.
        QTest::qWait(1300);
        EXPECT_TRUE(busyBar()->isVisible());
    }
    ASSERT_TRUE(host.waitForResults(tab, before));
    EXPECT_FALSE(busyBar()->isVisible());

    {
        WorkerGate gate(host.worker.worker());
        tab->search(QStringLiteral("beta"), true, -1, 0);
        QTest::qWait(1300);
        ASSERT_TRUE(busyBar()->isVisible());
        // Another tab's request overtakes this one, which will never be answered.
        other->search(QStringLiteral("alpha"), true, -1, 0);
        EXPECT_FALSE(busyBar()->isVisible());
        QTest::qWait(1300);
        EXPECT_FALSE(busyBar()->isVisible());
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return other->resultCount() == 2; }, 10000));
    EXPECT_FALSE(busyBar()->isVisible());
}

// Words end at bytes above 0x7F in the index, so "café" completes to nothing while "caf" offers
// the words of the shown file.
TEST_F(SearchTabTest, CompletionOffersWordsOfTheShownFile)
{
    ASSERT_TRUE(host.searchAll(tab, QStringLiteral("cafeteria")));
    tab->showResult(1);
    SourceDocument2 *doc = tab->sourceView();
    ASSERT_GE(tab->openFile(), 0);
    const auto active = [doc] { return doc->send(QsciScintillaBase::SCI_AUTOCACTIVE) != 0; };

    doc->typedWord = QStringLiteral("caf\u00e9");
    tab->autoCompleteSearch(doc->typedWord);
    // After the worker is idle, plus 50 ms, no completion list may be open.
    ASSERT_TRUE(QTest::qWaitFor([] { return TextIndexWorker::instance()->state() == TextIndexWorker::Idle; }, 5000));
    QTest::qWait(50);
    EXPECT_FALSE(active());

    doc->typedWord = QStringLiteral("caf");
    tab->autoCompleteSearch(doc->typedWord);
    ASSERT_TRUE(QTest::qWaitFor(active, 5000));
    QByteArray current(64, '\0');
    // SCI_AUTOCGETCURRENTTEXT writes the selected entry into the 64-byte buffer and returns its
    // length, which the truncation applies.
    const long length = doc->send(QsciScintillaBase::SCI_AUTOCGETCURRENTTEXT, 0, reinterpret_cast<long>(current.data()));
    current.truncate(static_cast<int>(length));
    EXPECT_EQ(current, QByteArray("caf"));
}

// Unsaved edits: every search over all files asks first, outside the results hand-over.
TEST_F(SearchTabTest, UnsavedEditsAreOnlyDroppedAfterYes)
{
    ASSERT_TRUE(host.type(tab, QStringLiteral("alpha")));
    editOpenFile(1);
    SourceDocument2 *doc = tab->sourceView();

    // Three ways to start a search over all files, each tried with the edits still unsaved.
    struct Entry {
        const char *name;
        std::function<void()> act;
    };
    const std::vector<Entry> entries = {
        {"typing", [&] { QTest::keyClick(input(), Qt::Key_A); }},
        {"research", [&] { tab->researchCurrent(); }},
        {"setSearchText", [&] { tab->setSearchText(QStringLiteral("beta"), true); }},
    };
    for (const Entry &entry : entries) {
        QStringList titles;
        const uint64_t before = newestId();
        {
            // Answering No must bring exactly one box, send no request and keep the edits.
            ModalAnswerer answerer({answerWith(titles, QMessageBox::No)});
            entry.act();
            EXPECT_EQ(answerer.answered(), 1) << entry.name;
            EXPECT_EQ(answerer.unexpected(), 0) << entry.name;
        }
        EXPECT_EQ(newestId(), before) << entry.name;
        EXPECT_TRUE(doc->state & SourceDocument2::STATE_MODIFIED) << entry.name;
        // Typing and setSearchText leave REFRESH_TYPED set for later; researchCurrent is not
        // checked for it.
        if (std::string(entry.name) != "research") {
            EXPECT_TRUE(tab->refreshBits() & SearchTab::REFRESH_TYPED) << entry.name;
        }
    }
    QStringList titles;
    // Answering Yes drops the edits, runs the search and leaves no file open.
    ModalAnswerer answerer({answerWith(titles, QMessageBox::Yes)});
    const int seen = host.resultsSeen(tab);
    tab->setSearchText(QStringLiteral("beta"), true);
    EXPECT_EQ(answerer.answered(), 1);
    ASSERT_TRUE(host.waitForResults(tab, seen));
    EXPECT_FALSE(doc->state & SourceDocument2::STATE_MODIFIED);
    EXPECT_EQ(tab->openFile(), -1);
    EXPECT_EQ(answerer.unexpected(), 0);
}

// Edits made while a request was on its way were never offered to be dropped: its answer
// replaces the list and keeps them.
TEST_F(SearchTabTest, AnswersKeepEditsMadeAfterTheRequest)
{
    ASSERT_TRUE(host.type(tab, QStringLiteral("alpha")));
    tab->showResult(1);
    ASSERT_TRUE(tab->reloadFromDisk(-1, true));
    SourceDocument2 *doc = tab->sourceView();
    const int seen = host.resultsSeen(tab);
    {
        // The edits are typed while the request is held, so its answer arrives afterwards and must
        // keep "kept" at the start of a still modified document.
        WorkerGate gate(host.worker.worker());
        tab->search(QStringLiteral("beta"), true, -1, 0);
        doc->send(QsciScintillaBase::SCI_SETSEL, 0, 0);
        QTest::keyClicks(doc->viewport(), QStringLiteral("kept"));
        ASSERT_TRUE(doc->state & SourceDocument2::STATE_MODIFIED);
    }
    ASSERT_TRUE(host.waitForResults(tab, seen));
    EXPECT_EQ(tab->resultCount(), 2);
    EXPECT_TRUE(doc->state & SourceDocument2::STATE_MODIFIED);
    EXPECT_TRUE(QString::fromUtf8(doc->textRange(0, 4)) == QStringLiteral("kept"));
}

TEST_F(SearchTabTest, BadInputNeitherCrashesNorHangs)
{
    QString terms;
    for (int i = 0; i < 40; ++i)
        terms += QStringLiteral("t%1 ").arg(i);
    // The texts are empty, blank, negative terms only, 2500 characters, a text with an embedded
    // NUL, 40 terms and a bare CRLF. Each must get an answer.
    const QString texts[] = {QString(), QStringLiteral("   "), QStringLiteral("-alpha -beta"), QString(2500, QLatin1Char('x')),
                             QString::fromLatin1("al\0pha", 6), terms, QStringLiteral("\r\n")};
    for (const QString &text : texts) {
        const int seen = host.resultsSeen(tab);
        tab->search(text, true, -1, 0);
        ASSERT_TRUE(host.waitForResults(tab, seen)) << text.size();
        EXPECT_EQ(tab->resultsView()->count(), tab->resultCount() == 0 ? 0 : tab->resultsView()->count());
    }
    // Group mask 0 finds nothing; setting 17 that is not a number searches automatically.
    tab->setGroupMask(0);
    ASSERT_TRUE(host.searchAll(tab, QStringLiteral("alpha")));
    EXPECT_EQ(tab->resultCount(), 0);
    // Restores every group before the case-sensitivity checks.
    tab->setGroupMask(~groupMask_t(0));
    g_settings.setAppString(APP_CHECK_CASESENS, QStringLiteral("yes please"));
    ASSERT_TRUE(host.searchAll(tab, QStringLiteral("ALPHA")));
    EXPECT_EQ(tab->resultCount(), 0); // automatic: an upper-case term matches its case
    ASSERT_TRUE(host.searchAll(tab, QStringLiteral("alpha")));
    EXPECT_EQ(tab->resultCount(), 2);
}

} // namespace
