/*
 * Compares the user id of the connected peer, read with SO_PEERCRED, to this process's real user
 * id.
 */
#include "app/peercredentials.h"

#include <sys/socket.h>
#include <unistd.h>

bool peerIsSameUser(qintptr socketDescriptor)
{
    ucred credentials{};
    socklen_t length = sizeof credentials;
    // A negative descriptor, a failed query or a short reply all answer false.
    if (socketDescriptor < 0
        || ::getsockopt(static_cast<int>(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0
        || length != sizeof credentials)
        return false;
    return credentials.uid == ::getuid();
}
