/*
 * Tests the folder walk of ScanThreadPool into TextIndexInternal records. The checks cover which
 * files a location accepts (include and exclude patterns, recursion, dot names) and the flags,
 * group mask, size limit and scan state each record gets. Rescans are checked for reusing records
 * and marking unchanged files, and for clearing lastWrite when settings change. Other checks cover
 * special files and link loops, long paths, stops and resets, and walks on many workers. Helpers
 * build small trees in a TempDir and index the resulting records by their path relative to the
 * root.
 */
#include "engine/folderwatcher.h"
#include "engine/platform_file.h"
#include "engine/scanthreadpool.h"
#include "engine/textindexinternal.h"
#include "engine/support/debugcapture.h"
#include "engine/support/fileattributes.h"
#include "engine/support/tempdir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>
#include <vector>
#include <unistd.h>

namespace {

// The state a scanned record is expected to have; it is also the mask given to resetScanState
// before a rescan.
constexpr int32_t kSeenAndOnDisk = TextIndexFile::seen | TextIndexFile::onDisk;

// Writes rel (creating its folders) under dir.
void put(const TempDir& dir, const std::string& rel, const std::string& content = "x")
{
    // Creates each parent folder in turn: "src/sub/h.cpp" makes src, then src/sub. A folder that
    // already exists makes mkdir fail, which is ignored.
    for (auto slash = rel.find('/'); slash != std::string::npos; slash = rel.find('/', slash + 1))
        mkdir(dir.file(rel.substr(0, slash)).c_str(), 0755);
    dir.write(rel, content);
}

// Sets a file's last-write time to a fixed second.
void setTime(const std::string& path, time_t seconds)
{
    // Sets access and modification times to the same second. Flags 0 follow a symlink to its
    // target.
    timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

// Reads the last-write time through FileHandle, in the form the tests store in record->lastWrite
// to make a rescan see the file as unchanged.
uint64_t fileTimeOf(const std::string& path)
{
    FileHandle file;
    EXPECT_TRUE(file.readAttributes(path.c_str())) << path;
    return file.lastWriteTime();
}

// The records of the table by their path relative to root.
std::map<std::string, TextIndexFile*> recordsBelow(const TextIndexInternal& index, const std::string& root)
{
    // Besides building the map, checks three things for every record: findFile returns its own
    // index, its path lies below root + "/", and no two records share a relative path (emplace
    // returns false on a duplicate).
    std::map<std::string, TextIndexFile*> records;
    for (int32_t i = 0; i < index.fileCount(); ++i) {
        TextIndexFile* record = index.file(i);
        EXPECT_EQ(index.findFile(record->pathText()), i);
        std::string path(record->pathText(), record->pathLength());
        // compare(0, n, root + "/") == 0 is a prefix test that also requires the slash, so a
        // sibling folder whose name starts with root's name would fail.
        EXPECT_EQ(path.compare(0, root.size() + 1, root + "/"), 0) << path;
        EXPECT_TRUE(records.emplace(path.substr(root.size() + 1), record).second) << path;
    }
    return records;
}

std::set<std::string> keysOf(const std::map<std::string, TextIndexFile*>& records)
{
    std::set<std::string> keys;
    for (const auto& entry : records)
        keys.insert(entry.first);
    return keys;
}

// One tree for every location of the table below.
const char* const kTree[] = {
    "a.cpp",       "b.h",         "c.txt",          "notes.txt~",       "~$report.docx",
    ".gitignore",  "main.obj",    ".git/config",    "build/out.cpp",    "build/deep/d.cpp",
    "lib.obj/x.cpp", "a~b/e.cpp", "src/f.cpp",      "src/g.txt",        "src/build",
    "src/sub/h.cpp",
};

// The tree includes backup-style names ("notes.txt~", "~$report.docx"), dot names, a folder named
// like a file pattern ("lib.obj") and a file named like a folder ("src/build").
void makeTree(const TempDir& dir)
{
    for (const char* rel : kTree)
        put(dir, rel);
}

// One scan setting per row, copied field by field into a TextIndexLocation. expected holds paths
// relative to the root.
struct LocationCase {
    const char* label;
    const char* include;
    const char* exclude;
    uint8_t recurse;
    uint8_t includeDotNames;
    uint8_t namesOnly;
    uint8_t skipBinary;
    int32_t groupIndex;
    uint32_t maxFileSize;
    std::set<std::string> expected;
};

const LocationCase kLocations[] = {
    {"everything", "", "", 1, 0, 0, 1, 0, 0,
     {"a.cpp", "b.h", "c.txt", "main.obj", "build/out.cpp", "build/deep/d.cpp", "lib.obj/x.cpp",
      "a~b/e.cpp", "src/f.cpp", "src/g.txt", "src/build", "src/sub/h.cpp"}},
    {"include list", "*.cpp;*.h", "", 1, 0, 0, 1, 3, 0,
     {"a.cpp", "b.h", "build/out.cpp", "build/deep/d.cpp", "lib.obj/x.cpp", "a~b/e.cpp",
      "src/f.cpp", "src/sub/h.cpp"}},
    {"include matched by the folder", "*/src", "", 1, 0, 0, 1, 0, 0,
     {"src/f.cpp", "src/g.txt", "src/build"}},
    {"exclude a folder name and a file name", "", "build", 1, 0, 1, 0, 62, 0,
     {"a.cpp", "b.h", "c.txt", "main.obj", "lib.obj/x.cpp", "a~b/e.cpp", "src/f.cpp",
      "src/g.txt", "src/sub/h.cpp"}},
    {"exclude a pattern for files and folders", "", "*.obj", 1, 0, 0, 1, 0, 0,
     {"a.cpp", "b.h", "c.txt", "build/out.cpp", "build/deep/d.cpp", "a~b/e.cpp", "src/f.cpp",
      "src/g.txt", "src/build", "src/sub/h.cpp"}},
    {"exclude a nested folder by its relative path", "", "src/sub", 1, 0, 0, 1, 0, 0,
     {"a.cpp", "b.h", "c.txt", "main.obj", "build/out.cpp", "build/deep/d.cpp", "lib.obj/x.cpp",
      "a~b/e.cpp", "src/f.cpp", "src/g.txt", "src/build"}},
    {"exclude a folder by its full path with a slash", "", "*/deep/", 1, 0, 0, 1, 0, 0,
     {"a.cpp", "b.h", "c.txt", "main.obj", "build/out.cpp", "lib.obj/x.cpp", "a~b/e.cpp",
      "src/f.cpp", "src/g.txt", "src/build", "src/sub/h.cpp"}},
    {"include and exclude together", "*.cpp", "build;a~b", 1, 0, 0, 1, 0, 0,
     {"a.cpp", "lib.obj/x.cpp", "src/f.cpp", "src/sub/h.cpp"}},
    {"dot names taken", "", "", 1, 1, 0, 1, 0, 0,
     {"a.cpp", "b.h", "c.txt", ".gitignore", "main.obj", ".git/config", "build/out.cpp",
      "build/deep/d.cpp", "lib.obj/x.cpp", "a~b/e.cpp", "src/f.cpp", "src/g.txt", "src/build",
      "src/sub/h.cpp"}},
    {"no recursion", "", "", 0, 1, 0, 1, 0, 0, {"a.cpp", "b.h", "c.txt", ".gitignore", "main.obj"}},
    {"size limit, names only, group above 63", "*.h", "", 1, 0, 1, 1, 70, 4096, {"b.h"}},
};

class LocationTable : public ::testing::TestWithParam<LocationCase> {};

TEST_P(LocationTable, RegistersExactlyTheAcceptedFilesWithTheLocationsSettings)
{
    const LocationCase& c = GetParam();
    TempDir dir;
    makeTree(dir);
    TextIndexLocation location;
    location.root = dir.path().c_str();
    location.include = c.include;
    location.exclude = c.exclude;
    location.recurse = c.recurse;
    location.includeDotNames = c.includeDotNames;
    location.namesOnly = c.namesOnly;
    location.skipBinary = c.skipBinary;
    location.groupIndex = c.groupIndex;
    location.maxFileSize = c.maxFileSize;

    TextIndexInternal index;
    ScanThreadPool pool;
    pool.setThreadCount(3);
    // A complete walk returns true and leaves the status kJobOk.
    EXPECT_TRUE(pool.scan(location.root, &location, &index));
    EXPECT_EQ(pool.status(), kJobOk);

    const auto records = recordsBelow(index, dir.path());
    EXPECT_EQ(keysOf(records), c.expected);
    // Every record gets text; skipBinary and namesOnly come from the location's settings.
    uint8_t flags = TextIndexFile::text;
    if (c.skipBinary)
        flags |= TextIndexFile::skipBinary;
    if (c.namesOnly)
        flags |= TextIndexFile::namesOnly;
    for (const auto& [rel, record] : records) {
        EXPECT_EQ(record->flags.load(), flags) << rel;
        // The group bit is groupIndex & 63: 70 gives bit 6 (0x40), 62 gives bit 62, 0 gives 0x1.
        EXPECT_EQ(record->groupMask, groupMask_t(1) << (c.groupIndex & 63)) << rel;
        EXPECT_EQ(record->maxFileSize, c.maxFileSize) << rel;
        // A freshly found record is only seen. It carries no write time or size yet; lastWrite 0
        // is the state that makes a later load read it.
        EXPECT_EQ(record->scanState, TextIndexFile::seen) << rel;
        EXPECT_EQ(record->expectedState, kSeenAndOnDisk) << rel;
        EXPECT_EQ(record->lastWrite, 0u) << rel;
        EXPECT_EQ(record->fileSize, 0u) << rel;
    }
}

INSTANTIATE_TEST_SUITE_P(Scan, LocationTable, ::testing::ValuesIn(kLocations),
                         [](const ::testing::TestParamInfo<LocationCase>& info) {
                             std::string name;
                             for (const char* p = info.param.label; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

// The first location is the whole tree with "*.cpp" in group 1. The second is src, taking "*.cpp"
// and the name "build", in group 6 and names-only. Records both accept are shared: their group
// masks combine and the second's settings replace the first's.
TEST(ScanThreadPool, TwoLocationsOfTwoGroupsShareRecordsAndTheLastSettingsWin)
{
    TempDir dir;
    makeTree(dir);
    const std::string src = dir.file("src");

    TextIndexLocation first;
    first.root = dir.path().c_str();
    first.include = "*.cpp";
    first.recurse = 1;
    first.groupIndex = 1;
    first.maxFileSize = 100;
    first.skipBinary = 1;

    TextIndexLocation second;
    second.root = src.c_str();
    second.include = "*.cpp;build";
    second.recurse = 1;
    second.groupIndex = 6;
    second.namesOnly = 1;
    second.skipBinary = 0;

    TextIndexInternal index;
    ScanThreadPool pool;
    pool.setThreadCount(2);
    ASSERT_TRUE(pool.scan(first.root, &first, &index));
    // As after a load: the content was read at some time.
    for (int32_t i = 0; i < index.fileCount(); ++i)
        index.file(i)->lastWrite = 12345;
    ASSERT_TRUE(pool.scan(second.root, &second, &index));

    const auto records = recordsBelow(index, dir.path());
    const std::set<std::string> both = {"src/f.cpp", "src/sub/h.cpp"};
    const std::set<std::string> firstOnly = {"a.cpp", "build/out.cpp", "build/deep/d.cpp",
                                             "lib.obj/x.cpp", "a~b/e.cpp"};
    const std::set<std::string> secondOnly = {"src/build"};
    std::set<std::string> all = both;
    all.insert(firstOnly.begin(), firstOnly.end());
    all.insert(secondOnly.begin(), secondOnly.end());
    EXPECT_EQ(keysOf(records), all);

    const uint8_t secondFlags = TextIndexFile::text | TextIndexFile::namesOnly;
    const uint8_t firstFlags = TextIndexFile::text | TextIndexFile::skipBinary;
    for (const auto& [rel, record] : records) {
        if (both.count(rel)) {
            // 0x42 is bit 1 from the first location and bit 6 from the second.
            EXPECT_EQ(record->groupMask, groupMask_t(0x42)) << rel;
            EXPECT_EQ(record->flags.load(), secondFlags) << rel;
            EXPECT_EQ(record->maxFileSize, 0u) << rel;
            // maxFileSize is 0 because the second location sets none.
            EXPECT_EQ(record->lastWrite, 0u) << rel << ": other settings must force a reload";
        } else if (firstOnly.count(rel)) {
            EXPECT_EQ(record->groupMask, groupMask_t(0x2)) << rel;
            EXPECT_EQ(record->flags.load(), firstFlags) << rel;
            EXPECT_EQ(record->maxFileSize, 100u) << rel;
            // Records outside src are never visited by the second scan, so they keep the first
            // location's settings and read time.
            EXPECT_EQ(record->lastWrite, 12345u) << rel;
        } else {
            // src/build is accepted only by the second location's "build" pattern.
            EXPECT_EQ(record->groupMask, groupMask_t(0x40)) << rel;
            EXPECT_EQ(record->flags.load(), secondFlags) << rel;
            EXPECT_EQ(record->lastWrite, 0u) << rel;
        }
        EXPECT_EQ(record->scanState, TextIndexFile::seen) << rel;
    }

    // The same settings again keep what was read.
    for (const auto& [rel, record] : records)
        record->lastWrite = fileTimeOf(dir.file(rel));
    // After this reset and a scan of src only, visited records hold just bit 0x40; the first
    // location's bit 1 is gone. Unvisited records keep scanState 0.
    index.resetScanState(kSeenAndOnDisk);
    ASSERT_TRUE(pool.scan(second.root, &second, &index));
    for (const auto& [rel, record] : records) {
        if (both.count(rel) || secondOnly.count(rel)) {
            EXPECT_NE(record->lastWrite, 0u) << rel;
            EXPECT_EQ(record->scanState, TextIndexFile::seen | TextIndexFile::unchanged) << rel;
            EXPECT_EQ(record->groupMask, groupMask_t(0x40)) << rel;
        } else {
            EXPECT_EQ(record->scanState, 0) << rel;
        }
    }
}

TEST(ScanThreadPool, RescanOfAnUnchangedTreeAddsNothingAndMarksEveryRecordUnchanged)
{
    TempDir dir;
    makeTree(dir);
    // All files get the same second, so the one value read from a.cpp matches every record.
    for (const char* rel : kTree)
        setTime(dir.file(rel), 1600000000);
    TextIndexLocation location;
    location.root = dir.path().c_str();
    location.recurse = 1;
    location.groupIndex = 5;

    TextIndexInternal index;
    ScanThreadPool pool;
    pool.setThreadCount(4);
    ASSERT_TRUE(pool.scan(location.root, &location, &index));
    const int32_t count = index.fileCount();
    ASSERT_GT(count, 0);
    const uint64_t recorded = fileTimeOf(dir.file("a.cpp"));
    for (int32_t i = 0; i < count; ++i)
        index.file(i)->lastWrite = recorded;

    // An unchanged tree keeps the record count. Each record becomes seen | unchanged and keeps its
    // group bit and lastWrite.
    index.resetScanState(kSeenAndOnDisk);
    ASSERT_TRUE(pool.scan(location.root, &location, &index));
    EXPECT_EQ(index.fileCount(), count);
    for (int32_t i = 0; i < count; ++i) {
        const TextIndexFile* record = index.file(i);
        EXPECT_EQ(record->scanState, TextIndexFile::seen | TextIndexFile::unchanged) << record->pathText();
        EXPECT_EQ(record->groupMask, groupMask_t(1) << 5) << record->pathText();
        EXPECT_EQ(record->lastWrite, recorded) << record->pathText();
    }

    // One file changed, one new: the changed one is seen only, the new one is appended.
    setTime(dir.file("src/g.txt"), 1600000100);
    // The new file is appended at index count, so existing records keep their indices.
    put(dir, "src/new.txt");
    index.resetScanState(kSeenAndOnDisk);
    ASSERT_TRUE(pool.scan(location.root, &location, &index));
    ASSERT_EQ(index.fileCount(), count + 1);
    EXPECT_EQ(std::string(index.file(count)->pathText()), dir.file("src/new.txt"));
    const auto records = recordsBelow(index, dir.path());
    for (const auto& [rel, record] : records) {
        // The file with a new time and the new file are only seen; all others stay unchanged.
        const int32_t expected = rel == "src/g.txt" || rel == "src/new.txt"
                                     ? TextIndexFile::seen
                                     : TextIndexFile::seen | TextIndexFile::unchanged;
        EXPECT_EQ(record->scanState, expected) << rel;
    }
}

TEST(ScanThreadPool, UnchangedFilesTakeTheirReadOnlyStateFromTheListing)
{
    // Permission bits do not stop root from writing, so a 0444 file would not count as read-only.
    if (geteuid() == 0)
        GTEST_SKIP() << "root may write every file";
    TempDir dir;
    put(dir, "ro.txt");
    put(dir, "rw.txt");
    ASSERT_EQ(chmod(dir.file("ro.txt").c_str(), 0444), 0);
    TextIndexLocation location;
    location.root = dir.path().c_str();
    TextIndexInternal index;
    ScanThreadPool pool;
    ASSERT_TRUE(pool.scan(location.root, &location, &index));
    // With lastWrite equal to the disk time, the second scan finds both files unchanged; the
    // read-only flag must still match each file's mode.
    for (int32_t i = 0; i < index.fileCount(); ++i)
        index.file(i)->lastWrite = fileTimeOf(index.file(i)->pathText());
    ASSERT_TRUE(pool.scan(location.root, &location, &index));
    const auto records = recordsBelow(index, dir.path());
    ASSERT_EQ(records.size(), 2u);
    EXPECT_TRUE(records.at("ro.txt")->hasFlag(TextIndexFile::readOnly));
    EXPECT_FALSE(records.at("rw.txt")->hasFlag(TextIndexFile::readOnly));
}

// The read-only flag is what the access test answers, after a first load and after a rescan that
// finds the file unchanged, also when the answer changed without the file's time changing (the
// scan tests only unchanged files; the load tests the others).
TEST(ScanThreadPool, ReadOnlyFlagIsTheAccessAnswerAfterLoadAndUnchangedRescan)
{
    // Each case changes a file's writability without touching its content. change returns false
    // when that cannot be done here, as setImmutable may without the needed privilege.
    const struct {
        const char* name;
        bool (*change)(const std::string& path); // false: not possible here
    } cases[] = {
        {"kept.txt", [](const std::string&) { return true; }},
        {"mode-0444.txt", [](const std::string& path) { return chmod(path.c_str(), 0444) == 0; }},
        {"mode-0644.txt", [](const std::string& path) { return chmod(path.c_str(), 0644) == 0; }},
        {"immutable.txt", [](const std::string& path) { return setImmutable(path, true); }},
    };
    TempDir dir;
    for (const auto& c : cases)
        put(dir, c.name);
    // mode-0644.txt starts read-only, so its change goes from read-only to writable.
    ASSERT_EQ(chmod(dir.file("mode-0644.txt").c_str(), 0444), 0);
    TextIndexLocation location;
    location.root = dir.path().c_str();
    TextIndexInternal index;
    ASSERT_TRUE(index.load.setThreadCount(2));
    // Each pass resets scan states, scans, loads every slot and compacts. It then expects the
    // read-only flag of each record to equal isPathReadOnly for its file.
    auto scanAndLoad = [&](const char* when) {
        SCOPED_TRACE(when);
        index.resetScanState(5);
        ASSERT_TRUE(index.scan.scan(location.root, &location, &index));
        index.load.loadfiles(index.fileSlots(), uint64_t(index.fileCount()));
        ASSERT_TRUE(index.compact(true));
        const auto records = recordsBelow(index, dir.path());
        ASSERT_EQ(records.size(), std::size(cases));
        for (const auto& [rel, record] : records)
            EXPECT_EQ(record->hasFlag(TextIndexFile::readOnly), isPathReadOnly(dir.file(rel).c_str())) << rel;
    };
    scanAndLoad("first load");
    std::vector<std::string> changed;
    for (const auto& c : cases) {
        // chmod and the immutable attribute do not change a file's modification time, so the next
        // pass sees every file as unchanged.
        if (c.change(dir.file(c.name)))
            changed.push_back(c.name);
    }
    scanAndLoad("unchanged rescan");
    // No content is read on the unchanged rescan, so any correct flag came from the scan's own
    // access test.
    EXPECT_EQ(index.load.filesRead(), 0);
    // Clearing the attribute lets the folder be removed. The skip comes only after all checks, so
    // the other cases still ran.
    setImmutable(dir.file("immutable.txt"), false);
    if (changed.size() < std::size(cases))
        GTEST_SKIP() << "the immutable attribute cannot be set here; the other cases ran";
}

TEST(ScanThreadPool, SkipsWhatIsNoRegularFileAndNeverLoops)
{
    TempDir dir;
    put(dir, "ok.cpp");
    put(dir, "sub/inner.cpp");
    ASSERT_EQ(mkfifo(dir.file("pipe.cpp").c_str(), 0644), 0);
    // A device node may be refused in a container; the FIFO stands for it then.
    (void)mknod(dir.file("null.cpp").c_str(), S_IFCHR | 0644, makedev(1, 3));
    // "loop" points at the root itself and "sub/up" at its parent. The expected set holds no paths
    // through either, so neither is followed, while link.cpp to a regular file is kept and the
    // dangling link is dropped.
    ASSERT_EQ(symlink(".", dir.file("loop").c_str()), 0);
    ASSERT_EQ(symlink("..", dir.file("sub/up").c_str()), 0);
    ASSERT_EQ(symlink("ok.cpp", dir.file("link.cpp").c_str()), 0);
    ASSERT_EQ(symlink("missing.cpp", dir.file("dangling.cpp").c_str()), 0);
    // A newline and bytes that are not valid UTF-8 are kept in the registered name as they are.
    put(dir, "new\nline.cpp");
    put(dir, "bad\xff\xfe.cpp");
    put(dir, "locked/inside.cpp");
    // Mode 0 stops a non-root user from listing the folder; the walk logs it and goes on.
    ASSERT_EQ(chmod(dir.file("locked").c_str(), 0), 0);

    TextIndexLocation location;
    location.root = dir.path().c_str();
    location.recurse = 1;
    TextIndexInternal index;
    ScanThreadPool pool;
    pool.setThreadCount(2);
    DebugCapture log;
    EXPECT_TRUE(pool.scan(location.root, &location, &index));

    std::set<std::string> expected = {"ok.cpp", "sub/inner.cpp", "link.cpp", "new\nline.cpp",
                                      "bad\xff\xfe.cpp"};
    if (geteuid() == 0)
        expected.insert("locked/inside.cpp"); // root lists every folder
    else
        EXPECT_TRUE(log.contains(dir.file("locked"))) << "an unreadable folder is logged";
    EXPECT_EQ(keysOf(recordsBelow(index, dir.path())), expected);
}

TEST(ScanThreadPool, AMissingOrEmptyRootRegistersNothingAndIsLogged)
{
    TempDir dir;
    const std::string missing = dir.file("not-there");
    // The cast lets the braced list deduce const char* for all three roots: a missing folder, an
    // empty string and null.
    for (const char* root : {missing.c_str(), "", static_cast<const char*>(nullptr)}) {
        TextIndexLocation location;
        location.root = root;
        location.recurse = 1;
        TextIndexInternal index;
        DebugCapture log;
        EXPECT_TRUE(scanLocation(index, &location, nullptr));
        EXPECT_EQ(index.fileCount(), 0);
        // A missing folder is logged by its path; an empty or null root by "no folder to scan".
        EXPECT_TRUE(log.contains(root && *root ? root : "no folder to scan"));
    }
}

// Calls scanDirectory directly on a removed folder. Nothing is registered, the status stays kJobOk
// and no sub folder is pushed to the stack.
TEST(ScanThreadPool, AFolderThatVanishedBeforeItsListingRegistersNothing)
{
    TempDir dir;
    put(dir, "gone/a.cpp");
    const std::string gone = dir.file("gone");
    ASSERT_EQ(unlink((gone + "/a.cpp").c_str()), 0);
    ASSERT_EQ(rmdir(gone.c_str()), 0);

    TextIndexLocation location;
    location.root = dir.path().c_str();
    location.recurse = 1;
    TextIndexInternal index;
    ScanJob job;
    job.index = &index;
    job.location = &location;
    job.rootLength = dir.path().size();
    std::vector<GatheredFile> gathered;
    ScanThreadPool::scanDirectory(gone.c_str(), &job, gathered);
    EXPECT_EQ(index.fileCount(), 0);
    EXPECT_EQ(job.status.load(), kJobOk);
    EXPECT_TRUE(job.stack.empty());
}

// Makes depth nested folders of long names below dir and a file in the first and the last.
void makeDeepTree(const std::string& dir, int depth, const std::string& name)
{
    // Works through open folder descriptors with mkdirat and openat, so no single call needs the
    // full path that later grows past PATH_MAX. Each level opens the child before closing its
    // parent.
    int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    for (int level = 0; level < depth; ++level) {
        ASSERT_EQ(mkdirat(fd, name.c_str(), 0755), 0);
        const int child = openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        close(fd);
        ASSERT_GE(child, 0);
        fd = child;
        if (level == 0 || level == depth - 1) {
            // near.cpp sits in the first level and far.cpp in the deepest, whose path is too long.
            const int file = openat(fd, level == 0 ? "near.cpp" : "far.cpp", O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
            ASSERT_GE(file, 0);
            close(file);
        }
    }
    close(fd);
}

// Removes the entries below the open folder fd, however deep (full paths would be too long).
void removeBelow(int fd)
{
    // fdopendir takes over fd and closedir later closes it; when fdopendir fails, fd is closed
    // here.
    DIR* listing = fdopendir(fd);
    if (!listing) {
        close(fd);
        return;
    }
    while (dirent* entry = readdir(listing)) {
        if (!std::strcmp(entry->d_name, ".") || !std::strcmp(entry->d_name, ".."))
            continue;
        // O_DIRECTORY with O_NOFOLLOW opens only real folders. Files and symlinks fail to open and
        // are removed with a plain unlink, so a link is never followed out of the tree.
        const int child = openat(dirfd(listing), entry->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (child >= 0) {
            // The recursive call takes over child; the folder is empty once it returns, so
            // AT_REMOVEDIR can delete it.
            removeBelow(child);
            unlinkat(dirfd(listing), entry->d_name, AT_REMOVEDIR);
        } else {
            unlinkat(dirfd(listing), entry->d_name, 0);
        }
    }
    closedir(listing);
}

TEST(ScanThreadPool, PathsLongerThanTheSystemTakesAreSkippedWithALogLine)
{
    TempDir dir;
    const std::string name(200, 'd');
    // With Linux's PATH_MAX of 4096 this makes 4096/200 + 2 = 22 levels of 201 bytes each ("/"
    // plus the name), about 4422 bytes beyond the root. far.cpp cannot be reached, while near.cpp
    // in the first level can.
    makeDeepTree(dir.path(), PATH_MAX / 200 + 2, name);
    TextIndexLocation location;
    location.root = dir.path().c_str();
    location.recurse = 1;
    TextIndexInternal index;
    ScanThreadPool pool;
    pool.setThreadCount(2);
    DebugCapture log;
    EXPECT_TRUE(pool.scan(location.root, &location, &index));
    std::set<std::string> names;
    for (int32_t i = 0; i < index.fileCount(); ++i) {
        const std::string path = index.file(i)->pathText();
        EXPECT_LT(path.size(), size_t(PATH_MAX));
        names.insert(path.substr(path.rfind('/') + 1));
    }
    EXPECT_EQ(names, std::set<std::string>{"near.cpp"});
    EXPECT_TRUE(log.contains("too long"));
    // Empties the tree through descriptors so TempDir can remove the root.
    removeBelow(open(dir.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

TEST(ScanThreadPool, AStoppedWalkRegistersNothingOfTheFolderBeingListed)
{
    TempDir dir;
    put(dir, "a.cpp");
    put(dir, "sub/b.cpp");
    TextIndexLocation location;
    location.root = dir.path().c_str();
    location.recurse = 1;
    TextIndexInternal index;
    ScanJob job;
    job.index = &index;
    job.location = &location;
    job.rootLength = dir.path().size();
    // abort set before the call makes scanDirectory stop at once: status kJobScanStopped, nothing
    // registered, and an abort line logged.
    job.abort = true;
    DebugCapture log;
    std::vector<GatheredFile> gathered;
    ScanThreadPool::scanDirectory(dir.path().c_str(), &job, gathered);
    EXPECT_EQ(job.status.load(), kJobScanStopped);
    EXPECT_EQ(index.fileCount(), 0);
    EXPECT_TRUE(log.contains("[TextIndex] Scan aborted..."));

    // The status is reset so the workerLoop result shows its own stop; abort is still set, so the
    // root pushed on the stack is not walked either.
    job.status = kJobOk;
    job.stack.push_back(dir.path());
    ScanThreadPool::workerLoop(&job);
    EXPECT_EQ(job.status.load(), kJobScanStopped);
    EXPECT_EQ(index.fileCount(), 0);
}

TEST(ScanThreadPool, AStopHoldsUntilTheJobIsReset)
{
    TempDir dir;
    put(dir, "a.cpp");
    TextIndexLocation location;
    location.root = dir.path().c_str();
    TextIndexInternal index;
    ScanThreadPool pool;
    pool.setThreadCount(2);
    // A stop before scanning makes scan fail with kJobAborted, not kJobScanStopped. The stop holds
    // until resetJob, after which the same scan succeeds.
    pool.stop();
    EXPECT_FALSE(pool.scan(location.root, &location, &index));
    EXPECT_EQ(pool.status(), kJobAborted);
    EXPECT_EQ(index.fileCount(), 0);

    pool.resetJob();
    EXPECT_TRUE(pool.scan(location.root, &location, &index));
    EXPECT_EQ(index.fileCount(), 1);
}

TEST(ScanThreadPool, LocationsAreRefusedAfterAStopUntilTheScanIsReset)
{
    TempDir dir;
    put(dir, "a.cpp");
    put(dir, "sub/b.cpp");
    TextIndexLocation location;
    location.root = dir.path().c_str();
    location.recurse = 1;
    TextIndexInternal index;
    index.scan.setThreadCount(2);
    FileDirectoryWatcher watcher;

    // After this stop, each scanLocation call is refused and logged, and it registers no file and
    // adds no watch; a second call fares no better.
    stopScanAndLoad(index);
    DebugCapture log;
    EXPECT_FALSE(scanLocation(index, &location, &watcher));
    EXPECT_FALSE(scanLocation(index, &location, &watcher));
    EXPECT_TRUE(log.contains("[TextIndex] scan was aborted"));
    EXPECT_EQ(index.fileCount(), 0);
    EXPECT_EQ(watcher.watchCount(), 0u);

    // After resetScan the location is walked: 2 files, and the root and sub are watched.
    resetScan(index);
    EXPECT_TRUE(scanLocation(index, &location, &watcher));
    EXPECT_EQ(index.scan.status(), kJobOk);
    EXPECT_EQ(index.fileCount(), 2);
    EXPECT_EQ(watcher.watchCount(), 2u) << "the root and sub";

    const std::string sub = dir.file("sub");
    // With watch cleared, a scan registers files but adds no watch; clear() first makes the count
    // cover only this call.
    location.watch = 0;
    location.root = sub.c_str();
    watcher.clear();
    EXPECT_TRUE(scanLocation(index, &location, &watcher));
    EXPECT_EQ(watcher.watchCount(), 0u);
}

TEST(ScanThreadPool, StopFromAnotherThreadEndsAWalkMidway)
{
    TempDir dir;
    // Enough folders that the walk is still running when the first file is registered.
    constexpr int kFolders = 500;
    for (int i = 0; i < kFolders; ++i)
        put(dir, "f" + std::to_string(i) + "/x.txt");
    TextIndexLocation location;
    location.root = dir.path().c_str();
    location.recurse = 1;
    TextIndexInternal index;
    ScanThreadPool pool;
    pool.setThreadCount(1);
    // Spins until the first record appears and then stops the pool. With one worker and 500
    // folders, the walk is still running, so fewer records than folders get in and the status is
    // kJobScanStopped.
    std::thread stopper([&] {
        while (index.fileCount() == 0)
            std::this_thread::yield();
        pool.stop();
    });
    EXPECT_FALSE(pool.scan(location.root, &location, &index));
    stopper.join();
    EXPECT_EQ(pool.status(), kJobScanStopped);
    EXPECT_LT(index.fileCount(), kFolders);
    // Every record that got in is whole.
    for (int32_t i = 0; i < index.fileCount(); ++i)
        EXPECT_EQ(index.findFile(index.file(i)->pathText()), i);
}

TEST(ScanThreadPool, AWalkOnManyWorkersFindsEveryFileOnce)
{
    TempDir dir;
    std::set<std::string> expected;
    // 20 f folders each hold 10 g folders with one file each: 200 files in 200 distinct folders.
    for (int i = 0; i < 20; ++i)
        for (int j = 0; j < 10; ++j) {
            const std::string rel = "f" + std::to_string(i) + "/g" + std::to_string(j) + "/x" + std::to_string(j) + ".txt";
            put(dir, rel);
            expected.insert(rel);
        }
    TextIndexLocation location;
    location.root = dir.path().c_str();
    location.recurse = 1;
    TextIndexInternal index;
    ScanThreadPool pool;
    pool.setThreadCount(8);
    EXPECT_TRUE(pool.scan(location.root, &location, &index));
    // recordsBelow fails on a duplicate path, so equality here means every file was registered
    // exactly once across 8 workers.
    EXPECT_EQ(keysOf(recordsBelow(index, dir.path())), expected);
    // Every folder holding a file is noted for the watcher, each once.
    const std::set<std::string> folders(pool.filledFolders().begin(), pool.filledFolders().end());
    // Equal sizes of the set and the list mean no folder was noted twice. The f folders hold no
    // files directly, so the count is 200, not 220.
    EXPECT_EQ(folders.size(), pool.filledFolders().size());
    EXPECT_EQ(folders.size(), 200u);
}

} // namespace
