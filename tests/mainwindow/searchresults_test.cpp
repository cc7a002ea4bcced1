/*
 * Tests the SearchResults view: page sizing, the file and line entry kept for each shown line,
 * Return and double-click signals, search shortcuts and the context menu, the selection bar, fonts
 * and colours taken from a style lexer, term marks, and exporting file names from the index.
 * Settings are loaded once for the whole program and shared through g_settings, so a test that
 * changes one restores it. Tests fill the view through appendLine, which queues lines, and flush,
 * which moves them into the document. The index fixture scans a small tree first so the export
 * tests can look up real file indices.
 */
#include "app/enginecodec.h"
#include "app/support/workerfixture.h"
#include "engine/searchquery.h"
#include "engine/textindex.h"
#include "mainwindow/searchresults.h"
#include "settings/colors.h"
#include "settings/settings_registry.h"
#include "settings/styleinstall.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTextCodec>
#include <QTextBlock>
#include <QTimer>

#include <gtest/gtest.h>

#include <climits>
#include <map>

namespace {

// Settings with the built-in themes, loaded once for the whole program.
void ensureSettings()
{
    // The sandbox is never deleted, so the settings stay valid for every later test. It is set
    // before the asserts, so a failed install is not retried by later tests.
    static AppSandbox *sandbox = nullptr;
    if (sandbox)
        return;
    sandbox = new AppSandbox;
    // The style files are installed before loadAll so that a current style set exists afterwards.
    ASSERT_TRUE(installStyleFiles());
    g_settings.loadAll(true);
    ASSERT_NE(g_settings.style.currentSet, nullptr);
}

class SearchResultsTest : public ::testing::Test
{
protected:
    SearchResultsTest()
    {
        ensureSettings();
        // Tab removal is off by default so lines appear exactly as given; the index test turns it
        // on and back off.
        g_settings.setAppBool(APP_HITS_REMOVE_TABS, false);
        view.resize(400, 300);
        view.setReadOnly(true); // as the tab's form shows it
    }

    // Shows the view focused in an active window, so that its shortcuts act.
    void showFocused()
    {
        view.show();
        // Shortcuts fire only in an active window with focus, so the helper waits until the window
        // is active.
        QApplication::setActiveWindow(&view);
        view.setFocus();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    }

    void fill(const std::vector<std::pair<QString, resultLine_t>> &lines)
    {
        // Clearing first drops the previous entries; flush then moves the queued lines into the
        // document.
        view.clearResults();
        for (const auto &line : lines)
            view.appendLine(line.first, line.second.fileIndex, line.second.line);
        view.flush();
    }

    void selectText(int block, int from, int length)
    {
        // Offsets are in characters within the block.
        QTextCursor cursor(view.document()->findBlockByNumber(block));
        cursor.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, from);
        cursor.movePosition(QTextCursor::Right, QTextCursor::KeepAnchor, length);
        view.setTextCursor(cursor);
    }

    QPoint centreOfLine(int block)
    {
        QTextCursor cursor(view.document()->findBlockByNumber(block));
        // The centre of the caret rectangle at the block's start is a point on that line, used for
        // mouse events.
        return view.cursorRect(cursor).center();
    }

    SearchResults view;
};

// A font of the system's fixed family whose line spacing is exactly `spacing` pixels.
bool fontWithLineSpacing(int spacing, QFont &out)
{
    // Pixel sizes 4 to 39 are tried in turn; false when none gives the exact spacing.
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    for (int pixels = 4; pixels < 40; ++pixels) {
        font.setPixelSize(pixels);
        if (QFontMetrics(font).lineSpacing() == spacing) {
            out = font;
            return true;
        }
    }
    return false;
}

// Colours are plain ints read as BGR, for example 0x00D87438 is shown as red 0x38, green 0x74,
// blue 0xD8.
Settings_Style::Lexer_t::Style_t style(const char *name, int fg, int bg, const QString &font = QString(), int size = 0)
{
    Settings_Style::Lexer_t::Style_t s;
    s.name = QString::fromLatin1(name);
    s.fgColor = fg;
    s.bgColor = bg;
    s.fontName = font;
    s.fontSize = size;
    return s;
}

} // namespace

TEST_F(SearchResultsTest, PageSizeFollowsTheHeightWhenLimited)
{
    QFont font;
    ASSERT_TRUE(fontWithLineSpacing(16, font)) << "no fixed font with 16-pixel lines";
    view.setFont(font);
    view.resize(300, 100);
    // 100 pixels of 16-pixel lines holds 6 whole lines. With a limited page the scroll bar is off;
    // unlimited returns 1000000 and lets the bar appear as needed.
    EXPECT_EQ(view.setPageSize(true), 6);
    EXPECT_EQ(view.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(view.setPageSize(false), 1000000);
    EXPECT_EQ(view.verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);

    view.resize(300, 5); // shorter than one line
    // A page is at least one line even when the view is shorter than a line.
    EXPECT_EQ(view.setPageSize(true), 1);
}

TEST_F(SearchResultsTest, EntriesAnswerPerLineAndOutsideIsMinusOne)
{
    // A file header, a hit line, a blank separator with no entry (-1, -1), and a header whose line
    // is -1.
    fill({{QStringLiteral("a.c"), {3, 0}}, {QStringLiteral(" 5: x"), {3, 4}}, {QString(), {-1, -1}},
          {QStringLiteral("b.c"), {7, -1}}});
    ASSERT_EQ(view.count(), 4);
    EXPECT_EQ(view.document()->blockCount(), view.count());
    EXPECT_EQ(view.fileIndexAt(1), 3);
    EXPECT_EQ(view.lineAt(1), 4);
    EXPECT_EQ(view.fileIndexAt(3), 7);
    EXPECT_EQ(view.lineAt(3), -1);
    // Any index outside the entries, down to INT_MIN and up to INT_MAX, answers -1 for both.
    for (int outside : {INT_MIN, -1, view.count(), INT_MAX}) {
        EXPECT_EQ(view.fileIndexAt(outside), -1) << outside;
        EXPECT_EQ(view.lineAt(outside), -1) << outside;
    }
    view.clearResults();
    EXPECT_EQ(view.count(), 0);
    EXPECT_EQ(view.toPlainText(), QString());
}

TEST_F(SearchResultsTest, FullCountsEntriesAndPageFullCountsQueuedLines)
{
    view.resize(300, 60);
    const int page = view.setPageSize(true);
    ASSERT_GE(page, 1);
    // page - 1 queued lines do not fill the page and the page-th does. After flush the queue is
    // empty, so only isFull reports the page of entries.
    for (int i = 0; i < page - 1; ++i)
        view.appendLine(QStringLiteral("line"), 1, i);
    EXPECT_FALSE(view.isPageFull());
    view.appendLine(QStringLiteral("line"), 1, page);
    EXPECT_TRUE(view.isPageFull());
    view.flush();
    EXPECT_FALSE(view.isPageFull());
    EXPECT_TRUE(view.isFull());

    // Clearing keeps the queue: queued lines fill the page while the entries do not.
    for (int i = 0; i < page; ++i)
        view.appendLine(QStringLiteral("line"), 2, i);
    view.clearResults();
    EXPECT_TRUE(view.isPageFull());
    EXPECT_FALSE(view.isFull());
}

TEST_F(SearchResultsTest, ReturnAndEnterEmitOnceAndInsertNothing)
{
    fill({{QStringLiteral("a.c"), {1, 0}}, {QStringLiteral(" 1: text"), {1, 0}}});
    view.setReadOnly(false); // the view itself keeps Return out of the text
    showFocused();
    QSignalSpy spy(&view, &SearchResults::returnPressed);
    QTest::keyClick(&view, Qt::Key_Return);
    EXPECT_EQ(spy.count(), 1);
    QTest::keyClick(&view, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(spy.count(), 2);
    // The text is unchanged, so neither key inserted a line break.
    EXPECT_EQ(view.toPlainText(), QStringLiteral("a.c\n 1: text"));
}

TEST_F(SearchResultsTest, DoubleClickReportsTheBlankLineBetweenFiles)
{
    fill({{QStringLiteral("a.c"), {1, 0}}, {QStringLiteral(" 2: hit"), {1, 1}}, {QString(), {-1, -1}},
          {QStringLiteral("b.c"), {2, 0}}});
    showFocused();
    QSignalSpy spy(&view, &SearchResults::doubleClicked);
    // Block 2 is the blank separator; the signal carries its block number and its document
    // position.
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, centreOfLine(2));
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toInt(), 2);
    EXPECT_EQ(spy.at(0).at(1).toInt(), view.document()->findBlockByNumber(2).position());
    EXPECT_EQ(view.fileIndexAt(spy.at(0).at(0).toInt()), -1);
}

TEST_F(SearchResultsTest, SearchShortcutsSendTheTrimmedSelection)
{
    fill({{QStringLiteral("a.c"), {1, 0}}, {QStringLiteral("  foo "), {1, 3}}});
    showFocused();
    QSignalSpy current(&view, &SearchResults::findInCurrentTab);
    QSignalSpy fresh(&view, &SearchResults::findInNewTab);

    // The selection "  foo " is trimmed to "foo"; Alt+1 searches in the current tab and Alt+2 in a
    // new tab.
    selectText(1, 0, 6);
    QTest::keyClick(&view, Qt::Key_1, Qt::AltModifier);
    ASSERT_EQ(current.count(), 1);
    EXPECT_EQ(current.at(0).at(0).toString(), QStringLiteral("foo"));
    QTest::keyClick(&view, Qt::Key_2, Qt::AltModifier);
    ASSERT_EQ(fresh.count(), 1);
    EXPECT_EQ(fresh.at(0).at(0).toString(), QStringLiteral("foo"));

    // A selection of spaces trims to nothing, so neither shortcut emits and the text stays as it
    // was.
    selectText(1, 0, 2); // spaces only
    QTest::keyClick(&view, Qt::Key_1, Qt::AltModifier);
    QTest::keyClick(&view, Qt::Key_2, Qt::AltModifier);
    EXPECT_EQ(current.count(), 1);
    EXPECT_EQ(fresh.count(), 1);
    EXPECT_EQ(view.toPlainText(), QStringLiteral("a.c\n  foo "));
}

TEST_F(SearchResultsTest, UpdatedBindingTakesOverTheShortcut)
{
    // Saved so the shared setting can be restored at the end of the test.
    const QKeySequence before = g_settings.keySequence(KB_SEARCH_FOR_CURRENT_TAB);
    fill({{QStringLiteral("foo"), {1, 0}}});
    showFocused();
    selectText(0, 0, 3);
    QSignalSpy spy(&view, &SearchResults::findInCurrentTab);

    g_settings.setKeySequence(KB_SEARCH_FOR_CURRENT_TAB, QKeySequence(QStringLiteral("Ctrl+9")));
    // The new binding takes over only after updateShortcuts; Alt+1 then no longer emits.
    view.updateShortcuts();
    QTest::keyClick(&view, Qt::Key_1, Qt::AltModifier);
    EXPECT_EQ(spy.count(), 0);
    QTest::keyClick(&view, Qt::Key_9, Qt::ControlModifier);
    EXPECT_EQ(spy.count(), 1);

    g_settings.setKeySequence(KB_SEARCH_FOR_CURRENT_TAB, before);
}

TEST_F(SearchResultsTest, ContextMenuSearchesInANewTab)
{
    fill({{QStringLiteral("  bar "), {1, 0}}});
    showFocused();
    selectText(0, 0, 6);
    QSignalSpy spy(&view, &SearchResults::findInNewTab);
    QStringList shown;
    // The menu blocks until it closes: a timer picks the entry as a user would.
    QTimer::singleShot(50, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction *action : menu->actions())
            shown << action->text() + QLatin1Char('\t') + action->shortcut().toString();
        // The second entry is "Search for in New Tab", as the expected list below shows.
        menu->actions().at(1)->trigger();
        menu->close();
    });
    // The menu runs until the timer closes it, so the list of shown entries is complete when
    // sendEvent returns.
    QContextMenuEvent event(QContextMenuEvent::Mouse, centreOfLine(0), view.viewport()->mapToGlobal(centreOfLine(0)));
    QApplication::sendEvent(view.viewport(), &event);
    EXPECT_EQ(shown, QStringList({QStringLiteral("Search for\tAlt+1"), QStringLiteral("Search for in New Tab\tAlt+2"),
                                  QStringLiteral("Export filenames to clipboard\tCtrl+Shift+V")}));
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toString(), QStringLiteral("bar"));
}

TEST_F(SearchResultsTest, QueryTermsComeAndGo)
{
    SearchQuery query;
    // "-beta" is negated, so two terms remain, with "Gamma" second.
    query.parse(engineCodec()->fromUnicode(QStringLiteral("alpha -beta Gamma")).constData(), 1);
    view.setQuery(&query);
    ASSERT_EQ(view.searchTerms().size(), 2);
    EXPECT_EQ(view.searchTerms().at(1).text, QStringLiteral("Gamma"));
    view.setQuery(nullptr);
    EXPECT_TRUE(view.searchTerms().isEmpty());
}

namespace {

Settings_Style::Lexer_t lexerWith(std::vector<Settings_Style::Lexer_t::Style_t> styles)
{
    Settings_Style::Lexer_t lexer;
    lexer.name = QStringLiteral("global");
    lexer.styles = std::move(styles);
    return lexer;
}

bool hasBar(const SearchResults &view)
{
    const QList<QTextEdit::ExtraSelection> selections = view.extraSelections();
    // The bar is recognised as a first extra selection that carries a background brush.
    return !selections.isEmpty() && selections.first().format.hasProperty(QTextFormat::BackgroundBrush);
}

} // namespace

TEST_F(SearchResultsTest, BarTakesTheLineColourWithWhiteText)
{
    const Settings_Style::Lexer_t lexer = lexerWith({style("RESULTS_HIGHLIGHT_LINE", 0x00D87438, 0xFFFFFF)});
    view.applyStyle(&lexer);
    fill({{QStringLiteral("a"), {1, 0}}, {QStringLiteral("b"), {1, 1}}, {QStringLiteral("c"), {1, 2}}});

    view.selectLine(1, false);
    ASSERT_EQ(view.extraSelections().size(), 1);
    const QTextCharFormat bar = view.extraSelections().first().format;
    // The bar colour comes from the entry's fgColor read as BGR: 0x00D87438 gives red 0x38, green
    // 0x74, blue 0xD8.
    EXPECT_EQ(bar.background().color(), QColor(0x38, 0x74, 0xD8));
    EXPECT_EQ(bar.foreground().color(), QColor(Qt::white));
    // Full width, so the bar spans the whole line, not just its text.
    EXPECT_TRUE(bar.property(QTextFormat::FullWidthSelection).toBool());
    EXPECT_EQ(view.textCursor().blockNumber(), 1);
    EXPECT_EQ(view.selectedLine(), 1);

    // With true the cursor still moves to the line but no bar is drawn.
    view.selectLine(2, true);
    EXPECT_FALSE(hasBar(view));
    EXPECT_EQ(view.textCursor().blockNumber(), 2);
}

TEST_F(SearchResultsTest, LinesThatDoNotExistMoveToTheNearestWithoutBar)
{
    const Settings_Style::Lexer_t lexer = lexerWith({style("RESULTS_HIGHLIGHT_LINE", 0x0000FF, 0),
                                                     style("RESULTS_HIGHLIGHT", 0, 0x00FFFF)});
    view.applyStyle(&lexer);
    std::vector<std::pair<QString, resultLine_t>> many;
    for (int i = 0; i < 50; ++i)
        many.push_back({QStringLiteral("line %1").arg(i), {1, i}});
    fill(many);
    view.selectLine(40, false);
    EXPECT_TRUE(hasBar(view));

    struct Case { const char *name; int line; int block; };
    // Out-of-range lines move the cursor to the first or last block and show no bar.
    for (const Case &c : {Case{"negative", -5, 0}, Case{"past the end", 50, 49}, Case{"INT_MAX", INT_MAX, 49},
                          Case{"INT_MIN", INT_MIN, 0}}) {
        SCOPED_TRACE(c.name);
        view.selectLine(c.line, false);
        EXPECT_EQ(view.textCursor().blockNumber(), c.block);
        EXPECT_FALSE(hasBar(view));
    }

    // A restyle re-applies the remembered line after a shorter list replaced the longer one.
    view.selectLine(40, false);
    fill({{QStringLiteral("one"), {1, 0}}, {QStringLiteral("two"), {1, 1}}});
    view.applyStyle(&lexer);
    EXPECT_EQ(view.textCursor().blockNumber(), 1);
    EXPECT_FALSE(hasBar(view));
    // selectedLine still reports 40 although the cursor sits on the last of two blocks.
    EXPECT_EQ(view.selectedLine(), 40);

    fill({});
    // With no lines the cursor stays on the one empty block.
    view.selectLine(3, false);
    EXPECT_EQ(view.textCursor().blockNumber(), 0);
}

TEST_F(SearchResultsTest, FontComesFromResultsOrFallsBackToFixedEightPoints)
{
    struct Case {
        const char *name;
        std::vector<Settings_Style::Lexer_t::Style_t> styles;
        int points;
    };
    // A missing entry, size 0 or size -1 falls back to 8 points; a family that may be absent still
    // takes its given size, and the font stays fixed-width in every case.
    const std::vector<Case> cases = {
        {"no RESULTS entry", {}, 8},
        {"missing family, size 11", {style("RESULTS", 0, 0, QStringLiteral("Consolas"), 11)}, 11},
        {"size 0", {style("RESULTS", 0, 0, QStringLiteral("Consolas"), 0)}, 8},
        {"size -1", {style("RESULTS", 0, 0, QString(), -1)}, 8},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Settings_Style::Lexer_t lexer = lexerWith(c.styles);
        view.applyStyle(&lexer);
        // Measured, since fontconfig does not mark every fixed-width family (Noto Sans Mono) as such.
        const QFontMetrics metrics(view.font());
        EXPECT_EQ(metrics.horizontalAdvance(QLatin1Char('i')), metrics.horizontalAdvance(QLatin1Char('W')))
            << QFontInfo(view.font()).family().toStdString();
        EXPECT_EQ(view.font().pointSize(), c.points);
    }
}

TEST_F(SearchResultsTest, ColoursAboveTwentyFourBitsKeepTheirLowBytes)
{
    // Only the low 24 bits count: 0xFF123456 gives red 0x56, green 0x34, blue 0x12. 0xFFFFFFFF
    // gives white and 0x7F000000 gives black.
    const Settings_Style::Lexer_t lexer = lexerWith({style("RESULTS_HIGHLIGHT_LINE", static_cast<int>(0xFF123456u), 0),
                                                     style("RESULTS_HIGHLIGHT", 0x7F000000, static_cast<int>(0xFFFFFFFFu))});
    view.applyStyle(&lexer);
    EXPECT_EQ(view.lineBarColor(), QColor(0x56, 0x34, 0x12));
    EXPECT_EQ(view.highlighter().searchTerms().format().background().color(), QColor(0xFF, 0xFF, 0xFF));
    EXPECT_EQ(view.highlighter().searchTerms().format().foreground().color(), QColor(0, 0, 0));
}

namespace {

// The marks a line carries once the view has painted what it shows: "start+length" each.
std::string marksOn(SearchResults &view, int line)
{
    // repaint paints at once, so the shown lines carry their formats when they are read next.
    view.viewport()->repaint();
    QStringList marks;
    for (const QTextLayout::FormatRange &range : view.document()->findBlockByNumber(line).layout()->formats())
        marks << QStringLiteral("%1+%2").arg(range.start).arg(range.length);
    return marks.join(QLatin1Char(' ')).toStdString();
}

void setQueryText(SearchResults &view, const char *text)
{
    SearchQuery query;
    query.parse(text, SearchQuery::CaseAutomatic);
    view.setQuery(&query);
}

} // namespace

TEST_F(SearchResultsTest, EachThemeMarksTermsInItsColours)
{
    // The view must be shown and exposed for painting to mark anything.
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    for (const char *theme : {"default.xml", "dark.xml"}) {
        SCOPED_TRACE(theme);
        // Each built-in theme is checked through its global lexer.
        const Settings_Style::StyleSet_t *set = g_settings.findStyle(theme);
        ASSERT_NE(set, nullptr);
        const Settings_Style::Lexer_t *global = Settings_Style::globalLexer(set);
        view.applyStyle(global);
        setQueryText(view, "needle");
        fill({{QStringLiteral("a/needle.c"), {1, 0}}});
        // "needle" in "a/needle.c" starts at 2 and runs 6 characters.
        ASSERT_EQ(marksOn(view, 0), "2+6");
        const auto *highlight = Settings_Style::findWordsStyle(global, QStringLiteral("RESULTS_HIGHLIGHT"));
        ASSERT_NE(highlight, nullptr);
        const QTextCharFormat mark = view.document()->firstBlock().layout()->formats().at(0).format;
        // The mark uses the theme's RESULTS_HIGHLIGHT colours, converted from BGR.
        EXPECT_EQ(mark.background().color(), colorFromBgr(highlight->bgColor));
        EXPECT_EQ(mark.foreground().color(), colorFromBgr(highlight->fgColor));
    }
}

TEST_F(SearchResultsTest, MarksFollowTheShownLinesTheQueryAndRewrites)
{
    const Settings_Style::Lexer_t lexer = lexerWith({style("RESULTS_HIGHLIGHT", 0, 0x00FFFF)});
    view.applyStyle(&lexer);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    // "-zz" is negated and adds no marks.
    setQueryText(view, "ab -zz");
    std::vector<std::pair<QString, resultLine_t>> many;
    for (int i = 0; i < 2000; ++i)
        many.push_back({QStringLiteral(" %1: xab ab").arg(i, 4, 10, QLatin1Char('0')), {1, i}});
    fill(many);
    EXPECT_EQ(marksOn(view, 0), "8+2 11+2");

    view.selectLine(1900, false); // scrolled there, the line is marked and keeps its bar
    EXPECT_EQ(marksOn(view, 1900), "8+2 11+2");
    EXPECT_TRUE(view.extraSelections().first().format.hasProperty(QTextFormat::BackgroundBrush));

    // In " 1900: xab ab" the new term starts at 1, and the old "ab" marks are gone.
    setQueryText(view, "1900");
    EXPECT_EQ(marksOn(view, 1900), "1+4");

    // The tab rewrites a line in place: its marks follow the new text.
    QTextCursor cursor(view.document()->findBlockByNumber(1900));
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    cursor.insertText(QStringLiteral(" 7: 1900 and 1900"));
    // In " 7: 1900 and 1900" the term sits at 4 and 13.
    EXPECT_EQ(marksOn(view, 1900), "4+4 13+4");

    view.setQuery(nullptr);
    // A null query leaves the line with no marks.
    EXPECT_EQ(marksOn(view, 1900), "");
}

// File names from a small tree that the worker scanned into the index.
class SearchResultsIndexTest : public SearchResultsTest
{
protected:
    SearchResultsIndexTest()
    {
        // Names with non-ASCII characters and with a tab test that export keeps names exactly as
        // indexed.
        fixture.writeFile(QStringLiteral("alpha.c"), "int x;\n");
        fixture.writeFile(QString::fromUtf8("sub/\xc3\xbcnic\xc3\xb6" "de.txt"), "x\n");
        fixture.writeFile(QStringLiteral("tab\tname.txt"), "x\n");
        fixture.addGroup(QStringLiteral("g"), fixture.tree());
        // scan returns 0 on success; tests assert this before using the index.
        scanned = fixture.scan() == 0;
        for (int i = 0; i < g_textIndex.fileCount(); ++i) {
            if (!g_textIndex.isValidFile(i))
                continue;
            const TextSpan path = g_textIndex.filePath(i);
            const QString name = QFile::decodeName(QByteArray(path.data, path.length));
            // Keys are paths relative to the tree, with the tree and its '/' cut off; invalid
            // files are skipped.
            index[name.mid(fixture.tree().size() + 1)] = i;
        }
    }

    QString pathOf(const QString &relative) const { return fixture.tree() + QLatin1Char('/') + relative; }

    WorkerFixture fixture;
    bool scanned = false;
    std::map<QString, int> index;
};

TEST_F(SearchResultsIndexTest, ExportListsEachFileOnceAndSkipsIndicesTheTableLacks)
{
    ASSERT_TRUE(scanned);
    const QString unicodeName = QString::fromUtf8("sub/\xc3\xbcnic\xc3\xb6" "de.txt");
    ASSERT_EQ(index.size(), 3u);
    const int a = index.at(QStringLiteral("alpha.c"));
    const int u = index.at(unicodeName);
    const int t = index.at(QStringLiteral("tab\tname.txt"));
    // An index past the end of the file table, which export must skip.
    const int missing = g_textIndex.fileCount() + 7;
    fill({{pathOf(QStringLiteral("alpha.c")), {a, 0}}, {QStringLiteral(" 1: int x;"), {a, 0}}, {QString(), {-1, -1}},
          {QStringLiteral("gone"), {missing, 0}}, {QString(), {-1, -1}},
          {pathOf(unicodeName), {u, 0}}, {QStringLiteral(" 1: x"), {u, 0}}, {QString(), {-1, -1}},
          {pathOf(QStringLiteral("tab\tname.txt")), {t, -1}}, {pathOf(QStringLiteral("tab\tname.txt")), {t, 0}}});
    // Preset so that the export is seen to replace the clipboard text.
    QApplication::clipboard()->setText(QStringLiteral("old"));
    view.onActionExportFilenamesToClipboard();
    EXPECT_EQ(QApplication::clipboard()->text(),
              pathOf(QStringLiteral("alpha.c")) + QLatin1Char('\n') + pathOf(unicodeName) + QLatin1Char('\n')
                  + pathOf(QStringLiteral("tab\tname.txt")));

    view.clearResults();
    view.onActionExportFilenamesToClipboard();
    // With no entries the export still writes, leaving the clipboard empty.
    EXPECT_EQ(QApplication::clipboard()->text(), QString());
}

TEST_F(SearchResultsIndexTest, RemovingTabsChangesTheViewNotTheExport)
{
    ASSERT_TRUE(scanned);
    const int t = index.at(QStringLiteral("tab\tname.txt"));
    g_settings.setAppBool(APP_HITS_REMOVE_TABS, true);
    fill({{pathOf(QStringLiteral("tab\tname.txt")), {t, 0}}});
    // With tab removal the shown path loses its tab, while the export below still gives the
    // indexed name with the tab.
    EXPECT_EQ(view.toPlainText(), pathOf(QStringLiteral("tabname.txt")));
    view.onActionExportFilenamesToClipboard();
    EXPECT_EQ(QApplication::clipboard()->text(), pathOf(QStringLiteral("tab\tname.txt")));

    g_settings.setAppBool(APP_HITS_REMOVE_TABS, false);
    fill({{pathOf(QStringLiteral("tab\tname.txt")), {t, 0}}});
    EXPECT_EQ(view.toPlainText(), pathOf(QStringLiteral("tab\tname.txt")));
}
