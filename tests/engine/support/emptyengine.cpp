#include "engine/support/emptyengine.h"

#include "engine/jobstatus.h"
#include "engine/textindex.h"

void EmptyEngineTest::SetUp()
{
    g_textIndex.setThreadCount(3);
    g_textIndex.resetScan();
    g_textIndex.clear();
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
    ASSERT_TRUE(g_textIndex.scan(&location));
    g_textIndex.loadFiles();
    ASSERT_EQ(g_textIndex.loadStatus(), kJobOk);
    g_textIndex.compact();
}
