/*
 * Tests the huge-page heap helpers. tunablesWithHugePages is checked on its own against a table.
 * The restart check runs this test binary again as a child process with a chosen GLIBC_TUNABLES
 * value. The child prints "heap: " lines to stderr when it starts, re-executes itself through
 * restartWithHugePageHeap, and prints again when it runs on. The parent joins those lines into one
 * report and compares it with the expected text for each case.
 */
#include "engine/platform_heap.h"
#include "engine/support/childtest.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Splits a file into its NUL-separated entries, the layout of /proc/self/environ and
// /proc/self/cmdline. The loop stops once at reaches the end, so a trailing NUL adds no empty
// item; "A=1\0B=2\0" gives {"A=1", "B=2"}. An unreadable file reads as empty and gives an empty
// vector.
std::vector<std::string> nulSeparated(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    // Binary mode and stream iterators keep the embedded NULs that the split depends on.
    const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> items;
    for (size_t at = 0; at < all.size();) {
        const size_t end = all.find('\0', at);
        items.push_back(all.substr(at, end - at));
        // With no NUL left, end is npos: substr has already taken the rest, and at jumps to the
        // end so the loop stops.
        at = end == std::string::npos ? all.size() : end + 1;
    }
    return items;
}

// How this process was started: with the huge-page setting, and as a restart.
std::string startedWith()
{
    bool hugePages = false;
    bool restarted = false;
    for (const std::string& entry : nulSeparated("/proc/self/environ")) {
        // rfind(prefix, 0) == 0 is a prefix test. Huge pages count as on only when the
        // GLIBC_TUNABLES entry contains hugetlb=1.
        hugePages |= entry.rfind("GLIBC_TUNABLES=", 0) == 0 && entry.find("glibc.malloc.hugetlb=1") != std::string::npos;
        // Only the presence of the saved-tunables variable matters, not its value; it marks the
        // process as the restarted one.
        restarted |= entry.rfind("TARNELO_SAVED_GLIBC_TUNABLES=", 0) == 0;
    }
    std::string how = hugePages ? "with huge pages" : "plain";
    if (restarted)
        how += ", restarted";
    return how;
}

struct TunablesCase {
    const char* current;
    const char* wanted;
};

class TunablesTest : public ::testing::TestWithParam<TunablesCase> {};

TEST_P(TunablesTest, AddsTheHugePageSettingOnlyWhenNoneIsChosen)
{
    // The table covers these results: unset or empty input gives just the setting, and another
    // setting gets it put in front with ':'. Input that already chooses hugetlb, even as 0 or 2,
    // is expected to give an empty result.
    EXPECT_EQ(tunablesWithHugePages(GetParam().current), GetParam().wanted);
}

INSTANTIATE_TEST_SUITE_P(Cases, TunablesTest,
                         ::testing::Values(TunablesCase{nullptr, "glibc.malloc.hugetlb=1"},
                                           TunablesCase{"", "glibc.malloc.hugetlb=1"},
                                           TunablesCase{"glibc.malloc.arena_max=2",
                                                        "glibc.malloc.hugetlb=1:glibc.malloc.arena_max=2"},
                                           TunablesCase{"glibc.malloc.hugetlb=0", ""},
                                           TunablesCase{"glibc.malloc.arena_max=2:glibc.malloc.hugetlb=2", ""}));

// Run in a child process of this program: reports what it was started with, restarts, and
// reports again from the program started anew.
TEST(HugePageHeapChild, Restarts)
{
    // Outside a child started by RestartTest this variable is unset, so in a normal run the test
    // only reports a skip.
    if (std::getenv("TARNELO_TEST_HEAP_CHILD") == nullptr)
        GTEST_SKIP() << "only run as a child of RestartsOnceAndGivesTheEnvironmentBack";
    std::fprintf(stderr, "heap: start %s\n", startedWith().c_str());
    // Rebuilds argv from the kernel's record of this process's arguments, so the restarted process
    // runs this same test again. argv points into the strings of arguments, which must stay alive
    // through the call.
    std::vector<std::string> arguments = nulSeparated("/proc/self/cmdline");
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    // When it restarts, the process is replaced and the first run never reaches the next lines.
    // When the setting was already chosen, the call returns and the lines run in this process.
    restartWithHugePageHeap(argv.data());
    const char* now = std::getenv("GLIBC_TUNABLES");
    std::fprintf(stderr, "heap: running, passes on %s%s\n", now ? now : "<unset>",
                 std::getenv("TARNELO_SAVED_GLIBC_TUNABLES") ? ", marker left" : "");
}

struct RestartCase {
    const char* tunables; // nullptr: unset
    const char* report;
};

class RestartTest : public ::testing::TestWithParam<RestartCase> {};

TEST_P(RestartTest, RestartsOnceAndGivesTheEnvironmentBack)
{
    const RestartCase& c = GetParam();
    // Skipped where transparent huge pages are off.
    if (!transparentHugePagesAvailable())
        GTEST_SKIP() << "transparent huge pages are switched off here";
    // Either sets the variable, quoted for the shell, or removes it with env -u, so the child
    // starts with exactly the case's environment.
    const std::string variable =
        c.tunables ? std::string("env GLIBC_TUNABLES='") + c.tunables + "'" : std::string("env -u GLIBC_TUNABLES");
    // The child's stderr comes back in child.errors. A nonzero status fails the test and prints
    // that text.
    const ChildTestRun child = runTestInChild(variable + " TARNELO_TEST_HEAP_CHILD=1", "HugePageHeapChild.Restarts");
    ASSERT_EQ(child.status, 0) << child.errors;
    const std::string& output = child.errors;
    std::string report;
    // Takes each "heap: " line from after the 6-byte prefix through its newline. For "heap: start
    // plain\n" at 0, the newline is at 17 and the length is 17-0-5 = 12, giving "start plain\n".
    for (size_t at = output.find("heap: "); at != std::string::npos; at = output.find("heap: ", at + 1))
        report += output.substr(at + 6, output.find('\n', at) - at - 5);
    EXPECT_EQ(report, c.report);
}

// With no setting, or with another setting, the child restarts once and then hands on the original
// value with the marker gone. With hugetlb=0 already chosen, it runs plain without a restart.
INSTANTIATE_TEST_SUITE_P(
    Cases, RestartTest,
    ::testing::Values(RestartCase{nullptr, "start plain\n"
                                           "start with huge pages, restarted\n"
                                           "running, passes on <unset>\n"},
                      RestartCase{"glibc.malloc.arena_max=2", "start plain\n"
                                                              "start with huge pages, restarted\n"
                                                              "running, passes on glibc.malloc.arena_max=2\n"},
                      RestartCase{"glibc.malloc.hugetlb=0", "start plain\n"
                                                            "running, passes on glibc.malloc.hugetlb=0\n"}));

} // namespace
