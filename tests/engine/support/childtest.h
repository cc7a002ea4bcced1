#pragma once

#include <string>

// Runs this test program once more with only the tests that filter selects, behind the shell
// words of environment (an "env ..." prefix), and collects what the child wrote to stderr.
struct ChildTestRun {
    int status = -1; // as pclose returns it
    std::string errors;
};

ChildTestRun runTestInChild(const std::string& environment, const std::string& filter);
