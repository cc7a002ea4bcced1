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
    // Brings the index up to date with the folder again; unchanged files are not read again.
    static void rescanFolder(const std::string &root);
    // The index of the file with this path, or -1.
    static int fileIndexOf(const std::string &path);
    // Saves the index to a state file, empties it and loads it from that file.
    static void reloadFromStateFile();
    // The hits as "path below root:line", sorted.
    static std::vector<std::string> namedHits(const TextIndexSearchResult *hits, int count, const std::string &root);
};
