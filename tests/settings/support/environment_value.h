/*
 * Sets an environment variable for the lifetime of an object. The constructor records whether the
 * variable existed and its old value, then sets the new one. The destructor restores the old
 * value, or unsets the variable if it had none. Copying is disabled so the restore runs exactly
 * once.
 */
#pragma once

#include <QByteArray>
#include <QtGlobal>

// Sets an environment variable while it lives; programs started meanwhile inherit it.
class EnvironmentValue
{
public:
    EnvironmentValue(const char *name, const QByteArray &value)
        : m_name(name), m_wasSet(qEnvironmentVariableIsSet(name)), m_previous(qgetenv(name))
    {
        qputenv(name, value);
    }
    ~EnvironmentValue()
    {
        // m_wasSet tells "unset" from "set to empty", which qgetenv alone cannot: both give an
        // empty array.
        if (m_wasSet)
            qputenv(m_name, m_previous);
        else
            qunsetenv(m_name);
    }
    EnvironmentValue(const EnvironmentValue &) = delete;
    EnvironmentValue &operator=(const EnvironmentValue &) = delete;

private:
    // Only the pointer is kept, so the caller's name string must outlive this object.
    const char *m_name;
    bool m_wasSet;
    QByteArray m_previous;
};
