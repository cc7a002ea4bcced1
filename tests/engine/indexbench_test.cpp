// The hits indexbench writes for single-term content queries must be exactly the lines that
// grep finds for the same fixed string in a tree of plain ASCII files.

#include "engine/support/tempdir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

// code stays -1 when the command cannot start or does not exit normally; out gathers standard
// output.
struct Outcome {
    int code = -1;
    std::string out;
};

// Runs a command line and returns its exit code and standard output.
Outcome execute(const std::string& command)
{
    Outcome result;
    // popen runs the line through the shell, so callers quote every argument with quoted(). Output
    // is read in 4096-byte chunks until end of file.
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        ADD_FAILURE() << "cannot run " << command;
        return result;
    }
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        result.out.append(buffer, n);
    const int status = pclose(pipe);
    // A process ended by a signal counts as -1, which run() then reports as a failure.
    result.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// Runs a command line and returns its standard output; fails the test when it does not exit 0
// (grep's 1, "nothing found", counts as success).
std::string run(const std::string& command, bool grepStyle = false)
{
    const Outcome result = execute(command);
    if (!(result.code == 0 || (grepStyle && result.code == 1)))
        ADD_FAILURE() << command << " exited with " << result.code;
    return result.out;
}

// Wraps text in single quotes for the shell and turns each embedded quote into '\'' (close,
// escaped quote, reopen), so a'b becomes 'a'\''b'. Terms such as "foo(bar)" and "*.*" thus reach
// the program literally.
std::string quoted(const std::string& text)
{
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Splits on '\n'. getline yields no trailing empty piece, so "a\nb\n" gives two lines and empty
// text gives none.
std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        result.push_back(line);
    return result;
}

// A tree of plain ASCII files: words of mixed case, some rare, lines of varied length, a file
// without a final line end and an empty file.
void writeTree(const TempDir& dir)
{
    const char* words[] = {"alpha", "Alpha", "ALPHA", "beta", "gamma", "Gamma", "delta", "x", "int",
                           "return", "needle", "Needle", "a/b", "path/to", "rare_token", "foo(bar)",
                           "[x]", "*.*", "end;", "  ", "tab\there", "alphabet", "betamax"};
    // The fixed seed 12345 makes the tree the same on every run, so failures reproduce.
    std::mt19937 random(12345);
    for (int file = 0; file < 40; ++file) {
        std::string content;
        // Up to 59 lines of up to 11 words each; a file may get no lines at all.
        const int lineCount = int(random() % 60);
        for (int l = 0; l < lineCount; ++l) {
            const int wordCount = int(random() % 12);
            for (int w = 0; w < wordCount; ++w) {
                const size_t pick = random() % (sizeof words / sizeof *words);
                // The rare word stays rare.
                if (std::string(words[pick]) == "rare_token" && random() % 8 != 0)
                    continue;
                content += words[pick];
                content += ' ';
            }
            content += '\n';
        }
        // File 7 ends on a line without an LF, so a hit on a last line that has no line end is
        // checked too.
        if (file == 7)
            content += "needle without a line end";
        // Files 0 to 9 go in the root, 10 to 24 in src/ and 25 to 39 in src/deep/. Each file
        // number divisible by 3 gets ".c", and the others ".txt".
        const std::string folder = file < 10 ? "" : file < 25 ? "src/" : "src/deep/";
        dir.write(folder + "f" + std::to_string(file) + (file % 3 ? ".txt" : ".c"), content);
    }
    dir.write("empty.txt", "");
}

struct Case {
    const char* term;
    const char* caseMode;
    bool ignoreCase; // what the case mode means for this term
};

TEST(IndexBench, ContentHitsEqualGrep)
{
#ifndef TARNELO_INDEXBENCH_PATH
    GTEST_SKIP() << "indexbench is not built in this configuration";
#else
    TempDir dir;
    writeTree(dir);
    TempDir out;
    const std::string hitsFile = out.file("hits.txt");

    // In "auto" mode a lowercase term matches without case and a term with a capital matches with
    // it, as the third column encodes: "alpha" auto is true, "Alpha" auto is false. "absent" is
    // the one term expected to have no hits.
    const Case cases[] = {
        {"alpha", "sensitive", false},   {"alpha", "insensitive", true},  {"alpha", "auto", true},
        {"Alpha", "auto", false},        {"ALPHA", "insensitive", true},  {"needle", "sensitive", false},
        {"rare_token", "sensitive", false}, {"RARE_TOKEN", "insensitive", true}, {"a/b", "sensitive", false},
        {"foo(bar)", "sensitive", false}, {"*.*", "sensitive", false},    {"x", "insensitive", true},
        {"e", "sensitive", false},        {"absent", "insensitive", true}, {"betamax", "auto", true},
        {"end;", "sensitive", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.term) + " " + c.caseMode);
        // --max-hits 1000000 keeps any cap from cutting the hit list short of grep's.
        const std::string report = run(std::string(TARNELO_INDEXBENCH_PATH) + " --root " + quoted(dir.path()) +
                                       " --match contents --repeat 1 --max-hits 1000000 --threads 3 --case " +
                                       c.caseMode + " --query " + quoted(c.term) + " --hits-file " +
                                       quoted(hitsFile));
        EXPECT_NE(report.find("\"phase\":\"search\""), std::string::npos) << report;

        std::ifstream in(hitsFile);
        std::stringstream content;
        content << in.rdbuf();
        const std::vector<std::string> ours = lines(content.str());

        // Grouped by file in one block each, lines ascending within a file.
        std::vector<std::string> seenFiles;
        std::string lastFile;
        long lastLine = 0;
        // Each hit is "file<TAB>line". The checks below require numbers of at least 1, each file
        // in one unbroken block that is never reopened, and line numbers strictly rising within a
        // file.
        for (const std::string& hit : ours) {
            const size_t tab = hit.find('\t');
            ASSERT_NE(tab, std::string::npos) << hit;
            const std::string file = hit.substr(0, tab);
            const long number = std::stol(hit.substr(tab + 1));
            EXPECT_GE(number, 1) << hit;
            if (file != lastFile) {
                EXPECT_EQ(std::count(seenFiles.begin(), seenFiles.end(), file), 0) << hit;
                seenFiles.push_back(file);
                lastFile = file;
            } else {
                EXPECT_GT(number, lastLine) << hit;
            }
            lastLine = number;
        }

        std::vector<std::string> grep;
        // grep -rnF searches recursively for a fixed string and prints line numbers. -e keeps a
        // term from being taken as an option, and exit code 1 (no match) is accepted. Each
        // "path:number:text" line is reduced to path, a tab and the number, the same shape as a
        // hit.
        for (const std::string& line : lines(run(std::string("grep -rnF ") + (c.ignoreCase ? "-i " : "") + "-e " +
                                                    quoted(c.term) + " " + quoted(dir.path()),
                                                true))) {
            const size_t first = line.find(':');
            const size_t second = line.find(':', first + 1);
            ASSERT_NE(second, std::string::npos) << line;
            grep.push_back(line.substr(0, first) + "\t" + line.substr(first + 1, second - first - 1));
        }

        // Both lists are sorted before comparing, since the order of files may differ between the
        // two tools; the order within each file was checked above.
        std::vector<std::string> sortedOurs = ours;
        std::sort(sortedOurs.begin(), sortedOurs.end());
        std::sort(grep.begin(), grep.end());
        EXPECT_EQ(sortedOurs, grep);
        // Ensures the fixture holds the term, since two empty lists would otherwise pass the
        // comparison without testing anything.
        if (std::string(c.term) != "absent") {
            EXPECT_FALSE(grep.empty()) << "the fixture should hold the term";
        }
    }
#endif
}

std::string fileText(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

// A search after a restore from the state file finds what it finds after a fresh load (the group
// masks come from the scan that follows the state read), and the check mode finds every record
// of the two loads identical.
TEST(IndexBench, RestoreFindsWhatAFreshLoadFinds)
{
#ifndef TARNELO_INDEXBENCH_PATH
    GTEST_SKIP() << "indexbench is not built in this configuration";
#else
    TempDir dir;
    writeTree(dir);
    TempDir out;
    // Both runs search the tree and its src folder as two roots, with the same query and thread
    // count, so only the state option differs.
    const std::string bench = std::string(TARNELO_INDEXBENCH_PATH) + " --root " + quoted(dir.path()) +
                              " --root " + quoted(dir.file("src")) + " --threads 3 --repeat 1 --query needle";
    const std::string state = quoted(out.file("state"));

    // The first run saves the state and writes the fresh hits; the second loads that state and
    // must report a restore_scan phase.
    run(bench + " --save-state " + state + " --hits-file " + quoted(out.file("fresh.txt")));
    const std::string restored =
        run(bench + " --load-state " + state + " --hits-file " + quoted(out.file("restored.txt")));
    EXPECT_NE(restored.find("\"phase\":\"restore_scan\""), std::string::npos) << restored;
    const std::string fresh = fileText(out.file("fresh.txt"));
    EXPECT_FALSE(fresh.empty());
    EXPECT_EQ(fileText(out.file("restored.txt")), fresh);

    // --check loads both ways and must report every record identical.
    const std::string check = run(bench + " --check");
    EXPECT_NE(check.find("\"identical\":true"), std::string::npos) << check;
#endif
}

TEST(IndexBench, HelpAndMissingRootsAreToldApart)
{
#ifndef TARNELO_INDEXBENCH_PATH
    GTEST_SKIP() << "indexbench is not built in this configuration";
#else
    TempDir dir;
    const std::string bench = TARNELO_INDEXBENCH_PATH;
    const std::string missing = quoted(dir.file("absent"));
    // Help must succeed and print the usage line. A missing root must fail with "is not a folder",
    // even after a valid root.
    const struct {
        std::string arguments;
        bool succeeds;
        const char* says;
    } cases[] = {
        {"--help", true, "usage: indexbench"},
        {"-h", true, "usage: indexbench"},
        {"--root " + missing, false, "is not a folder"},
        {"--root " + quoted(dir.path()) + " --root " + missing, false, "is not a folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        // 2>&1 merges standard error into the captured output so that the messages can be checked.
        // No case may print a phase record, which shows that no work began.
        const Outcome result = execute(bench + " " + c.arguments + " 2>&1");
        EXPECT_EQ(result.code == 0, c.succeeds) << result.code;
        EXPECT_NE(result.out.find(c.says), std::string::npos) << result.out;
        EXPECT_EQ(result.out.find("\"phase\""), std::string::npos) << result.out;
    }
#endif
}

} // namespace
