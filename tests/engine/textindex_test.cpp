/*
 * Tests TextIndex through its facade over a temporary folder: the fixture writes files, rescan
 * runs the engine's scan sequence, and each test reads back paths, contents, lines and search
 * hits. The tests cover the tree walk, searches over content and paths with case modes and
 * negation, UTF-8 names against Windows-1252 terms, rescans after edits, stopping, and page lookup
 * for workbooks. They also cover the change callback fed by the folder watcher, location groups,
 * and saving and loading state. Some tests set file records directly through g_textIndexInternal.
 */
#include "engine/textindex.h"

#include "engine/folderwatcher.h"
#include "engine/searchquery.h"
#include "engine/textindexinternal.h"
#include "engine/support/documentfixture.h"
#include "engine/support/emptyengine.h"
#include "engine/support/tempdir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

class TextIndexTest : public EmptyEngineTest {
protected:

    // A recursive location over the fixture folder (or root under it), group 0, watched.
    TextIndexLocation location() const
    {
        // root borrows the member string's buffer, so the location is valid only while root is
        // unchanged.
        TextIndexLocation loc;
        loc.root = root.c_str();
        loc.include = "*.*";
        loc.recurse = 1;
        return loc;
    }

    // The whole scan sequence the engine's driver follows: keep the index, walk, load, compact.
    void rescan()
    {
        // resetScan lifts a stop, and resetScanState(5) starts a new pass. With bit 0 set it also
        // clears group masks, as GroupsOfLocationsAndResetOfGroupMasks shows. scan walks the tree,
        // loadFiles reads new or changed files, and compact drops removed records and sorts by
        // path.
        g_textIndex.resetScan();
        g_textIndex.resetScanState(5);
        const TextIndexLocation loc = location();
        ASSERT_TRUE(g_textIndex.scan(&loc));
        g_textIndex.loadFiles();
        ASSERT_EQ(g_textIndex.loadStatus(), kJobOk);
        g_textIndex.compact();
    }

    // Linear search for the record at dir/name, or -1. Indices change when compact sorts, so call
    // this after the rescan.
    int indexOf(const std::string& name) const
    {
        const std::string path = dir.file(name);
        for (int i = 0; i < g_textIndex.fileCount(); ++i) {
            const TextSpan p = g_textIndex.filePath(i);
            if (std::string(p.data, size_t(p.length)) == path)
                return i;
        }
        return -1;
    }

    // Hits of text as "name:line" (line -1 for a path hit), sorted.
    std::vector<std::string> hits(const char* text, int flags = 3, int caseMode = 1, int max = 1000)
    {
        // In flags, bit value 1 matches paths and 2 matches content, so 3 matches both; caseMode
        // is passed to parse unchanged.
        SearchQuery query;
        query.setFlags(flags);
        query.parse(text, caseMode);
        if (flags & SearchQuery::MatchPaths)
            expectRootFreeOfTerms(query);
        std::vector<TextIndexSearchResult> out(size_t(max) + 1);
        const int n = g_textIndex.search(&query, out.data(), max);
        return namedHits(out.data(), n, dir.path());
    }

    // Paths are matched whole, so a positive term that the fixture's root spells (say a TMPDIR
    // holding "txt") would make every file a hit: say so rather than report wrong hits.
    void expectRootFreeOfTerms(const SearchQuery& query) const
    {
        std::string folded = root;
        for (char& c : folded)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        for (int i = 0; i < query.count; ++i) {
            const SearchQuery::Term& term = query.terms[i];
            // A case-sensitive term is looked for in root as written, any other in an
            // ASCII-lowered copy; negated terms are skipped because they can only remove hits.
            const std::string& haystack = term.caseSensitive ? root : folded;
            if (!term.negate && haystack.find(term.text, 0, size_t(term.length)) != std::string::npos)
                ADD_FAILURE() << "the fixture root " << root << " holds the term "
                              << std::string(term.text, size_t(term.length)) << ": run with another TMPDIR";
        }
    }

    std::string line(int fileIndex, int lineIndex) const
    {
        const TextSpan s = g_textIndex.lineText(fileIndex, lineIndex);
        return std::string(s.data, size_t(s.length));
    }

    void writeFixture()
    {
        dir.write("alpha.txt", "first line\nneedle here\nlast\n");
        dir.write("sub/beta.cpp", "int needle = 1;\n// Needle\n");
        dir.write("sub/deep/gamma.h", "nothing to see\n");
        dir.write("sub/needle.md", "plain\n");
        dir.write(".hidden/secret.txt", "needle\n");
        // The explicit length keeps the NULs and control bytes after the word, which would
        // otherwise end the literal.
        dir.write("blob.bin", std::string("needle\0\0\0\x01\x02", 11));
    }

    TempDir dir;
    // Declared after dir so dir is built before root copies its path; a test may point root lower
    // before rescanning.
    std::string root = dir.path();
};

TEST_F(TextIndexTest, ScanLoadAndReadBackTheTree)
{
    writeFixture();
    rescan();

    // Dot folders are left out; the binary file is listed but gets no content.
    std::set<std::string> names;
    for (int i = 0; i < g_textIndex.fileCount(); ++i) {
        // Each listed path has no NUL before its length, and its name is taken after the root and
        // its slash.
        ASSERT_TRUE(g_textIndex.isValidFile(i));
        const TextSpan p = g_textIndex.filePath(i);
        ASSERT_EQ(std::strlen(p.data), size_t(p.length));
        names.insert(std::string(p.data, size_t(p.length)).substr(dir.path().size() + 1));
    }
    EXPECT_EQ(names, (std::set<std::string>{"alpha.txt", "blob.bin", "sub/beta.cpp", "sub/deep/gamma.h",
                                            "sub/needle.md"}));
    // All five listed files count as read and processed, the binary one included; the hidden one
    // is not among them.
    EXPECT_EQ(g_textIndex.filesRead(), 5);
    EXPECT_EQ(g_textIndex.filesProcessed(), 5);

    const int alpha = indexOf("alpha.txt");
    ASSERT_GE(alpha, 0);
    const TextSpan content = g_textIndex.fileContent(alpha);
    EXPECT_EQ(std::string(content.data, size_t(content.length)), "first line\nneedle here\nlast\n");
    // Content carries a NUL just past its length.
    EXPECT_EQ(content.data[content.length], '\0');
    EXPECT_EQ(line(alpha, 0), "first line");
    EXPECT_EQ(line(alpha, 1), "needle here");
    EXPECT_EQ(line(alpha, 2), "last");
    EXPECT_TRUE(g_textIndex.isText(alpha));
    EXPECT_FALSE(g_textIndex.isBinary(alpha));

    const int blob = indexOf("blob.bin");
    ASSERT_GE(blob, 0);
    EXPECT_TRUE(g_textIndex.isBinary(blob));
    // The binary file is listed with empty content, so no content search can reach it.
    EXPECT_EQ(g_textIndex.fileContent(blob).length, 0);

    // compact sorted the table by path.
    for (int i = 1; i < g_textIndex.fileCount(); ++i)
        EXPECT_LT(std::string(g_textIndex.filePath(i - 1).data), std::string(g_textIndex.filePath(i).data));
}

TEST_F(TextIndexTest, SearchAndCompletionThroughTheFacade)
{
    writeFixture();
    rescan();

    struct Case {
        const char* query;
        int flags;
        int caseMode;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"needle", 2, 2, {"alpha.txt:1", "sub/beta.cpp:0", "sub/beta.cpp:1"}},
        {"needle", 2, 0, {"alpha.txt:1", "sub/beta.cpp:0"}},
        {"Needle", 2, 1, {"sub/beta.cpp:1"}},
        {"needle", 1, 2, {"sub/needle.md:-1"}},
        {"needle", 3, 2, {"alpha.txt:1", "sub/beta.cpp:0", "sub/beta.cpp:1", "sub/needle.md:-1"}},
        {"needle -int", 2, 2, {"alpha.txt:1", "sub/beta.cpp:1"}},
        {"absent", 3, 2, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hits(c.query, c.flags, c.caseMode), c.expected) << c.query << " flags " << c.flags;

    // The cap holds through the facade.
    EXPECT_EQ(hits("needle", 2, 2, 2).size(), 2u);

    // A query for one file runs on the calling thread and sees only that file.
    SearchQuery one;
    one.setFlags(2);
    one.parse("needle", 2);
    // fileIndex limits the search to beta.cpp, whose two lines both hold the term in mode 2.
    one.fileIndex = indexOf("sub/beta.cpp");
    TextIndexSearchResult out[4];
    EXPECT_EQ(g_textIndex.search(&one, out, 4), 2);

    SearchQuery prefix;
    // find completes a prefix from the words of one file: "ne" in alpha.txt gives needle alone.
    // setText and freeText are paired around the call.
    prefix.setText("ne");
    TextIndexFindResult words[8];
    const int n = g_textIndex.find(&prefix, words, 8, indexOf("alpha.txt"));
    ASSERT_EQ(n, 1);
    EXPECT_EQ(std::string(words[0].word, size_t(words[0].length)), "needle");
    prefix.freeText();
}

// Names are UTF-8 on disk while query terms are Windows-1252, as the engine's text is.
TEST_F(TextIndexTest, TermsOutsideAsciiFindUtf8Names)
{
    dir.write("r\xC3\xA9sum\xC3\xA9.txt", "curriculum vitae\n");
    dir.write("C\xC3\xB3" "digo/x.c", "int classe;\n");
    dir.write("\xC3\x89" "COLE", "classe unique\n");
    dir.write("prix-\xE2\x82\xAC.txt", "total: 5 \xE2\x82\xAC\n");
    dir.write("caf\xE9.txt", "caf\xC3\xA9 cr\xC3\xA8me\n");  // a name that is not UTF-8
    rescan();
    ASSERT_EQ(g_textIndex.fileCount(), 5);

    const std::string resume = "r\xC3\xA9sum\xC3\xA9.txt";
    const std::string codigo = "C\xC3\xB3" "digo/x.c";
    const std::string ecole = "\xC3\x89" "COLE";
    const std::string prix = "prix-\xE2\x82\xAC.txt";
    const std::string latin1 = "caf\xE9.txt";
    struct Case {
        const char* query;
        int flags;
        int caseMode;
        std::vector<std::string> expected;
    };
    // Mode 0 keeps case and mode 2 ignores it. Mode 1 ignores case only for a term written all in
    // lower case, as the ecole and resume cases show. A backslash in a term matches the path's
    // slash. A name that is not UTF-8 is not matched by its high byte, though its content is. With
    // flags 3, terms may be met partly by the path and partly by a line, and a file with a
    // matching line is reported by that line.
    const Case cases[] = {
        {"r\xE9sum\xE9", 1, 0, {resume + ":-1"}},
        {"r\xE9sum\xE9", 1, 1, {resume + ":-1"}},
        {"R\xC9SUM\xC9", 1, 1, {}},
        {"R\xC9SUM\xC9", 1, 2, {resume + ":-1"}},
        {"\xC9" "COLE", 1, 0, {ecole + ":-1"}},
        {"\xE9" "cole", 1, 0, {}},
        {"\xE9" "cole", 1, 1, {ecole + ":-1"}},
        {"\xC9" "cole", 1, 2, {ecole + ":-1"}},
        {"C\xD3" "DIGO", 1, 2, {codigo + ":-1"}},
        {"C\xF3" "digo\\x", 1, 1, {codigo + ":-1"}},
        {"\x80", 1, 0, {prix + ":-1"}},
        {"\x80", 3, 2, {prix + ":0"}},
        {"-\x80 .txt", 1, 2, {latin1 + ":-1", resume + ":-1"}},
        {"txt -r\xE9sum\xE9", 1, 2, {latin1 + ":-1", prix + ":-1"}},
        {"classe -\xE9" "cole", 3, 2, {codigo + ":0"}},
        {"int c\xF3" "digo", 3, 1, {codigo + ":0"}},
        {"c\xF3" "digo x.c", 3, 1, {codigo + ":-1"}},
        {"\xE9" "cole classe", 3, 2, {ecole + ":0"}},
        {"\xE9" "cole classe", 2, 2, {}},
        {"caf\xE9", 1, 2, {}},
        {"caf\xE9", 3, 2, {latin1 + ":0"}},
        {"caf", 1, 2, {latin1 + ":-1"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hits(c.query, c.flags, c.caseMode), c.expected)
            << c.query << " flags " << c.flags << " mode " << c.caseMode;
}

// A path is matched whole, the location's root included: a term the root spells matches every
// file below it. So a fixture's root must not spell a term by chance: its unique part is digits.
TEST_F(TextIndexTest, TermsMatchTheLocationRootToo)
{
    const std::string unique = dir.path().substr(dir.path().rfind('-') + 1);
    EXPECT_FALSE(unique.empty());
    // A root whose unique part is all digits cannot hold a letter term by chance.
    EXPECT_EQ(unique.find_first_not_of("0123456789"), std::string::npos) << dir.path();

    dir.write("cv-TXT/r\xC3\xA9sum\xC3\xA9.txt", "curriculum vitae\n");
    dir.write("cv-TXT/C\xC3\xB3" "digo/x.c", "int classe;\n");
    dir.write("cv-TXT/\xC3\x89" "COLE", "classe unique\n");
    // root moves to cv-TXT, so the location root of every file spells txt.
    root = dir.file("cv-TXT");
    rescan();
    ASSERT_EQ(g_textIndex.fileCount(), 3);

    SearchQuery query;
    query.setFlags(SearchQuery::MatchPaths);
    // txt matches all three files through the root and the negated term removes only the resume
    // file.
    query.parse("txt -r\xE9sum\xE9", SearchQuery::CaseInsensitive);
    TextIndexSearchResult out[4];
    const int n = g_textIndex.search(&query, out, 4);
    std::set<std::string> found;
    for (int i = 0; i < n; ++i)
        found.insert(g_textIndex.filePath(out[i].fileIndex).data + root.size() + 1);
    EXPECT_EQ(found, (std::set<std::string>{"C\xC3\xB3" "digo/x.c", "\xC3\x89" "COLE"}));
}

TEST_F(TextIndexTest, RescanFollowsEditsDeletionsAndAdditions)
{
    writeFixture();
    rescan();
    ASSERT_EQ(hits("needle", 2, 2).size(), 3u);

    // Unchanged: nothing is read again and the table stays as it was.
    rescan();
    EXPECT_EQ(g_textIndex.filesRead(), 0);
    EXPECT_EQ(g_textIndex.fileCount(), 5);

    dir.write("alpha.txt", "changed\nno match\nneedle twice needle\n");
    // A modification time different from the one alpha.txt was read at is what makes the next
    // rescan read it again.
    dir.setModified("alpha.txt", 1000000);
    ASSERT_EQ(unlink(dir.file("sub/beta.cpp").c_str()), 0);
    dir.write("sub/deep/new.txt", "a needle arrives\n");
    rescan();

    // Two files are read: the edited alpha.txt and the new file. The deleted beta.cpp is dropped,
    // so the count stays at five.
    EXPECT_EQ(g_textIndex.filesRead(), 2);
    EXPECT_EQ(g_textIndex.fileCount(), 5);
    EXPECT_EQ(indexOf("sub/beta.cpp"), -1);
    EXPECT_EQ(hits("needle", 2, 2), (std::vector<std::string>{"alpha.txt:2", "sub/deep/new.txt:0"}));
    EXPECT_EQ(line(indexOf("alpha.txt"), 2), "needle twice needle");

    // A single-file reload picks up a change without a scan.
    dir.write("sub/deep/new.txt", "gone\nstill a needle\n");
    dir.setModified("sub/deep/new.txt", 2000000);
    // loadFile reads one record by index, with no walk of the tree.
    g_textIndex.loadFile(indexOf("sub/deep/new.txt"));
    EXPECT_EQ(line(indexOf("sub/deep/new.txt"), 1), "still a needle");
}

TEST_F(TextIndexTest, StopHoldsUntilResetScan)
{
    writeFixture();
    const TextIndexLocation loc = location();
    // A stop made before any scan makes scan fail, and scan keeps failing until resetScan clears
    // the stop.
    g_textIndex.stopScanAndLoad();
    EXPECT_FALSE(g_textIndex.scan(&loc));
    EXPECT_EQ(g_textIndex.fileCount(), 0);
    EXPECT_FALSE(g_textIndex.scan(&loc));

    g_textIndex.resetScan();
    EXPECT_EQ(g_textIndex.loadStatus(), kJobOk);
    EXPECT_TRUE(g_textIndex.scan(&loc));
    EXPECT_EQ(g_textIndex.fileCount(), 5);

    // Stopping idle search and completion pools leaves them usable.
    g_textIndex.stopSearch();
    g_textIndex.stopFind();
    // loadFiles reads the files the scan listed, so the search that follows has content to match.
    g_textIndex.loadFiles();
    EXPECT_EQ(hits("needle", 2, 2).size(), 3u);
}

TEST_F(TextIndexTest, ReaderEdgeCases)
{
    dir.write("a.txt", "one\ntwo\n");
    // 1970-01-01 00:00:00.001 UTC.
    timespec times[2] = {{0, 1000000}, {0, 1000000}};
    // Sets both access and modification time to one millisecond past the epoch, which lastWriteMs
    // reports as 1.
    ASSERT_EQ(utimensat(AT_FDCWD, dir.file("a.txt").c_str(), times, 0), 0);
    rescan();
    ASSERT_EQ(g_textIndex.fileCount(), 1);

    struct ValidCase {
        int index;
        bool valid;
    };
    // Indices below 0 or at or past the count are invalid; 1 << 30 checks a large one.
    for (const ValidCase& c : {ValidCase{-1, false}, ValidCase{1, false}, ValidCase{0, true},
                               ValidCase{1 << 30, false}})
        EXPECT_EQ(g_textIndex.isValidFile(c.index), c.valid) << c.index;

    // A negative line index gives a null span of length 0.
    const TextSpan none = g_textIndex.lineText(0, -1);
    EXPECT_EQ(none.data, nullptr);
    EXPECT_EQ(none.length, 0);
    EXPECT_EQ(g_textIndex.filePath(0).length, int32_t(dir.file("a.txt").size()));
    EXPECT_EQ(g_textIndex.lastWriteMs(0), 1u);

    // The current flag starts cleared and changes only through setFileCurrent.
    EXPECT_FALSE(g_textIndex.isFileCurrent(0));
    g_textIndex.setFileCurrent(0, true);
    EXPECT_TRUE(g_textIndex.isFileCurrent(0));
    g_textIndex.setFileCurrent(0, false);
    EXPECT_FALSE(g_textIndex.isFileCurrent(0));

    EXPECT_FALSE(g_textIndex.isReadOnly(0));
}

// A result list made before a reload shortened the file still names its old lines.
TEST_F(TextIndexTest, LinesPastAShrunkFileReadAsNone)
{
    std::string text;
    for (int i = 0; i < 300; ++i)
        text += "line " + std::to_string(i) + "\n";
    dir.write("long.txt", text);
    dir.write("empty.txt", "");
    rescan();
    const int shrunk = indexOf("long.txt");
    const int empty = indexOf("empty.txt");
    ASSERT_NE(shrunk, -1);
    ASSERT_NE(empty, -1);
    ASSERT_EQ(line(shrunk, 299), "line 299");
    dir.write("long.txt", "only\n");
    dir.setModified("long.txt", 3000000);
    g_textIndex.loadFile(shrunk);
    ASSERT_EQ(line(shrunk, 0), "only");

    struct PastCase {
        const char* name;
        int fileIndex;
        int line;
    };
    // Lines at or past the new line count, any line of an empty file, and record indices out of
    // range all read as a null span of length 0.
    for (const PastCase& c : {PastCase{"just past the new end", shrunk, int(g_textIndexInternal.file(shrunk)->lines.size())},
                              PastCase{"an old line far past it", shrunk, 299},
                              PastCase{"an empty file", empty, int(g_textIndexInternal.file(empty)->lines.size())},
                              PastCase{"no such record", g_textIndex.fileCount(), 0},
                              PastCase{"a negative record", -1, 0}}) {
        const TextSpan span = g_textIndex.lineText(c.fileIndex, c.line);
        EXPECT_EQ(span.data, nullptr) << c.name;
        EXPECT_EQ(span.length, 0) << c.name;
    }
}

TEST_F(TextIndexTest, PagesOfAWorkbook)
{
    dir.write("book.txt", "x\n");
    rescan();
    ASSERT_EQ(g_textIndex.fileCount(), 1);
    // Holds a reference to the only record's pages vector, so each case can replace its ranges
    // directly.
    std::vector<TextIndexPage>& pages = g_textIndexInternal.file(0)->pages;

    struct Case {
        std::vector<TextIndexPage> pages;
        int line;
        int page;
        int firstLine;
    };
    const Case cases[] = {
        {{{0, 9}, {10, 19}}, 15, 2, 10},
        {{{0, 9}, {10, 19}}, 25, 1, 0},
        {{{0, 9}, {10, 19}}, 0, 1, 0},
        {{{0, 9}, {10, 19}}, 9, 1, 0},
        {{{0, 9}, {10, 19}, {20, 29}}, 20, 3, 20},
        {{{0, 9}}, 5, 1, 0},
        {{{5, 9}}, 7, 1, 0},
        {{}, 3, 1, 0},
    };
    for (const Case& c : cases) {
        pages = c.pages;
        EXPECT_EQ(g_textIndex.pageOfLine(0, c.line), c.page) << c.line << " of " << c.pages.size();
        EXPECT_EQ(g_textIndex.pageFirstLine(0, c.line), c.firstLine) << c.line << " of " << c.pages.size();
    }
    // Emptied again so later calls on the record see no pages.
    pages.clear();
}

TEST_F(TextIndexTest, PagesOfARealWorkbookThroughTheLoaders)
{
    std::string first, second;
    for (int i = 0; i < 10; ++i) {
        first += "<row><c t=\"s\"><v>0</v></c></row>";
        second += "<row><c t=\"s\"><v>1</v></c></row>";
    }
    ASSERT_TRUE(writeXlsx(dir.file("book.xlsx"), {xlsxSheet(first), xlsxSheet(second)},
                          xlsxSharedStrings("<si><t>sheetone</t></si><si><t>sheettwo</t></si>")));
    rescan();
    ASSERT_EQ(g_textIndex.fileCount(), 1);

    struct Case {
        const char* term;
        int page;
    };
    for (const Case& c : {Case{"sheetone", 1}, Case{"sheettwo", 2}}) {
        // Each shared string fills every row of its sheet, so each term has ten content hits.
        const std::vector<std::string> found = hits(c.term, 2, 0);
        ASSERT_EQ(found.size(), 10u) << c.term;
        int firstHit = -1;
        for (const std::string& hit : found) {
            const int lineIndex = std::stoi(hit.substr(hit.find(':') + 1));
            firstHit = firstHit < 0 ? lineIndex : std::min(firstHit, lineIndex);
        }
        for (const std::string& hit : found) {
            const int lineIndex = std::stoi(hit.substr(hit.find(':') + 1));
            EXPECT_EQ(g_textIndex.pageOfLine(0, lineIndex), c.page) << hit;
            EXPECT_EQ(g_textIndex.pageFirstLine(0, lineIndex), c.page == 1 ? 0 : firstHit) << hit;
        }
    }
}

// Set by countChange: how many times it ran and the target it was last given.
int g_changes = 0;
QObject* g_changeTarget = nullptr;
void countChange(QObject* target)
{
    ++g_changes;
    g_changeTarget = target;
}

TEST_F(TextIndexTest, WatchedChangesReachTheCallbackUntilWatchesAreCleared)
{
    writeFixture();
    rescan(); // resetScanState removed the watches, the scan added them again
    ASSERT_GT(g_fileDirectoryWatcher.watchCount(), 0u);
    ASSERT_GE(g_textIndex.changeDescriptor(), 0);

    g_changes = 0;
    // Any non-null pointer can serve as the target, since countChange only records it.
    QObject* target = reinterpret_cast<QObject*>(&g_changes);
    g_textIndex.setChangeCallback(countChange, target);

    dir.setModified("alpha.txt", 3000000);
    dir.write("unindexed-new.txt", "new\n");
    // dispatchChanges handles the pending watcher events; the modified alpha.txt and the new file
    // give one call between them.
    g_textIndex.dispatchChanges();
    EXPECT_EQ(g_changes, 1);
    EXPECT_EQ(g_changeTarget, target);

    // Straight calls of the watcher's callback, as the watcher makes them.
    struct Case {
        std::string path;
        int action;
        int calls;
    };
    // Removing or renaming an indexed file calls back, and lost changes always do. A modify at the
    // recorded time, an add of an indexed path, or a removal of an unknown path does not.
    const Case cases[] = {
        {dir.file("sub/beta.cpp"), FileRemoved, 1},
        {dir.file("sub/beta.cpp"), FileRenamed, 1},
        {dir.file("sub/beta.cpp"), FileModified, 0}, // its time is the one it was read at
        {dir.file("sub/beta.cpp"), FileAdded, 0},
        {dir.file("missing.txt"), FileRemoved, 0},
        {"", FileChangesLost, 1},
    };
    for (const Case& c : cases) {
        g_changes = 0;
        // fileChanged is static and takes no watcher context here.
        TextIndex::fileChanged(c.path.c_str(), c.action, nullptr);
        EXPECT_EQ(g_changes, c.calls) << c.path << " action " << c.action;
    }

    // With the callback off, a change reaches nobody.
    g_textIndex.setChangeCallback(nullptr, nullptr);
    g_changes = 0;
    TextIndex::fileChanged(dir.file("alpha.txt").c_str(), FileRemoved, nullptr);
    EXPECT_EQ(g_changes, 0);

    // resetScanState removes every watch; clear removes them too and empties the table.
    g_textIndex.resetScanState(5);
    EXPECT_EQ(g_fileDirectoryWatcher.watchCount(), 0u);
    rescan();
    ASSERT_GT(g_fileDirectoryWatcher.watchCount(), 0u);
    g_textIndex.clear();
    EXPECT_EQ(g_fileDirectoryWatcher.watchCount(), 0u);
    EXPECT_EQ(g_textIndex.fileCount(), 0);
}

TEST_F(TextIndexTest, GroupsOfLocationsAndResetOfGroupMasks)
{
    dir.write("one/a.txt", "shared word\n");
    dir.write("two/b.txt", "shared word\n");
    const std::string one = dir.file("one");
    const std::string two = dir.file("two");
    // Two locations over sibling folders, in groups 0 and 5, scanned into one table before a
    // single load and compact.
    TextIndexLocation first = location();
    first.root = one.c_str();
    first.groupIndex = 0;
    TextIndexLocation second = location();
    second.root = two.c_str();
    second.groupIndex = 5;

    g_textIndex.resetScanState(5);
    ASSERT_TRUE(g_textIndex.scan(&first));
    ASSERT_TRUE(g_textIndex.scan(&second));
    g_textIndex.loadFiles();
    g_textIndex.compact();

    struct Case {
        groupMask_t mask;
        std::vector<std::string> expected;
    };
    // A query's mask selects records by group bit: bit 0 for group 0 and bit 5 for group 5, while
    // bit 1 matches no group and gives nothing.
    const Case cases[] = {
        {1, {"one/a.txt:0"}},
        {groupMask_t(1) << 5, {"two/b.txt:0"}},
        {1 | (groupMask_t(1) << 5), {"one/a.txt:0", "two/b.txt:0"}},
        {2, {}},
    };
    for (const Case& c : cases) {
        SearchQuery query;
        query.setFlags(2);
        query.parse("shared", 2);
        query.setGroupMask(c.mask);
        TextIndexSearchResult out[8];
        const int n = g_textIndex.search(&query, out, 8);
        std::vector<std::string> named;
        for (int i = 0; i < n; ++i)
            named.push_back(std::string(g_textIndex.filePath(out[i].fileIndex).data).substr(dir.path().size() + 1) +
                            ":" + std::to_string(out[i].line));
        std::sort(named.begin(), named.end());
        EXPECT_EQ(named, c.expected) << c.mask;
    }

    // Bit 0 of the expected state clears the group masks; other values keep them.
    g_textIndex.resetScanState(4);
    // 4 has bit 0 clear, so the masks survive.
    EXPECT_NE(g_textIndexInternal.file(0)->groupMask, 0u);
    g_textIndex.resetScanState(5);
    for (int i = 0; i < g_textIndex.fileCount(); ++i)
        EXPECT_EQ(g_textIndexInternal.file(i)->groupMask, 0u);
}

TEST_F(TextIndexTest, StateCacheRoundTrip)
{
    writeFixture();
    rescan();
    TempDir cache;
    ASSERT_TRUE(g_textIndex.saveState(cache.path().c_str()));

    // Everything a reader sees, before and after the round trip.
    auto snapshot = [this] {
        std::vector<std::string> rows;
        for (int i = 0; i < g_textIndex.fileCount(); ++i) {
            const TextSpan content = g_textIndex.fileContent(i);
            std::string row = std::string(g_textIndex.filePath(i).data) + "|" +
                              std::string(content.data ? content.data : "", size_t(content.length)) + "|" +
                              std::to_string(g_textIndex.lastWriteMs(i)) + "|" +
                              std::to_string(g_textIndex.isBinary(i)) + std::to_string(g_textIndex.isText(i));
            rows.push_back(row);
        }
        return rows;
    };
    const std::vector<std::string> before = snapshot();
    const std::vector<std::string> hitsBefore = hits("needle", 3, 2);
    ASSERT_EQ(hitsBefore.size(), 4u);

    // clear empties the table, so matching the snapshot afterwards shows loadState restored every
    // record.
    g_textIndex.clear();
    ASSERT_TRUE(g_textIndex.loadState(cache.path().c_str()));
    EXPECT_EQ(snapshot(), before);

    // The file holds no groups: the scan that follows the read gives them back, and reads
    // nothing of the unchanged tree again.
    rescan();
    // The loaded times match the files, so the rescan reads none of them again.
    EXPECT_EQ(g_textIndex.filesRead(), 0);
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(hits("needle", 3, 2), hitsBefore);

    // No state file, or a broken one: false and an empty table.
    TempDir empty;
    EXPECT_FALSE(g_textIndex.loadState(empty.path().c_str()));
    EXPECT_EQ(g_textIndex.fileCount(), 0);
    // After this rescan the table has records, so the count of zero that follows shows a failed
    // load clears them.
    rescan();
    ASSERT_GT(g_textIndex.fileCount(), 0);
    // A file named full.tsc with garbage content must also make the load fail.
    empty.write("full.tsc", "not a state file at all");
    EXPECT_FALSE(g_textIndex.loadState(empty.path().c_str()));
    EXPECT_EQ(g_textIndex.fileCount(), 0);
}

} // namespace
