#pragma once

#include <cstdint>
#include <ostream>

// Where a line record starts and how long it is, as the cutting tests compare them.
struct Piece {
    int32_t offset;
    uint32_t length;
    bool operator==(const Piece& o) const { return offset == o.offset && length == o.length; }
};

inline std::ostream& operator<<(std::ostream& os, const Piece& p)
{
    return os << "{" << p.offset << "," << p.length << "}";
}
