/*
 * Checks that fileCount can be polled from a second thread while the main thread fills, compacts
 * and empties the table three times, and that every value it sees lies between 0 and 2000.
 */
#include "engine/chartables.h"
#include "engine/textindexinternal.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

namespace {

// The progress display reads the record count while the driving thread changes the table.
TEST(TextIndexInternalConcurrentTest, RecordCountIsReadableWhileTheTableChanges)
{
    initCharTables();
    TextIndexInternal index;
    std::atomic<bool> done{false};
    // Only the reader writes this flag; the main thread reads it after join, which orders the two
    // accesses.
    bool inRange = true;
    std::thread reader([&] {
        while (!done.load()) {
            const int32_t n = index.fileCount();
            inRange = inRange && n >= 0 && n <= 2000;
        }
    });
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 2000; ++i) {
            const std::string path = "/c/" + std::to_string(i);
            auto file = std::make_unique<TextIndexFile>();
            ASSERT_TRUE(file->setPath(path.data(), path.size()));
            // Odd-numbered records expect state 5, which their unset scan state does not match, so
            // compact drops them and keeps the 1000 even ones.
            file->expectedState = (i % 2) ? 5 : 0;
            ASSERT_EQ(index.addFile(std::move(file)), i);
        }
        ASSERT_TRUE(index.compact(true));
        EXPECT_EQ(index.fileCount(), 1000);
        index.deleteAllFiles();
    }
    done = true;
    reader.join();
    EXPECT_TRUE(inRange);
}

} // namespace
