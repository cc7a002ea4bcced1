#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class QXmlStreamWriter;

// Replaces the file at path with bytes through a temporary file and a rename, so a failed write
// (full disk, size limit, missing folder) leaves the previous file as it was. False on any
// failure. Creates no folder.
//
// QSaveFile::commit alone is not enough: in Qt 5.15 it reports success after its final flush
// failed, renaming a truncated file over the target. Flushing first and checking it avoids that.
bool saveFileBytes(const QString &path, const QByteArray &bytes);
// The same; on failure, error says why (the system's words).
bool saveFileBytes(const QString &path, const QByteArray &bytes, QString *error);

// An XML settings document (UTF-8 XML 1.0 declaration, one tab per level) built by writeBody
// and saved with saveFileBytes. writeBody may return false to abandon the write.
bool saveXmlDocument(const QString &path, const std::function<bool(QXmlStreamWriter &)> &writeBody);
