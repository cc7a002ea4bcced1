// The machine's floors for an index of a given size, on a given number of threads: a memchr pass
// over as many bytes as the index holds (the memory bandwidth any search needs), and a first
// touch of as many fresh 4 KiB pages as the index keeps (what any load pays the kernel to get
// its memory). Prints one JSON line with the medians.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/mman.h>
#include <thread>
#include <vector>

namespace {

constexpr size_t kPage = 4096;

double nowMs()
{
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Runs part(first, end) on threads slices of [0, size), cut at page boundaries; returns the time.
template <typename Part>
double onThreads(size_t size, int threads, Part part)
{
    const size_t pages = (size + kPage - 1) / kPage;
    const size_t share = (pages + size_t(threads) - 1) / size_t(threads);
    std::vector<std::thread> workers;
    const double start = nowMs();
    for (int t = 0; t < threads; ++t) {
        const size_t first = std::min(size, size_t(t) * share * kPage);
        const size_t end = std::min(size, first + share * kPage);
        workers.emplace_back(part, first, end);
    }
    for (std::thread& w : workers)
        w.join();
    return nowMs() - start;
}

void* freshPages(size_t size)
{
    void* block = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED) {
        std::fprintf(stderr, "floors: cannot map %zu bytes\n", size);
        std::exit(1);
    }
    madvise(block, size, MADV_NOHUGEPAGE);
    return block;
}

unsigned long long number(const char* text)
{
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text, &end, 10);
    if (end == text || *end) {
        std::fprintf(stderr, "floors: %s is not a number\n", text);
        std::exit(2);
    }
    return value;
}

} // namespace

int main(int argc, char** argv)
{
    size_t bytes = 0;
    size_t kept = 0;
    int threads = int(std::max(1u, std::thread::hardware_concurrency()));
    int runs = 5;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string arg = argv[i];
        if (arg == "--bytes")
            bytes = size_t(number(argv[i + 1]));
        else if (arg == "--kept")
            kept = size_t(number(argv[i + 1]));
        else if (arg == "--threads")
            threads = int(std::clamp(number(argv[i + 1]), 1ull, 100ull));
        else if (arg == "--runs")
            runs = int(std::clamp(number(argv[i + 1]), 1ull, 1000ull));
        else
            argc = 0;
    }
    if (argc % 2 != 1 || bytes == 0 || kept == 0) {
        std::fprintf(stderr, "usage: floors --bytes CONTENT --kept CONTENT_AND_LINE_RECORDS [--threads N] [--runs N]\n");
        return 2;
    }

    // Text-like bytes without the byte looked for, so memchr reads every one of them: over the
    // content, and over as many bytes as content and line records together (what a search whose
    // hits lie a few lines apart must read).
    const size_t most = std::max(bytes, kept);
    auto* text = static_cast<char*>(freshPages(most));
    onThreads(most, threads, [text](size_t first, size_t end) {
        for (size_t i = first; i < end; ++i)
            text[i] = (i % 61 == 60) ? '\n' : char('a' + i % 26);
    });
    auto scanTimes = [&](size_t n) {
        std::vector<double> times;
        for (int r = 0; r < runs; ++r)
            times.push_back(onThreads(n, threads, [text](size_t first, size_t end) {
                if (std::memchr(text + first, '#', end - first))
                    std::abort();
            }));
        return times;
    };
    const std::vector<double> scan = scanTimes(bytes);
    const std::vector<double> scanKept = scanTimes(kept);
    munmap(text, most);

    std::vector<double> touch;
    for (int r = 0; r < runs; ++r) {
        auto* block = static_cast<volatile char*>(freshPages(kept));
        touch.push_back(onThreads(kept, threads, [block](size_t first, size_t end) {
            for (size_t i = first; i < end; i += kPage)
                block[i] = 1;
        }));
        munmap(const_cast<char*>(block), kept);
    }
    std::printf("{\"phase\":\"floors\",\"threads\":%d,\"bytes\":%zu,\"memchr_ms\":%.3f,\"kept\":%zu,"
                "\"memchr_kept_ms\":%.3f,\"first_touch_ms\":%.3f}\n",
                threads, bytes, median(scan), kept, median(scanKept), median(touch));
    return 0;
}
