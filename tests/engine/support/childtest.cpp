/*
 * Reruns the current executable with a test filter behind an environment prefix, and reads its
 * stderr through a pipe. If popen fails, status stays -1 and errors stay empty.
 */
#include "engine/support/childtest.h"

#include <cstdio>
#include <unistd.h>

ChildTestRun runTestInChild(const std::string& environment, const std::string& filter)
{
    const std::string command = environment + " /proc/" + std::to_string(getpid()) + "/exe --gtest_filter=" + filter +
                                " 2>&1 >/dev/null";
    ChildTestRun run;
    FILE* child = popen(command.c_str(), "r");
    if (!child)
        return run;
    char buffer[256];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, child))
        run.errors.append(buffer, n);
    run.status = pclose(child);
    return run;
}
