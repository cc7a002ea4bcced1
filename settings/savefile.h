#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class QXmlStreamWriter;

// Writes bytes to the file at path whole or not at all, so a failed write (full disk, size
// limit, missing folder) leaves the previous file as it was. A file that is there is written
// with writeUserFile and keeps what it carries (links, owner, mode, attributes, flags); a new
// one is made through a temporary file and a rename. False on any failure. Creates no folder.
//
// QSaveFile::commit alone is not enough: in Qt 5.15 it reports success after its final flush
// failed, renaming a truncated file over the target. Flushing first and checking it avoids that.
bool saveFileBytes(const QString &path, const QByteArray &bytes);
// The same; on failure, error says why (the system's words).
bool saveFileBytes(const QString &path, const QByteArray &bytes, QString *error);

// An XML settings document (UTF-8 XML 1.0 declaration, one tab per level) built by writeBody
// and saved with saveFileBytes. writeBody may return false to abandon the write.
bool saveXmlDocument(const QString &path, const std::function<bool(QXmlStreamWriter &)> &writeBody);
