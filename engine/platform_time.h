#pragma once

// The engine's clock for timings, and sleeping.

// Kept for the engine's start-up order: the monotonic clock needs no set-up, so this does nothing.
inline void initTimer() {}

// Seconds on the monotonic clock (CLOCK_MONOTONIC); only differences are meaningful.
double timeNow();

// Logs "<label>: <milliseconds since start> ms" through debugPrint and returns a fresh timeNow
// taken after the logging.
double printElapsed(double start, const char* label);

// Sleeps ms milliseconds; 0 (or less) only yields the processor.
void sleepMs(int ms);
