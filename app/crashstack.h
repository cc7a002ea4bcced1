#pragma once

#include <cstdint>

// A loaded module (the program or a shared library) that holds at least one stack frame.
struct CrashModule {
    const char *path = "";      // as the loader knows it; the program's own path for the program
    uint64_t base = 0;          // load bias: frame offsets are addresses minus this
    unsigned char guid[16] = {}; // the first 16 bytes of its GNU build-id; zeros when it has none
};

struct CrashFrame {
    const char *modulePath = ""; // "" when no module holds the address
    int64_t offset = 0;          // address minus the module's base, or the address itself
};

constexpr int kCrashMaxFrames = 128;
constexpr int kCrashMaxModules = 128;

// Loads the unwinder now, so that the first walk inside a signal handler does not.
void prepareCrashStackWalk();

// Walks the stack of the calling thread, which must be inside the signal handler of a crash
// at faultAddress (the interrupted instruction): frames innermost first, starting at that
// instruction; modules in the order frames first reach them, each once. A frame still names
// its module when the module list is full. Only calls that are safe in a signal handler, apart
// from the loader's list lock (a crash inside the loader itself may hang here).
int walkCrashStack(uintptr_t faultAddress, const char *programPath, CrashFrame *frames, int frameCapacity,
                   CrashModule *modules, int moduleCapacity, int *moduleCount);
