// Saving and loading the state cache of a large source tree, against loading the same tree
// afresh (scan and load). The tree is TARNELO_CORPUS, else the one
// /work/shared/bench/get-linux-corpus unpacks.

#include "engine/chartables.h"
#include "engine/scanthreadpool.h"
#include "engine/statecache.h"
#include "engine/statecacheentry.h"
#include "engine/textindexinternal.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>

namespace {

std::string corpus()
{
    const char* path = std::getenv("TARNELO_CORPUS");
    return path && *path ? path : "/var/tmp/tarnelo-corpus/linux-source-6.1";
}

bool haveCorpus(benchmark::State& state)
{
    struct stat info {};
    if (stat(corpus().c_str(), &info) == 0 && S_ISDIR(info.st_mode))
        return true;
    state.SkipWithError(("no tree at " + corpus() + "; run get-linux-corpus or set TARNELO_CORPUS").c_str());
    return false;
}

// Processor time of the whole process, all threads: a fairer measure than the wall clock on a
// machine that other work keeps busy.
double processSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Adds the processor time of one timed step to the counter "cpu_s" (averaged per iteration).
class CpuTimer {
public:
    explicit CpuTimer(double& total) : total_(total), start_(processSeconds()) {}
    ~CpuTimer() { total_ += processSeconds() - start_; }

private:
    double& total_;
    double start_;
};

void setCpuCounter(benchmark::State& state, double seconds)
{
    state.counters["cpu_s"] = benchmark::Counter(seconds, benchmark::Counter::kAvgIterations);
}

int workers()
{
    const int n = int(std::thread::hardware_concurrency());
    return n > 0 ? n : 1;
}

// Scans and loads the tree into index as a first start without a cache does.
void loadAfresh(TextIndexInternal& index, int threads)
{
    const std::string root = corpus();
    TextIndexLocation location;
    location.root = root.c_str();
    location.recurse = 1;
    index.scan.setThreadCount(threads);
    index.load.setThreadCount(threads);
    index.scan.scan(location.root, &location, &index);
    index.load.loadfiles(index.fileSlots(), uint64_t(index.fileCount()));
    index.compact(true);
}

// The loaded tree, built once and shared by the benchmarks that only read it.
TextIndexInternal& loadedTree()
{
    static std::unique_ptr<TextIndexInternal> index = [] {
        initCharTables();
        auto built = std::make_unique<TextIndexInternal>();
        loadAfresh(*built, workers());
        return built;
    }();
    return *index;
}

class CacheFolder {
public:
    CacheFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tarnelo-statecache-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        path_ = pattern;
    }
    ~CacheFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const char* path() const { return path_.c_str(); }
    uint64_t fileSize() const { return std::filesystem::file_size(path_ + "/full.tsc"); }

private:
    std::string path_;
};

uint64_t rawBytes(const TextIndexInternal& index)
{
    uint64_t bytes = 0;
    for (int32_t i = 0; i < index.fileCount(); ++i)
        bytes += stateCacheEntrySize(*index.file(i));
    return bytes;
}

void setCounters(benchmark::State& state, const TextIndexInternal& index, uint64_t fileSize)
{
    const double raw = double(rawBytes(index));
    state.counters["files"] = index.fileCount();
    state.counters["raw_MiB"] = raw / 1048576.0;
    state.counters["file_MiB"] = double(fileSize) / 1048576.0;
    state.counters["ratio"] = raw > 0 ? double(fileSize) / raw : 0;
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(raw));
}

void BM_SaveState(benchmark::State& state)
{
    if (!haveCorpus(state))
        return;
    TextIndexInternal& index = loadedTree();
    index.stateCache.setThreadCount(int(state.range(0)));
    CacheFolder folder;
    double cpu = 0;
    for (auto _ : state) {
        CpuTimer timer(cpu);
        if (!saveState(index, folder.path()))
            state.SkipWithError("saveState failed");
    }
    setCounters(state, index, folder.fileSize());
    setCpuCounter(state, cpu);
}

void BM_LoadState(benchmark::State& state)
{
    if (!haveCorpus(state))
        return;
    CacheFolder folder;
    if (!saveState(loadedTree(), folder.path())) {
        state.SkipWithError("saveState failed");
        return;
    }
    auto index = std::make_unique<TextIndexInternal>();
    index->stateCache.setThreadCount(int(state.range(0)));
    double cpu = 0;
    for (auto _ : state) {
        state.PauseTiming();
        index->deleteAllFiles();
        state.ResumeTiming();
        CpuTimer timer(cpu);
        if (!loadState(*index, folder.path()))
            state.SkipWithError("loadState failed");
    }
    setCounters(state, *index, folder.fileSize());
    setCpuCounter(state, cpu);
}

// What the cache stands in for: walking the tree and reading every file (page cache warm).
void BM_FreshLoad(benchmark::State& state)
{
    if (!haveCorpus(state))
        return;
    initCharTables();
    loadedTree(); // the tree's files are in the page cache, as for the cache's benchmarks
    int32_t files = 0;
    double cpu = 0;
    for (auto _ : state) {
        auto index = std::make_unique<TextIndexInternal>();
        {
            CpuTimer timer(cpu);
            loadAfresh(*index, int(state.range(0)));
        }
        files = index->fileCount();
        state.PauseTiming();
        index.reset();
        state.ResumeTiming();
    }
    state.counters["files"] = files;
    setCpuCounter(state, cpu);
}

} // namespace

BENCHMARK(BM_SaveState)->Arg(1)->Arg(workers())->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadState)->Arg(1)->Arg(workers())->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FreshLoad)->Arg(1)->Arg(workers())->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();
