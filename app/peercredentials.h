#pragma once

#include <QtGlobal>

// True when the process at the other end of the connected local socket runs as the same user
// as this one; false when that cannot be told.
bool peerIsSameUser(qintptr socketDescriptor);
