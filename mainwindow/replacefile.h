#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>

// A file loaded for the focused replace: its decoded text as lines split the way the index
// splits them (LF, CR LF, lone CR), holding confirmed changes only. It is written back from
// these lines, joined with the file's own line end, in the encoding it was read with, and only
// while the file on disk is still what was read (or last written).
class ReplaceFile
{
public:
    enum LoadStatus { LOADED, LOAD_FAILED, TOO_LARGE, NOT_DECODABLE };
    enum DiskStatus { UNCHANGED, MISSING, CHANGED };

    // Text of more than this many bytes is refused before it is read: the lines, the panes and
    // the encoded copy each hold it once more, and the toolkit's strings stay below 2^30.
    static constexpr int64_t kSizeCap = int64_t(256) << 20;

    // Opens read-only, never creates. On NOT_DECODABLE `problem` says why.
    LoadStatus load(const QString &path, int64_t cap = kSizeCap);
    // Compares size, modification time and checksum with what was read or last written.
    DiskStatus diskStatus() const;
    // Writes the lines through a temporary file and a rename; afterwards the record holds what
    // was written. False when the write failed (the file is then as it was).
    bool save();
    QByteArray encoded() const;

    static QStringList splitLines(const QString &text);
    // The text's first line end (CR LF, LF or a lone CR); LF when it has none.
    static QString firstLineEnd(const QString &text);

    QString path;
    QStringList lines;
    QStringList original; // as read, or as last written
    int bomRow = 0;
    // Written between the lines, so that a replace changes the bytes of its hits only.
    QString lineEnd = QStringLiteral("\n");
    QString problem;

private:
    struct stamp_t {
        int64_t size = -1;
        int64_t mtimeNs = -1;
        QByteArray checksum;
    };
    static bool readStamp(const QString &path, stamp_t &stamp);

    stamp_t m_stamp;
};
