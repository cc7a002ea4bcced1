/*
 * Tests the debug logging: debugPrint formats printf-style text into whichever sink is current.
 * DebugCapture installs a collecting sink and restores the previous one when it goes away. The
 * default sink's output is checked in a child process, once per environment value. Also checked
 * are the 999-character cut, whole lines from concurrent threads, printElapsed's
 * label-and-milliseconds line, and the seconds clock together with sleepMs.
 */
#include "engine/platform_debug.h"
#include "engine/platform_time.h"
#include "engine/support/childtest.h"
#include "engine/support/debugcapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

TEST(DebugPrint, FormatsIntoTheSink)
{
    DebugCapture capture;
    debugPrint("[TextIndex] scan: %s (%s)\n", "/src", "*.cpp");
    debugPrint("%d files\n", 42);
    EXPECT_EQ(capture.lines(), (std::vector<std::string>{"[TextIndex] scan: /src (*.cpp)\n", "42 files\n"}));
}

TEST(DebugPrint, CutsALongTextAt999Characters)
{
    DebugCapture capture;
    std::string text(5000, 'x');
    for (size_t i = 0; i < text.size(); i += 7)
        text[i] = static_cast<char>('a' + i % 26);
    // The text is all 'x' except for a letter every seventh byte, so a cut one character early or
    // late shows up as a different string.
    debugPrint("%s", text.c_str());
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(capture.lines()[0], text.substr(0, 999));
}

// Run in a child process of this program: logs one marker line through the default sink.
TEST(DebugPrintChild, LogsAMarker)
{
    // The marker variable is set only by the parent test's command, so in a normal run this test
    // skips instead of writing to stderr.
    if (std::getenv("TARNELO_TEST_DEBUG_CHILD") == nullptr)
        GTEST_SKIP() << "only run as a child of DefaultSinkFollowsTheEnvironment";
    debugPrint("debug-marker-%d\n", 7);
}

struct EnvCase {
    const char* assignment; // the variable as the child's environment holds it, or "unset"
    bool written;
};

class DefaultSinkTest : public ::testing::TestWithParam<EnvCase> {};

// The default sink writes to stderr exactly when TARNELO_DEBUG_LOG is "1".
TEST_P(DefaultSinkTest, DefaultSinkFollowsTheEnvironment)
{
    // Builds an env command that either removes the log variable or sets it to the case's value in
    // single quotes; the empty case sets an empty value, which differs from unset.
    std::string variable = std::string(GetParam().assignment) == "unset"
                               ? "env -u TARNELO_DEBUG_LOG"
                               : std::string("env TARNELO_DEBUG_LOG='") + GetParam().assignment + "'";
    // The child marker variable is added so LogsAMarker runs there instead of skipping, and the
    // child's stderr comes back in errors.
    const ChildTestRun child = runTestInChild(variable + " TARNELO_TEST_DEBUG_CHILD=1", "DebugPrintChild.LogsAMarker");
    ASSERT_EQ(child.status, 0) << child.errors;
    const std::string& errors = child.errors;
    EXPECT_EQ(errors.find("debug-marker-7\n") != std::string::npos, GetParam().written) << errors;
}

// Only the exact value 1 writes; 0, empty, 11, true and an unset variable all stay silent.
INSTANTIATE_TEST_SUITE_P(Cases, DefaultSinkTest,
                         ::testing::Values(EnvCase{"1", true}, EnvCase{"0", false}, EnvCase{"", false},
                                           EnvCase{"11", false}, EnvCase{"true", false}, EnvCase{"unset", false}));

TEST(DebugPrint, RemovingTheCaptureRestoresThePreviousSink)
{
    DebugCapture outer;
    {
        DebugCapture inner;
        // The inner capture takes this line, and once it is destroyed the outer capture is current
        // again, so outer sees only the later line.
        debugPrint("inner\n");
        EXPECT_TRUE(inner.contains("inner"));
    }
    debugPrint("outer\n");
    EXPECT_EQ(outer.lines(), (std::vector<std::string>{"outer\n"}));
}

TEST(DebugPrint, LinesFromManyThreadsArriveWhole)
{
    DebugCapture capture;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 200; ++i)
                debugPrint("[thread %d] line %d\n", t, i);
        });
    for (std::thread& thread : threads)
        thread.join();
    std::vector<std::string> lines = capture.lines();
    // 4 threads times 200 lines gives 800.
    ASSERT_EQ(lines.size(), 800u);
    // Every line arrives once and whole.
    std::vector<std::string> expected;
    for (int t = 0; t < 4; ++t) {
        for (int i = 0; i < 200; ++i)
            expected.push_back("[thread " + std::to_string(t) + "] line " + std::to_string(i) + "\n");
    }
    // Threads interleave in any order, so both lists are sorted before comparing; a torn or merged
    // line would match no expected entry.
    std::sort(lines.begin(), lines.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(lines, expected);
}

// The label and the milliseconds since start, two decimals; the time returned is taken after it.
TEST(PrintElapsed, LogsLabelAndMilliseconds)
{
    DebugCapture capture;
    double before = timeNow();
    // Start is placed 2.5 ms in the past, so the logged value is at least 2.50, and 2.495 leaves
    // room for rounding to two decimals.
    double start = before - 0.0025;
    double after = printElapsed(start, "load");
    ASSERT_EQ(capture.lines().size(), 1u);
    const std::string line = capture.lines()[0];
    double ms = -1;
    char tail[8] = {};
    ASSERT_EQ(std::sscanf(line.c_str(), "load: %lf %7s", &ms, tail), 2) << line;
    EXPECT_STREQ(tail, "ms");
    // Two decimals, then " ms" and the line end.
    size_t point = line.find('.');
    ASSERT_NE(point, std::string::npos);
    EXPECT_EQ(line.substr(point + 3), " ms\n") << line;
    // The returned time is not earlier than the one measured for the line, so (after - start) in
    // milliseconds bounds the logged value from above, plus half a hundredth for rounding.
    double upper = (after - start) * 1000.0;
    EXPECT_GE(ms, 2.495);
    EXPECT_LE(ms, upper + 0.005);
    EXPECT_GE(after, before);
}

TEST(Timer, IsMonotonicAndInSeconds)
{
    double a = timeNow();
    sleepMs(20);
    double b = timeNow();
    // 20 ms of sleep must show as at least 0.019 s, and the 60-second ceiling rejects a clock that
    // counts in much smaller units, such as microseconds.
    EXPECT_GE(b - a, 0.019);
    EXPECT_LT(b - a, 60.0);
}

} // namespace
