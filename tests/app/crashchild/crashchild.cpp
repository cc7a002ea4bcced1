// Installs the crash handler and then crashes the way its arguments say:
//   crashchild <folder> <message program, or ""> <segv|bus|ill|fpe|abort|overflow|second|none>
// "none" starts and ends threads, then ends normally.
// Before crashing it prints "<offset of the crashing function> <size> <load base>" of the
// function the first frame must lie in.
#include "app/crashhandler.h"
#include "engine/thread.h"

#include <QString>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <sys/mman.h>
#include <thread>
#include <unistd.h>

namespace {

void printFunction(void *function, size_t size)
{
    Dl_info info{};
    dladdr(function, &info);
    const auto base = reinterpret_cast<uintptr_t>(info.dli_fbase);
    std::printf("%llu %zu %llu\n", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(function) - base), size,
                static_cast<unsigned long long>(base));
    std::fflush(stdout);
}

__attribute__((noinline)) void storeToLowAddress()
{
    volatile uintptr_t address = 16; // not a constant the compiler could see through
    *reinterpret_cast<volatile int *>(address) = 1;
}

__attribute__((noinline)) int readPastFileEnd()
{
    char path[] = "/tmp/crashchild-XXXXXX";
    const int fd = mkstemp(path);
    unlink(path);
    auto *mapped = static_cast<volatile char *>(mmap(nullptr, 4096, PROT_READ, MAP_SHARED, fd, 0));
    std::printf("bus %llu\n", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(mapped)));
    std::fflush(stdout);
    return mapped[0];
}

__attribute__((noinline)) void illegalInstruction()
{
    __builtin_trap();
}

__attribute__((noinline)) int divideByZero()
{
    int quotient = 7;
    asm volatile("xor %%ecx, %%ecx\n\tcltd\n\tidivl %%ecx" : "+a"(quotient) : : "ecx", "edx");
    return quotient;
}

std::atomic<int> g_depth{0};

__attribute__((noinline)) int recurse(int depth)
{
    volatile char frame[512];
    frame[0] = static_cast<char>(depth);
    if (depth < 0 || g_depth.load() < 0)
        return frame[0];
    return recurse(depth + 1) + frame[0];
}

class OverflowThread : public Thread
{
public:
    ~OverflowThread() override { join(); }

protected:
    int run() override { return recurse(0); }
};

// Lives until the process ends; its signal mask takes the signal a second crash sends.
class IdleThread : public Thread
{
public:
    ~IdleThread() override
    {
        requestStop();
        join();
    }

    // Until the thread runs its own code it may still be inside the sanitizer's thread start,
    // holding a lock that the crashing thread's report needs: a signal taken there would hang
    // the report, which the shipped program does not have.
    void waitUntilRunning() const
    {
        while (!m_running.load())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

protected:
    int run() override
    {
        m_running.store(true);
        while (!isStopRequested())
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return 0;
    }

private:
    std::atomic<bool> m_running{false};
};

} // namespace

int main(int argc, char **argv)
{
    if (argc != 4)
        return 2;
    if (!installCrashHandlerAt(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2])))
        return 3;
    const char *kind = argv[3];
    if (std::strcmp(kind, "segv") == 0) {
        printFunction(reinterpret_cast<void *>(&storeToLowAddress), 256);
        storeToLowAddress();
    } else if (std::strcmp(kind, "bus") == 0) {
        printFunction(reinterpret_cast<void *>(&readPastFileEnd), 512);
        return readPastFileEnd();
    } else if (std::strcmp(kind, "ill") == 0) {
        printFunction(reinterpret_cast<void *>(&illegalInstruction), 256);
        illegalInstruction();
    } else if (std::strcmp(kind, "fpe") == 0) {
        printFunction(reinterpret_cast<void *>(&divideByZero), 256);
        return divideByZero();
    } else if (std::strcmp(kind, "abort") == 0) {
        std::abort();
    } else if (std::strcmp(kind, "overflow") == 0) {
        printFunction(reinterpret_cast<void *>(&recurse), 256);
        OverflowThread thread;
        thread.start();
        thread.join();
    } else if (std::strcmp(kind, "none") == 0) {
        for (int round = 0; round < 4; ++round) {
            IdleThread threads[8];
            for (IdleThread &thread : threads)
                thread.start();
        }
        return 0;
    } else if (std::strcmp(kind, "second") == 0) {
        IdleThread thread;
        thread.start();
        thread.waitUntilRunning();
        std::abort();
    }
    return 4;
}
