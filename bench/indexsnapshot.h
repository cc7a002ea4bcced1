#pragma once

// A copy of every record of the engine's table, taken after one way of loading a tree and
// compared byte for byte (all but the current flag) with the table after another way (a fresh load against a restore from
// the state file followed by the scan the program runs then).

#include "engine/textindexfile.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

struct RecordCopy {
    uint8_t flags = 0;
    int32_t scanState = 0;
    int32_t expectedState = 0;
    groupMask_t groupMask = 0;
    std::string path;    // the whole block: the path, its NUL and the zero padding
    uint32_t maxFileSize = 0;
    uint64_t lastWrite = 0;
    uint64_t fileSize = 0;
    std::string content; // the text and the NUL after it
    uint32_t contentMask = 0;
    std::vector<TextIndexLine> lines;
    std::vector<TextIndexPage> pages;
};

std::vector<RecordCopy> copyRecords();

// Compares the engine's table with copy, record by record and field by field; writes the first
// differences to report and returns how many records differ (a missing or extra record counts).
uint64_t compareRecords(const std::vector<RecordCopy>& copy, std::FILE* report);
