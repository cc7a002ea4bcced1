#pragma once

#include "engine/bytebuffer.h"

#include <cstdint>

// The largest archive entry read whole. An entry that claims more is refused before anything is
// allocated, and reading never trusts the claim beyond this: a forged archive cannot make a load
// take the memory it names.
constexpr uint64_t kMaxZipEntrySize = uint64_t(512) << 20;

// Reads the entry whose name matches entryName without regard to case into out: length is the
// entry's size and a 0 byte follows it. False, with out empty, when the archive cannot be opened,
// the entry is missing, damaged, shorter or longer than its directory says, or above maxSize.
// The archive is opened and closed on every call.
bool readZipEntry(const char* zipPath, const char* entryName, ByteBuffer* out,
                  uint64_t maxSize = kMaxZipEntrySize);
