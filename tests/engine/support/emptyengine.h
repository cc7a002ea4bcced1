#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

struct TextIndexSearchResult;

// Every test starts from an empty engine with a few workers and no stop in force, and leaves it
// empty again.
class EmptyEngineTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Scans the folder and everything below it and loads its files, as a window's scan does.
    static void indexFolder(const std::string &root);
    // The hits as "path below root:line", sorted.
    static std::vector<std::string> namedHits(const TextIndexSearchResult *hits, int count, const std::string &root);
};
