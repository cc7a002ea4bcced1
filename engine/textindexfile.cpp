#include "engine/textindexfile.h"

#include <algorithm>
#include <cstring>
#include <new>

TextIndexFile::~TextIndexFile()
{
    std::vector<TextIndexPage>().swap(pages);
    std::vector<TextIndexLineJump>().swap(lineJumps);
    std::vector<TextIndexLine>().swap(lines);
    content.release();
    path.release();
}

bool TextIndexFile::setPath(const char* p, uint64_t length)
{
    if (!path.allocatePadded(length + 1, 8)) {
        path.release();
        return false;
    }
    std::memcpy(path.data, p, length);
    path.data[length] = 0;
    return true;
}

bool TextIndexFile::numberLines()
{
    lineJumps.clear();
    if (!linesInOrder)
        return true;
    int32_t shift = 0;  // line minus record since the last jump
    int32_t line = 0;   // of the record before
    try {
        for (size_t j = 1; j < lines.size(); ++j) {
            const TextIndexLine& before = lines[j - 1];
            const int64_t beforeEnd = int64_t(before.offset) + before.length;
            // A record holds no LF: one that the next continues without a gap was cut short.
            line += lines[j].offset == beforeEnd ? 0 : 1;
            if (line - int32_t(j) != shift) {
                shift = line - int32_t(j);
                lineJumps.push_back(TextIndexLineJump{int32_t(j), line});
            }
        }
    } catch (const std::bad_alloc&) {
        std::vector<TextIndexLineJump>().swap(lineJumps);
        return false;
    }
    return true;
}

int32_t TextIndexFile::lineOfRecord(int32_t record) const
{
    if (!linesInOrder)
        return record;  // the jumps were found for lines in order
    const auto after = std::upper_bound(lineJumps.begin(), lineJumps.end(), record,
                                        [](int32_t r, const TextIndexLineJump& jump) { return r < jump.record; });
    if (after == lineJumps.begin())
        return record;
    const TextIndexLineJump& jump = *(after - 1);
    return jump.line + (record - jump.record);
}

bool TextIndexFile::recordsOfLine(int32_t line, int32_t* first, int32_t* last) const
{
    const int32_t count = int32_t(lines.size());
    if (line < 0 || count == 0)
        return false;
    // Line numbers never fall as records go on: the records of a line are one run.
    auto firstWith = [this, count](auto before) {
        int32_t low = 0;
        int32_t high = count;
        while (low < high) {
            const int32_t middle = low + (high - low) / 2;
            if (before(lineOfRecord(middle)))
                low = middle + 1;
            else
                high = middle;
        }
        return low;
    };
    const int32_t start = firstWith([line](int32_t l) { return l < line; });
    if (start == count || lineOfRecord(start) != line)
        return false;
    *first = start;
    *last = firstWith([line](int32_t l) { return l <= line; }) - 1;
    return true;
}
