/*
 * Tests FileDirectoryWatcher over an indexed temporary tree. WatchedTree scans the tree, stamps
 * each record with its file's last-write time and then adds the watch. It routes every watcher
 * report through onChange, which records the report relative to the root and passes it to
 * reportFileChange; the index's change callback counts changes in a QObject property. Each test
 * constructs the tree, changes the file system, calls dispatch and compares the reports and the
 * change count with what it expects. Further tests cover watch counts, clear(), removed folders,
 * event-queue overflow, refused paths and an unset change callback.
 */
#include "engine/folderwatcher.h"
#include "engine/platform_file.h"
#include "engine/scanthreadpool.h"
#include "engine/textindexinternal.h"
#include "engine/support/debugcapture.h"
#include "engine/support/tempdir.h"

#include <QObject>
#include <QVariant>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// A fixed past time given to every fixture file, so that a case can set a different time (kOldTime
// + 60) or the same one and tell a real time change from a bare touch.
constexpr time_t kOldTime = 1600000000;

using Report = std::pair<std::string, int>; // path below the root, action

// Sets both the access and the modification time to `seconds`. A relative path resolves against
// the current directory, and flag 0 follows symlinks.
void setTime(const std::string& path, time_t seconds)
{
    timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

// Truncates the file, or creates it when missing, which is how the "create a file" case makes
// e.cpp.
void overwrite(const std::string& path, const std::string& content)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
}

// The index's change callback. property() returns an invalid QVariant until the first call, and
// toInt() turns that into 0, so the first change stores 1.
void countChange(QObject* target)
{
    target->setProperty("changes", target->property("changes").toInt() + 1);
}

// An indexed tree: a.cpp and sub/c.cpp are indexed, b.txt lies in the root but is not; every
// record holds the last-write time of its file, as after a load. The watcher's reports pass
// through the index's decision to the change callback, which counts them.
class WatchedTree {
public:
    // Files are written and dated before the scan, and the watch is added last, so the first
    // dispatch of every test finds nothing.
    explicit WatchedTree(bool recurse)
    {
        dir.makeFolder("sub");
        for (const char* rel : {"a.cpp", "b.txt", "sub/c.cpp"}) {
            dir.write(rel, "x");
            setTime(dir.file(rel), kOldTime);
        }
        root = dir.path();
        location.root = root.c_str();
        // Only *.cpp is indexed, which leaves b.txt in the root outside the index.
        location.include = "*.cpp";
        location.recurse = recurse ? 1 : 0;
        EXPECT_TRUE(pool.scan(location.root, &location, &index));
        // Each record gets its file's current last-write time. reportFileChange can then compare a
        // modify report against it, so a touch that keeps kOldTime causes no callback.
        for (int32_t i = 0; i < index.fileCount(); ++i) {
            FileHandle file;
            EXPECT_TRUE(file.readAttributes(index.file(i)->pathText()));
            index.file(i)->lastWrite = file.lastWriteTime();
        }
        index.callbackTarget = &target;
        index.callback = countChange;
        watcher.setCallback(&WatchedTree::onChange, this);
        // The folders the scan found holding indexed files are passed along, so with recursion sub
        // is watched as well as the root.
        EXPECT_TRUE(watcher.addWatch(location.root, recurse, pool.filledFolders()));
    }

    std::string file(const std::string& rel) const { return dir.file(rel); }
    int changes() const { return target.property("changes").toInt(); }

    // The reports of one dispatch, and the number of change callbacks they caused.
    std::vector<Report> dispatch()
    {
        // Cleared first, so each call returns only the reports of this dispatch.
        reports.clear();
        watcher.dispatch();
        return reports;
    }

    TempDir dir;
    std::string root;
    TextIndexLocation location;
    TextIndexInternal index;
    ScanThreadPool pool;
    FileDirectoryWatcher watcher;
    QObject target;
    std::vector<Report> reports;

private:
    // The watcher hands back `this` as self. The root plus "/" is stripped only when the path
    // begins with it, so "<root>/sub/c.cpp" becomes "sub/c.cpp". The full path, not the stripped
    // one, goes on to reportFileChange.
    static void onChange(const char* path, int action, void* self)
    {
        auto* tree = static_cast<WatchedTree*>(self);
        std::string rel = path;
        if (rel.compare(0, tree->root.size() + 1, tree->root + "/") == 0)
            rel = rel.substr(tree->root.size() + 1);
        tree->reports.emplace_back(rel, action);
        reportFileChange(tree->index, path, action);
    }
};

struct ChangeCase {
    const char* label;
    bool recurse;
    std::function<void(const WatchedTree&)> change;
    std::vector<Report> reports; // what the watcher reports, in order
    int changes;                 // change callbacks that follow
};

// A rename gives two reports, the old name then the new, and one callback. A new file or a change
// to b.txt is reported but causes no callback, as is a touch that keeps the time. Without
// recursion a change in sub gives no report at all.
const ChangeCase kChanges[] = {
    {"modify an indexed file", false,
     [](const WatchedTree& t) { overwrite(t.file("a.cpp"), "changed"); },
     {{"a.cpp", FileModified}}, 1},
    {"write an indexed file and set its time", false,
     [](const WatchedTree& t) {
         overwrite(t.file("a.cpp"), "changed");
         setTime(t.file("a.cpp"), kOldTime + 60);
     },
     {{"a.cpp", FileModified}}, 1},
    {"give an indexed file a new time", false,
     [](const WatchedTree& t) { setTime(t.file("a.cpp"), kOldTime + 60); },
     {{"a.cpp", FileModified}}, 1},
    {"touch an indexed file keeping its time", false,
     [](const WatchedTree& t) { setTime(t.file("a.cpp"), kOldTime); },
     {{"a.cpp", FileModified}}, 0},
    {"modify a file that is not indexed", false,
     [](const WatchedTree& t) { overwrite(t.file("b.txt"), "changed"); },
     {{"b.txt", FileModified}}, 0},
    {"delete an indexed file", false,
     [](const WatchedTree& t) { ASSERT_EQ(unlink(t.file("a.cpp").c_str()), 0); },
     {{"a.cpp", FileRemoved}}, 1},
    {"rename an indexed file", false,
     [](const WatchedTree& t) { ASSERT_EQ(rename(t.file("a.cpp").c_str(), t.file("d.cpp").c_str()), 0); },
     {{"a.cpp", FileRenamed}, {"d.cpp", FileRenamed}}, 1},
    {"create a file", false,
     [](const WatchedTree& t) { overwrite(t.file("e.cpp"), ""); },
     {{"e.cpp", FileAdded}}, 0},
    {"modify in a sub-folder without recursion", false,
     [](const WatchedTree& t) { overwrite(t.file("sub/c.cpp"), "changed"); },
     {}, 0},
    {"modify in a sub-folder with recursion", true,
     [](const WatchedTree& t) { overwrite(t.file("sub/c.cpp"), "changed"); },
     {{"sub/c.cpp", FileModified}}, 1},
};

class WatchedChange : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(WatchedChange, ReportsAndCallsBackOnlyForIndexedFilesThatChanged)
{
    const ChangeCase& c = GetParam();
    WatchedTree tree(c.recurse);
    EXPECT_TRUE(tree.dispatch().empty()) << "nothing happened yet";
    c.change(tree);
    EXPECT_EQ(tree.dispatch(), c.reports);
    EXPECT_EQ(tree.changes(), c.changes);
    // Everything was read: the next dispatch finds nothing.
    EXPECT_TRUE(tree.dispatch().empty());
    EXPECT_EQ(tree.changes(), c.changes);
}

// gtest parameter names may hold only letters, digits and '_', so every other character of the
// label becomes '_'; "modify an indexed file" becomes "modify_an_indexed_file".
INSTANTIATE_TEST_SUITE_P(Watcher, WatchedChange, ::testing::ValuesIn(kChanges),
                         [](const ::testing::TestParamInfo<ChangeCase>& info) {
                             std::string name;
                             for (const char* p = info.param.label; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

// flat watches only the root. deep also watches sub.
TEST(FileDirectoryWatcher, WatchesTheRootAndEveryFolderHoldingAnIndexedFile)
{
    WatchedTree flat(false);
    EXPECT_EQ(flat.watcher.watchCount(), 1u);
    WatchedTree deep(true);
    EXPECT_EQ(deep.watcher.watchCount(), 2u);
    // A second location over the same folders adds no second watch, so no change is reported twice.
    EXPECT_TRUE(deep.watcher.addWatch(deep.root.c_str(), true, deep.pool.filledFolders()));
    EXPECT_EQ(deep.watcher.watchCount(), 2u);
    overwrite(deep.file("sub/c.cpp"), "changed");
    EXPECT_EQ(deep.dispatch(), (std::vector<Report>{{"sub/c.cpp", FileModified}}));
}

// A write made before clear() but not yet dispatched is dropped along with every later change, so
// nothing reaches the callback.
TEST(FileDirectoryWatcher, NothingIsReportedAfterClear)
{
    WatchedTree tree(true);
    overwrite(tree.file("a.cpp"), "before clear, not yet read");
    tree.watcher.clear();
    EXPECT_EQ(tree.watcher.watchCount(), 0u);
    overwrite(tree.file("sub/c.cpp"), "after clear");
    ASSERT_EQ(unlink(tree.file("a.cpp").c_str()), 0);
    EXPECT_TRUE(tree.dispatch().empty());
    EXPECT_EQ(tree.changes(), 0);
}

// Deleting sub/c.cpp and then sub gives the file's report and then the folder's. Only the indexed
// file causes a callback, and the folder's watch is dropped, leaving the root's.
TEST(FileDirectoryWatcher, ARemovedFolderDropsItsWatch)
{
    WatchedTree tree(true);
    ASSERT_EQ(tree.watcher.watchCount(), 2u);
    ASSERT_EQ(unlink(tree.file("sub/c.cpp").c_str()), 0);
    ASSERT_EQ(rmdir(tree.file("sub").c_str()), 0);
    const auto reports = tree.dispatch();
    EXPECT_EQ(reports, (std::vector<Report>{{"sub/c.cpp", FileRemoved}, {"sub", FileRemoved}}));
    EXPECT_EQ(tree.changes(), 1);
    EXPECT_EQ(tree.watcher.watchCount(), 1u);
}

TEST(FileDirectoryWatcher, AnOverflowKeepsTheWatchAndReportsOneChange)
{
    long limit = 0;
    std::ifstream("/proc/sys/fs/inotify/max_queued_events") >> limit;
    // Skip when the limit cannot be read or exceeds 1 << 20, since the loop below raises about as
    // many events as the limit.
    if (limit <= 0 || limit > (1 << 20))
        GTEST_SKIP() << "event queue limit " << limit;
    WatchedTree tree(false);
    tree.dir.write("other.txt", "x");
    // Draining the creation events first leaves the queue empty before the flood.
    ASSERT_TRUE(tree.dispatch().size() >= 1u); // the creation of other.txt

    // Alternating writes to two files that are not indexed: the kernel cannot merge them.
    const int first = open(tree.file("b.txt").c_str(), O_WRONLY | O_CLOEXEC);
    const int second = open(tree.file("other.txt").c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(first, 0);
    ASSERT_GE(second, 0);
    // Runs limit / 2 + 100 rounds of two writes. At a limit of 16384 that is 8292 rounds and 16584
    // events, more than the queue holds.
    for (long i = 0; i < limit / 2 + 100; ++i) {
        ASSERT_EQ(pwrite(first, "y", 1, 0), 1);
        ASSERT_EQ(pwrite(second, "y", 1, 0), 1);
    }
    close(first);
    close(second);

    DebugCapture log;
    const auto reports = tree.dispatch();
    int lost = 0;
    for (const Report& report : reports)
        lost += report.second == FileChangesLost ? 1 : 0;
    // The overflow shows up as exactly one FileChangesLost report, which reaches the callback once
    // and is logged with "overflow".
    EXPECT_EQ(lost, 1);
    EXPECT_EQ(tree.changes(), 1);
    EXPECT_TRUE(log.contains("overflow"));

    // The watch goes on.
    EXPECT_EQ(tree.watcher.watchCount(), 1u);
    overwrite(tree.file("a.cpp"), "changed");
    EXPECT_EQ(tree.dispatch(), (std::vector<Report>{{"a.cpp", FileModified}}));
    // Two changes: the one from the overflow and the one from a.cpp.
    EXPECT_EQ(tree.changes(), 2);
}

TEST(FileDirectoryWatcher, AFolderThatCannotBeWatchedIsRefusedWithALogLine)
{
    TempDir dir;
    dir.write("plain.txt", "x");
    FileDirectoryWatcher watcher;
    DebugCapture log;
    // A missing path and a regular file are both refused, no watch is kept, and each path is
    // written to the log.
    EXPECT_FALSE(watcher.addWatch(dir.file("missing").c_str(), false));
    EXPECT_FALSE(watcher.addWatch(dir.file("plain.txt").c_str(), false));
    EXPECT_EQ(watcher.watchCount(), 0u);
    EXPECT_TRUE(log.contains(dir.file("missing")));
    EXPECT_TRUE(log.contains(dir.file("plain.txt")));
}

TEST(FileDirectoryWatcher, ChangesAreCheckedWithoutTheChangeCallbackSet)
{
    WatchedTree tree(false);
    // With no change callback set, reports still arrive but the count stays 0.
    tree.index.callback = nullptr;
    overwrite(tree.file("a.cpp"), "changed");
    EXPECT_EQ(tree.dispatch(), (std::vector<Report>{{"a.cpp", FileModified}}));
    EXPECT_EQ(tree.changes(), 0);
}

} // namespace
