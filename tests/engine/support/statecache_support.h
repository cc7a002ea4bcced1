#pragma once
// Records and file bytes for the state cache tests.

#include "engine/textindexfile.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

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

// A record as the load would leave it (lines and masks as the load cuts them), with scanState,
// expectedState and groupMask set to non-zero values that the cache does not keep.
std::unique_ptr<TextIndexFile> makeRecord(const RecordSpec& spec);

// Every stored field equal, in the order of the format; readOnly and current must be clear in
// loaded, and the fields the cache does not keep must be 0.
void expectRestored(const TextIndexFile& original, const TextIndexFile& loaded);

std::string readFileBytes(const std::string& path);

// The entry counts of the chunks of a state file, read from its chunk headers.
std::vector<uint32_t> chunkEntryCounts(const std::string& bytes);
