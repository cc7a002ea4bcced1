#pragma once

#include "engine/textindexfile.h"

#include <cstdint>
#include <vector>

// Cuts content into lines at LF only (a NUL is a character of its line), a piece of at most
// 10000 bytes each, into lines with their class masks; ORs the masks into contentMask.
// lines is reserved once for the whole content. False when memory ran out (lines is then
// empty).
bool cutLines(const char* content, uint64_t length, std::vector<TextIndexLine>& lines, uint32_t& contentMask);

// The ways of cutting, all with the same results: Portable runs everywhere, Avx2 only where
// the processor has it. cutLines takes the fastest one available.
enum class LineCutter { Portable, Avx2 };
bool lineCutterAvailable(LineCutter cutter);
// cutLines with the given way; false also when it is not available.
bool cutLinesWith(LineCutter cutter, const char* content, uint64_t length, std::vector<TextIndexLine>& lines,
                  uint32_t& contentMask);
