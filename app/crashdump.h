#pragma once

#include <csignal>
#include <cstdint>
#include <ucontext.h>

// crashdump.dmp: the registers and the stack of the thread that crashed. All numbers are
// little-endian.
//
//   offset   size  field
//   0        8     "TNCRASH" and a NUL
//   8        4     format version: 1
//   12       4     signal number
//   16       4     si_code of the signal (above 0: raised by the processor or the kernel)
//   20       4     kernel id of the thread
//   24       8     address whose access failed (SIGSEGV and SIGBUS raised by a fault), else 0
//   32       4     register count n (23 on x86-64)
//   36       4     0
//   40       8n    the general registers in the order of the kernel's signal context; on
//                  x86-64: r8-r15, rdi, rsi, rbp, rbx, rdx, rax, rcx, rsp, rip, eflags,
//                  cs/gs/fs, err, trapno, oldmask, cr2
//   40+8n    8     address of the first stack byte below: the stack pointer, or the first
//                  readable page above it (after a stack overflow it lies in the guard page)
//   48+8n    8     stack byte count m
//   56+8n    m     the stack from that address upward, ending early at the first page that
//                  cannot be read; the bytes from the stack pointer on number at most
//                  kCrashDumpStackBytes
constexpr uint64_t kCrashDumpStackBytes = 262144;
constexpr uint32_t kCrashDumpVersion = 1;

// The instruction and stack pointers of an interrupted context.
uintptr_t crashInstructionAddress(const ucontext_t *context);
uintptr_t crashStackAddress(const ucontext_t *context);

// True when the signal was raised by a fault at an address (si_addr means something).
bool crashHasFaultAddress(int signal, const siginfo_t *info);

// Writes the record to fd, which is open for writing at its start. Safe in a signal handler.
bool writeCrashDump(int fd, int signal, const siginfo_t *info, const ucontext_t *context);
