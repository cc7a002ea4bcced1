/*
 * Reads the monotonic clock as seconds in a double, logs elapsed times in milliseconds, and sleeps
 * or yields.
 */
#include "engine/platform_time.h"

#include "engine/platform_debug.h"

#include <chrono>
#include <thread>
#include <time.h>

double timeNow()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double printElapsed(double start, const char* label)
{
    debugPrint("%s: %.2f ms\n", label ? label : "", (timeNow() - start) * 1000.0);
    // A second reading, so the time spent logging is not counted in the next interval.
    return timeNow();
}

void sleepMs(int ms)
{
    if (ms <= 0)
        std::this_thread::yield();
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}
