// Walks a large source tree: a first scan into an empty table, and a rescan of the unchanged tree.
// The tree is TARNELO_CORPUS, else the one /work/shared/bench/get-linux-corpus unpacks.

#include "engine/platform_file.h"
#include "engine/scanthreadpool.h"
#include "engine/textindexinternal.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <thread>

namespace {

std::string corpus()
{
    // An empty TARNELO_CORPUS counts as unset and falls back to the default tree.
    const char* path = std::getenv("TARNELO_CORPUS");
    return path && *path ? path : "/var/tmp/tarnelo-corpus/linux-source-6.1";
}

// On a missing tree the run is marked as an error, and the benchmark returns before entering its
// loop, so nothing is timed.
bool haveCorpus(benchmark::State& state, const std::string& root)
{
    struct stat info {};
    if (stat(root.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
        return true;
    state.SkipWithError(("no tree at " + root + "; run get-linux-corpus or set TARNELO_CORPUS").c_str());
    return false;
}

// location.root points into root's buffer, so the string must outlive the location; both
// benchmarks keep it in a local that does. Every field except root and recurse keeps its default.
TextIndexLocation locationOf(const std::string& root)
{
    TextIndexLocation location;
    location.root = root.c_str();
    location.recurse = 1;
    return location;
}

int workers()
{
    // hardware_concurrency may report 0 when the count is unknown.
    const int n = int(std::thread::hardware_concurrency());
    return n > 0 ? n : 1;
}

void BM_FirstScan(benchmark::State& state)
{
    const std::string root = corpus();
    if (!haveCorpus(state, root))
        return;
    const TextIndexLocation location = locationOf(root);
    int32_t files = 0;
    for (auto _ : state) {
        // Building and destroying the index are left out of the timing, so only the scan is
        // measured, and every scan goes into a new, empty index.
        state.PauseTiming();
        auto index = std::make_unique<TextIndexInternal>();
        index->scan.setThreadCount(int(state.range(0)));
        state.ResumeTiming();
        index->scan.scan(location.root, &location, index.get());
        files = index->fileCount();
        state.PauseTiming();
        index.reset();
        state.ResumeTiming();
    }
    // files holds the count from the last iteration. As a rate counter, files/s divides files
    // times iterations by the elapsed time.
    state.counters["files"] = files;
    state.counters["files/s"] = benchmark::Counter(double(files) * double(state.iterations()),
                                                   benchmark::Counter::kIsRate);
}

void BM_UnchangedRescan(benchmark::State& state)
{
    const std::string root = corpus();
    if (!haveCorpus(state, root))
        return;
    const TextIndexLocation location = locationOf(root);
    TextIndexInternal index;
    index.scan.setThreadCount(int(state.range(0)));
    // The first scan runs once, outside the loop, and each iteration then rescans this same index.
    index.scan.scan(location.root, &location, &index);
    // As after a load: every record holds its file's last-write time.
    for (int32_t i = 0; i < index.fileCount(); ++i) {
        FileHandle file;
        if (file.readAttributes(index.file(i)->pathText()))
            index.file(i)->lastWrite = file.lastWriteTime();
    }
    const int32_t files = index.fileCount();
    int32_t unchanged = 0;
    for (auto _ : state) {
        // The state is reset before every rescan, so each iteration starts from the same per-file
        // state rather than from the last rescan's.
        index.resetScanState(TextIndexFile::seen | TextIndexFile::onDisk);
        index.scan.scan(location.root, &location, &index);
    }
    // unchanged is counted only after the last rescan, and added shows how many files the rescans
    // appended beyond the first scan.
    for (int32_t i = 0; i < index.fileCount(); ++i)
        unchanged += (index.file(i)->scanState & TextIndexFile::unchanged) ? 1 : 0;
    state.counters["files"] = files;
    state.counters["added"] = index.fileCount() - files;
    state.counters["unchanged"] = unchanged;
}

} // namespace

// Each benchmark runs with one worker and with one per hardware thread. Real time is used because
// the scan runs on pool threads, whose CPU time the benchmark thread would not see.
BENCHMARK(BM_FirstScan)->Arg(1)->Arg(workers())->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_UnchangedRescan)->Arg(1)->Arg(workers())->Unit(benchmark::kMillisecond)->UseRealTime();
