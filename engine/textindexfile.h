#pragma once

#include "engine/bytebuffer.h"

#include <atomic>
#include <cstdint>
#include <vector>

// Bit (n & 63) stands for the group whose mask index is n.
using groupMask_t = uint64_t;

// One line of a file's content (a piece of at most 10000 bytes, without its LF).
struct TextIndexLine {
    int32_t offset;
    uint32_t length;
    uint32_t mask; // charClassMask of the line's bytes
};

// A line record at which the file's own line number stops following from the record index: the
// records from here on are numbered from line, until the next jump.
struct TextIndexLineJump {
    int32_t record;
    int32_t line;
};

// A page of content, by inclusive line indexes.
struct TextIndexPage {
    int32_t firstLine;
    int32_t lastLine;
};

// One record of the file table.
struct TextIndexFile {
    enum Flags : uint8_t {
        loaded = 0x01,     // content and lines are those of the file as last read
        skipBinary = 0x02, // a binary file gets no content
        readOnly = 0x04,
        binary = 0x08,     // sniffed as binary
        text = 0x10,       // plain text (not a document, not binary)
        current = 0x20,    // the shown content of the file is up to date
        namesOnly = 0x40,  // only the name is indexed
        locked = 0x80,     // reading the document failed; read again at the next load
    };

    enum ScanState : int32_t {
        seen = 0x1,      // the current scan listed the file
        unchanged = 0x2, // the scan found the recorded last-write time
        onDisk = 0x4,    // the load found the file
    };

    // Read by the user interface while a job may set other bits of the same record.
    std::atomic<uint8_t> flags{text};
    int32_t scanState = 0;
    // The scanState the record must have after the load to stay; 0 keeps it regardless.
    int32_t expectedState = 0;
    groupMask_t groupMask = 0;
    // NUL-terminated, "/" separated; length counts the NUL; the block is padded with zeros
    // to a multiple of 8 bytes so paths can be compared a word at a time.
    ByteBuffer path;
    uint32_t maxFileSize = 0; // 0: no limit
    uint64_t lastWrite = 0;   // FILETIME units; 0 forces the next load to read the file
    uint64_t fileSize = 0;
    // Windows-1252 text with LF line ends; length counts the text only, a NUL follows it.
    ByteBuffer content;
    uint32_t contentMask = 0; // OR of the masks of all lines
    std::vector<TextIndexLine> lines;
    // Set by those who make lines in order, none overlapping the one before (the cutter, the
    // state reader): only then may a search pass over lines without reading them.
    bool linesInOrder = false;
    // Where records and the file's lines part: a line cut at 10000 bytes goes on in records of
    // its own that carry its number. Empty when every record is a line of its own.
    std::vector<TextIndexLineJump> lineJumps;
    std::vector<TextIndexPage> pages;

    TextIndexFile() = default;
    ~TextIndexFile();
    TextIndexFile(const TextIndexFile&) = delete;
    TextIndexFile& operator=(const TextIndexFile&) = delete;

    // Copies length bytes of p as the path; false when memory ran out (the path is then empty).
    bool setPath(const char* p, uint64_t length);
    const char* pathText() const { return path.data ? path.data : ""; }
    // Bytes of the path without its NUL.
    uint64_t pathLength() const { return path.length ? path.length - 1 : 0; }

    // Finds lineJumps for lines in order from the records; false when memory
    // ran out (lineJumps is then empty).
    bool numberLines();
    // The file's own line (0-based) of a line record.
    int32_t lineOfRecord(int32_t record) const;
    // The records first..last that hold the file's line; false when no record does.
    bool recordsOfLine(int32_t line, int32_t* first, int32_t* last) const;

    bool hasFlag(uint8_t flag) const { return (flags.load(std::memory_order_relaxed) & flag) != 0; }
    void setFlag(uint8_t flag, bool on)
    {
        if (on)
            flags.fetch_or(flag, std::memory_order_relaxed);
        else
            flags.fetch_and(uint8_t(~flag), std::memory_order_relaxed);
    }
};
