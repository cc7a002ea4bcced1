#pragma once

#include <QByteArray>

// Sets or clears a file's immutable flag, which keeps even root from writing it; false where
// the file system or the user's rights do not allow it.
bool setImmutableFlag(const QByteArray &path, bool on);
