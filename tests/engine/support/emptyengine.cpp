/*
 * Helpers run the global g_textIndex through the scan steps in order: scan a location, load its
 * files, require kJobOk, then compact. rescanFolder resets the scan first so a folder already
 * indexed can be brought up to date. reloadFromStateFile sends the index through a state file in a
 * TempDir that is removed when the helper returns. fileIndexOf and namedHits turn file indexes
 * back into paths that tests can compare.
 */
#include "engine/support/emptyengine.h"

#include "engine/jobstatus.h"
#include "engine/support/tempdir.h"
#include "engine/textindex.h"

#include <algorithm>

void EmptyEngineTest::SetUp()
{
    g_textIndex.setThreadCount(3);
    g_textIndex.resetScan();
    g_textIndex.clear();
    // The change callback is cleared before and after each test, so a handler installed by one
    // test is never called during another.
    g_textIndex.setChangeCallback(nullptr, nullptr);
}

void EmptyEngineTest::TearDown()
{
    g_textIndex.setChangeCallback(nullptr, nullptr);
    g_textIndex.resetScan();
    g_textIndex.clear();
}

void EmptyEngineTest::indexFolder(const std::string &root)
{
    TextIndexLocation location;
    location.root = root.c_str();
    location.include = "*.*";
    location.recurse = 1;
    // An ASSERT in a void helper returns only from the helper; the calling test goes on unless it
    // checks HasFatalFailure.
    ASSERT_TRUE(g_textIndex.scan(&location));
    g_textIndex.loadFiles();
    ASSERT_EQ(g_textIndex.loadStatus(), kJobOk);
    g_textIndex.compact();
}

void EmptyEngineTest::rescanFolder(const std::string &root)
{
    g_textIndex.resetScan();
    g_textIndex.resetScanState(5);
    indexFolder(root);
}

int EmptyEngineTest::fileIndexOf(const std::string &path)
{
    // A linear walk comparing whole paths byte for byte; -1 when no indexed path is exactly equal.
    for (int i = 0; i < g_textIndex.fileCount(); ++i) {
        const TextSpan p = g_textIndex.filePath(i);
        if (std::string(p.data, size_t(p.length)) == path)
            return i;
    }
    return -1;
}

void EmptyEngineTest::reloadFromStateFile()
{
    TempDir cache;
    ASSERT_TRUE(g_textIndex.saveState(cache.path().c_str()));
    g_textIndex.clear();
    ASSERT_TRUE(g_textIndex.loadState(cache.path().c_str()));
}

std::vector<std::string> EmptyEngineTest::namedHits(const TextIndexSearchResult *hits, int count, const std::string &root)
{
    std::vector<std::string> named;
    for (int i = 0; i < count; ++i) {
        const TextSpan p = g_textIndex.filePath(hits[i].fileIndex);
        const std::string path(p.data, size_t(p.length));
        named.push_back(path.substr(root.size() + 1) + ":" + std::to_string(hits[i].line));
    }
    std::sort(named.begin(), named.end());
    return named;
}
