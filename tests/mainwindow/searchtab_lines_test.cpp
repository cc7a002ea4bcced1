// Result lines: the three forms, the page limit and the rewrite of one file's block.
#include "mainwindow/support/searchtab_host.h"

#include "editor/sourcedocument2.h"
#include "engine/textindex.h"
#include "mainwindow/resultline.h"
#include "mainwindow/searchresults.h"
#include "mainwindow/searchtab.h"
#include "settings/settings_registry.h"

#include <QFile>
#include <QTest>

#include <algorithm>
#include <map>
#include <vector>

namespace {

using Hits = std::vector<TextIndexSearchResult>;

class ResultLinesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const char *name : {"a.txt", "b.txt", "c.txt"}) {
            QByteArray content;
            for (int i = 0; i < 8; ++i)
                content += QByteArray(name, 1) + "line " + QByteArray::number(i) + "\n";
            host.worker.writeFile(QString::fromLatin1(name), content);
        }
        host.worker.writeFile(QStringLiteral("gaps.txt"), "first\n\n\tpadded line\t\n");
        // A single line of 9000 bytes, longer than the 1024 bytes that the flat form is expected
        // to show.
        host.worker.writeFile(QStringLiteral("long.txt"), QByteArray(9000, 'y') + "\n");
        QByteArray big;
        // 200 lines in one file, well past any page size (the limit test asserts the page is under
        // 150), so a limited list must stop inside this file.
        for (int i = 0; i < 200; ++i)
            big += "big " + QByteArray::number(i) + "\n";
        host.worker.writeFile(QStringLiteral("big.txt"), big);
        host.worker.addGroup(QStringLiteral("g"), host.worker.tree());
        ASSERT_EQ(host.worker.scan(), 0);
        // The index may number files in any order, so the tests look up each file by its base name
        // and never hard-code an index.
        for (int i = 0; i < g_textIndex.fileCount(); ++i) {
            const TextSpan path = g_textIndex.filePath(i);
            // section(-1) keeps the text after the last slash, so a path ending in "/a.txt" maps
            // to "a.txt". Base names must be unique, or two files would collapse into one map
            // entry; the size check below catches that.
            const QString name = QFile::decodeName(QByteArray(path.data, path.length)).section(QLatin1Char('/'), -1);
            files[name] = i;
        }
        ASSERT_EQ(files.size(), 6u);
        tab = host.addTab();
        // No page limit, so every hit is written. The limit test turns the limit on again and
        // reads the page size it returns.
        tab->resultsView()->setPageSize(false);
    }
    // at() throws std::out_of_range for a name that was not indexed, so a mistyped name fails
    // loudly.
    int file(const char *name) { return files.at(QString::fromLatin1(name)); }
    QString path(const char *name)
    {
        const TextSpan p = g_textIndex.filePath(file(name));
        return QFile::decodeName(QByteArray(p.data, p.length));
    }
    // Orders hits by file index, then line, so a path-only hit (line -1) comes before its file's
    // hit lines. The expected texts and entries in the cases are written in this order.
    static Hits sorted(Hits hits)
    {
        std::sort(hits.begin(), hits.end(), [](const TextIndexSearchResult &a, const TextIndexSearchResult &b) {
            return a.fileIndex != b.fileIndex ? a.fileIndex < b.fileIndex : a.line < b.line;
        });
        return hits;
    }
    // Clears the view first so nothing from an earlier write remains. Any format other than
    // grouped or flat goes to the filename writer. The flush makes the view's count and document
    // hold every written line before the caller reads them.
    static void write(SearchTab *target, SearchTab::ListFormat format, const Hits &hits)
    {
        SearchResults *view = target->resultsView();
        view->clearResults();
        if (format == SearchTab::LIST_GROUPED)
            target->writeGroupedResults(hits.data(), static_cast<int>(hits.size()));
        else if (format == SearchTab::LIST_FLAT)
            target->writeFlatResults(hits.data(), static_cast<int>(hits.size()));
        else
            target->writeFilenameResults(hits.data(), static_cast<int>(hits.size()));
        view->flush();
    }
    static std::vector<std::pair<int, int>> entryPairs(SearchTab *target)
    {
        std::vector<std::pair<int, int>> out;
        for (const resultLine_t &e : target->resultLines())
            out.emplace_back(e.fileIndex, e.line);
        return out;
    }
    // An empty view still holds one empty document block (the rewrite test compares blockCount to
    // 1 when count is 0), so this returns no texts instead of one empty string.
    static QStringList lines(SearchTab *target)
    {
        if (target->resultsView()->count() == 0)
            return {};
        return resultTexts(target);
    }

    SearchTabHost host;
    SearchTab *tab = nullptr;
    std::map<QString, int> files;
};

TEST_F(ResultLinesTest, FormsWriteTheLinesOfTheirHits)
{
    const int a = file("a.txt"), b = file("b.txt"), gaps = file("gaps.txt");
    const QString pa = path("a.txt"), pb = path("b.txt"), pg = path("gaps.txt");
    // Each case gives the trim setting, the form, the hits, the texts they must produce and the
    // (file, line) entry of every written line.
    const struct {
        const char *name;
        SearchTab::ListFormat format;
        bool trim;
        Hits hits;
        QStringList texts;
        // Hit line n is shown as n + 1. In the grouped form, for example, hit {b, 0} writes the
        // path with entry (b, 0) and then " 1: bline 0" with entry (b, 0). In the flat form a
        // path-only hit keeps line -1.
        std::vector<std::pair<int, int>> entries;
    } cases[] = {
        {"grouped: a path-only file adds no blank line", SearchTab::LIST_GROUPED, false,
         sorted({{a, -1}, {b, 0}}), {pa, pb, QStringLiteral(" 1: bline 0")}, {{a, 0}, {b, 0}, {b, 0}}},
        {"grouped: blank line after a file with hit lines", SearchTab::LIST_GROUPED, false,
         sorted({{a, 2}, {b, 1}}), {pa, QStringLiteral(" 3: aline 2"), QString(), pb, QStringLiteral(" 2: bline 1")},
         {{a, 0}, {a, 2}, {-1, -1}, {b, 0}, {b, 1}}},
        {"grouped: a hit on an empty line writes no hit line", SearchTab::LIST_GROUPED, false, {{gaps, 1}}, {pg},
         {{gaps, 0}}},
        {"flat: line 0 shows (1), a path hit the path alone", SearchTab::LIST_FLAT, false, sorted({{a, -1}, {b, 0}}),
         {pa, pb + QStringLiteral("(1): bline 0")}, {{a, -1}, {b, 0}}},
        {"names: one line per file", SearchTab::LIST_NAMES, false, sorted({{a, 1}, {a, 4}, {b, 2}}), {pa, pb},
         {{a, 0}, {b, 0}}},
        {"trimmed texts lose their tabs", SearchTab::LIST_GROUPED, true, {{gaps, 2}},
         {pg, QStringLiteral(" 3: padded line")}, {{gaps, 0}, {gaps, 2}}},
        {"a long line shows its first 1024 bytes", SearchTab::LIST_FLAT, false, {{file("long.txt"), 0}},
         {path("long.txt") + QStringLiteral("(1): ") + QString(1024, QLatin1Char('y'))}, {{file("long.txt"), 0}}},
    };
    // The same tab serves every case: write clears the view, and the trim setting is set anew, so
    // no case leaks into the next.
    for (const auto &c : cases) {
        g_settings.setAppBool(APP_HITS_REMOVE_TABS, c.trim);
        write(tab, c.format, c.hits);
        EXPECT_EQ(lines(tab), c.texts) << c.name;
        EXPECT_EQ(entryPairs(tab), c.entries) << c.name;
    }
}

TEST_F(ResultLinesTest, ALimitedListStopsAtTheFirstHitThatFindsThePageFull)
{
    // 24 hits from a, b and c plus 200 from big.txt give 224 hits, more than one page in either
    // form.
    Hits hits;
    for (const char *name : {"a.txt", "b.txt", "c.txt"}) {
        for (int line = 0; line < 8; ++line)
            hits.push_back({file(name), line});
    }
    for (int line = 0; line < 200; ++line)
        hits.push_back({file("big.txt"), line});
    hits = sorted(hits);
    SearchResults *view = tab->resultsView();
    for (SearchTab::ListFormat format : {SearchTab::LIST_GROUPED, SearchTab::LIST_FLAT}) {
        // Turning the limit on returns the page size. It must be below 150 so that the 224 hits
        // overflow it.
        const int page = view->setPageSize(true);
        ASSERT_LT(page, 150);
        write(tab, format, hits);
        // The list may pass the page by at most two lines: those written for the hit that finds
        // the page full.
        EXPECT_GE(view->count(), page) << format;
        EXPECT_LE(view->count(), page + 2) << format;
        // One document block per list entry, so the view's text and its entries stay aligned.
        EXPECT_EQ(view->document()->blockCount(), view->count());
    }
}

// The rewrite of one file's block leaves the list exactly as if it had been written whole from
// the new hits.
TEST_F(ResultLinesTest, RewriteMatchesAWholeWriteOfTheNewHits)
{
    // A second tab, written whole from the expected hits, is the reference the rewritten tab must
    // match line for line.
    SearchTab *oracle = host.addTab(QStringLiteral("oracle"));
    oracle->resultsView()->setPageSize(false);
    const Hits base = sorted({{file("a.txt"), 1}, {file("a.txt"), 3}, {file("b.txt"), 0}, {file("b.txt"), 5},
                              {file("c.txt"), 2}, {file("c.txt"), 7}});
    // The file index 0 here is a placeholder that is replaced by the target file's index below.
    // The replacements give a file more lines, fewer lines, no hits at all (it leaves the list) or
    // only a path hit.
    const std::map<const char *, Hits> replacements = {
        {"more", {{0, 0}, {0, 2}, {0, 4}, {0, 6}}},
        {"fewer", {{0, 6}}},
        {"none", {}},
        {"path only", {{0, -1}}},
    };
    // 3 forms × 3 targets × 4 replacements × 3 selections × 2 flag values = 216 runs, each
    // starting from a whole write of base.
    for (SearchTab::ListFormat format : {SearchTab::LIST_GROUPED, SearchTab::LIST_FLAT, SearchTab::LIST_NAMES}) {
        for (const char *target : {"a.txt", "b.txt", "c.txt"}) {
            for (const auto &replacement : replacements) {
                // -1 leaves nothing selected; 0 and 1 select one of the first two lines before the
                // rewrite.
                for (int selected : {-1, 0, 1}) {
                    for (int flags : {3, 7}) {
                        const int key = file(target);
                        Hits fresh = replacement.second;
                        for (TextIndexSearchResult &h : fresh)
                            h.fileIndex = key;
                        // Expected is base without the target's hits, plus the fresh hits, sorted
                        // again. For target b with "fewer", for example, this gives a1, a3, b6,
                        // c2, c7.
                        Hits expected;
                        std::copy_if(base.begin(), base.end(), std::back_inserter(expected),
                                     [key](const TextIndexSearchResult &h) { return h.fileIndex != key; });
                        expected.insert(expected.end(), fresh.begin(), fresh.end());
                        expected = sorted(expected);

                        write(tab, format, base);
                        if (selected >= 0)
                            tab->showResult(selected);
                        tab->updateSingleFileResults(nullptr, fresh.data(), static_cast<int>(fresh.size()), key, flags);
                        write(oracle, format, expected);

                        const std::string where = std::string(target) + " " + replacement.first + " format "
                                                  + std::to_string(format) + " selected " + std::to_string(selected)
                                                  + " flags " + std::to_string(flags);
                        ASSERT_EQ(lines(tab), lines(oracle)) << where;
                        ASSERT_EQ(entryPairs(tab), entryPairs(oracle)) << where;
                        const int blocks = tab->resultsView()->document()->blockCount();
                        // An empty view still has one block, so 1 stands in for a count of 0.
                        ASSERT_EQ(tab->resultsView()->count() == 0 ? 1 : tab->resultsView()->count(), blocks) << where;
                        // A file that still has hits ends up open with a selected line inside its
                        // block. A file left without hits must not stay open.
                        if (!fresh.empty()) {
                            EXPECT_EQ(tab->openFile(), key) << where;
                            EXPECT_EQ(tab->resultsView()->fileIndexAt(tab->selectedLine()), key) << where;
                        } else {
                            EXPECT_NE(tab->openFile(), key) << where;
                        }
                    }
                }
            }
        }
    }
}

TEST_F(ResultLinesTest, RewriteOfAFileWithoutLinesLeavesTheList)
{
    // c.txt has no block in this list, so the rewrite below must change nothing and open nothing.
    write(tab, SearchTab::LIST_GROUPED, sorted({{file("a.txt"), 1}, {file("b.txt"), 2}}));
    const QStringList before = lines(tab);
    const Hits fresh = {{file("c.txt"), 3}};
    tab->updateSingleFileResults(nullptr, fresh.data(), 1, file("c.txt"), 7);
    EXPECT_EQ(lines(tab), before);
    EXPECT_EQ(tab->openFile(), -1);
}

TEST_F(ResultLinesTest, RemovingTheOnlyBlockEmptiesListAndView)
{
    write(tab, SearchTab::LIST_GROUPED, {{file("a.txt"), 1}});
    tab->showResult(1);
    ASSERT_EQ(tab->openFile(), file("a.txt"));
    // Zero hits with a null array removes a.txt's block. As it was the only block, the list, the
    // view text, the selection, the open file and the source view's path must all empty.
    tab->updateSingleFileResults(nullptr, nullptr, 0, file("a.txt"), 7);
    EXPECT_EQ(tab->resultsView()->count(), 0);
    EXPECT_TRUE(tab->resultsView()->toPlainText().isEmpty());
    EXPECT_EQ(tab->openFile(), -1);
    EXPECT_EQ(tab->selectedLine(), -1);
    EXPECT_TRUE(tab->sourceView()->filePath.isEmpty());
}

} // namespace
