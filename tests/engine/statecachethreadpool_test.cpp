/*
 * Tests that a StateCacheThreadPool writes and reads back a table of records through saveState and
 * loadState. The first test round-trips forty records with eight workers and checks the records
 * come back in table order. The second calls stop from a second thread after the first chunk is
 * done, once during a save and once during a load. That thread polls chunksDone() while the job
 * runs, and the test then reads the status field to see the abort.
 */
#include "engine/jobstatus.h"
#include "engine/statecache.h"
#include "engine/statecachethreadpool.h"
#include "engine/support/debugcapture.h"
#include "engine/support/statecache_support.h"
#include "engine/support/tempdir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

namespace {

// Files large enough that each forms a chunk of its own, so one table spans several batches.
struct ManyChunks {
    std::vector<std::unique_ptr<TextIndexFile>> owned;
    std::vector<TextIndexFile*> slots;

    explicit ManyChunks(int files)
    {
        for (int i = 0; i < files; ++i) {
            // 0x100800 bytes is 1,050,624, an exact multiple of 64, so content[at + 1] below never
            // runs past the end.
            std::string content(0x100800, 'x');
            for (size_t at = 0; at < content.size(); at += 64) {
                content[at] = '\n';
                // Each 64-byte line starts with a letter shifted by the line and file index, so
                // files differ. For example, file 1 starts with 'b' and its next line with 'c'.
                content[at + 1] = char('a' + (at / 64 + size_t(i)) % 26);
            }
            owned.push_back(makeRecord(recordSpec("/tree/part" + std::to_string(i) + ".txt", content)));
            slots.push_back(owned.back().get());
        }
    }
    // saveState takes the count as int32_t.
    int32_t size() const { return int32_t(slots.size()); }
};

TEST(StateCacheThreadPool, ManyWorkersKeepTheTableOrder)
{
    ManyChunks table(40);
    TempDir dir;
    StateCacheThreadPool job;
    job.setThreadCount(8);
    ASSERT_TRUE(saveState(job, dir.path().c_str(), table.slots.data(), table.size()));
    // One chunk per file, as the struct comment describes.
    EXPECT_EQ(job.chunksDone(), 40);

    std::vector<std::unique_ptr<TextIndexFile>> loaded;
    ASSERT_TRUE(loadState(job, dir.path().c_str(), loaded));
    ASSERT_EQ(loaded.size(), table.owned.size());
    // Comparing by index makes any reordering among the eight workers fail the test.
    for (size_t i = 0; i < loaded.size(); ++i)
        expectRestored(*table.owned[i], *loaded[i]);
}

// stop from another thread while the job runs: the job gives up, reports the abort and leaves
// neither a file (save) nor records (load) behind.
TEST(StateCacheThreadPool, StopEndsASaveOrLoadWithAbort)
{
    ManyChunks table(40);
    TempDir saved;
    {
        StateCacheThreadPool job;
        job.setThreadCount(4);
        ASSERT_TRUE(saveState(job, saved.path().c_str(), table.slots.data(), table.size()));
    }
    for (bool saving : {true, false}) {
        SCOPED_TRACE(saving ? "save" : "load");
        TempDir dir;
        StateCacheThreadPool job;
        // With a single worker, chunks finish one at a time, so the stopper stops the job after
        // the first chunk.
        job.setThreadCount(1);
        std::thread stopper([&job] {
            // Busy-waits, yielding, until a chunk has been counted, so stop lands mid-run rather
            // than before any work.
            while (job.chunksDone() < 1)
                std::this_thread::yield();
            job.stop();
        });
        std::vector<std::unique_ptr<TextIndexFile>> loaded;
        bool ok = saving ? saveState(job, dir.path().c_str(), table.slots.data(), table.size())
                         : loadState(job, saved.path().c_str(), loaded);
        // Joining first guarantees stop() has been called before the results are checked.
        stopper.join();
        EXPECT_FALSE(ok);
        EXPECT_EQ(job.status.load(), kJobAborted);
        EXPECT_TRUE(loaded.empty());
        EXPECT_FALSE(std::filesystem::exists(dir.file("full.tsc")));
        // Neither the final file nor its temporary may remain after an abort.
        EXPECT_FALSE(std::filesystem::exists(dir.file("full.tsc.tmp")));
    }
}

} // namespace
