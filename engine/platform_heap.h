#pragma once

#include <string>

// The heap's page policy of the program, the one place that chooses it: the huge-page heap.
// Measured with transparent huge pages on "madvise" (same binary, same run, the Linux tree, a
// busy machine), it loaded and searched faster than 4 KiB pages; on a quiet machine its first
// load has been seen slower (the kernel zeroes each huge page it faults in), so measure again
// there before changing it. Called first thing in main.
void applyHeapPagePolicy(char** argv);

// The C library backs its heap with transparent huge pages only when its environment says so
// at start; a loaded tree then takes a few thousand page faults instead of hundreds of
// thousands, and searches miss the TLB far less. This starts the program once more with that
// setting, unless it is there already, the kernel has huge pages switched off, or this is the
// program started again; it returns only when it did not restart. The program started again
// gives the environment back as it was, so that the programs it starts do not inherit it.
void restartWithHugePageHeap(char** argv);

// False when the kernel offers no transparent huge pages, or has them switched off.
bool transparentHugePagesAvailable();

// The tunables to start with: current with the huge-page setting added; empty when current
// already chooses one way or the other.
std::string tunablesWithHugePages(const char* current);
