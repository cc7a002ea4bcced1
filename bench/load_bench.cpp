// Throughput of turning file bytes into engine text: decoding, cutting into lines, and the
// whole default loader over files, on generated ASCII, UTF-8 and UTF-16 text.

#include "engine/bytebuffer.h"
#include "engine/chartables.h"
#include "engine/loadthreadpool.h"
#include "engine/textdecoder.h"
#include "engine/textindexfile.h"
#include "engine/textindexinternal.h"
#include "engine/textloader.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

// Four inputs built from the same generated lines: plain ASCII; ASCII with CRLF line ends; UTF-8
// with a byte-order mark and multi-byte characters; and UTF-16LE with a byte-order mark.
enum class Kind { Ascii, AsciiCrLf, Utf8, Utf16LE };

// 16 << 20 = 16777216 bytes. makeText stops after the line that crosses this size, so the text can
// be slightly longer.
constexpr size_t kTextBytes = 16u << 20;

// Source-like lines: indented words and punctuation, 0-120 bytes each.
std::string makeText(Kind kind, size_t bytes)
{
    // The modulo bounds below, 20 and 5, must match the sizes of these two arrays.
    static const char* const words[] = {"int", "return", "value", "const", "std::vector", "if", "(", ")", "{", "}",
                                        "for", "auto", "=", "+", ";", "nullptr", "count", "index", "//", "name"};
    static const char* const accented[] = {"\xC3\xA9", "\xC3\xB6", "\xE2\x80\x94", "\xC3\xA5", "\xE2\x82\xAC"};
    // The fixed seed makes every run build the same text, so figures can be compared between runs.
    std::mt19937 random(42);
    std::string out;
    if (kind == Kind::Utf8)
        out = "\xEF\xBB\xBF";
    while (out.size() < bytes) {
        // Each line has 0 to 11 spaces of indent and 0 to 13 words.
        std::string line(random() % 12, ' ');
        const size_t n = random() % 14;
        for (size_t i = 0; i < n; ++i) {
            line += words[random() % 20];
            if (kind == Kind::Utf8 && random() % 4 == 0)
                line += accented[random() % 5];
            line += ' ';
        }
        out += line;
        out += kind == Kind::AsciiCrLf ? "\r\n" : "\n";
    }
    // UTF-16LE is made from the generated ASCII by appending a zero high byte to every byte after
    // the FF FE mark. This works because only the Utf8 kind adds non-ASCII bytes. The result is
    // about twice kTextBytes.
    if (kind != Kind::Utf16LE)
        return out;
    std::string wide = "\xFF\xFE";
    for (unsigned char c : out) {
        wide.push_back(char(c));
        wide.push_back(0);
    }
    return wide;
}

// One text per kind, built on first use. An empty string means not yet built, since makeText never
// returns an empty text for a nonzero size.
const std::string& text(Kind kind)
{
    static std::string cache[4];
    std::string& s = cache[int(kind)];
    if (s.empty())
        s = makeText(kind, kTextBytes);
    return s;
}

// Decoding in place, from a fresh copy of the file's bytes each time.
void BM_Decode(benchmark::State& state, Kind kind)
{
    initCharTables();
    const std::string& source = text(kind);
    std::vector<uint8_t> block(source.size() + 1);
    for (auto _ : state) {
        // Decoding works in place, so the bytes are copied back every iteration. The copy is part
        // of the measured time.
        std::memcpy(block.data(), source.data(), source.size());
        benchmark::DoNotOptimize(decodeTextInPlace(block.data(), source.size(), false));
    }
    // Counts input bytes, so the UTF-16LE rate is per encoded byte rather than per character.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(source.size()));
}

// Cutting decoded text into line records with their masks.
void BM_CutLines(benchmark::State& state, Kind kind)
{
    initCharTables();
    const std::string& source = text(kind);
    std::vector<uint8_t> block(source.begin(), source.end());
    block.push_back(0);
    // Decoded once, outside the loop, so only cutLines is timed. length is the decoded size.
    const uint64_t length = decodeTextInPlace(block.data(), source.size(), false);
    std::vector<TextIndexLine> lines;
    for (auto _ : state) {
        uint32_t mask = 0;
        cutLines(reinterpret_cast<const char*>(block.data()), length, lines, mask);
        benchmark::DoNotOptimize(mask);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(source.size()));
    // The number of lines cut in the last iteration.
    state.counters["lines"] = double(lines.size());
}

// Both steps from memory: what one load worker does with a file's bytes once it has them.
void BM_DecodeAndCut(benchmark::State& state, Kind kind)
{
    initCharTables();
    const std::string& source = text(kind);
    std::vector<uint8_t> block(source.size() + 1);
    std::vector<TextIndexLine> lines;
    for (auto _ : state) {
        std::memcpy(block.data(), source.data(), source.size());
        const uint64_t length = decodeTextInPlace(block.data(), source.size(), false);
        uint32_t mask = 0;
        cutLines(reinterpret_cast<const char*>(block.data()), length, lines, mask);
        benchmark::DoNotOptimize(mask);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(source.size()));
}

// A folder of files in the page cache, loaded on the "Load" pool with state.range(0) workers.
class LoadFolder {
public:
    // Splits the text into files of 256 KiB, about 64 files for the ASCII text, each named
    // f<i>.cpp. mkdtemp fills in the name inside pattern's own buffer.
    explicit LoadFolder(Kind kind)
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tarnelo-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        m_path = pattern;
        const std::string& source = text(kind);
        const size_t fileBytes = 256 * 1024;
        for (size_t offset = 0, i = 0; offset < source.size(); offset += fileBytes, ++i) {
            const std::string name = m_path + "/f" + std::to_string(i) + ".cpp";
            std::ofstream(name, std::ios::binary).write(source.data() + offset,
                                                        std::streamsize(std::min(fileBytes, source.size() - offset)));
            m_files.push_back(name);
        }
    }
    // Removes the folder and its files, ignoring any error.
    ~LoadFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    const std::vector<std::string>& files() const { return m_files; }

private:
    std::string m_path;
    std::vector<std::string> m_files;
};

void BM_LoadFiles(benchmark::State& state, Kind kind)
{
    initCharTables();
    LoadFolder folder(kind);
    TextIndexInternal index;
    // The worker count comes from the registration's argument, 1 or 4.
    index.load.setThreadCount(int(state.range(0)));
    for (const std::string& name : folder.files()) {
        auto file = std::make_unique<TextIndexFile>();
        file->setPath(name.data(), name.size());
        index.addFile(std::move(file));
    }
    for (auto _ : state) {
        for (int32_t i = 0; i < index.fileCount(); ++i)
            index.file(i)->lastWrite = 0; // read every file again
        // Every iteration reloads all files, because the lastWrite values were cleared just
        // before.
        index.load.loadfiles(index.fileSlots(), uint64_t(index.fileCount()));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text(kind).size()));
}

// Registering records as a scan does, followed by the compact that sorts and maps them.
void BM_AddAndCompact(benchmark::State& state)
{
    initCharTables();
    std::vector<std::string> paths;
    for (int64_t i = 0; i < state.range(0); ++i)
        paths.push_back("/src/project/module" + std::to_string(i % 97) + "/file" + std::to_string(i * 7919 % 100003) + ".cpp");
    for (auto _ : state) {
        // The index is built and destroyed inside the loop, so each iteration starts empty and
        // construction is timed.
        TextIndexInternal index;
        for (const std::string& p : paths) {
            auto file = std::make_unique<TextIndexFile>();
            file->setPath(p.data(), p.size());
            index.addFile(std::move(file));
        }
        index.compact(true);
        benchmark::DoNotOptimize(index.fileCount());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}

} // namespace

BENCHMARK(BM_AddAndCompact)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Decode, ascii, Kind::Ascii)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Decode, ascii_crlf, Kind::AsciiCrLf)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Decode, utf8, Kind::Utf8)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Decode, utf16le, Kind::Utf16LE)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CutLines, ascii, Kind::Ascii)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DecodeAndCut, ascii, Kind::Ascii)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DecodeAndCut, ascii_crlf, Kind::AsciiCrLf)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DecodeAndCut, utf8, Kind::Utf8)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DecodeAndCut, utf16le, Kind::Utf16LE)->Unit(benchmark::kMillisecond);
// Real time is used because the loading runs on pool threads, which the main thread's CPU time
// would not include.
BENCHMARK_CAPTURE(BM_LoadFiles, ascii, Kind::Ascii)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();
