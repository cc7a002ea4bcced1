#include "engine/platform_heap.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace {

const char kTunables[] = "GLIBC_TUNABLES";
const char kHugePages[] = "glibc.malloc.hugetlb=";
// In the program started again: "+" and the tunables it was started with, or "-" for none.
const char kSaved[] = "TARNELO_SAVED_GLIBC_TUNABLES";

void restoreTunables(const std::string& saved)
{
    if (!saved.empty() && saved[0] == '+')
        setenv(kTunables, saved.c_str() + 1, 1);
    else
        unsetenv(kTunables);
}

// Whether the program asks for the huge-page heap (restartWithHugePageHeap) at start.
constexpr bool kHugePageHeap = true;

} // namespace

void applyHeapPagePolicy(char** argv)
{
    if (kHugePageHeap)
        restartWithHugePageHeap(argv);
}

bool transparentHugePagesAvailable()
{
    std::ifstream in("/sys/kernel/mm/transparent_hugepage/enabled");
    const std::string modes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return !modes.empty() && modes.find("[never]") == std::string::npos;
}

std::string tunablesWithHugePages(const char* current)
{
    if (!current || !*current)
        return std::string(kHugePages) + "1";
    if (std::strstr(current, kHugePages))
        return std::string();
    // First: this C library cuts the variable after the first setting while it parses it, so
    // only the first one stays visible to whoever reads the environment later.
    return std::string(kHugePages) + "1:" + current;
}

void restartWithHugePageHeap(char** argv)
{
    if (const char* saved = std::getenv(kSaved)) {
        restoreTunables(saved);
        unsetenv(kSaved);
        return;
    }
    const char* current = std::getenv(kTunables);
    const std::string saved = current ? std::string("+") + current : std::string("-");
    const std::string wanted = tunablesWithHugePages(current);
    if (wanted.empty() || !transparentHugePagesAvailable())
        return;
    setenv(kSaved, saved.c_str(), 1);
    setenv(kTunables, wanted.c_str(), 1);
    execv("/proc/self/exe", argv);
    // Not restarted: go on as started.
    restoreTunables(saved);
    unsetenv(kSaved);
}
