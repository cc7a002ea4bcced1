#include "engine/textindexfile.h"

#include <cstring>

TextIndexFile::~TextIndexFile()
{
    std::vector<TextIndexPage>().swap(pages);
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
