// Drives the engine through its facade alone over real folders and prints one JSON object per
// phase on stdout: scan, load, rescan, state cache, searches and memory. With --check it loads
// the tree fresh and from the state file and compares every record byte for byte.

#include "bench/indexsnapshot.h"
#include "engine/platform_heap.h"
#include "engine/searchquery.h"
#include "engine/textindex.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Command-line settings with the values used when an option is absent. parseArguments maps --case
// to caseMode (sensitive 0, auto 1, insensitive 2) and --match to matchFlags (paths 1, contents 2,
// both 3).
struct Options {
    std::vector<std::string> roots;
    std::string include = "*.*";
    std::string exclude;
    // hardware_concurrency may return 0, so max with 1u keeps at least one thread; --threads later
    // caps the count at 100.
    int threads = int(std::max(1u, std::thread::hardware_concurrency()));
    int caseMode = 1;   // auto
    int matchFlags = 3; // paths and contents
    std::vector<std::string> queries;
    // The number of timed runs for each query and for --rescan. positive() makes it at least 1,
    // which medianOf relies on.
    int repeat = 5;
    // Both the size of the result buffer runQueries allocates and the hit limit passed to each
    // search.
    int maxHits = 10000;
    // An empty hitsFile writes no hits, an empty saveState skips the save, and a non-empty
    // loadState makes main call restore instead of freshLoad.
    std::string hitsFile;
    std::string saveState;
    std::string loadState;
    bool rescan = false;
    bool check = false;
};

void printUsage(std::FILE* out)
{
    std::fprintf(out, "usage: indexbench --root DIR [--root DIR]... [--include SPEC] [--exclude SPEC]\n"
                      "       [--threads N] [--case auto|sensitive|insensitive] [--match paths|contents|both]\n"
                      "       [--query TEXT]... [--repeat N] [--max-hits N] [--hits-file PATH]\n"
                      "       [--save-state DIR] [--load-state DIR] [--rescan] [--check]\n"
                      "--load-state reads the state file, then scans the roots as the program does after it.\n"
                      "--check loads the roots fresh, saves the state (in --save-state DIR or a temporary\n"
                      "folder), restores it and compares every record; exit code 1 when any differs.\n");
}

// Exit code 2 marks bad arguments; failures during the run exit with 1.
[[noreturn]] void usage(const char* problem)
{
    std::fprintf(stderr, "indexbench: %s\n", problem);
    printUsage(stderr);
    std::exit(2);
}

// stat follows symbolic links, so a link to a folder also passes.
bool isFolder(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Rejects empty text, trailing characters and anything outside 1..100000000. For example, "12x"
// stops strtol at 'x', so *end is not 0. An overflowing value comes back as LONG_MAX and fails the
// upper bound.
int positive(const char* text, const char* option)
{
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != 0 || value < 1 || value > 100000000)
        usage((std::string(option) + " needs a positive number").c_str());
    return int(value);
}

Options parseArguments(int argc, char** argv)
{
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--rescan") {
            o.rescan = true;
            continue;
        }
        if (arg == "--check") {
            o.check = true;
            continue;
        }
        if (arg == "--help" || arg == "-h") {
            printUsage(stdout);
            std::exit(0);
        }
        // Each remaining option takes the next argument, so an option given last with no value
        // ends here.
        if (i + 1 >= argc)
            usage(("missing value after " + arg).c_str());
        const char* value = argv[++i];
        if (arg == "--root") {
            std::string root = value;
            // Trailing slashes are stripped but a lone "/" is kept, because size must stay above
            // 1: "src//" becomes "src".
            while (root.size() > 1 && root.back() == '/')
                root.pop_back();
            // A root that is not there would only be reported as an empty tree.
            if (!isFolder(root))
                usage(("--root " + root + " is not a folder").c_str());
            o.roots.push_back(root);
        } else if (arg == "--include") {
            o.include = value;
        } else if (arg == "--exclude") {
            o.exclude = value;
        } else if (arg == "--threads") {
            o.threads = std::min(positive(value, "--threads"), 100);
        } else if (arg == "--case") {
            const std::string v = value;
            if (v == "sensitive")
                o.caseMode = 0;
            else if (v == "auto")
                o.caseMode = 1;
            else if (v == "insensitive")
                o.caseMode = 2;
            else
                usage("--case takes auto, sensitive or insensitive");
        } else if (arg == "--match") {
            const std::string v = value;
            if (v == "paths")
                o.matchFlags = 1;
            else if (v == "contents")
                o.matchFlags = 2;
            else if (v == "both")
                o.matchFlags = 3;
            else
                usage("--match takes paths, contents or both");
        } else if (arg == "--query") {
            o.queries.push_back(value);
        } else if (arg == "--repeat") {
            o.repeat = positive(value, "--repeat");
        } else if (arg == "--max-hits") {
            o.maxHits = positive(value, "--max-hits");
        } else if (arg == "--hits-file") {
            o.hitsFile = value;
        } else if (arg == "--save-state") {
            o.saveState = value;
        } else if (arg == "--load-state") {
            o.loadState = value;
        } else {
            usage(("unknown option " + arg).c_str());
        }
    }
    // With --load-state alone, restore only reads the state file, because the location list is
    // empty.
    if (o.roots.empty() && o.loadState.empty())
        usage("give at least one --root or --load-state");
    if (o.check && (o.roots.empty() || !o.loadState.empty()))
        usage("--check loads the roots itself: give --root and no --load-state");
    return o;
}

// Sorts times.
double medianOf(std::vector<double>& times)
{
    std::sort(times.begin(), times.end());
    const size_t n = times.size();
    // For 4 sorted times {1,2,3,4} this gives (2+3)/2 = 2.5; for 5 it gives times[2]. Because the
    // vector is sorted in place, callers read times.front() afterwards as the fastest run.
    return n % 2 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2;
}

double nowMs()
{
    using namespace std::chrono;
    // The steady clock's epoch is unspecified, so only differences between two calls mean
    // anything.
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

std::string jsonString(const std::string& text)
{
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += char(c);
        }
    }
    return out + "\"";
}

// The locations of the roots, one group each, with the program's defaults.
std::vector<TextIndexLocation> locations(const Options& o)
{
    std::vector<TextIndexLocation> list;
    for (size_t i = 0; i < o.roots.size(); ++i) {
        TextIndexLocation loc;
        // root, include and exclude point into the strings of o, so the list is valid only while o
        // lives and those strings are not changed.
        loc.root = o.roots[i].c_str();
        loc.include = o.include.c_str();
        loc.exclude = o.exclude.c_str();
        loc.recurse = 1;
        loc.includeDotNames = 0;
        loc.skipBinary = 1;
        loc.watch = 0;
        // Root i becomes group i. runQueries searches with an all-ones group mask, so it covers
        // every root.
        loc.groupIndex = int32_t(i);
        list.push_back(loc);
    }
    return list;
}

// Brings the index up to date with the roots, as the program does before every load.
bool scanAll(const std::vector<TextIndexLocation>& list)
{
    g_textIndex.resetScan();
    g_textIndex.resetScanState(5);
    // Both resets run once before the first root is scanned. The first root the index refuses
    // stops the remaining ones.
    for (const TextIndexLocation& loc : list) {
        if (!g_textIndex.scan(&loc))
            return false;
    }
    return true;
}

bool loadAll()
{
    g_textIndex.loadFiles();
    const JobStatus status = g_textIndex.loadStatus();
    if (status != kJobOk) {
        std::fprintf(stderr, "indexbench: load ended with status %d\n", status);
        return false;
    }
    // The table is compacted only after a load that ended with kJobOk.
    g_textIndex.compact();
    return true;
}

struct ContentTotals {
    uint64_t bytes = 0;
    uint64_t lines = 0;
};

// Counts newlines, plus one for a last line without '\n'. For example, "a\nb" gives 2 lines and
// "a\n" gives 1. Files with no content are skipped, which keeps end[-1] inside the text.
ContentTotals contentTotals()
{
    ContentTotals totals;
    for (int i = 0; i < g_textIndex.fileCount(); ++i) {
        const TextSpan content = g_textIndex.fileContent(i);
        if (content.length <= 0)
            continue;
        totals.bytes += uint64_t(content.length);
        const char* end = content.data + content.length;
        // Each newline found moves p one byte past it, so the next memchr searches only the rest
        // of the text.
        for (const char* p = content.data; (p = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p))));
             ++p)
            ++totals.lines;
        if (end[-1] != '\n')
            ++totals.lines;
    }
    return totals;
}

// Sums the sizes of the regular files directly inside dir, without descending into subfolders. "."
// and ".." are folders and are skipped. A folder that cannot be opened gives 0.
uint64_t folderBytes(const std::string& dir)
{
    uint64_t total = 0;
    DIR* d = opendir(dir.c_str());
    if (!d)
        return 0;
    while (dirent* e = readdir(d)) {
        struct stat info {};
        if (stat((dir + "/" + e->d_name).c_str(), &info) == 0 && S_ISREG(info.st_mode))
            total += uint64_t(info.st_size);
    }
    closedir(d);
    return total;
}

bool freshLoad(const std::vector<TextIndexLocation>& list)
{
    double start = nowMs();
    if (!scanAll(list)) {
        std::fprintf(stderr, "indexbench: scan refused\n");
        return false;
    }
    std::printf("{\"phase\":\"scan\",\"ms\":%.3f,\"files\":%d}\n", nowMs() - start, g_textIndex.fileCount());
    // Each phase line is flushed as soon as it is printed, so a reader of stdout sees the finished
    // phases even if a later phase fails.
    std::fflush(stdout);
    start = nowMs();
    if (!loadAll())
        return false;
    // The load time is taken before contentTotals, so counting bytes and lines is not part of it.
    const double ms = nowMs() - start;
    const ContentTotals totals = contentTotals();
    std::printf("{\"phase\":\"load\",\"ms\":%.3f,\"files_read\":%d,\"bytes\":%llu,\"lines\":%llu}\n", ms,
                g_textIndex.filesRead(), static_cast<unsigned long long>(totals.bytes),
                static_cast<unsigned long long>(totals.lines));
    std::fflush(stdout);
    return true;
}

// Reads the state file, then scans and loads the roots as the program does after a state read:
// the group masks, the read-only flags and whatever changed since the save come from that scan.
bool restore(const std::string& dir, const std::vector<TextIndexLocation>& list)
{
    g_textIndex.resetScan();
    double start = nowMs();
    if (!g_textIndex.loadState(dir.c_str())) {
        std::fprintf(stderr, "indexbench: no usable state file in %s\n", dir.c_str());
        return false;
    }
    std::printf("{\"phase\":\"load_state\",\"ms\":%.3f,\"files\":%d}\n", nowMs() - start, g_textIndex.fileCount());
    std::fflush(stdout);
    // With no roots, only the state file is read.
    if (list.empty())
        return true;
    start = nowMs();
    if (!scanAll(list) || !loadAll())
        return false;
    std::printf("{\"phase\":\"restore_scan\",\"ms\":%.3f,\"files\":%d,\"files_read\":%d}\n", nowMs() - start,
                g_textIndex.fileCount(), g_textIndex.filesRead());
    std::fflush(stdout);
    return true;
}

// Saves the tree as loaded, restores it from the state file and compares every record with the
// copy taken before; identical says whether all records matched.
bool checkAgainstState(const Options& o, bool& identical)
{
    std::string dir = o.saveState;
    std::string temporary;
    // With --save-state, main has already saved the tree to that folder before this runs.
    // Otherwise the state is saved here to a temporary folder.
    if (dir.empty()) {
        // mkdtemp overwrites the XXXXXX in place, so the template has to be a writable array.
        char folder[] = "/tmp/indexbench-check-XXXXXX";
        if (!mkdtemp(folder)) {
            std::fprintf(stderr, "indexbench: cannot make a folder for the state file\n");
            return false;
        }
        temporary = dir = folder;
        if (!g_textIndex.saveState(dir.c_str())) {
            std::fprintf(stderr, "indexbench: cannot save the state to %s\n", dir.c_str());
            rmdir(dir.c_str());
            return false;
        }
    }
    // Copied after the save and before clear, so fresh holds the table exactly as the fresh load
    // left it.
    const std::vector<RecordCopy> fresh = copyRecords();
    // Emptied so that restore rebuilds the table from the state file and the scan alone.
    g_textIndex.clear();
    const bool restored = restore(dir, locations(o));
    // The temporary folder is removed before the result is checked, so a failed restore removes it
    // too.
    if (!temporary.empty()) {
        std::remove((temporary + "/full.tsc").c_str());
        rmdir(temporary.c_str());
    }
    if (!restored)
        return false;
    // On a failed restore identical keeps its previous value, but the false return already makes
    // main exit with 1.
    const uint64_t differing = compareRecords(fresh, stderr);
    identical = differing == 0;
    std::printf("{\"phase\":\"check\",\"files\":%zu,\"differing\":%llu,\"identical\":%s}\n", fresh.size(),
                static_cast<unsigned long long>(differing), identical ? "true" : "false");
    std::fflush(stdout);
    return true;
}

// Hits in the order the program shows them: by file, a path hit before the file's lines.
void sortHits(TextIndexSearchResult* hits, int count)
{
    std::sort(hits, hits + count, [](const TextIndexSearchResult& a, const TextIndexSearchResult& b) {
        // std::sort is not stable, so hits with the same file and line end up in no set order.
        return a.fileIndex != b.fileIndex ? a.fileIndex < b.fileIndex : a.line < b.line;
    });
}

// Writes one "path<TAB>line" row per hit, adding 1 to turn the 0-based line into a 1-based one.
// The path is written by its length, not up to a NUL.
void writeHits(std::FILE* out, const TextIndexSearchResult* hits, int count)
{
    for (int i = 0; i < count; ++i) {
        const TextSpan path = g_textIndex.filePath(hits[i].fileIndex);
        std::fwrite(path.data, 1, size_t(path.length), out);
        std::fprintf(out, "\t%d\n", hits[i].line + 1);
    }
}

bool runQueries(const Options& o)
{
    std::FILE* hitsOut = nullptr;
    if (!o.hitsFile.empty()) {
        hitsOut = std::fopen(o.hitsFile.c_str(), "wb");
        if (!hitsOut) {
            std::fprintf(stderr, "indexbench: cannot write %s\n", o.hitsFile.c_str());
            return false;
        }
    }
    // Left uninitialised, so that only the slots a search fills count in the peak memory.
    std::unique_ptr<TextIndexSearchResult[]> hits(new TextIndexSearchResult[size_t(o.maxHits)]);
    for (const std::string& text : o.queries) {
        std::vector<double> times;
        int count = 0;
        for (int run = 0; run < o.repeat; ++run) {
            // The query is built and parsed anew for every run, outside the timed span, so only
            // search is measured.
            SearchQuery query;
            query.setFlags(o.matchFlags);
            query.setGroupMask(~groupMask_t(0));
            query.parse(text.c_str(), o.caseMode);
            const double start = nowMs();
            // count and the buffer contents reported later are those of the last run.
            count = g_textIndex.search(&query, hits.get(), o.maxHits);
            times.push_back(nowMs() - start);
        }
        const double median = medianOf(times);
        std::printf("{\"phase\":\"search\",\"query\":%s,\"runs\":%d,\"ms_median\":%.3f,\"ms_min\":%.3f,\"hits\":%d}\n",
                    jsonString(text).c_str(), o.repeat, median, times.front(), count);
        std::fflush(stdout);
        if (hitsOut) {
            sortHits(hits.get(), count);
            writeHits(hitsOut, hits.get(), count);
        }
    }
    // fclose also flushes buffered output, so a failed write of the hits is caught here.
    if (hitsOut && std::fclose(hitsOut) != 0) {
        std::fprintf(stderr, "indexbench: cannot write %s\n", o.hitsFile.c_str());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    // Measured as the program runs.
    applyHeapPagePolicy(argv);
    const Options o = parseArguments(argc, argv);
    g_textIndex.setThreadCount(o.threads);
    const std::vector<TextIndexLocation> list = locations(o);

    // Exactly one of restore or freshLoad runs. Either failure ends the program with 1.
    if (!o.loadState.empty() ? !restore(o.loadState, list) : !freshLoad(list))
        return 1;
    std::fflush(stdout);

    if (o.rescan && !list.empty()) {
        std::vector<double> times;
        for (int run = 0; run < o.repeat; ++run) {
            const double start = nowMs();
            // Every run repeats the full scan and load, and files_read reports the last of them.
            if (!scanAll(list) || !loadAll())
                return 1;
            times.push_back(nowMs() - start);
        }
        const double median = medianOf(times);
        std::printf("{\"phase\":\"rescan\",\"runs\":%d,\"ms\":%.3f,\"ms_min\":%.3f,\"files_read\":%d}\n", o.repeat,
                    median, times.front(), g_textIndex.filesRead());
        std::fflush(stdout);
    }

    if (!o.saveState.empty()) {
        // The result of mkdir is ignored, so a folder that already exists is fine. A save that
        // still fails is reported just below.
        mkdir(o.saveState.c_str(), 0755);
        const double start = nowMs();
        if (!g_textIndex.saveState(o.saveState.c_str())) {
            std::fprintf(stderr, "indexbench: cannot save the state to %s\n", o.saveState.c_str());
            return 1;
        }
        std::printf("{\"phase\":\"save_state\",\"ms\":%.3f,\"bytes\":%llu}\n", nowMs() - start,
                    static_cast<unsigned long long>(folderBytes(o.saveState)));
        std::fflush(stdout);
    }

    // Stays true when --check is absent, so the exit code is 0.
    bool identical = true;
    if (o.check && !checkAgainstState(o, identical))
        return 1;

    if (!runQueries(o))
        return 1;

    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    // On Linux ru_maxrss is in kilobytes. content_bytes is counted again after every phase has
    // run.
    std::printf("{\"phase\":\"memory\",\"peak_rss_kb\":%ld,\"content_bytes\":%llu}\n", usage.ru_maxrss,
                static_cast<unsigned long long>(contentTotals().bytes));
    g_textIndex.stopThreads();
    return identical ? 0 : 1;
}
