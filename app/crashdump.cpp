#include "app/crashdump.h"

#include <cerrno>
#include <cstring>
#include <sys/syscall.h>
#include <unistd.h>

#if !defined(__x86_64__)
#error "The crash record is written for x86-64 only"
#endif

namespace {

// The system call itself: the stack holds bytes a sanitizer's write would refuse to read.
bool writeAll(int fd, const void *data, size_t size)
{
    const char *bytes = static_cast<const char *>(data);
    while (size > 0) {
        const long written = syscall(SYS_write, fd, bytes, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

// Copies memory to the file from the first readable page at or above start (after a stack
// overflow the stack pointer lies in the guard page) until a page that cannot be read; the
// kernel reports such a page instead of faulting. Returns the address of the first byte copied
// and sets the count.
uintptr_t writeReadable(int fd, uintptr_t start, uint64_t size, uint64_t *copied)
{
    const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    uintptr_t first = start;
    uint64_t done = 0;
    uint64_t skipped = 0;
    while (skipped + done < size) {
        const uintptr_t at = first + done;
        uint64_t piece = page - at % page;
        if (piece > size - skipped - done)
            piece = size - skipped - done;
        const long written = syscall(SYS_write, fd, reinterpret_cast<const void *>(at), piece);
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0 && errno == EFAULT && done == 0) {
            first += piece;
            skipped += piece;
            continue;
        }
        if (written <= 0)
            break;
        done += static_cast<uint64_t>(written);
    }
    *copied = done;
    return first;
}

void put32(unsigned char *at, uint32_t value)
{
    std::memcpy(at, &value, sizeof value);
}

void put64(unsigned char *at, uint64_t value)
{
    std::memcpy(at, &value, sizeof value);
}

} // namespace

uintptr_t crashInstructionAddress(const ucontext_t *context)
{
    return static_cast<uintptr_t>(context->uc_mcontext.gregs[REG_RIP]);
}

uintptr_t crashStackAddress(const ucontext_t *context)
{
    return static_cast<uintptr_t>(context->uc_mcontext.gregs[REG_RSP]);
}

bool crashHasFaultAddress(int signal, const siginfo_t *info)
{
    return (signal == SIGSEGV || signal == SIGBUS) && info->si_code > 0;
}

bool writeCrashDump(int fd, int signal, const siginfo_t *info, const ucontext_t *context)
{
    constexpr int kRegisters = NGREG;
    constexpr size_t kHeader = 40 + 8 * kRegisters + 16;
    unsigned char header[kHeader] = {};
    std::memcpy(header, "TNCRASH", 8);
    put32(header + 8, kCrashDumpVersion);
    put32(header + 12, static_cast<uint32_t>(signal));
    put32(header + 16, static_cast<uint32_t>(info->si_code));
    put32(header + 20, static_cast<uint32_t>(syscall(SYS_gettid)));
    put64(header + 24, crashHasFaultAddress(signal, info) ? reinterpret_cast<uintptr_t>(info->si_addr) : 0);
    put32(header + 32, kRegisters);
    for (int i = 0; i < kRegisters; ++i)
        put64(header + 40 + 8 * i, static_cast<uint64_t>(context->uc_mcontext.gregs[i]));
    if (!writeAll(fd, header, kHeader))
        return false;
    uint64_t stackBytes = 0;
    const uintptr_t stack = writeReadable(fd, crashStackAddress(context), kCrashDumpStackBytes, &stackBytes);
    unsigned char place[16];
    put64(place, stack);
    put64(place + 8, stackBytes);
    return syscall(SYS_pwrite64, fd, place, sizeof place, static_cast<off_t>(kHeader - 16)) == sizeof place;
}
