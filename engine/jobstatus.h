#pragma once

// The status of an engine job.

#include <cstdint>

// Any value other than these is an error code passed on from a loader.
using JobStatus = int32_t;

constexpr JobStatus kJobOk = 0;
constexpr JobStatus kJobScanStopped = 1;
constexpr JobStatus kJobOutOfMemory = 2;
constexpr JobStatus kJobAborted = 3;
constexpr JobStatus kJobStateFileCorrupt = 4;
