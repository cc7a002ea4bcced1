#pragma once

#include "settings/support/inodeflag.h"

#include <QByteArray>
#include <QString>

// Sets or clears a file's immutable flag, which keeps even root from writing it; false where
// the file system or the user's rights do not allow it.
bool setImmutableFlag(const QByteArray &path, bool on);

// Makes a file unwritable in a way that holds for root too; undone when it goes.
class Immutable
{
public:
    explicit Immutable(const QString &path);
    ~Immutable() { lift(); }
    bool holds() const;
    void lift();

private:
    QByteArray m_path;
    bool m_set = false;
};
