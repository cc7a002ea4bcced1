/*
 * Converts 24-bit colours between the two byte orders.
 */
#include "settings/colors.h"

int swapRgbBgr(int colour)
{
    const unsigned c = static_cast<unsigned>(colour);
    // For example, 0x112233 becomes 0x332211.
    return static_cast<int>(((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu));
}

QColor colorFromBgr(int colour)
{
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}
