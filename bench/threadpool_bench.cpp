// Cost of driving a pool job (start, every worker's share, wait) and of the byte routines that
// the scan, load and search run per name, line and byte.

#include "engine/chartables.h"
#include "engine/platform_matchspec.h"
#include "engine/threadpoolbase.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// The job shared by every worker of the pool; shares counts the doWork calls.
struct EmptyJob : JobRecord {
    std::atomic<int64_t> shares{0};
};

class EmptyWorker : public SearchThreadBase {
protected:
    // The only work is one relaxed increment, so the timing is almost all starting, dividing and
    // waiting.
    void doWork() override { static_cast<EmptyJob*>(job)->shares.fetch_add(1, std::memory_order_relaxed); }
};

void BM_PoolJobRoundTrip(benchmark::State& state)
{
    EmptyJob job;
    // The factory makes one EmptyWorker per thread index.
    ThreadPoolBase pool("Bench", &job, [](int) { return new EmptyWorker; });
    pool.setThreadCount(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // abort is cleared before every start, so each round begins unaborted.
        job.abort = false;
        pool.startWork();
        pool.wait();
    }
}
// Real time is used because the work runs on the pool's threads and not on the timing thread.
BENCHMARK(BM_PoolJobRoundTrip)->Arg(1)->Arg(4)->Arg(16)->UseRealTime();

void BM_MatchSpec(benchmark::State& state)
{
    const char* names[] = {"textindexinternal.cpp", "README", "main.h", "build/output/lib.obj", "notes.txt"};
    size_t matched = 0;
    for (auto _ : state) {
        // Five names against one list of patterns per iteration, which matches the items count of
        // 5 per iteration below.
        for (const char* name : names)
            matched += matchSpec(name, "*.cpp;*.h;*.hpp;*.c;*.txt");
    }
    // Summing the results and passing the total to DoNotOptimize keeps the calls from being
    // dropped.
    benchmark::DoNotOptimize(matched);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 5);
}
BENCHMARK(BM_MatchSpec);

// The line is repeated and then cut to exactly size bytes, so the last copy may end partway
// through.
std::string sampleText(size_t size)
{
    const std::string line = "    if (PathFoldTable[x] != term[i]) return \xE9t\xE9; // C:\\Src\\Main.cpp\n";
    std::string text;
    while (text.size() < size)
        text += line;
    text.resize(size);
    return text;
}

void BM_CharClassMask(benchmark::State& state)
{
    std::string text = sampleText(1 << 20);
    for (auto _ : state)
        benchmark::DoNotOptimize(charClassMask(text.data(), text.size()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_CharClassMask);

void BM_EqualFolded(benchmark::State& state)
{
    std::string a = sampleText(1 << 20);
    std::string b = a;
    // b is a with every byte mapped through FoldTable.
    for (char& c : b)
        c = static_cast<char>(FoldTable[static_cast<uint8_t>(c)]);
    for (auto _ : state)
        benchmark::DoNotOptimize(equalFolded(a.data(), b.data(), a.size()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(a.size()));
}
BENCHMARK(BM_EqualFolded);

} // namespace
