#include "settings/fittingname.h"

#include <climits>

#include <unistd.h>

namespace {

// The bytes after the first of a UTF-8 character have the form 10xxxxxx; a character has at
// most three of them.
constexpr int kMostFollowingBytes = 3;

bool isFollowingByte(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

} // namespace

QByteArray nameCutToFit(const QByteArray &name, const QByteArray &folder, int tailBytes)
{
    long limit = ::pathconf(folder.constData(), _PC_NAME_MAX);
    if (limit <= 0)
        limit = NAME_MAX;
    const long room = limit - tailBytes;
    if (name.size() <= room)
        return name;
    if (room <= 0)
        return QByteArray();
    int cut = int(room);
    for (int back = 0; back < kMostFollowingBytes && cut > 0 && isFollowingByte(name.at(cut)); ++back)
        --cut;
    return name.left(cut);
}
