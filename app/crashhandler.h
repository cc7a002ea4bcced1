#pragma once

#include <QString>

// Installs the crash handler for SIGSEGV, SIGBUS, SIGILL, SIGFPE and SIGABRT: crashinfo.json
// and crashdump.dmp (app/crashdump.h) go to "crashinfo" in the per-user configuration folder,
// the message to stderr and, when the platform has a display, to a box that this program shows
// when restarted with kCrashMessageOption. Then the signal ends the process with its default
// action. Needs the application object; call once, on the main thread, before other threads
// start. A second crash, in another thread while the first is reported, writes nothing.
void installCrashHandler();

// The same with the folder that receives both files and the program that shows the message
// (started as `program kCrashMessageOption text`; empty: no box). Paths are resolved here, not
// at the crash. False, and nothing installed, when a path is too long to keep.
bool installCrashHandlerAt(const QString &folder, const QString &messageProgram);

// Gives the calling thread a signal stack of its own, so that a stack overflow can be reported
// too. Every thread we start calls it first; engine threads do through Thread's start hook,
// which the install sets. The stack is freed when the thread ends.
void prepareThreadForCrash();
