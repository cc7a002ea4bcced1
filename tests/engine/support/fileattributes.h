#pragma once

#include <string>

// Sets or clears the immutable attribute; false where the file system or the user cannot.
bool setImmutable(const std::string& path, bool on);
