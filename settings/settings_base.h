#pragma once

#include <QString>

#include <functional>

class QIODevice;
class QXmlStreamWriter;

// The common face of every settings store: each loads itself from, and saves itself to,
// its own file in the per-user configuration folder.
class Settings_Base
{
public:
    // Load the store from its file; false when the file is missing, unreadable or malformed
    // (the store then keeps its defaults or what it read before the error).
    virtual bool read() = 0;
    // Save the store to its file; false when anything could not be written.
    virtual bool write() = 0;

    // Name of the store's file inside the configuration folder; static text, not owned.
    // Empty for a store without a file. Set by the store's init.
    const char *fileName() const { return m_fileName; }
    // Where the last read kept a copy of its malformed file; empty when it was read whole.
    const QString &malformedCopy() const { return m_malformedCopy; }

    // An XML settings document (UTF-8 XML 1.0 declaration, one tab per level, the body from
    // writeBody) onto an open device; false when writeBody gave up or the device refused bytes.
    // Files are saved whole or not at all with saveXmlDocument (savefile.h).
    static bool writeXmlDocument(QIODevice *device, const std::function<bool(QXmlStreamWriter &)> &writeBody);
    // The same document as bytes; empty when writeBody gave up.
    static QByteArray xmlDocument(const std::function<bool(QXmlStreamWriter &)> &writeBody);
    // A settings file that could not be parsed whole is copied before the store overwrites it
    // with what it understood, so the user's text is not lost: to "<path>.bad", or, when earlier
    // copies hold other text, to the first free "<path>.<n>.bad" from 2 up. A copy holding the
    // same text is not made twice. The copy's path; empty when none could be made.
    static QString keepMalformedCopy(const QString &path);
    // The file `name` in the per-user configuration folder, which mkpath creates first; empty
    // while that folder is unknown, so nothing is ever read or written relative to the
    // working folder.
    static QString configFilePath(bool mkpath, const QString &name);

protected:
    Settings_Base() = default;
    Settings_Base(const Settings_Base &) = default;
    Settings_Base &operator=(const Settings_Base &) = default;
    // Stores are never destroyed through a base pointer; a protected destructor makes that a
    // compile error rather than undefined behaviour.
    ~Settings_Base() = default;

    const char *m_fileName = "";
    QString m_malformedCopy;
};
