#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>

// A file loaded for the focused replace: its decoded text as lines split the way the index
// splits them (LF, CR LF, lone CR), holding confirmed changes only. It is written back from
// these lines, each with the line end it was read with, in the encoding it was read with, and
// only while the file on disk still holds the bytes that were read (or last written).
//
// The lines are spans of the text as read; only a changed line has a string of its own, so a
// large file costs no string per line.
class ReplaceFile
{
public:
    enum LoadStatus { LOADED, LOAD_FAILED, TOO_LARGE, NOT_DECODABLE };
    enum DiskStatus { UNCHANGED, MISSING, CHANGED };

    // Text of more than this many bytes is refused before it is read: the bytes, the text, the
    // panes and the encoded copy each hold it once more, and the toolkit's strings stay below 2^30.
    static constexpr int64_t kSizeCap = int64_t(256) << 20;

    // Opens read-only, never creates. On NOT_DECODABLE `problem` says why.
    LoadStatus load(const QString &path, int64_t cap = kSizeCap);
    // Compares size and modification time, then the bytes themselves, with what was read or
    // last written.
    DiskStatus diskStatus() const;
    // Writes the lines with writeUserFile; afterwards the record holds what was written. False
    // when the write failed (the file is then as it was), with `problem` saying why.
    bool save();
    // The bytes save() would write.
    QByteArray encoded() const;

    int lineCount() const { return m_lines.size(); }
    QString line(int index) const;
    void setLine(int index, const QString &text);
    void removeLine(int index);
    // The current lines, and the lines as read or last written.
    QStringList lines() const;
    QStringList originalLines() const;

    static QStringList splitLines(const QString &text);

    QString path;
    int bomRow = 0;
    QString problem;

private:
    struct span_t {
        int start = 0;
        int length = 0;
        int changed = -1; // index in m_changed, or -1 for the span of m_text
        int end = 0;      // length of the line end after the span in m_text (LF, CR: 1, CR LF: 2)
    };
    struct stamp_t {
        int64_t size = -1;
        int64_t mtimeNs = -1;
    };
    static bool readStamp(const QString &path, stamp_t &stamp);
    static QVector<span_t> lineSpans(const QString &text);
    QString textOf(const span_t &span) const;
    QStringList linesOf(const QVector<span_t> &spans) const;
    // The lines joined, each followed by its own line end; spans receives each line's place in
    // the result.
    QString joined(QVector<span_t> &spans) const;
    void clear();

    QString m_text;            // as read, or as last written
    QByteArray m_bytes;        // its bytes on disk
    QVector<span_t> m_lines;
    QVector<span_t> m_original; // the lines of m_text
    QVector<QString> m_changed;
    stamp_t m_stamp;
};
