/*
 * Swaps in a debug sink on construction that appends each line under a mutex, and restores the
 * earlier sink and its context on destruction.
 */
#include "debugcapture.h"

DebugCapture::DebugCapture()
{
    // Stores the sink and context it replaces, for the destructor.
    setDebugSink(&DebugCapture::sink, this, &previous_, &previousContext_);
}

DebugCapture::~DebugCapture()
{
    setDebugSink(previous_, previousContext_);
}

void DebugCapture::sink(const char* text, void* context)
{
    auto* self = static_cast<DebugCapture*>(context);
    // The sink can be called from several threads at once, so appends are locked.
    std::lock_guard<std::mutex> lock(self->mutex_);
    self->lines_.emplace_back(text);
}

std::vector<std::string> DebugCapture::lines() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    // Returns a copy taken under the lock, so callers never see a vector that is still being
    // appended to.
    return lines_;
}

bool DebugCapture::contains(const std::string& text) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    for (const std::string& line : lines_) {
        if (line.find(text) != std::string::npos)
            return true;
    }
    return false;
}

void DebugCapture::clear()
{
    std::lock_guard<std::mutex> lock(mutex_);
    lines_.clear();
}
