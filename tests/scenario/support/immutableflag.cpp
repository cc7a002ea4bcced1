/*
 * Holds a file's immutable inode flag for a scope: it is set on construction and cleared by lift
 * or the destructor, and holds checks that writes are really refused.
 */
#include "scenario/support/immutableflag.h"

#include <QFile>

#include <linux/fs.h>
#include <unistd.h>

bool setImmutableFlag(const QByteArray &path, bool on)
{
    return setInodeFlag(path, FS_IMMUTABLE_FL, on);
}

Immutable::Immutable(const QString &path) : m_path(QFile::encodeName(path))
{
    m_set = setImmutableFlag(m_path, true);
}

bool Immutable::holds() const
{
    return m_set && ::access(m_path.constData(), W_OK) != 0;
}

void Immutable::lift()
{
    if (m_set)
        m_set = !setImmutableFlag(m_path, false);
}
