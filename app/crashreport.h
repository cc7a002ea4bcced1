#pragma once

#include "app/crashstack.h"
#include "app/crashtext.h"

#include <cstdint>

// What crashinfo.json tells about one crash.
struct CrashReport {
    const CrashFrame *frames = nullptr;
    int frameCount = 0;
    const CrashModule *modules = nullptr;
    int moduleCount = 0;
    int signal = 0;
    uintptr_t address = 0;        // the interrupted instruction
    bool hasFaultAddress = false; // SIGSEGV and SIGBUS raised by a fault
    uintptr_t faultAddress = 0;
};

// Assembles crashinfo.json: module and stack lines, the signal as "exceptioncode", names
// JSON-escaped. A module's "guid" is the first 16 bytes of its build-id in their order.
void assembleCrashReport(CrashText &text, const CrashReport &report);
