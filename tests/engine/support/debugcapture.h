#pragma once

// Collects every debugPrint line while it lives, for tests that check what the engine logged.

#include "engine/platform_debug.h"

#include <mutex>
#include <string>
#include <vector>

class DebugCapture {
public:
    DebugCapture();
    ~DebugCapture();
    DebugCapture(const DebugCapture&) = delete;
    DebugCapture& operator=(const DebugCapture&) = delete;

    std::vector<std::string> lines() const;
    // True when some captured line contains text.
    bool contains(const std::string& text) const;
    void clear();

private:
    static void sink(const char* text, void* context);

    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
    DebugSink previous_ = nullptr;
    void* previousContext_ = nullptr;
};
