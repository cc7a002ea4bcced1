#pragma once

// The names of the calling process's threads, as the kernel shows them.

#include <set>
#include <string>

std::set<std::string> processThreadNames();
