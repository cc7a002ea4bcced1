// Search throughput over generated source-like text held in memory, per worker count, with the
// walk from occurrence to occurrence (lines known in order, as loaded) beside the walk over every
// line record (lines of unknown order); and over files of a source tree's usual size, where the
// steps taken per file weigh as much as the scan.

#include "engine/chartables.h"
#include "engine/findthreadpool.h"
#include "engine/searchthreadpool.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// Each corpus holds 200 MiB of text, in files of 100 KiB or 16 KiB. The small size yields about
// six times as many files for the same total.
constexpr size_t kTotalBytes = size_t(200) << 20;
constexpr size_t kLargeFileBytes = 100 << 10;
constexpr size_t kSmallFileBytes = 16 << 10;

// One line record per LF (lines here are short), with the load's class masks.
std::unique_ptr<TextIndexFile> makeRecord(const std::string& path, const std::string& text)
{
    auto file = std::make_unique<TextIndexFile>();
    file->setPath(path.data(), path.size());
    file->groupMask = 1;
    // One extra byte holds a terminating zero after the text.
    file->content.allocate(text.size() + 1);
    std::copy(text.begin(), text.end(), file->content.data);
    file->content.data[text.size()] = 0;
    file->content.length = text.size();
    // Each line record holds an offset, a length without the LF, and a class mask: "ab\ncd" gives
    // {0,2} and {3,2}. A final LF adds no empty line, because the loop ends once offset reaches
    // the size.
    size_t offset = 0;
    while (offset < text.size()) {
        size_t end = text.find('\n', offset);
        if (end == std::string::npos)
            end = text.size();
        const uint32_t mask = charClassMask(text.data() + offset, end - offset);
        file->lines.push_back({int32_t(offset), uint32_t(end - offset), mask});
        // The file's mask is the OR of all its line masks.
        file->contentMask |= mask;
        offset = end + 1;
    }
    // searchBench overwrites this on every run from its inOrder argument.
    file->linesInOrder = true;
    return file;
}

struct Corpus
{
    // owned keeps the records alive, and slots holds the same pointers as the contiguous array the
    // pools take.
    std::vector<std::unique_ptr<TextIndexFile>> owned;
    std::vector<TextIndexFile*> slots;
    size_t bytes = 0;
    size_t lines = 0;

    explicit Corpus(size_t fileBytes)
    {
        static const char* const words[] = {"int", "return", "if", "for", "const", "auto", "std::string", "void",
                                            "while", "#include", "value", "index", "count", "result", "buffer",
                                            "{", "}", "(", ")", ";", "=", "==", "->", "nullptr", "size_t",
                                            "Widget", "update", "the", "of", "and", "// TODO", "\"text\""};
        // A fixed seed makes the text identical on every run and for every benchmark.
        std::mt19937 rng(42);
        std::uniform_int_distribution<int> wordPick(0, sizeof words / sizeof words[0] - 1);
        std::uniform_int_distribution<int> lettersPick(0, 25);
        std::uniform_int_distribution<int> lineWords(0, 9);
        std::uniform_int_distribution<int> rarePick(0, 400000);
        // Files are added until the total reaches kTotalBytes, so the last file may carry the
        // total slightly past it.
        for (int f = 0; bytes < kTotalBytes; ++f) {
            std::string text;
            text.reserve(fileBytes + 200);
            while (text.size() < fileBytes) {
                // lineWords(rng) % 4 picks 0 to 3, so each indent is 0, 4, 8 or 12 spaces.
                text.append(size_t(lineWords(rng) % 4) * 4, ' ');
                const int n = lineWords(rng);
                for (int w = 0; w < n; ++w) {
                    // Every third word is a random six-letter lowercase identifier, and the rest
                    // come from the word list.
                    if (w % 3 == 2) {
                        std::string ident;
                        for (int k = 0; k < 6; ++k)
                            ident += char('a' + lettersPick(rng));
                        text += ident;
                    } else {
                        text += words[wordPick(rng)];
                    }
                    text += ' ';
                }
                // About one line in 400001 gets the rare token, so the rare searches find few
                // hits.
                if (rarePick(rng) == 0)
                    text += "Xylophone_42";
                text += '\n';
            }
            // Files are spread over 50 module folders by f % 50: file 57 becomes
            // src/module7/file57.cpp, the kind of path BM_SlashTerm's query names.
            auto file = makeRecord("src/module" + std::to_string(f % 50) + "/file" + std::to_string(f) + ".cpp", text);
            bytes += text.size();
            lines += file->lines.size();
            slots.push_back(file.get());
            owned.push_back(std::move(file));
        }
    }
};

// Each corpus is a function-local static, built on first request and then shared. The small one is
// built only if a small-file benchmark asks for it. Both callers request it before their timed
// loop, so building is never timed.
Corpus& corpus(size_t fileBytes = kLargeFileBytes)
{
    static Corpus large(kLargeFileBytes);
    if (fileBytes == kLargeFileBytes)
        return large;
    static Corpus small(kSmallFileBytes);
    return small;
}

void searchBench(benchmark::State& state, const char* text, int caseMode, int flags,
                 size_t fileBytes = kLargeFileBytes)
{
    Corpus& c = corpus(fileBytes);
    // The shared records are reset on every run, because runs with and without inOrder use the
    // same corpus.
    for (TextIndexFile* file : c.slots)
        file->linesInOrder = state.range(1) != 0;
    SearchThreadPool pool;
    pool.setThreadCount(int(state.range(0)));
    SearchQuery query;
    query.setFlags(flags);
    query.parse(text, caseMode);
    // Room for every line, so that the whole corpus is searched.
    std::vector<TextIndexSearchResult> results(c.lines + c.slots.size());
    int hits = 0;
    for (auto _ : state) {
        hits = pool.search(c.slots.data(), int32_t(c.slots.size()), &query, results.data(), int(results.size()));
        benchmark::DoNotOptimize(hits);
    }
    // Throughput counts the whole corpus once per iteration, and hits is the count from the last
    // iteration.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(c.bytes));
    state.counters["hits"] = hits;
}

// Registers eight runs per benchmark: 1, 2, 4 and 8 threads, each with lines out of order (0) and
// in order (1).
void threadCounts(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"threads", "inOrder"});
    for (int n : {1, 2, 4, 8}) {
        for (int inOrder : {0, 1})
            b->Args({n, inOrder});
    }
    b->UseRealTime()->Unit(benchmark::kMillisecond);
}

// The pairs search the same rare and common words under different case modes. The remaining cases
// cover two terms, a negated term and a term with a slash.
void BM_RareSensitive(benchmark::State& s) { searchBench(s, "Xylophone_42", 0, 3); }
void BM_RareInsensitive(benchmark::State& s) { searchBench(s, "xylophone_42", 2, 3); }
void BM_CommonSensitive(benchmark::State& s) { searchBench(s, "return", 0, 3); }
void BM_CommonInsensitive(benchmark::State& s) { searchBench(s, "RETURN", 2, 3); }
void BM_TwoTerms(benchmark::State& s) { searchBench(s, "return value", 1, 3); }
void BM_Negated(benchmark::State& s) { searchBench(s, "int -const", 1, 3); }
void BM_SlashTerm(benchmark::State& s) { searchBench(s, "module7/file", 2, 3); }

BENCHMARK(BM_RareSensitive)->Apply(threadCounts);
BENCHMARK(BM_RareInsensitive)->Apply(threadCounts);
BENCHMARK(BM_CommonSensitive)->Apply(threadCounts);
BENCHMARK(BM_CommonInsensitive)->Apply(threadCounts);
BENCHMARK(BM_TwoTerms)->Apply(threadCounts);
BENCHMARK(BM_Negated)->Apply(threadCounts);
BENCHMARK(BM_SlashTerm)->Apply(threadCounts);

// The same rare and common searches, run over the 16 KiB files.
void BM_RareSmallFiles(benchmark::State& s) { searchBench(s, "Xylophone_42", 0, 3, kSmallFileBytes); }
void BM_CommonSmallFiles(benchmark::State& s) { searchBench(s, "return", 0, 3, kSmallFileBytes); }
BENCHMARK(BM_RareSmallFiles)->Apply(threadCounts);
BENCHMARK(BM_CommonSmallFiles)->Apply(threadCounts);

// Times 100 calls per iteration on one thread. The last argument runs from 0 to 99, and each call
// returns at most 10 results.
void BM_Completion(benchmark::State& state)
{
    Corpus& c = corpus();
    FindThreadPool pool;
    pool.setThreadCount(1);
    SearchQuery prefix;
    prefix.setText("Xylo");
    TextIndexFindResult results[10];
    for (auto _ : state) {
        for (int f = 0; f < 100; ++f)
            benchmark::DoNotOptimize(pool.findkeywords(c.slots.data(), int32_t(c.slots.size()), &prefix, results, 10, f));
    }
    // Bytes processed are counted as 100 large files per iteration.
    state.SetBytesProcessed(int64_t(state.iterations()) * 100 * int64_t(kLargeFileBytes));
}
BENCHMARK(BM_Completion)->Unit(benchmark::kMillisecond);

} // namespace
