#pragma once
// Records, folders and file bytes for the state cache tests.

#include "engine/textindexfile.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// A fresh folder under the system's temporary folder, removed with everything in it.
class StateCacheTempDir {
public:
    StateCacheTempDir();
    ~StateCacheTempDir();
    const std::string& path() const { return path_; }
    std::string file(const char* name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

struct RecordSpec {
    std::string path;
    std::string content;
    uint8_t flags = TextIndexFile::loaded | TextIndexFile::text;
    bool withContent = true; // false: never loaded, no content block at all
    uint32_t maxFileSize = 0;
    uint64_t lastWrite = 0;
    uint64_t fileSize = 0;
    std::vector<TextIndexPage> pages;
};

RecordSpec recordSpec(std::string path, std::string content,
                      uint8_t flags = TextIndexFile::loaded | TextIndexFile::text);

// A record as the load would leave it: content cut into lines of at most 10000 bytes, each with
// its class mask, and the content mask; scanState, expectedState and groupMask set to non-zero
// values that the cache does not keep.
std::unique_ptr<TextIndexFile> makeRecord(const RecordSpec& spec);

// Every stored field equal, in the order of the format; readOnly and current must be clear in
// loaded, and the fields the cache does not keep must be 0.
void expectRestored(const TextIndexFile& original, const TextIndexFile& loaded);

std::string readFileBytes(const std::string& path);
void writeFileBytes(const std::string& path, const std::string& bytes);

// The entry counts of the chunks of a state file, read from its chunk headers.
std::vector<uint32_t> chunkEntryCounts(const std::string& bytes);

// Collects the engine's debug output while it lives.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    std::string text() const;
    int count(const std::string& line) const;

private:
    static void sink(const char* text, void* context);
    mutable std::mutex mutex_;
    std::string text_;
};
