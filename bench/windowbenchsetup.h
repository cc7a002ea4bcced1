#pragma once

#include <QString>

#include <memory>

class QTemporaryDir;
class WorkWindow;

// What the benches of the whole window share.

// The tree they read: TARNELO_BENCH_CORPUS, else TARNELO_CORPUS, else the unpacked Linux tree.
QString windowBenchCorpus();
// Offscreen, with every per-user folder (XDG_RUNTIME_DIR 0700 too) inside `sandbox`, so that
// nothing of the user is read or written. False, with a line on stderr, when there is no tree.
bool prepareWindowBench(const char *bench, const QTemporaryDir &sandbox);
// Ends the window as the program does and empties the index for the next one.
void closeBenchWindow(std::unique_ptr<WorkWindow> &window);
