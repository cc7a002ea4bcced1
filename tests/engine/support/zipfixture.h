#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Office documents for the tests, written with libzip.
using ZipEntries = std::vector<std::pair<std::string, std::string>>;

// Writes an archive holding the entries (name, bytes), deflated. False when libzip refused.
bool writeZipFixture(const std::string& path, const ZipEntries& entries);

// Rewrites the uncompressed size that the archive's local header and central directory give
// for one entry, as a forged archive would. False when the entry is not found.
bool forgeZipEntrySize(const std::string& path, const std::string& entryName, uint32_t size);

std::string readWholeFile(const std::string& path);
bool writeWholeFile(const std::string& path, const std::string& bytes);
