#include "engine/platform_debug.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {

void defaultSink(const char* text, void*)
{
    // Read once: the environment does not change the logging of a running process.
    static const bool enabled = [] {
        const char* value = std::getenv("TARNELO_DEBUG_LOG");
        return value != nullptr && std::strcmp(value, "1") == 0;
    }();
    if (enabled)
        std::fputs(text, stderr);
}

// Never destroyed: engine objects that live until program exit still log from their destructors.
std::mutex& sinkMutex()
{
    static std::mutex* mutex = new std::mutex;
    return *mutex;
}

DebugSink g_sink = defaultSink;
void* g_sinkContext = nullptr;

} // namespace

void debugPrint(const char* format, ...)
{
    char buffer[kDebugPrintBufferSize];
    va_list args;
    va_start(args, format);
    int written = std::vsnprintf(buffer, sizeof buffer, format ? format : "", args);
    va_end(args);
    if (written < 0)
        buffer[0] = '\0';
    std::lock_guard<std::mutex> lock(sinkMutex());
    g_sink(buffer, g_sinkContext);
}

void setDebugSink(DebugSink sink, void* context, DebugSink* previousSink, void** previousContext)
{
    std::lock_guard<std::mutex> lock(sinkMutex());
    if (previousSink)
        *previousSink = g_sink == defaultSink ? nullptr : g_sink;
    if (previousContext)
        *previousContext = g_sinkContext;
    g_sink = sink ? sink : defaultSink;
    g_sinkContext = sink ? context : nullptr;
}
