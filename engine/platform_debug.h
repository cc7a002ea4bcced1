#pragma once

// The engine's one debug-output routine and the sink it writes to.

// Receives every finished debugPrint line (always NUL-terminated, at most 999 characters).
using DebugSink = void (*)(const char* text, void* context);

// Formats into a 1000-byte buffer (a longer text is cut at 999 characters) and hands the
// result to the current sink. The default sink writes to stderr only when the environment
// variable TARNELO_DEBUG_LOG is "1". Safe on any thread; sinks are called one at a time.
void debugPrint(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Replaces the sink (null restores the default) and returns the previous one with its context.
// A sink must not call debugPrint itself.
void setDebugSink(DebugSink sink, void* context, DebugSink* previousSink = nullptr,
                  void** previousContext = nullptr);

// Size of the formatting buffer, terminating NUL included.
constexpr int kDebugPrintBufferSize = 1000;
