/*
 * Installs handlers for fatal signals. On a crash, each handler writes a binary dump and a text
 * report into a folder, prints a message to standard error, can show it in a box by running a
 * message program, and then ends the process with the signal's default action. Everything the
 * handler uses is prepared at install time in one static state, because a handler may not
 * allocate. Each thread gets its own alternate signal stack through a thread-local SignalStack,
 * set up on install and by a hook run when each Thread starts. An atomic flag lets only the first
 * crashing thread report.
 */
#include "app/crashhandler.h"

#include "app/crashdump.h"
#include "app/crashmessage.h"
#include "app/crashreport.h"
#include "app/crashstack.h"
#include "app/crashtext.h"
#include "engine/thread.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QStandardPaths>

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// These signals are also all blocked while the handler runs, so a second one on the same thread
// waits until the handler is done.
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};

#if defined(__SANITIZE_ADDRESS__)
// The handler, including the stack walk, runs on this stack; the report text lives in the static
// state instead.
constexpr size_t kSignalStackBytes = 4 * 65536; // instrumented frames are larger
#else
constexpr size_t kSignalStackBytes = 65536;
#endif

enum CrashMessage { MESSAGE_BOTH_WRITTEN, MESSAGE_REPORT_WRITTEN, MESSAGE_NOTHING_WRITTEN, MESSAGE_COUNT };

// Everything the handler needs, prepared at install: a crash may not allocate or resolve paths.
struct CrashState {
    std::atomic<bool> handling{false};
    char folder[PATH_MAX] = {};
    char reportPath[PATH_MAX] = {};
    char dumpPath[PATH_MAX] = {};
    char programPath[PATH_MAX] = {};
    // Sized to hold the report path along with the fixed words around it.
    char messageProgram[PATH_MAX] = {}; // empty: no box
    // Sized to hold the report path along with the fixed words around it.
    char messages[MESSAGE_COUNT][PATH_MAX + 128] = {};
    CrashFrame frames[kCrashMaxFrames];
    CrashModule modules[kCrashMaxModules];
    // The report is assembled here because the handler may not allocate.
    char report[512 * 1024] = {}; // room for every frame and module with the longest names
};

CrashState s_crash;

// Keeps value only when it fits with its terminating NUL; a value of capacity bytes or more is
// refused, and target is left as it was.
bool keep(char *target, size_t capacity, const QByteArray &value)
{
    if (static_cast<size_t>(value.size()) >= capacity)
        return false;
    std::memcpy(target, value.constData(), static_cast<size_t>(value.size()) + 1);
    return true;
}

// Retries when a signal interrupts the write. A write of 0 bytes counts as a failure, so the loop
// cannot spin.
bool writeAll(int fd, const char *text, size_t size)
{
    while (size > 0) {
        const ssize_t written = write(fd, text, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        text += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

// Creates each ancestor of path in turn, then path itself. For "/a/b/c" that is "/a", then "/a/b",
// then "/a/b/c". mkdir errors such as an existing folder are ignored, and a folder that could not
// be made shows up later when the file cannot be created.
void makeFolders(const char *path)
{
    char partial[PATH_MAX];
    std::memcpy(partial, path, std::strlen(path) + 1);
    for (char *p = partial + 1; *p; ++p) {
        if (*p != '/')
            continue;
        *p = '\0';
        mkdir(partial, 0755);
        *p = '/';
    }
    mkdir(partial, 0755);
}

// O_TRUNC makes a new crash replace the files of an earlier one.
int createFile(const char *path, mode_t mode)
{
    return open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
}

// Closes the file even when the write failed; an error on close also counts as a failure.
bool closeChecked(int fd, bool written)
{
    return close(fd) == 0 && written;
}

// The stack holds what the program was working on, file contents too: only the user may read it.
bool writeDumpFile(int signal, const siginfo_t *info, const ucontext_t *context)
{
    const int fd = createFile(s_crash.dumpPath, 0600);
    return fd >= 0 && closeChecked(fd, writeCrashDump(fd, signal, info, context));
}

// The stack walk fills the preallocated frame and module arrays. A report that does not fit the
// buffer is not written at all, so the file never holds a partial one. The report can be read by
// others, unlike the dump.
bool writeReportFile(int signal, const siginfo_t *info, const ucontext_t *context)
{
    CrashReport report;
    report.signal = signal;
    report.address = crashInstructionAddress(context);
    report.hasFaultAddress = crashHasFaultAddress(signal, info);
    report.faultAddress = reinterpret_cast<uintptr_t>(info->si_addr);
    report.frames = s_crash.frames;
    report.modules = s_crash.modules;
    report.frameCount = walkCrashStack(report.address, s_crash.programPath, s_crash.frames, kCrashMaxFrames,
                                       s_crash.modules, kCrashMaxModules, &report.moduleCount);
    CrashText text(s_crash.report, sizeof s_crash.report);
    assembleCrashReport(text, report);
    if (text.isCut())
        return false;
    const int fd = createFile(s_crash.reportPath, 0644);
    if (fd < 0)
        return false;
    return closeChecked(fd, writeAll(fd, text.data(), text.size()));
}

// Starts the message program and waits until the user closed its box.
void showMessageBox(const char *message)
{
    char *const arguments[] = {s_crash.messageProgram, const_cast<char *>(kCrashMessageOption),
                               const_cast<char *>(message), nullptr};
    const pid_t child = _Fork();
    // The child clears the signal mask it inherited from the handler and closes every descriptor
    // from 3 up before running the message program. It exits with 127 if that program cannot be
    // started.
    if (child == 0) {
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        syscall(SYS_close_range, 3u, ~0u, 0u);
        execve(s_crash.messageProgram, arguments, environ);
        _exit(127);
    }
    if (child < 0)
        return;
    // The exit status is ignored; the wait only keeps the process alive until the box is closed.
    while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
}

// Restores the default action and unblocks the signal, which stays blocked while the handler runs,
// so that raise ends the process by the signal itself. _exit is a fallback in case raise returns:
// SIGSEGV (11) would give 139.
[[noreturn]] void endWithDefaultAction(int signal)
{
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
    sigset_t unblock;
    sigemptyset(&unblock);
    sigaddset(&unblock, signal);
    sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
    raise(signal);
    _exit(128 + signal);
}

void onCrash(int signal, siginfo_t *info, void *contextPointer)
{
    // Only the first thread to crash gets past this point.
    if (s_crash.handling.exchange(true)) {
        // Another thread is reporting its crash and will end the process.
        for (;;)
            pause();
    }
    const auto *context = static_cast<const ucontext_t *>(contextPointer);
    // The folder is created at crash time, so nothing is created on disk unless there is a crash.
    makeFolders(s_crash.folder);
    // The dump first: it needs no stack walk, which may fail on a broken stack.
    const bool dumpWritten = writeDumpFile(signal, info, context);
    const bool reportWritten = writeReportFile(signal, info, context);
    // The message depends on the report alone: a dump written without a report still gives the
    // "could not write" message.
    const char *message = s_crash.messages[reportWritten ? (dumpWritten ? MESSAGE_BOTH_WRITTEN : MESSAGE_REPORT_WRITTEN)
                                                         : MESSAGE_NOTHING_WRITTEN];
    writeAll(STDERR_FILENO, message, std::strlen(message));
    writeAll(STDERR_FILENO, "\n", 1);
    if (s_crash.messageProgram[0] != '\0')
        showMessageBox(message);
    endWithDefaultAction(signal);
}

class SignalStack
{
public:
    SignalStack()
    {
        // An existing, enabled alternate stack that is large enough is kept. m_memory then stays
        // null, so the destructor leaves that stack alone.
        stack_t current;
        if (sigaltstack(nullptr, &current) == 0 && !(current.ss_flags & SS_DISABLE) &&
            current.ss_size >= kSignalStackBytes)
            return;
        const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
        void *memory = mmap(nullptr, page + kSignalStackBytes, PROT_READ | PROT_WRITE,
                            MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
        if (memory == MAP_FAILED)
            return;
        // A guard page below, so that a handler overrunning its stack faults instead of writing
        // into whatever lies there.
        mprotect(memory, page, PROT_NONE);
        stack_t mine = {};
        mine.ss_sp = static_cast<char *>(memory) + page;
        mine.ss_size = kSignalStackBytes;
        if (sigaltstack(&mine, &m_previous) != 0) {
            munmap(memory, page + kSignalStackBytes);
            return;
        }
        m_memory = memory;
        m_mappedBytes = page + kSignalStackBytes;
    }

    ~SignalStack()
    {
        // Does nothing when the constructor kept an existing stack or could not set its own.
        if (m_memory == nullptr)
            return;
        m_previous.ss_flags &= SS_DISABLE;
        sigaltstack(&m_previous, nullptr);
        // The mapping is freed only after the stack has been swapped out, so the thread never has
        // an alternate stack set on unmapped memory.
        munmap(m_memory, m_mappedBytes);
    }

    SignalStack(const SignalStack &) = delete;
    SignalStack &operator=(const SignalStack &) = delete;

private:
    void *m_memory = nullptr;
    size_t m_mappedBytes = 0;
    stack_t m_previous = {};
};

// The default case covers MESSAGE_NOTHING_WRITTEN.
QByteArray crashMessage(CrashMessage kind, const QByteArray &reportPath)
{
    switch (kind) {
    case MESSAGE_BOTH_WRITTEN:
        return "Tarnelo crashed\nCrash report and crash dump written to:\n" + reportPath +
               "\nPlease include report in bug reports.";
    case MESSAGE_REPORT_WRITTEN:
        return "Tarnelo crashed\nCrash report written to:\n" + reportPath + "\nPlease include report in bug reports.";
    default:
        return "Tarnelo crashed\nCould not write Crash report to:\n" + reportPath;
    }
}

} // namespace

// The thread_local object is built on the first call in each thread and torn down when that thread
// exits; further calls in the same thread do nothing.
void prepareThreadForCrash()
{
    thread_local SignalStack stack;
}

bool installCrashHandlerAt(const QString &folder, const QString &messageProgram)
{
    const QString absolute = QDir(folder).absolutePath();
    const QByteArray reportPath = QFile::encodeName(absolute + QStringLiteral("/crashinfo.json"));
    char program[PATH_MAX];
    // readlink does not add a NUL and returns -1 on failure, so the end is placed by hand; on
    // failure the program path is left empty.
    const ssize_t programLength = readlink("/proc/self/exe", program, sizeof program - 1);
    program[programLength > 0 ? programLength : 0] = '\0';
    // The chain stops at the first value that does not fit, and then no handler is installed.
    bool kept = keep(s_crash.folder, sizeof s_crash.folder, QFile::encodeName(absolute)) &&
                keep(s_crash.reportPath, sizeof s_crash.reportPath, reportPath) &&
                keep(s_crash.dumpPath, sizeof s_crash.dumpPath,
                     QFile::encodeName(absolute + QStringLiteral("/crashdump.dmp"))) &&
                keep(s_crash.programPath, sizeof s_crash.programPath, QByteArray(program)) &&
                keep(s_crash.messageProgram, sizeof s_crash.messageProgram, QFile::encodeName(messageProgram));
    for (int kind = 0; kind < MESSAGE_COUNT && kept; ++kind)
        kept = keep(s_crash.messages[kind], sizeof s_crash.messages[kind],
                    crashMessage(static_cast<CrashMessage>(kind), reportPath));
    if (!kept)
        return false;

    // The stack walk is prepared and this thread gets its stack before any handler is set, so a
    // crash never finds them missing.
    prepareCrashStackWalk();
    prepareThreadForCrash();
    Thread::setStartHook(&prepareThreadForCrash);
    struct sigaction action = {};
    action.sa_sigaction = &onCrash;
    // SA_ONSTACK runs the handler on the alternate stack, which a stack overflow leaves usable.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int signal : kCrashSignals)
        sigaddset(&action.sa_mask, signal);
    for (int signal : kCrashSignals)
        sigaction(signal, &action, nullptr);
    return true;
}

void installCrashHandler()
{
    // The offscreen and minimal platforms have no display, so the message program stays empty and
    // no box is shown. Otherwise the program runs itself to show the box.
    const QString platform = QGuiApplication::platformName();
    const bool display = platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) +
                           QStringLiteral("/crashinfo");
    installCrashHandlerAt(folder, display ? QCoreApplication::applicationFilePath() : QString());
}
