#include "app/client.h"
#include "app/commandline.h"
#include "engine/platform_heap.h"

#include <cstdio>

int main(int argc, char **argv)
{
    const CommandLine commandLine = parseCommandLine(argc, argv);
    if (!commandLine.request.isEmpty())
        return runClient(commandLine, stdout, stderr);
    applyHeapPagePolicy(argv);
    std::fprintf(stderr, "Tarnelo: the main window is not built yet.\n");
    return 1;
}
